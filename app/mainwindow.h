#pragma once

// The main window: the text area (editor/), the on-screen keys below it
// (keyboard/, made from the key table in a loop) and the menus. It makes
// the features and lays them out; each feature declares its own menu items,
// switches, context-menu section and state keys to Commands, which builds
// the menus and runs every command inside ErrorReport::run. The features:
//  - WindowCommands: File, Edit, Window and Help, Exit, Always On Top,
//    Settings…, About;
//  - EditingCommands: the Edit menu, the usual context menu items, the
//    clipboard keys, Undo History, Clear All;
//  - FileCommands: Open, Reopen With Encoding, Save;
//  - TextKeeping: texts kept between runs and File > Recent Texts;
//  - KeyboardController: the on-screen and physical keys, the case keys,
//    Window > Physical Keyboard;
//  - SpellingController, SuggestionController, WindowSizing,
//    PhraseCommands, TranslationCommands, ConversionCommands,
//    SpeechCommands, StressCommands, LookUpCommands and GrammarController;
//  - TypeIntoController: Window > Type into Other Windows, which the
//    features that type ask where typing goes.
// Each feature's window part lives beside its toolkit-free library, in
// <feature>/part/; what they are all made with is in app/host/.

#include "statefile.h"

#include <QMainWindow>

class ClientArea;
class Commands;
class CurrentSettings;
class GrammarController;
class KeyboardController;
class LookUpCommands;
class NoticeBar;
class SpeechCommands;
class SpellingController;
class StressCommands;
class SuggestionController;
class TextArea;
class TextKeeping;
class TypeIntoController;
class WindowCommands;
class WindowSizing;
struct HttpsGetOptions;
struct FeatureContext;
namespace keyboard {
class CaseState;
enum class PhysicalLayout;
}
namespace keeping {
class TextKeeper;
}
namespace spelling {
class SpellChecker;
class SpellingMarks;
}
namespace suggestions {
class Suggester;
}
namespace settings {
class Settings;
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
    Commands *commands() const { return m_commands; }
    void setSettings(const settings::Settings &settings);
    // A translation waits with the user's input held back but Escape, which
    // cancels it, unless `options` bring a wait of their own.
    void setNetworkOptions(const HttpsGetOptions &options);
    bool staysOnTop() const;
    const keyboard::CaseState &caseState() const;
    keyboard::PhysicalLayout physicalLayout() const;
    spelling::SpellChecker *spellChecker() const;
    spelling::SpellingMarks *spellingMarks() const;
    suggestions::Suggester *suggester() const;
    keeping::TextKeeper *textKeeper() const;
    SpeechCommands *speech() const { return m_speech; }
    StressCommands *stress() const { return m_stress; }
    LookUpCommands *lookUp() const { return m_lookUp; }
    GrammarController *grammar() const { return m_grammar; }

    // Opens a file named on the command line as File > Open would; an
    // error goes to the error report.
    void openFromCommandLine(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    static QIcon applicationIcon();

    shell::StateFile m_state;
    CurrentSettings *m_settings = nullptr;
    ClientArea *m_clientArea = nullptr;
    TextArea *m_textArea = nullptr;
    NoticeBar *m_notice = nullptr; // over the text: what to know about it
    Commands *m_commands = nullptr;
    std::unique_ptr<FeatureContext> m_context;
    WindowCommands *m_windowCommands = nullptr;
    class FileCommands *m_files = nullptr;
    KeyboardController *m_keyboard = nullptr;
    SpellingController *m_spelling = nullptr;
    SuggestionController *m_suggestions = nullptr;
    TextKeeping *m_keeping = nullptr;
    WindowSizing *m_sizing = nullptr;
    SpeechCommands *m_speech = nullptr;
    StressCommands *m_stress = nullptr;
    LookUpCommands *m_lookUp = nullptr;
    GrammarController *m_grammar = nullptr;
    TypeIntoController *m_typeInto = nullptr;
    bool m_iconAsked = false;
};
