#pragma once

#include <QObject>
#include <QTimer>

class SpellChecker;
class TextArea;

// Underlines the unknown words of the text area. Only what is on screen,
// a margin around it and the caret's surroundings are checked, after each
// edit, scroll or resize: the cost does not grow with the document. The
// marks are extra selections, so the text, undo and the clipboard never
// see them.
class SpellingMarks : public QObject
{
    Q_OBJECT

public:
    SpellingMarks(TextArea *textArea, SpellChecker *checker);

    // Checks at once instead of at the next turn of the event loop.
    void recheckNow();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void schedule(int delayMs);
    bool hasMarks() const;

    TextArea *m_textArea;
    SpellChecker *m_checker;
    QTimer m_timer;
};
