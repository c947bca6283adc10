#pragma once

// The editing commands: the Edit menu, the context menu's usual items, the
// on-screen clipboard keys, Undo and Redo with the remembered Undo
// History, Clear All with its question, and the case of the selection.

#include <QObject>
#include <QPointer>

struct FeatureContext;
class QAction;
class QMessageBox;
class TextArea;

class EditingCommands : public QObject
{
    Q_OBJECT

public:
    explicit EditingCommands(FeatureContext &context);

signals:
    // Clear All was answered Yes: the text is about to go, and has gone.
    void clearing();
    void cleared();
    // Undo or Redo is about to change the text.
    void undoing();

private:
    void askToClearAll();

    FeatureContext &m_context;
    TextArea *m_text;
    QAction *m_redo = nullptr;
    QPointer<QMessageBox> m_clearQuestion;
};
