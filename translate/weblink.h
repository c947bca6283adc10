#pragma once

#include <QString>

namespace translate {

enum class Direction { EnglishToRussian, RussianToEnglish };

// "en/ru/" or "ru/en/": the language pair as the web page reads it.
QString webLanguagePair(Direction direction);

// The selection as the web page's link carries it: only ASCII letters,
// digits and !$&'()+,-./:;=?@_~ stay; everything else becomes UTF-8 %XX.
QString encodeForWebLink(QStringView text);

// https://<host>/#<pair><encoded selection>
QString webTranslationLink(const QString &host, Direction direction, QStringView selection);

} // namespace translate
