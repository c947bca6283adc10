#include "weblink.h"

#include "percentencoding.h"

namespace translate {

QString webLanguagePair(Direction direction)
{
    return direction == Direction::EnglishToRussian ? QStringLiteral("en/ru/") : QStringLiteral("ru/en/");
}

QString encodeForWebLink(QStringView text)
{
    return percentEncode(text, QByteArrayLiteral("!$&'()+,/:;=?@"));
}

QString webTranslationLink(const QString &host, Direction direction, QStringView selection)
{
    return QStringLiteral("https://") + host + QStringLiteral("/#") + webLanguagePair(direction)
        + encodeForWebLink(selection);
}

} // namespace translate
