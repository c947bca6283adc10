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

// Where a row from `from` that is too long in code units is cut: at the
// last grapheme boundary within reach, or inside one huge cluster, where
// no pair of surrogates is split.
int cutOfLongRow(const ParagraphText &paragraph, int from)
{
    const QString head = paragraph.mid(from, longestCluster + 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    finder.setPosition(longestCluster);
    const qsizetype boundary = finder.isAtBoundary() ? longestCluster : finder.toPreviousBoundary();
    if (boundary > 0)
        return from + int(boundary);
    int cut = from + longestCluster;
    if (QChar::isLowSurrogate(paragraph.at(cut)) && QChar::isHighSurrogate(paragraph.at(cut - 1)))
        --cut;
    return cut;
}

} // namespace

LineBreaker::LineBreaker() = default;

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
        // The first start is `from` itself.
        starts.erase(starts.begin());
        if (toEnd) {
            *reachedEnd = true;
            return starts;
        }
        if (int(starts.size()) > uncertainLines) {
            starts.resize(starts.size() - uncertainLines);
            *reachedEnd = false;
            return starts;
        }
        // A row far longer in code units than any row of prose: zero-width
        // marks or joiners by the thousand. Cut, not shaped whole.
        const int firstEnd = starts.empty() ? end : starts.front();
        if (window >= 2 * longestCluster && firstEnd - from > longestCluster) {
            *reachedEnd = false;
            return {cutOfLongRow(paragraph, from)};
        }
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
