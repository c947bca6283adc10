#pragma once

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>

class QMenu;

// The text area. The rest of the program sees its text with CR LF line
// breaks and reaches it only through these operations; the widget keeps
// paragraphs internally, so every conversion happens here.
//
// Undo is single-level: Undo takes back the last recorded edit and the next
// Undo puts it back. Text written through setSelText() is never recorded,
// and writing it empties the record: the edit before it cannot be taken
// back either.
class TextArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextArea(QWidget *parent = nullptr);

    QString selText() const;
    void setSelText(const QString &text);
    void setSelStart(int position);
    // Replaces the selection as one edit that Undo takes back; nothing
    // happens without a selection.
    void replaceSelectionAsOneEdit(const QString &text);
    QString text() const;
    // The whole text with LF breaks, as the widget keeps it; cheaper than text().
    QString textWithLf() const;
    // Replaces the whole text in one step (any break form); afterwards there
    // is nothing to undo.
    void replaceAllText(const QString &text);
    void clearText();

    // Cut and Paste are each one edit of their own for Undo, never merged
    // with typing next to them.
    void cutToClipboard();
    void copyToClipboard() { copy(); }
    void pasteFromClipboard() { paste(); }
    void undoLastEdit();

    // Hands the widget a key as if typed on it, past shortcuts and focus.
    void deliverKey(int qtKey, const QString &text);

    void setContextMenu(QMenu *menu) { m_contextMenu = menu; }
    // Keys that belong to the window's commands; the widget must not take them.
    void setCommandShortcuts(const QList<QKeySequence> &keys) { m_commandShortcuts = keys; }

    static QString toCrLf(QString documentText);
    static QString fromCrLf(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void markEditBoundary();
    // Inserts text with LF breaks, keeping characters the document would
    // take for breaks as remembered stand-ins.
    void insertExactly(QTextCursor &cursor, const QString &textWithLf);
    void forgetStandInFormat();
    // Document positions [from, to) with breaks as `lineBreak` and stand-ins
    // as the characters they stand for.
    QString exportRange(int from, int to, QLatin1StringView lineBreak) const;

    QMenu *m_contextMenu = nullptr;
    QList<QKeySequence> m_commandShortcuts;
    bool m_lastUndoWasUndo = false;
    bool m_mayHoldStandIns = false;
};
