#pragma once

// The rows of the document as the view shows them, between the document
// and the view: where each row of a paragraph starts (ParagraphLines over
// the LineBreaker), a layout of each row for drawing, kept by paragraph
// and row start and dropped where the text changes, and the rows on
// screen from a top row, an array rebuilt after a scroll, an edit or a
// new width. Positions are the store's.

#include "linebreaker.h"
#include "paragraphlines.h"

#include <QString>
#include <Qt>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTextLayout;
class TextStore;

class RowCache
{
public:
    struct Row {
        int paragraph = 0;
        int start = 0;
        int end = 0;
        bool lastOfParagraph = true;
        // The caret at `position` is drawn in this row: a wrapped row's end
        // is the next row's start, a paragraph's end is its last row's.
        bool holds(int position) const
        {
            return position >= start && (position < end || (position == end && lastOfParagraph));
        }
    };

    explicit RowCache(const TextStore &store);
    ~RowCache();

    // Font, width and window: reset() once they change.
    LineBreaker &breaker() { return m_breaker; }
    const LineBreaker &breaker() const { return m_breaker; }
    // Everything known of rows and layouts is found anew.
    void reset();
    // The store changed: `removed` characters went at `from`, `added` came.
    void textChanged(int from, int removed, int added, int removedBreaks, int addedBreaks);

    Row rowAt(int position);
    std::optional<Row> nextRow(const Row &row);
    std::optional<Row> previousRow(const Row &row);

    // The row's layout: one line as wide as the breaker's.
    QTextLayout *layoutOf(const Row &row);
    // The row with an input method's text shown at `at` (the row's own
    // place), underlined.
    QTextLayout *layoutWithPreedit(const Row &row, int at, const QString &preedit);

    // The rows on screen: up to `count` rows from the one starting at `top`.
    const std::vector<Row> &screen(int top, int count);

private:
    struct Paragraph {
        ParagraphLines lines;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };
    Paragraph &paragraph(int index);
    std::unique_ptr<QTextLayout> makeLayout(const Row &row) const;
    // Layouts of `paragraph` from the place `from` on (and of the paragraphs
    // after it) go, and the rows on screen are found again.
    void dropLayouts(int paragraph, int from, bool andAfter);

    const TextStore &m_store;
    LineBreaker m_breaker;
    std::vector<std::unique_ptr<Paragraph>> m_paragraphs;
    struct Layout {
        int end; // the row's end when it was laid out
        std::unique_ptr<QTextLayout> layout;
    };
    // Layouts by paragraph (high half) and row start in it (low half).
    std::unordered_map<quint64, Layout> m_layouts;
    std::unique_ptr<QTextLayout> m_preeditLayout;
    QString m_preeditKey;
    std::vector<Row> m_screen;
    int m_screenTop = -1;
    int m_screenCount = 0;
};
