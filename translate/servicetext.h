#pragma once

#include <QString>

namespace translate {

// What a translation service sends is outside input: it is made safe
// before it reaches the text or a message.

// A translation as it may go into the text: C0 and C1 control characters
// other than tab, CR and LF removed, and the bidirectional embedding,
// override and isolate controls (U+202A–U+202E, U+2066–U+2069), which
// would reorder what the text shows.
QString cleanTranslation(QString text);

// The service's own words (an error text, an HTTP reason phrase) fit to
// show: the key replaced by "(key)" wherever any run of six or more of its
// characters appears, control and format characters (bidirectional
// controls among them) removed, and at most 200 characters, cut only after
// the key is gone.
QString shownServiceText(const QString &text, QStringView key = {});

// `text` with every run of six or more characters of `key` replaced by "(key)".
QString withoutKey(const QString &text, QStringView key);

} // namespace translate
