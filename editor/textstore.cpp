/*
 * Keeps the text in one buffer with a movable gap, so that edits near each other shift few
 * characters. Text before m_gapStart lies at its own index, and text after it lies gapLength()
 * further on; readers join the two sides or view one of them. Breaks are stored as a single LF,
 * and a table of paragraph starts, updated with each replacement, turns positions into paragraphs.
 * The same table converts between these positions and offsets that count a break as CR LF.
 */
#include "textstore.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace {

// Room left after a move of the gap: enough for a burst of typing, small
// beside a text of any length.
constexpr int gapRoom = 4096;

// A paragraph starts one past its LF: with base 10, "a\nb" yields 12. The start of the first
// paragraph follows no break and is not added here.
template<typename Starts>
void appendBreaks(QStringView text, int base, Starts &starts)
{
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1)) {
        if constexpr (std::is_same_v<Starts, ParagraphStarts>)
            starts.append(base + int(i) + 1);
        else
            starts.push_back(base + int(i) + 1);
    }
}

} // namespace

TextStore::TextStore() = default;

// Only the characters between the old and new places move, to the other side of the gap. With a
// gap of 4 at 10, moving to 7 shifts the three characters at 7 to 9 up to 11 to 13. The ranges may
// overlap, hence memmove.
void TextStore::moveGapTo(int position)
{
    if (position == m_gapStart)
        return;
    const int gap = gapLength();
    char16_t *chars = data();
    if (position < m_gapStart)
        std::memmove(chars + position + gap, chars + position, sizeof(char16_t) * (m_gapStart - position));
    else
        std::memmove(chars + m_gapStart, chars + m_gapStart + gap, sizeof(char16_t) * (position - m_gapStart));
    m_gapStart = position;
}

void TextStore::reserveGap(int needed)
{
    if (gapLength() >= needed)
        return;
    const int oldGap = gapLength();
    // The extra room grows with the text, so long texts are not resized often: 640,000 characters
    // and a need of 10 give 10 + 4096 + 10,000 = 14,106.
    const int newGap = needed + gapRoom + m_used / 64;
    // The length of the tail must be worked out before the resize changes the buffer's size.
    const int after = int(m_buffer.size()) - m_gapStart - oldGap;
    // Growing in place where the allocator can; the text after the gap moves to the new end.
    m_buffer.resize(qsizetype(m_used) + newGap);
    char16_t *chars = data();
    std::memmove(chars + m_gapStart + newGap, chars + m_gapStart + oldGap, sizeof(char16_t) * after);
}

// Moves at most `most` characters per call and returns true while some way remains. With slices of
// 1,048,576, going from 0 to 2,500,000 takes three calls, the last returning false.
bool TextStore::moveGapToward(int position, int most)
{
    position = std::clamp(position, 0, size());
    if (position == m_gapStart)
        return false;
    moveGapTo(position < m_gapStart ? std::max(position, m_gapStart - most) : std::min(position, m_gapStart + most));
    return position != m_gapStart;
}

QString TextStore::text(int from, int to) const
{
    from = std::clamp(from, 0, size());
    to = std::clamp(to, from, size());
    if (from == to)
        return {};
    QString out(to - from, Qt::Uninitialized);
    char16_t *dest = reinterpret_cast<char16_t *>(out.data());
    // How much of the range lies before the gap. For [3, 9) with the gap at 5, two characters come
    // from the front and four from behind it; either share may be zero.
    const int before = std::clamp(m_gapStart - from, 0, to - from);
    std::memcpy(dest, data() + from, sizeof(char16_t) * before);
    std::memcpy(dest + before, data() + from + before + gapLength(), sizeof(char16_t) * (to - from - before));
    return out;
}

