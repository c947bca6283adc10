#pragma once

// Draws one row of the view: its text with the selected stretch, the
// document's marks as their kinds' looks say, the caret, and where a drop
// would go. Positions are the store's.

#include "rowcache.h"
#include "textdocument.h"

#include <QList>
#include <QPointF>

class QFontMetricsF;
class QPainter;
class QPalette;
class QTextLayout;

struct RowDecorations {
    int selectionFrom = 0; // nothing drawn selected when empty
    int selectionTo = 0;
    const TextDocument *marks = nullptr; // whose marks are drawn
    int caret = -1; // the caret's place in the row's layout, or -1
    int drop = -1;  // where a drop would go, or -1
};

void paintRow(QPainter &painter, QTextLayout &layout, const RowCache::Row &row, QPointF origin,
              const RowDecorations &decorations, const QPalette &palette, const QFontMetricsF &metrics);
