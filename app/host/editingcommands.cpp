#include "editingcommands.h"

#include "caseconversion.h"
#include "commands.h"
#include "noticebar.h"
#include "featurecontext.h"
#include "textarea.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace {

const shell::StateKey undoHistoryKey{"undoHistory"};

} // namespace

EditingCommands::EditingCommands(FeatureContext &context)
    : QObject(context.window)
    , m_context(context)
    , m_text(context.text)
{
    Commands &commands = context.commands;
    TextArea *text = m_text;
    const auto copy = [text] { text->copyToClipboard(); };
    const auto cut = [text] { text->cutToClipboard(); };
    const auto paste = [text] { text->pasteFromClipboard(); };
    const auto selectAll = [text] { text->selectAll(); };
    const auto undo = [this, text] {
        emit undoing();
        text->undoLastEdit();
    };
    commands.define(Command::Copy, copy);
    commands.define(Command::Cut, cut);
    commands.define(Command::Paste, paste);
    commands.define(Command::Undo, undo);
    commands.define(Command::CopyAll, [text] { QGuiApplication::clipboard()->setText(text->text()); });
    commands.define(Command::ClearAll, [this] { askToClearAll(); });

    commands.add({.name = "Copy1", .in = shell::groups::EditClipboard, .caption = u"Copy"}, copy);
    commands.add({.name = "Cut1", .in = shell::groups::EditClipboard, .caption = u"Cut"}, cut);
    commands.add({.name = "Paste1", .in = shell::groups::EditClipboard, .caption = u"Paste"}, paste);
    commands.add({.name = "SelectAll1", .in = shell::groups::EditClipboard, .caption = u"Select All"}, selectAll);
    commands.add({.name = "U1", .in = shell::groups::EditUndo, .caption = u"Undo", .shortcut = "Ctrl+Z"}, undo);
    m_redo = commands.add(
        {.name = "Redo", .in = shell::groups::EditUndo, .caption = u"Redo", .shortcut = "Ctrl+Shift+Z; Ctrl+Y", .accessKey = 'R'},
        [this, text] {
            emit undoing();
            text->redo();
        });
    commands.addSwitch({.name = "UndoHistory", .in = shell::groups::EditUndo, .caption = u"Undo History", .checkable = true,
                        .accessKey = 'H', .remembered = undoHistoryKey},
                       {.apply = [this](bool on, bool) {
                           m_redo->setEnabled(on); // the single level has nothing to redo
                           m_text->setUndoHistory(on);
                           return true;
                       }});

    using shell::ShortcutScope;
    commands.add({.name = "C1", .in = shell::groups::ContextClipboard, .caption = u"Copy", .shortcut = "Ctrl+C",
                  .scope = ShortcutScope::TextArea},
                 copy);
    commands.add({.name = "C2", .in = shell::groups::ContextClipboard, .caption = u"Cut", .shortcut = "Ctrl+X",
                  .scope = ShortcutScope::TextArea},
                 cut);
    commands.add({.name = "p1", .in = shell::groups::ContextClipboard, .caption = u"Paste", .shortcut = "Ctrl+V",
                  .scope = ShortcutScope::TextArea},
                 paste);
    commands.add({.name = "S1", .in = shell::groups::ContextClipboard, .caption = u"Select All", .shortcut = "Ctrl+A",
                  .scope = ShortcutScope::TextArea},
                 selectAll);
    commands.add({.name = "U2", .in = shell::groups::ContextCase, .caption = u"Uppercase"},
                 [text] { text->setSelText(keyboard::toUpperSimple(text->selText())); });
    commands.add({.name = "L2", .in = shell::groups::ContextCase, .caption = u"Lowercase"},
                 [text] { text->setSelText(keyboard::toLowerSimple(text->selText())); });
}

void EditingCommands::askToClearAll()
{
    // One question at a time: asking again brings the open one forward.
    if (m_clearQuestion) {
        m_clearQuestion->raise();
        m_clearQuestion->activateWindow();
        return;
    }
    // Not modal: the main window stays usable while it waits. Owned by the
    // window, so it opens over it and goes with it.
    QMainWindow *window = m_context.window;
    auto *question = new QMessageBox(QMessageBox::Warning, QStringLiteral("Options"),
                                     QStringLiteral("Are you sure you want to clear the text?"),
                                     QMessageBox::Yes | QMessageBox::No, window);
    question->setObjectName(QStringLiteral("ClearAllQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setDefaultButton(QMessageBox::Yes);
    question->setFont(window->font());
    question->setWindowModality(Qt::NonModal);
    connect(question, &QMessageBox::finished, this, [this, question, window] {
        if (question->clickedButton() == question->button(QMessageBox::Yes)) {
            emit clearing();
            // One edit like any other: Undo brings the text back.
            if (!m_text->isEmpty())
                m_text->replaceAllTextAsOneEdit(QString());
            m_context.notice->tell({});
            emit cleared();
        }
        window->activateWindow();
        m_text->setFocus();
    });
    m_clearQuestion = question;
    question->show();
}
