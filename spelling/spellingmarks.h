#pragma once

#include "textrange.h"
#include "textwords.h"

#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>

namespace spelling {

class SpellChecker;

// Keeps the unknown words of a text view marked. Only what is on screen, a
// margin around it and the caret's surroundings are checked, after each
// edit, scroll or resize: the cost does not grow with the text.
class SpellingMarks : public QObject
{
    Q_OBJECT

public:
    // What the marks need of the view that shows the text.
    struct View {
        TextReader text;
        std::function<TextRange()> visibleRange;
        std::function<int()> caret;
        std::function<int()> length;
        std::function<QList<TextRange>()> marks;
        std::function<void(const QList<TextRange> &)> setMarks;
    };

    SpellingMarks(SpellChecker *checker, View view, QObject *parent);

    // The text was edited: checked once the hand pauses.
    void textChanged();
    // The screen shows something else, or what counts as known changed:
    // checked at the next turn of the event loop.
    void viewChanged();
    // Checks at once.
    void recheckNow();
    // The words marked now.
    QList<TextRange> marks() const { return m_view.marks(); }

private:
    void schedule(int delayMs);

    SpellChecker *m_checker;
    View m_view;
    QTimer m_timer;
};

} // namespace spelling
