#include "mainwindow.h"

#include "clientarea.h"
#include "commands.h"
#include "conversioncommands.h"
#include "currentsettings.h"
#include "editingcommands.h"
#include "errorreport.h"
#include "filecommands.h"
#include "formfont.h"
#include "grammarcontroller.h"
#include "handsfree.h"
#include "keyboardcontroller.h"
#include "lookupcommands.h"
#include "noticebar.h"
#include "featurecontext.h"
#include "phrasecommands.h"
#include "speechcommands.h"
#include "spellchecker.h"
#include "spellingcontroller.h"
#include "stresscommands.h"
#include "suggester.h"
#include "suggestioncontroller.h"
#include "textarea.h"
#include "textkeeping.h"
#include "translationcommands.h"
#include "typeintocontroller.h"
#include "version.h"
#include "windowcommands.h"
#include "windowsizing.h"

#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QTimer>

MainWindow::MainWindow(QWidget *parent, const QString &statePath)
    : QMainWindow(parent)
    , m_state(statePath)
    , m_settings(new CurrentSettings(this))
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Pellavine " PELLAVINE_VERSION));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The keys and menus show only our own captions, which every face in
    // the form font's list can draw: no search for fallback faces. The
    // text area, which shows whatever the user writes, keeps it.
    QFont controls = formFont();
    controls.setStyleStrategy(QFont::NoFontMerging);
    setFont(controls);

    m_clientArea = new ClientArea(this);
    setCentralWidget(m_clientArea);
    m_textArea = new TextArea(m_clientArea);
    m_textArea->setFont(textAreaFont());
    m_textArea->setAccessibleName(QStringLiteral("Text"));
    m_textArea->clearText();
    m_notice = new NoticeBar(m_textArea);
    m_textArea->setNoticeBar(m_notice);
    const KeyboardWidgets keyboardWidgets = createKeyboard(m_clientArea, m_textArea);
    m_clientArea->setParts(m_textArea, keyboardWidgets.placed);

    // The features, each declaring its own commands; the menus are made from them.
    m_commands = new Commands(this, m_textArea, m_state);
    m_context = std::make_unique<FeatureContext>(
        FeatureContext{this, m_textArea, *m_commands, m_state, m_notice, *m_settings});
    FeatureContext &features = *m_context;
    m_windowCommands = new WindowCommands(features);
    // Before every part that types: they ask it where typing goes.
    m_typeInto = new TypeIntoController(features);
    features.otherWindow = m_typeInto;
    auto *editing = new EditingCommands(features);
    m_files = new FileCommands(features, editing);
    m_keyboard = new KeyboardController(features, keyboardWidgets);
    m_spelling = new SpellingController(features);
    m_suggestions = new SuggestionController(features, m_keyboard, m_clientArea);
    m_keeping = new TextKeeping(features, m_files, editing);
    m_keeping->setSuggester(m_suggestions->suggester());
    // What spelling says of a word is what the suggestions learn of it.
    connect(m_spelling, &SpellingController::corrected, m_suggestions->suggester(),
            &suggestions::Suggester::unlearnMisspelling);
    connect(m_spelling->checker(), &spelling::SpellChecker::wordAdded, m_suggestions->suggester(),
            &suggestions::Suggester::learnAddedWord);
    m_sizing = new WindowSizing(features, m_clientArea);
    new PhraseCommands(features);
    new TranslationCommands(features, [this] { m_windowCommands->openSettings(); });
    new ConversionCommands(features);
    m_speech = new SpeechCommands(features);
    connect(m_keyboard, &KeyboardController::typed, m_speech, &SpeechCommands::keyTyped);
    m_stress = new StressCommands(features);
    m_lookUp = new LookUpCommands(features, m_stress);
    m_grammar = new GrammarController(features);
    connect(m_grammar, &GrammarController::wordFormsAsked, m_lookUp, &LookUpCommands::lookUpWord);
    addHandsFree(features, m_clientArea);
    connect(m_windowCommands, &WindowCommands::ending, m_keeping, &TextKeeping::keepNow);
    connect(m_windowCommands, &WindowCommands::ending, m_sizing, &WindowSizing::rememberGeometry);
    connect(m_windowCommands, &WindowCommands::ending, m_typeInto, &TypeIntoController::giveKeysBack);

    m_commands->build();
    setMenuBar(m_commands->menuBar());
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_commands->restoreSwitches();
    m_textArea->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_sizing->windowShown();
    // Decoding eight icon sizes can wait until the window is up.
    if (!m_iconAsked) {
        m_iconAsked = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(applicationIcon()); });
    }
}

QIcon MainWindow::applicationIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 72, 96, 128})
        icon.addFile(QStringLiteral(":/pellavine/icons/pellavine-%1.png").arg(size), QSize(size, size));
    return icon;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_keeping->keepNow();
    m_sizing->rememberGeometry();
    QMainWindow::closeEvent(event);
}

void MainWindow::setNetworkOptions(const HttpsGetOptions &options)
{
    m_settings->setNetwork(options);
}

void MainWindow::setSettings(const settings::Settings &settings)
{
    m_settings->set(settings);
}

bool MainWindow::staysOnTop() const
{
    return m_windowCommands->staysOnTop();
}

const keyboard::CaseState &MainWindow::caseState() const
{
    return m_keyboard->caseState();
}

keyboard::PhysicalLayout MainWindow::physicalLayout() const
{
    return m_keyboard->physicalLayout();
}

spelling::SpellChecker *MainWindow::spellChecker() const
{
    return m_spelling->checker();
}

spelling::SpellingMarks *MainWindow::spellingMarks() const
{
    return m_spelling->marks();
}

suggestions::Suggester *MainWindow::suggester() const
{
    return m_suggestions->suggester();
}

keeping::TextKeeper *MainWindow::textKeeper() const
{
    return m_keeping->keeper();
}

void MainWindow::openFromCommandLine(const QString &path)
{
    ErrorReport::run([&] { m_files->openPath(path); });
}
