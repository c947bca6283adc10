#pragma once

#include <QKeySequence>
#include <QList>
#include <QPlainTextEdit>

#include <functional>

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
    // Replaces document positions [from, to) the same way; the caret goes
    // after the new text.
    void replaceRangeAsOneEdit(int from, int to, const QString &text);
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
    // Items for the top of the context menu for the character at a document
    // position (-1: the click was on no character), for this showing only;
    // the menu owns and removes them when it closes.
    using MenuExtension = std::function<QList<QAction *>(int position)>;
    void setContextMenuExtension(MenuExtension extension) { m_menuExtension = std::move(extension); }
    // The document position of the character drawn at a point of the
    // viewport, or -1 when the point is on no character.
    int characterAt(QPoint viewportPoint) const;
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

    void addMenuExtension(int position);

    QMenu *m_contextMenu = nullptr;
    MenuExtension m_menuExtension;
    QList<QKeySequence> m_commandShortcuts;
    bool m_lastUndoWasUndo = false;
    bool m_mayHoldStandIns = false;
};
