#pragma once

// The text area: the program's one document and the view that shows and
// edits it. This header is its whole surface; nothing outside editor/
// sees how the text is stored or drawn.
//
// Offsets and ranges count UTF-16 code units of the text as text() gives
// it: a line break is the two characters CR LF, and characters other
// programs use as separators (U+2028, U+2029, U+FDD0, U+FDD1) are
// themselves. An offset between the CR and the LF of a break stands for
// the place before the break.
//
// Undo has two policies (setUndoHistory()). Single-level, the default:
// Undo takes back the last recorded edit and the next Undo puts it back;
// Redo does nothing. With the undo history: every edit is taken back step
// by step, and Redo goes forward again.
//
// Every change of the text is one range replaced (replace()), kept for
// Undo as its EditRecord says; the named edits below are that call with
// their range and record:
//  - typing (keys, typeText(), deleteText(), a drop): recorded, and typing
//    next to typing merges into one edit (with the history: one word and
//    the space or mark after it);
//  - one edit (Cut, Paste, replaceSelectionAsOneEdit(),
//    replaceRangeAsOneEdit(), correctRange(), replaceAllTextAsOneEdit()):
//    recorded as an edit of its own;
//  - unrecorded (setSelText(), clearText()): single-level, never taken back,
//    and the record is emptied, so the edit before cannot be taken back
//    either; with the history, setSelText() is typing or a step of its own
//    as its caller says, and clearText() a step of its own;
//  - replaceAllText() (a file opened): never taken back, the history emptied.

#include "editoperations.h"
#include "markkind.h"
#include "textrange.h"
#include "textsnapshot.h"

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class TextDocument;
class TextView;

class TextArea : public QWidget
{
    Q_OBJECT

public:
    explicit TextArea(QWidget *parent = nullptr);
    ~TextArea() override;

    // The text, with CR LF breaks.
    QString text() const;
    QString text(TextRange range) const;
    // The whole text at once, for another thread to read: it costs no copy
    // until the text next changes (LF breaks; see TextSnapshot).
    TextSnapshot snapshot() const;
    // The whole text with LF breaks; cheaper than text() where a text read
    // the same way is compared with it.
    QString textWithLf() const;
    int length() const;
    bool isEmpty() const;
    // Paragraphs: one more than the line breaks in the text.
    int paragraphCount() const;

    // The selection (empty at the caret when nothing is selected) and the
    // caret, which stands at one end of the selection.
    TextRange selection() const;
    int caretPosition() const;
    QString selText() const;
    // The caret at `position`, nothing selected.
    void setSelStart(int position);
    void select(int anchor, int caret);
    // Selects the whole text, the caret at its end; the focus stays.
    void selectAll();

    // How Undo keeps an edit.
    enum class EditRecord {
        Typing,           // joins the typing next to it
        Step,             // an edit of its own
        UnrecordedTyping, // single level: never taken back, the record emptied; with the history, typing
        UnrecordedStep,   // single level: the same; with the history, a step of its own
        Fresh,            // never taken back under either policy, the history emptied (a file opened)
    };
    // Where the caret goes after an edit.
    enum class CaretAfter {
        NewText,   // after the new text, nothing selected
        TextStart, // where the new text starts, nothing selected
        // Where it was, with the selection: moved by the change in length
        // when it lies after the range, to the new text's end inside it.
        Kept,
    };
    // The one way the text changes: `range` (offsets, clamped to the text)
    // replaced by `text` (any break form), kept for Undo as `record` says,
    // in one step and one repaint, reported by changed(). It works without
    // the focus and does not move it. Nothing happens when the range is
    // empty and so is the text.
    void replace(TextRange range, QString text, EditRecord record = EditRecord::Step,
                 CaretAfter caret = CaretAfter::NewText);

    // The edits the program names, each one replace().
    //
    // What an edit the single level does not record is in the undo history.
    enum class HistoryStep { Command, Typing };
    // Unrecorded: the text replaces the selection (or goes in at the caret),
    // the caret after it, nothing selected.
    void setSelText(const QString &text, HistoryStep step = HistoryStep::Command)
    {
        replace(selection(), text, step == HistoryStep::Typing ? EditRecord::UnrecordedTyping : EditRecord::UnrecordedStep);
    }
    // One edit that Undo takes back; the caret goes after the new text.
    // Nothing happens without a selection; an empty range is an insertion.
    void replaceSelectionAsOneEdit(const QString &text)
    {
        if (!selection().isEmpty())
            replace(selection(), text);
    }
    void replaceRangeAsOneEdit(TextRange range, const QString &text) { replace(range, text); }
    // A correction of a stretch, maybe away from where the writer types:
    // one edit, after which the caret and the selection stay where they
    // were, moved by the change in length when they lie after the stretch
    // (inside it, they go to its new end).
    void correctRange(TextRange range, const QString &text) { replace(range, text, EditRecord::Step, CaretAfter::Kept); }
    // As typed on the keyboard: replaces the selection, or the
    // `replaceBefore` characters before the caret, and merges with the
    // typing next to it for Undo.
    void typeText(const QString &text, int replaceBefore = 0)
    {
        replace(typingRange(replaceBefore), text, EditRecord::Typing);
    }
    // Unrecorded, the history emptied, the caret at the start.
    void replaceAllText(QString text)
    {
        replace(wholeText(), std::move(text), EditRecord::Fresh, CaretAfter::TextStart);
    }
    // The whole text replaced as one edit that Undo takes back, the caret at its end.
    void replaceAllTextAsOneEdit(const QString &text) { replace(wholeText(), text); }
    // Empties the text: under the single level never taken back (the record
    // emptied); with the history, a step of its own.
    void clearText() { replace(wholeText(), {}, hasUndoHistory() ? EditRecord::UnrecordedStep : EditRecord::Fresh); }

