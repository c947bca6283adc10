#pragma once

#include <QList>
#include <QString>

namespace keeping {

// A copy of a text kept in pieces, so that copying it is cheap: a copy
// shares the pieces, and an edit afterwards copies only the piece it
// touches. The keeper follows the text area's edits with it and hands a
// copy to its writer thread each time, instead of the whole text.
class TextMirror
{
public:
    void reset(const QString &text);
    // `removed` characters at `position` give way to `added`.
    void replace(int position, int removed, const QString &added);

    int length() const { return m_length; }
    bool isEmpty() const { return m_length == 0; }
    QString toString() const;
    // UTF-8, piece by piece; no whole copy of the text in UTF-16 is made.
    QByteArray toUtf8() const;

private:
    // The piece holding `position` and the offset in it (at the end: the last piece, its end).
    std::pair<qsizetype, int> find(int position) const;
    void split(qsizetype index);

    QList<QString> m_pieces;
    int m_length = 0;
};

} // namespace keeping
