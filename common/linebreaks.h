#pragma once

// Line breaks in and out, each in one pass over the text: the program's
// text has CR LF breaks, the text area's store has LF ones.

#include <QString>
#include <QStringView>

namespace linebreaks {

// Every break (CR LF, a lone CR, a lone LF) becomes one LF.
QString toLf(QStringView text);
// Every break (CR LF, a lone CR, a lone LF) becomes one CR LF.
QString toCrLf(QStringView text);
// The same, from text that is already in the form asked for, without a copy.
QString toLf(QString text);

} // namespace linebreaks