    // The caret moves (and the selection with it when `extend`), as the
    // physical keys move it.
    void moveCaret(CaretMove move, bool extend = false);
    // Deletes the selection, or else towards the place `deletion` names, as typing.
    void deleteText(Deletion deletion);

    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();
    void undoLastEdit();
    void redo();
    // Off: the single-level Undo. On: every edit step by step, with Redo.
    // Switching empties what was recorded.
    void setUndoHistory(bool on);
    bool hasUndoHistory() const;

    // A widget shown below the text, inside the border's place (a bar that
    // tells something about the text); it takes its height from the rows
    // at the bottom, so the text never moves when it comes or goes.
    void setNoticeBar(QWidget *bar);

    // A grey hint shown while the text is empty; it is not text.
    void setHint(const QString &hint);
    QString hint() const;

    // Where the text is drawn, inside the border, in this widget's
    // coordinates; the keyboard's context menu opens at its top-left.
    QRect clientRect() const;
    // Scrolls the least that shows the place; the caret stays.
    void scrollToShow(int position);
    // The text on screen, whole lines.
    TextRange visibleRange() const;
    // The offset of the character drawn at a point of this widget, or -1
    // when the point is on no character.
    int characterAt(QPoint point) const;
    // Where a caret at `position` is drawn, in this widget's coordinates.
    QRect caretRect(int position) const;

    // A kind of mark a feature keeps over the text, drawn as `look` says;
    // its marks are set and read through the kind (see MarkKind). The text
    // area owns the kinds and keeps them as long as it lives.
    MarkKind *addMarkKind(const MarkLook &look);

    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }
    // Items for the top of the context menu for the character at an offset
    // (-1: the click was on no character), for this showing only; the menu
    // owns and removes them when it closes.
    using MenuExtension = std::function<QList<QAction *>(int position)>;
    void setContextMenuExtension(MenuExtension extension) { m_menuExtension = std::move(extension); }
    // Keys that belong to the window's commands; the text area must not take them.
    void setCommandShortcuts(const QList<QKeySequence> &keys) { m_commandShortcuts = keys; }
    QList<QKeySequence> commandShortcuts() const { return m_commandShortcuts; }

    // A caller's say over the keys typed here, before the text area acts
    // on them: `pressed` returns true when it has handled the key (for
    // example by typeText()); `released` only watches.
    struct KeyHooks {
        std::function<bool(const QKeyEvent &)> pressed;
        std::function<void(const QKeyEvent &)> released;
    };
    void setKeyHooks(KeyHooks hooks) { m_keyHooks = std::move(hooks); }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // While changed() is told: whether the change is typing (keys, the
    // input method, typeText(), setSelText() as typing), not a paste, a
    // drop, Undo or a command.
    bool isTypingChange() const;

signals:
    // The text changed at `position`: `removed` characters went, `added`
    // came (offsets and counts of the text after and before the change).
    void changed(int position, int removed, int added);
    void caretMoved();
    void selectionChanged();
    // What the screen shows of the text changed: scrolled, resized, or
    // laid out anew.
    void visibleRangeChanged();
    // Ctrl with the mouse wheel over the text: the text `steps` sizes
    // larger (negative: smaller). The font is the caller's to set.
    void textSizeStepRequested(int steps);

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TextRange wholeText() const { return {0, length()}; }
    // What typing replaces: the selection, or `replaceBefore` characters
    // (grapheme clusters) before the caret.
    TextRange typingRange(int replaceBefore) const;
    // The offset of the word at the caret or just before it, for a menu
    // asked for from the keyboard.
    int wordPositionForKeyboardMenu() const;
    void showContextMenu(int position, QPoint globalPos);
    void addMenuExtension(int position);
    void reportChange(int start, int removedOffsets, int addedOffsets);

    TextDocument *m_document = nullptr;
    TextView *m_view = nullptr;
    QMenu *m_contextMenu = nullptr;
    MenuExtension m_menuExtension;
    QList<QKeySequence> m_commandShortcuts;
    KeyHooks m_keyHooks;
    std::vector<std::unique_ptr<MarkKind>> m_markKinds;
};
