#pragma once

#include <QDialog>

class ArticleView;
namespace lookup {
struct LookUpAnswer;
}

// The small window Look Up answers in, titled "Look Up: WORD". It stays
// open beside the main window; Escape closes it; a double click on a word
// in it hands the word on (the main window inserts it at the caret).
class LookUpWindow : public QDialog
{
    Q_OBJECT

public:
    explicit LookUpWindow(QWidget *parent = nullptr);

    // `readings`: the words a Russian word is a form of with their forms'
    // tables (plain text), shown first, the articles after them.
    void showAnswer(const lookup::LookUpAnswer &answer, const QString &readings = QString());
    ArticleView *view() const { return m_view; }

signals:
    void wordChosen(const QString &word);

private:
    // Grows the window until the first `length` characters of its text are in sight.
    void fitText(int length);

    ArticleView *m_view;
};
