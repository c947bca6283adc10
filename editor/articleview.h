#pragma once

#include <QPlainTextEdit>

// A read-only page of plain text (a dictionary's answer): selectable,
// read by screen readers, and a double click on a word hands the word on.
class ArticleView : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ArticleView(QWidget *parent = nullptr);

    void showText(const QString &text);
    // The word at `position` of the text, letters with their marks and
    // inner hyphens or apostrophes; empty where there is none.
    QString wordAt(int position) const;
    // Where the character at `position` is drawn, in the viewport's coordinates.
    QPoint pointOf(int position) const;
    // Tab stops as far apart as the widest cell of `text`'s lines with
    // tabs and a space or two: a table's columns stay apart at any size.
    void setColumnsFor(QStringView text);
    // The viewport size that shows the first `length` characters of the
    // text whole, none of their lines wrapped, with a line to spare.
    QSize sizeToShow(int length) const;

signals:
    void wordChosen(const QString &word);

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
