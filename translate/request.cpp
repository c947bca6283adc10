#include "request.h"

#include "outsidetext.h"
#include "percentencoding.h"

namespace translate {

QString serviceLanguagePair(Direction direction)
{
    return direction == Direction::EnglishToRussian ? QStringLiteral("en-ru") : QStringLiteral("ru-en");
}

QString encodeQueryValue(QStringView value)
{
    return percentEncode(value);
}

QString translationRequestUrl(const QString &host, const QString &key, Direction direction, QStringView text)
{
    return QStringLiteral("https://") + host + QStringLiteral("/api/v1.5/tr.json/translate?key=")
        + encodeQueryValue(key) + QStringLiteral("&lang=") + serviceLanguagePair(direction)
        + QStringLiteral("&text=") + encodeQueryValue(text);
}

QString extractTranslation(QStringView reply)
{
    if (reply.size() < 2)
        return {};
    // Positions as the rule counts them: 1-based, 0 for "not found".
    const qsizetype s = reply.indexOf(u"[\"") + 1;
    const qsizetype e = reply.indexOf(u"\"]") + 1;
    const qsizetype n = e - s - 2;
    if (n <= 0)
        return {};
    const QStringView translation = reply.sliced(s + 1, n);

    QString result;
    result.reserve(translation.size());
    for (qsizetype i = 0; i < translation.size(); ++i) {
        if (translation[i] == u'\\' && i + 1 < translation.size()
            && (translation[i + 1] == u'n' || translation[i + 1] == u'N')) {
            result += QLatin1String("\r\n");
            ++i;
        } else {
            result += translation[i];
        }
    }
    return result;
}

QString cleanTranslation(QString text)
{
    return withoutControls(std::move(text));
}

} // namespace translate
