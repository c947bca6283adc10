#pragma once

// The document of the text area, without a widget: the text (TextStore),
// the undo history, and marks that move with the text. Every change is
// told through changed(), after the text changed and before anything else
// happens; the view follows it, and so does the rest of the program
// through the text area. What is selected is the view's: the document
// only keeps, with each edit, the selection Undo gives back.
//
// Positions count a break as one character, as TextStore does.

#include "marklook.h"
#include "textstore.h"
#include "undohistory.h"

#include <QList>
#include <QObject>

#include <optional>
#include <utility>
#include <vector>

class TextDocument : public QObject
{
    Q_OBJECT

public:
    struct Selection {
        int anchor = 0;
        int caret = 0;
    };
    struct Mark {
        int start;
        int end;
        int kind = 0;
        int data = 0; // the feature's own

        friend bool operator==(const Mark &, const Mark &) = default;
    };
    using Kind = UndoHistory::Kind;

    explicit TextDocument(QObject *parent = nullptr);

    const TextStore &store() const { return m_store; }
    int size() const { return m_store.size(); }
    // [from, to) with LF breaks, or with CR LF ones in one pass.
    QString text(int from, int to) const { return m_store.text(from, to); }
    QString textWithCrLf(int from, int to) const { return m_store.textWithCrLf(from, to); }
    // The whole text, for another thread: no copy until the next change.
    TextSnapshot snapshot() const { return m_store.snapshot(); }

    // Replaces [from, to) (clamped) with text holding LF breaks only, as
    // `kind` records it; `before` is the selection Undo gives back. False
    // when nothing changed.
    bool replace(int from, int to, const QString &text, Kind kind, Selection before);
    // The whole text at once, unrecorded: the history is emptied and the
    // marks go.
    void assign(QString text);
    // While `changed` is told: whether the change is typing (keys, an input
    // method, typeText()) rather than a paste, a drop, Undo or a command.
    bool isTypingChange() const { return m_typingChange; }

    UndoHistory &history() { return m_history; }
    const UndoHistory &history() const { return m_history; }
    // Takes back (or puts back) a step; the selection to show after it.
    std::optional<Selection> undo();
    std::optional<Selection> redo();

    // Kinds of mark, each with its look; a kind never registered is kept
    // but not drawn.
    int addMarkKind(const MarkLook &look);
    const MarkLook &markLook(int kind) const;
    // Marks of one kind, set anew. They move with the text; an edit that
    // touches or overlaps one takes it away.
    void setMarks(int kind, QList<Mark> marks);
    QList<Mark> marks(int kind) const;
    bool hasMarks(int kind) const;
    const QList<Mark> &allMarks() const { return m_marks; }

    // Places in the text: by grapheme cluster, by word, the word at a place.
    int nextCharacter(int position) const;
    int previousCharacter(int position) const;
    // Backspace's step: one code point, so a letter's accent goes on its own.
    int previousCodePoint(int position) const;
    int nextWordStart(int position) const;
    int previousWordStart(int position) const;
    std::pair<int, int> wordAt(int position) const;

    // While idle: brings the store's gap toward a place, a slice at a time;
    // false once it is there.
    bool moveGapToward(int position) { return m_store.moveGapToward(position, 1 << 20); }
    bool isFarFromGap(int position) const { return m_store.isFarFromGap(position); }

signals:
    // `removed` characters went at `position`, `added` came;
    // `removedBreaks`/`addedBreaks` of them were breaks.
    void changed(int position, int removed, int added, int removedBreaks, int addedBreaks);
    void marksChanged();

private:
    void apply(int from, int to, const QString &text);
    std::optional<Selection> step(UndoHistory::Step step);

    TextStore m_store;
    UndoHistory m_history;
    bool m_typingChange = false;
    QList<Mark> m_marks;
    std::vector<MarkLook> m_markLooks;
};