QString TextStore::textWithCrLf(int from, int to) const
{
    from = std::clamp(from, 0, size());
    to = std::clamp(to, from, size());
    // Each break grows by one CR, so this count gives the exact final length and one allocation is
    // enough.
    const int breaks = paragraphAt(to) - paragraphAt(from);
    if (breaks == 0)
        return text(from, to);
    QString out(to - from + breaks, Qt::Uninitialized);
    char16_t *dest = reinterpret_cast<char16_t *>(out.data());
    // The two sides of the gap, each copied a paragraph at a time.
    const auto copy = [&](const char16_t *in, int count) {
        const char16_t *end = in + count;
        while (in < end) {
            const char16_t *lf = std::char_traits<char16_t>::find(in, std::size_t(end - in), u'\n');
            const char16_t *stop = lf ? lf : end;
            std::memcpy(dest, in, sizeof(char16_t) * std::size_t(stop - in));
            dest += stop - in;
            if (!lf)
                break;
            *dest++ = u'\r';
            *dest++ = u'\n';
            in = lf + 1;
        }
    };
    const int before = std::clamp(m_gapStart - from, 0, to - from);
    copy(data() + from, before);
    copy(data() + from + before + gapLength(), to - from - before);
    return out;
}

// Copies only when the range straddles the gap. The view points into the buffer or into scratch,
// so it holds only until either changes. The range is not clamped; the caller must pass a valid
// one.
QStringView TextStore::textView(int from, int to, QString &scratch) const
{
    if (to <= m_gapStart)
        return QStringView(data() + from, to - from);
    if (from >= m_gapStart)
        return QStringView(data() + from + gapLength(), to - from);
    scratch = text(from, to);
    return scratch;
}

QStringView TextStore::paragraphText(int paragraph, QString &scratch) const
{
    return textView(paragraphStart(paragraph), paragraphEnd(paragraph), scratch);
}

void TextStore::replace(int from, int to, QStringView text)
{
    from = std::clamp(from, 0, size());
    to = std::clamp(to, from, size());
    const int removed = to - from;
    const int added = int(text.size());

    // Paragraph starts: those inside the removed stretch go, those after it move.
    std::vector<int> inserted;
    // The table is updated while positions still describe the old text. With starts 0, 4, 8,
    // deleting [2, 5) drops the 4 and moves the 8 to 5.
    appendBreaks(text, from, inserted);
    m_paragraphStarts.replace(paragraphAt(from), paragraphAt(to), inserted, added - removed);

    // With the gap at the end of the removed stretch, pulling its start back to `from` swallows
    // that stretch without copying it. reserveGap() comes after this, so the freed room counts
    // toward what the new text needs.
    moveGapTo(to);
    m_gapStart = from;
    m_used -= removed;
    reserveGap(added);
    if (added > 0)
        std::memcpy(data() + m_gapStart, text.utf16(), sizeof(char16_t) * added);
    m_gapStart += added;
    m_used += added;
}

void TextStore::assign(QString text)
{
    m_paragraphStarts.reset();
    // The breaks and the length are read before the string is moved into the buffer. The gap then
    // opens at the end, so no text has to shift.
    appendBreaks(text, 0, m_paragraphStarts);
    m_paragraphStarts.shrinkToFit();
    m_used = int(text.size());
    m_gapStart = m_used;
    m_buffer = std::move(text);
    m_buffer.resize(qsizetype(m_used) + gapRoom);
}

// The end excludes the break: it is the place of the LF, one before the next start. The last
// paragraph ends with the text.
int TextStore::paragraphEnd(int paragraph) const
{
    return paragraph + 1 < paragraphCount() ? paragraphStart(paragraph + 1) - 1 : size();
}

int TextStore::paragraphAt(int position) const
{
    return m_paragraphStarts.paragraphAt(position);
}

int TextStore::offsetOf(int position) const
{
    position = std::clamp(position, 0, size());
    // Each break before the position adds one CR, and the paragraph index counts those breaks. In
    // "a\nb", b is at position 2 in paragraph 1, so its offset is 3.
    return position + paragraphAt(position);
}

// Undoes offsetOf(): a paragraph's start has the offset start + paragraph, and what is left is the
// distance into it. In "a\nb", offset 3 gives 2, while offset 2, between CR and LF, is held back
// to 1.
int TextStore::positionOf(int offset) const
{
    if (offset <= 0)
        return 0;
    const int paragraph = m_paragraphStarts.paragraphAtOffset(offset);
    const int start = paragraphStart(paragraph);
    // Past the paragraph's text means inside its break: before the break.
    return std::min(start + (offset - start - paragraph), paragraphEnd(paragraph));
}
