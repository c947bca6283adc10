#pragma once

// The main window: it builds the window and wires its pieces together. The text
// area (editor/) is the one document. The on-screen keys come from the key
// table (keyboard/) and the menus and shortcuts from the command table
// (shell/); both are made in loops. Every command runs through perform(),
// which looks its handler up in one table (registerCommands()) and runs it
// inside ErrorReport::run, so an error that leaves a command is shown in
// one place; the switches the state file remembers carry their key in the
// command table and go through one routine (showSwitch()/chooseSwitch()).
// Its pieces, each an object of its own:
//  - KeyboardController: the typing keys, the case keys, physical keys in
//    the chosen Russian mode (keyboard/PhysicalTyping), the mode panel;
//  - SuggestionController: the strip of word suggestions and symbols;
//  - TextKeeping: texts kept between runs and File > Recent Texts;
//  - WindowSizing: the window's size and the text's size;
//  - FileCommands: Open and Save; TranslationCommands: online and web
//    translation and the Help menu's links;
//  - LanguageCommands: the Language menu (speech, stress marks, Look Up);
//    GrammarController: its Check Grammar (grammar/).
// Spelling (spelling/) checks the words on screen and marks the unknown
// ones through the text area's marks; its suggestions extend the context
// menu. The logic lives in the toolkit-free libraries: files/ reads and
// writes text files, phrases/ holds the phrases, translate/ talks to the
// translation service and builds web links.

#include "commandtable.h"
#include "keyboardcontroller.h"
#include "httpsget.h"
#include "keyboardarea.h"
#include "menus.h"
#include "settings.h"
#include "statefile.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class ClientArea;
class FileCommands;
class GrammarController;
class LanguageCommands;
class NoticeBar;
class SuggestionController;
class TextKeeping;
class TranslationCommands;
class WindowSizing;
class QCloseEvent;
class QMessageBox;
class TextArea;
namespace spelling {
class SpellChecker;
class SpellingMarks;
}
namespace suggestions {
class Suggester;
}
namespace keeping {
class TextKeeper;
struct KeptText;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // Remembered choices come from and go to the state file at `statePath`;
    // an empty path remembers nothing.
    explicit MainWindow(QWidget *parent = nullptr, const QString &statePath = shell::StateFile::defaultPath());
    ~MainWindow() override;

    TextArea *textArea() const { return m_textArea; }
    void setSettings(const translate::Settings &settings);
    // A translation waits with the user's input held back but Escape, which
    // cancels it, unless `options` bring a wait of their own.
    void setNetworkOptions(const HttpsGetOptions &options);
    bool staysOnTop() const;
    const keyboard::CaseState &caseState() const { return m_keyboard->caseState(); }
    keyboard::PhysicalLayout physicalLayout() const { return m_keyboard->physicalLayout(); }
    spelling::SpellChecker *spellChecker() const { return m_spellChecker; }
    spelling::SpellingMarks *spellingMarks() const { return m_spellingMarks; }
    suggestions::Suggester *suggester() const;
    keeping::TextKeeper *textKeeper() const;
    LanguageCommands *language() const { return m_language; }
    GrammarController *grammar() const { return m_grammar; }

    // Runs one command of the command table; the row carries its data
    // (direction, phrase). Keys pass FocusAfter::TextArea.
    void perform(const shell::CommandRow &row, FocusAfter focus = FocusAfter::Stay);
    // Whether a command has its handler.
    bool handles(Command command) const;

    // Opens a file named on the command line as File > Open would; an
    // error goes to the error report.
    void openFromCommandLine(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static QIcon applicationIcon();
    // What each command does, in one table (perform() looks it up).
    void registerCommands();
    void connectKeys();
    void connectMenus();
    void connectSpelling();
    // Texts kept between runs, in the folder of the state file (TextKeeping).
    void connectKeeping(const QString &statePath);
    // Word suggestions and the symbol keys (SuggestionController).
    void connectSuggestions();
    // A command key runs its command; the others type (KeyboardController).
    void keyClicked(const keyboard::Key &key);
    // Fix Keyboard Layout and the transliterations: the selection, or the
    // word before the caret, as one edit.
    void repairText(QString (*convert)(QStringView));

    void askToClearAll();
    void connectFiles();
    void insertPhrase(int row);
    void setStaysOnTop(bool on);
    void showAbout();
    void openSettings();
    // The switches the state file remembers (Check Spelling, Word
    // Suggestions, Resizable Window, Undo History), one routine for all:
    // showSwitch() shows and uses the remembered state, chooseSwitch() the
    // state its item was just toggled to, and remembers it.
    void showSwitch(Command command);
    void chooseSwitch(const shell::CommandRow &row);
    void applySwitch(Command command, bool on);
    // A switch turned back off (the user declined, or it could not start).
    void switchOff(Command command);

    ClientArea *m_clientArea = nullptr;
    KeyboardController *m_keyboard = nullptr;
    SuggestionController *m_suggestions = nullptr;
    TextArea *m_textArea = nullptr;
    KeyButtons m_keys{};
    shell::StateFile m_state;
    std::unique_ptr<FileCommands> m_files;
    NoticeBar *m_notice = nullptr; // over the text: what to know about the file opened
    std::unique_ptr<TranslationCommands> m_translation;
    LanguageCommands *m_language = nullptr;
    GrammarController *m_grammar = nullptr;
    Menus m_menus;
    QAction *m_alwaysOnTop = nullptr;
    QAction *m_redoItem = nullptr;
    struct SwitchItem {
        const shell::CommandRow *row = nullptr;
        QAction *action = nullptr;
    };
    // A switch may stand in the menu bar and in the context menu.
    QHash<Command, QList<SwitchItem>> m_switches;
    QHash<Command, std::function<void(const shell::CommandRow &)>> m_commands;
    QList<QAction *> m_repairItems; // enabled while there is text
    spelling::SpellChecker *m_spellChecker = nullptr;
    spelling::SpellingMarks *m_spellingMarks = nullptr;
    TextKeeping *m_keeping = nullptr;
    WindowSizing *m_sizing = nullptr;
    QPointer<QMessageBox> m_clearQuestion;
    bool m_iconAsked = false;
    translate::Settings m_settings;
    HttpsGetOptions m_network;
};
