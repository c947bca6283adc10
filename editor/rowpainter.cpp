#include "rowpainter.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace {

// A wave as word processors draw under a misspelt word.
void drawWave(QPainter &painter, qreal left, qreal right, qreal baseline, const QColor &color)
{
    QPainterPath path;
    const qreal step = 2, height = 1.5;
    path.moveTo(left, baseline);
    bool up = true;
    for (qreal x = left + step; x <= right + 0.5; x += step, up = !up)
        path.lineTo(x, baseline + (up ? -height : height));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

using Span = std::pair<qreal, qreal>;

// Where the characters [from, to) of the line are drawn: a stretch of x for
// each piece of them shown side by side. Right-to-left text (Hebrew, an
// override) puts characters in another order than the text's, so a mark
// can stand in pieces, and its ends are not where its first and last
// characters begin. Each run of glyphs gives the place of its characters;
// a tab has no glyph and stands between its own edge and the next
// character's, when nothing else is drawn there.
QList<Span> drawnSpans(const QTextLayout &layout, const QTextLine &line, int from, int to)
{
    QList<Span> spans;
    for (const QGlyphRun &run : line.glyphRuns(from, to - from))
        spans.append({run.boundingRect().left(), run.boundingRect().right()});
    const QString text = layout.text();
    if (QStringView(text).sliced(from, to - from).contains(u'\t')) {
        const QList<QGlyphRun> all = line.glyphRuns();
        for (int at = from; at < to; ++at) {
            if (text.at(at) != u'\t')
                continue;
            const qreal a = line.cursorToX(at), b = line.cursorToX(at + 1);
            const Span tab{std::min(a, b), std::max(a, b)};
            const bool clear = std::none_of(all.begin(), all.end(), [&](const QGlyphRun &run) {
                const QRectF drawn = run.boundingRect();
                return drawn.right() > tab.first + 0.5 && drawn.left() < tab.second - 0.5;
            });
            if (tab.second > tab.first && clear)
                spans.append(tab);
        }
    }
    std::sort(spans.begin(), spans.end());
    QList<Span> joined;
    for (const Span &span : spans) {
        if (!joined.isEmpty() && span.first <= joined.back().second + 0.5)
            joined.back().second = std::max(joined.back().second, span.second);
        else
            joined.append(span);
    }
    return joined;
}

} // namespace

void paintRow(QPainter &painter, QTextLayout &layout, const RowCache::Row &row, QPointF origin,
              const RowDecorations &decorations, const QPalette &palette, const QFontMetricsF &metrics)
{
    QList<QTextLayout::FormatRange> selections;
    const int from = decorations.selectionFrom, to = decorations.selectionTo;
    if (from < to && from < row.end + (row.lastOfParagraph ? 1 : 0) && to > row.start) {
        QTextLayout::FormatRange selected;
        selected.start = std::max(from, row.start) - row.start;
        selected.length = std::min(to, row.end) - row.start - selected.start;
        selected.format.setBackground(palette.brush(QPalette::Highlight));
        selected.format.setForeground(palette.brush(QPalette::HighlightedText));
        if (selected.length > 0)
            selections.append(selected);
    }
    painter.setPen(palette.color(QPalette::Text));
    layout.draw(&painter, origin, selections);
    const QTextLine line = layout.lineAt(0);
    if (decorations.marks) {
        for (const TextDocument::Mark &mark : decorations.marks->allMarks()) {
            if (mark.end <= row.start || mark.start >= row.end)
                continue;
            const MarkLook &look = decorations.marks->markLook(mark.kind);
            if (look.line == MarkLook::Line::None)
                continue;
            const int from = std::max(mark.start, row.start) - row.start;
            const int to = std::min(mark.end, row.end) - row.start;
            for (const auto &[left, right] : drawnSpans(layout, line, from, to))
                drawWave(painter, origin.x() + left, origin.x() + right,
                         origin.y() + metrics.ascent() + metrics.descent() / 2 + 1, look.color);
        }
    }
    if (decorations.caret >= 0)
        layout.drawCursor(&painter, origin, decorations.caret, 1);
    if (decorations.drop >= row.start && decorations.drop <= row.end)
        layout.drawCursor(&painter, origin, decorations.drop - row.start, 2);
}
