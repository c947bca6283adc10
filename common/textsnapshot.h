#pragma once

// A read-only copy of the text area's text that costs nothing to make: it
// shares the store's buffer (two parts around the store's gap) until the
// store next changes, when the store copies its buffer for itself. Another
// thread may read it (the keeper of texts between runs writes from it), so
// the program never holds a second copy of a long text at rest.

#include <QByteArray>
#include <QString>
#include <QStringView>

class TextSnapshot
{
public:
    TextSnapshot() = default;
    // `buffer` holds the text with a gap of `gapLength` code units at `gapStart`.
    TextSnapshot(QString buffer, qsizetype gapStart, qsizetype gapLength, qsizetype used)
        : m_buffer(std::move(buffer))
        , m_gapStart(gapStart)
        , m_gapLength(gapLength)
        , m_used(used)
    {
    }

    qsizetype size() const { return m_used; }
    bool isEmpty() const { return m_used == 0; }
    // The text with LF breaks.
    QString toString() const;
    // UTF-8 with CR LF breaks, as the program's text reads, made piece by
    // piece: no whole UTF-16 copy is made. Bytes a file held that were not
    // UTF-8 (see keptbytes.h) go back as themselves; other lone halves of
    // surrogate pairs become U+FFFD.
    QByteArray toUtf8WithCrLf() const;

private:
    QStringView before() const { return QStringView(m_buffer).first(m_gapStart); }
    QStringView after() const { return QStringView(m_buffer).sliced(m_gapStart + m_gapLength, m_used - m_gapStart); }

    QString m_buffer;
    qsizetype m_gapStart = 0;
    qsizetype m_gapLength = 0;
    qsizetype m_used = 0;
};
