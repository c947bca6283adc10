#pragma once

// The text behind the view: UTF-16 in a gap buffer, so an edit costs what
// it changes and not what the text holds, with the starts of its
// paragraphs. A paragraph ends at LF; every other character, U+2028,
// U+2029 and the noncharacters other programs use as separators included,
// is stored as itself.
//
// Positions here count a break as one character; the text area's offsets
// count it as CR LF, and offsetOf()/positionOf() convert.

#include "paragraphstarts.h"
#include "textsnapshot.h"

#include <QString>
#include <QStringView>

#include <cstdlib>
#include <vector>

class TextStore
{
public:
    TextStore();

    int size() const { return int(m_buffer.size() - gapLength()); }
    bool isEmpty() const { return size() == 0; }
    char16_t at(int position) const
    {
        const char16_t *data = reinterpret_cast<const char16_t *>(m_buffer.constData());
        return position < m_gapStart ? data[position] : data[position + gapLength()];
    }
    // Positions [from, to) with LF breaks.
    QString text(int from, int to) const;
    QString text() const { return text(0, size()); }
    // Positions [from, to) with CR LF breaks, made in one pass.
    QString textWithCrLf(int from, int to) const;

    // The whole text, sharing the buffer until the next change.
    TextSnapshot snapshot() const { return TextSnapshot(m_buffer, m_gapStart, gapLength(), m_used); }

    // Replaces [from, to) with `text`, which holds LF breaks only.
    void replace(int from, int to, QStringView text);
    // Takes the whole text at once (LF breaks only), without an edit's work;
    // a text nobody else holds is taken over without a copy.
    void assign(QString text);

    int paragraphCount() const { return m_paragraphStarts.count(); }
    int paragraphStart(int paragraph) const { return m_paragraphStarts.start(paragraph); }
    // Where the paragraph's text ends, before its break.
    int paragraphEnd(int paragraph) const;
    int paragraphLength(int paragraph) const { return paragraphEnd(paragraph) - paragraphStart(paragraph); }
    int paragraphAt(int position) const;
    // The paragraph's text; a view into the buffer when the gap is not
    // inside it, else `scratch` holds a copy.
    QStringView paragraphText(int paragraph, QString &scratch) const;
    QStringView textView(int from, int to, QString &scratch) const;

    // The text area's offsets: every break counts two.
    int offsetOf(int position) const;
    int positionOf(int offset) const;
    int offsetLength() const { return size() + paragraphCount() - 1; }

    // Moves the gap at most `most` characters toward `position`, so that a
    // far edit to come finds it near; false once it is there.
    bool moveGapToward(int position, int most);
    bool isFarFromGap(int position) const { return std::abs(position - m_gapStart) > 65536; }


private:
    int gapLength() const { return int(m_buffer.size()) - m_used; }
    const char16_t *data() const { return reinterpret_cast<const char16_t *>(m_buffer.constData()); }
    char16_t *data() { return reinterpret_cast<char16_t *>(m_buffer.data()); }
    void moveGapTo(int position);
    void reserveGap(int needed);

    // The characters before the gap, the gap, the characters after it.
    QString m_buffer;
    int m_gapStart = 0;
    int m_used = 0; // characters outside the gap
    // Where each paragraph starts; the first is always 0.
    ParagraphStarts m_paragraphStarts;
};
