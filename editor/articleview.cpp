#include "articleview.h"

#include "text/words.h"

#include <QMouseEvent>
#include <QTextBlock>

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

void ArticleView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QString word = wordAt(cursorForPosition(event->position().toPoint()).position());
    if (!word.isEmpty())
        emit wordChosen(word);
}
