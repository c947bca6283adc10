#include "articleview.h"

#include "text/words.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

ArticleView::ArticleView(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void ArticleView::showText(const QString &text)
{
    setPlainText(text);
    moveCursor(QTextCursor::Start);
}

QString ArticleView::wordAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    const QString line = block.text();
    return text::wordAtOrBefore(line, position - block.position(), text::WordPurpose::LookUp).in(line).toString();
}

QPoint ArticleView::pointOf(int position) const
{
    QTextCursor cursor(document());
    cursor.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    return cursorRect(cursor).center();
}

void ArticleView::setColumnsFor(QStringView text)
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (QStringView line : text.split(u'\n')) {
        if (!line.contains(u'\t'))
            continue;
        for (QStringView cell : line.split(u'\t'))
            widest = std::max(widest, metrics.horizontalAdvance(cell.toString()));
    }
    if (widest > 0)
        setTabStopDistance(widest + 2 * metrics.averageCharWidth());
}

QSize ArticleView::sizeToShow(int length) const
{
    const QFontMetrics metrics(font());
    const qreal tab = tabStopDistance();
    int width = 0;
    int height = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && block.position() <= length; block = block.next()) {
        // The line's width at the tab stops.
        const QString line = block.text();
        qreal x = 0;
        bool first = true;
        for (QStringView piece : QStringView(line).split(u'\t')) {
            if (!first)
                x = (std::floor(x / tab) + 1) * tab;
            first = false;
            x += metrics.horizontalAdvance(piece.toString());
        }
        width = std::max(width, int(std::ceil(x)));
        // As tall as the view lays it out: a stressed form's mark can come
        // from another, taller face.
        height += std::max(metrics.lineSpacing(),
                           int(std::ceil(document()->documentLayout()->blockBoundingRect(block).height())));
    }
    const int margin = 2 * int(std::ceil(document()->documentMargin()));
    return {width + margin + 2 * metrics.averageCharWidth(), height + margin + metrics.lineSpacing()};
}

void ArticleView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QString word = wordAt(cursorForPosition(event->position().toPoint()).position());
    if (!word.isEmpty())
        emit wordChosen(word);
}
