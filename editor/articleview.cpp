#include "articleview.h"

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
    const qsizetype at = position - block.position();
    const auto inWord = [&line](qsizetype i) {
        const QChar c = line.at(i);
        if (c.isLetter() || c.isMark())
            return true;
        // A hyphen or an apostrophe between letters ("по-русски", "don't").
        return (c == u'-' || c == u'\'' || c == u'\u2019') && i > 0 && i + 1 < line.size() && line.at(i - 1).isLetter()
            && line.at(i + 1).isLetter();
    };
    qsizetype start = std::clamp<qsizetype>(at, 0, line.size());
    if (start == line.size() || !inWord(start)) {
        if (start > 0 && inWord(start - 1))
            --start;
        else
            return {};
    }
    qsizetype end = start;
    while (start > 0 && inWord(start - 1))
        --start;
    while (end < line.size() && inWord(end))
        ++end;
    return line.mid(start, end - start);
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
