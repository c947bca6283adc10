#pragma once

#include "weblink.h"

#include <QString>

namespace translate {

// "en-ru" or "ru-en": the language pair as the service reads it.
QString serviceLanguagePair(Direction direction);

// UTF-8, with only ASCII letters, digits and -._~ kept; every other byte
// becomes %XX, so the text can never end its parameter or add another.
// Throws Error for a lone surrogate.
QString encodeQueryValue(QStringView value);

// https://<host>/api/v1.5/tr.json/translate?key=...&lang=...&text=...
QString translationRequestUrl(const QString &host, const QString &key, Direction direction, QStringView text);

// A translation as it may go into the text: C0 and C1 control characters
// other than tab, CR and LF removed, and the bidirectional embedding,
// override and isolate controls (U+202A–U+202E, U+2066–U+2069), which
// would reorder what the text shows.
QString cleanTranslation(QString text);

// The text between the reply's first [" and its first "] (searched
// independently), with every \n and \N escape turned into CR LF. Empty when
// the reply yields nothing.
QString extractTranslation(QStringView reply);

} // namespace translate
