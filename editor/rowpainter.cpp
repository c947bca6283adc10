#include "rowpainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTextLayout>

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
            const qreal a = line.cursorToX(std::max(mark.start, row.start) - row.start);
            const qreal b = line.cursorToX(std::min(mark.end, row.end) - row.start);
            drawWave(painter, origin.x() + std::min(a, b), origin.x() + std::max(a, b),
                     origin.y() + metrics.ascent() + metrics.descent() / 2 + 1, look.color);
        }
    }
    if (decorations.caret >= 0)
        layout.drawCursor(&painter, origin, decorations.caret, 1);
    if (decorations.drop >= row.start && decorations.drop <= row.end)
        layout.drawCursor(&painter, origin, decorations.drop - row.start, 2);
}
