#pragma once

#include "modelfiles.h"

#include <QString>
#include <QStringList>

namespace suggestions {

// A fortune program's folder of sayings (fortunes-ru: one file a theme,
// the sayings between lines of "%", an author's line after some), as one
// plain text to count: each saying once, without the authors' lines.
// The themes in `apart` are left out, and so is any saying one of them
// also holds (the collections repeat each other), so a text made of those
// themes is one the counts never saw. At most `most` bytes are read of the
// folder, whole themes (those kept apart first, then the others by name)
// until one does not fit; `cut` says whether one was left unread so.
QString sayingsText(const QString &folder, const QStringList &apart, qint64 most = largestModelSource,
                    bool *cut = nullptr);

// The themes of fortunes-ru the counts leave out: the benchmarks type
// them (scripts/fortunes-text.sh), the first four to tune on, the others
// to check on.
QStringList sayingsKeptApart();

// One file's sayings, each with its lines as written, leading spaces and
// the authors' lines gone.
QStringList sayingsOf(const QString &text);

} // namespace suggestions
