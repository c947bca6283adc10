#include "linebreaker.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace {

bool isTakenForBreak(char16_t c)
{
    return c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 || c == u'\n' || c == u'\r' || c == 0x0B
        || c == 0x0C;
}

// Tab stops as Qt's text widgets place them.
constexpr qreal tabStop = 80;

// Lines at the window's end that text beyond it could still change.
constexpr int uncertainLines = 2;

// A row of more code units than this (a letter with thousands of combining
// marks or joiners, which take no width) is cut into rows of at most this
// many: shaping such a row whole costs seconds, and a mark shown on the
// next row loses nothing. Rows of prose are far shorter at any width.
constexpr int longestCluster = 1024;

// Inside one huge cluster a row ends where the paragraph's code units reach
// the next multiple of the limit, whatever row it started from: lines found
// from any place in the cluster meet the ones found from above at once, so
// they never give way to them (and a key there never shapes the rows again).
int gridCut(const ParagraphText &paragraph, int from)
{
    int cut = (from / longestCluster + 1) * longestCluster;
    if (cut < paragraph.length() && QChar::isLowSurrogate(paragraph.at(cut))
        && QChar::isHighSurrogate(paragraph.at(cut - 1)))
        cut += cut - 1 > from ? -1 : 1; // never between the halves of a pair
    return cut;
}

// Where a row from `from` that is too long in code units is cut: at the
// last grapheme boundary within reach, or inside one huge cluster on the
// grid; `boundaryWithinReach` says which.
int cutOfLongRow(const ParagraphText &paragraph, int from, bool *boundaryWithinReach = nullptr)
{
    const QString head = paragraph.mid(from, longestCluster + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    finder.setPosition(longestCluster);
    const qsizetype boundary = finder.isAtBoundary() ? longestCluster : finder.toPreviousBoundary();
    if (boundaryWithinReach)
        *boundaryWithinReach = boundary > 0;
    return boundary > 0 ? from + int(boundary) : gridCut(paragraph, from);
}

// A row from `from` that lies inside one cluster longer than a row may be:
// where it is cut, found without shaping; 0 when it is not such a row.
int cutInsideHugeCluster(const ParagraphText &paragraph, int from)
{
    if (paragraph.length() - from <= longestCluster)
        return 0;
    bool boundary = false;
    const int cut = cutOfLongRow(paragraph, from, &boundary);
    return boundary ? 0 : cut;
}

} // namespace

LineBreaker::LineBreaker() = default;

int LineBreaker::rowStartInHugeCluster(const ParagraphText &paragraph, int position)
{
    // The grid point at or before the place is a row start when the row
    // before it, from the grid point before, lies inside the cluster too.
    const int grid = position / longestCluster * longestCluster;
    if (grid < longestCluster)
        return -1;
    const int start = cutInsideHugeCluster(paragraph, grid - longestCluster);
    return start > 0 && start <= position ? start : -1;
}

QString LineBreaker::forLayout(QStringView text)
{
    QString out = text.toString();
    for (qsizetype i = 0; i < out.size(); ++i) {
        QChar &c = out[i];
        // A lone half of a surrogate pair (a byte of a file that was not
        // UTF-8 is kept as one) shows as the replacement character.
        const bool lone = (c.isHighSurrogate() && !(i + 1 < out.size() && out[i + 1].isLowSurrogate()))
            || (c.isLowSurrogate() && !(i > 0 && out[i - 1].isHighSurrogate()));
        if (isTakenForBreak(c.unicode()) || lone)
            c = QChar(0xFFFD);
    }
    return out;
}

QTextOption LineBreaker::option(Qt::LayoutDirection direction, bool wrap) const
{
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    option.setTabStopDistance(tabStop);
    return option;
}

Qt::LayoutDirection LineBreaker::directionOf(const ParagraphText &paragraph)
{
    // A look at the start only: a paragraph that begins with thousands of
    // neutral characters is taken as left to right.
    const QString head = paragraph.mid(0, 4096);
    for (qsizetype i = 0; i < head.size(); ++i) {
        switch (QChar::direction(head.at(i).unicode())) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return Qt::LeftToRight;
}

std::vector<int> LineBreaker::startsAfter(const ParagraphText &paragraph, int from, Qt::LayoutDirection direction,
                                          bool *reachedEnd) const
{
    *reachedEnd = false;
    if (const int cut = cutInsideHugeCluster(paragraph, from))
        return {cut};
    const int length = paragraph.length();
    for (int window = m_window;; window *= 2) {
        const int end = std::min<qsizetype>(qsizetype(from) + window, length);
        const bool toEnd = end == length;
        QTextLayout layout(forLayout(paragraph.mid(from, end - from)), m_font);
        layout.setCacheEnabled(false);
        layout.setTextOption(option(direction, true));
        std::vector<int> starts;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(m_width);
            starts.push_back(from + line.textStart());
        }
        layout.endLayout();
        // The lines whose ends this window settles: all of them when it
        // reaches the paragraph's end, else all but the last few, which text
        // beyond it could still change.
        const bool settled = toEnd || int(starts.size()) > uncertainLines + 1;
        if (!settled) {
            // Not one line settled. A first one far longer in code units
            // than any row of prose (zero-width marks or joiners by the
            // thousand, after other text) is cut, not shaped whole.
            const int firstEnd = starts.size() > 1 ? starts[1] : end;
            if (window >= 2 * longestCluster && firstEnd - from > longestCluster)
                return {cutOfLongRow(paragraph, from)};
            continue;
        }
        if (toEnd)
            starts.push_back(length);
        else
            starts.resize(starts.size() - uncertainLines);
        // starts[i] to starts[i + 1] is a settled line; one too long ends the
        // lines given, and is cut when followed from its start.
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            if (starts[i + 1] - starts[i] <= longestCluster)
                continue;
            if (i == 0)
                return {cutOfLongRow(paragraph, from)};
            return std::vector<int>(starts.begin() + 1, starts.begin() + std::ptrdiff_t(i) + 1);
        }
        *reachedEnd = toEnd;
        if (toEnd)
            starts.pop_back();
        starts.erase(starts.begin()); // the first start is `from` itself
        return starts;
    }
}

std::vector<int> LineBreaker::wholeParagraphStarts(QStringView paragraph, Qt::LayoutDirection direction) const
{
    QTextLayout layout(forLayout(paragraph), m_font);
    layout.setTextOption(option(direction, true));
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(m_width);
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    return starts;
}
