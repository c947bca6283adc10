#include "mainwindow.h"

#include "aboutbox.h"
#include "clientarea.h"
#include "caseconversion.h"
#include "clipboardkeeping.h"
#include "keyboardcontroller.h"
#include "grammarcontroller.h"
#include "languagecommands.h"
#include "learnedwords.h"
#include "filecommands.h"
#include "modelfiles.h"
#include "formcache.h"
#include "noticebar.h"
#include "translationcommands.h"
#include "textkeeping.h"
#include "windowsizing.h"
#include "suggestioncontroller.h"
#include "errorreport.h"
#include "formfont.h"
#include "inputblock.h"
#include "textsize.h"
#include "textkeeper.h"
#include "accesskeys.h"
#include "phrasetable.h"
#include "settingsdialog.h"
#include "spellchecker.h"
#include "spellingmarks.h"
#include "spellingmenu.h"
#include "textarea.h"
#include "transliteration.h"
#include "version.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>

using keyboard::Key;
using keyboard::KeyId;
using keyboard::KeyKind;
using shell::StateKey;

MainWindow::MainWindow(QWidget *parent, const QString &statePath)
    : QMainWindow(parent)
    , m_state(statePath)
    , m_settings(translate::Settings::load())
{
    setNetworkOptions({});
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
    m_files = std::make_unique<FileCommands>(this, m_textArea, m_state);
    m_notice = new NoticeBar(m_textArea);
    m_textArea->setTopBar(m_notice);
    connect(m_files.get(), &FileCommands::notice, this, [this](const QString &message) {
        if (message.isEmpty())
            m_notice->hide();
        else
            m_notice->showMessage(message);
    });
    m_translation = std::make_unique<TranslationCommands>(m_settings, m_network, m_textArea, [this] { openSettings(); });
    m_language = new LanguageCommands(this, m_textArea, this);
    const auto notice = [this](const QString &message) {
        if (message.isEmpty())
            m_notice->hide();
        else
            m_notice->showMessage(message);
    };
    connect(m_language, &LanguageCommands::notice, this, notice);
    m_grammar = new GrammarController(this, m_textArea, m_state, this);
    m_grammar->applySettings(m_settings);
    connect(m_grammar, &GrammarController::status, this, notice);

    const KeyboardWidgets keyboardWidgets = createKeyboard(m_clientArea, m_textArea);
    m_clientArea->setParts(m_textArea, keyboardWidgets);
    m_keys = keyboardWidgets.keys;
    m_keyboard = new KeyboardController(m_textArea, keyboardWidgets, m_state, this);
    m_menus = createMenus(this);
    setMenuBar(m_menus.mainMenu);
    // Greyed Language items say which package they need.
    m_menus.mainMenu->findChild<QMenu *>(QStringLiteral("Language1"))->setToolTipsVisible(true);
    m_menus.popupMenu->setToolTipsVisible(true);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connectKeys();
    connectMenus();
    registerCommands();
    m_keyboard->restoreLayout();
    m_textArea->clearText();
    showSwitch(Command::UndoHistory);
    m_textArea->setContextMenu(m_menus.popupMenu);
    connectSpelling();
    connectKeeping(statePath);
    connectFiles();
    m_sizing = new WindowSizing(this, m_clientArea, m_textArea, m_state);
    connectSuggestions();
    showSwitch(Command::ResizableWindow);
    showSwitch(Command::SpeakKeys);
    // The repairs need text to act on.
    const auto enableRepairs = [this] {
        for (QAction *item : std::as_const(m_repairItems))
            item->setEnabled(!m_textArea->isEmpty());
    };
    connect(m_textArea, &TextArea::changed, this, enableRepairs);
    enableRepairs();
    if (m_state.isOn(StateKey::CheckSpelling)) {
        // Told once the window is up, not before it shows.
        QTimer::singleShot(0, this, [this] { ErrorReport::run([this] { showSwitch(Command::CheckSpelling); }); });
    }
    if (m_state.isOn(StateKey::CheckGrammar))
        QTimer::singleShot(0, this, [this] { ErrorReport::run([this] { showSwitch(Command::CheckGrammar); }); });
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

void MainWindow::connectKeys()
{
    for (KeyButton *button : m_keys) {
        if (!button)
            continue; // a panel
        const Key &key = button->key();
        connect(button, &QPushButton::clicked, this, [this, &key] { ErrorReport::run([&] { keyClicked(key); }); });
    }
}

void MainWindow::connectMenus()
{
    QList<QKeySequence> commandKeys;
    for (const Menus::Item &item : m_menus.items) {
        const shell::CommandRow &row = *item.row;
        connect(item.action, &QAction::triggered, this, [this, &row] { ErrorReport::run([&] { perform(row); }); });
        if (row.command == Command::AlwaysOnTop)
            m_alwaysOnTop = item.action;
        if (row.remembered)
            m_switches[row.command].append({&row, item.action});
        switch (row.command) {
        case Command::ReadAloud:
        case Command::StopReading:
        case Command::SpeakKeys:
        case Command::PlaceStressMarks:
        case Command::RemoveStressMarks:
        case Command::LookUp:
            m_language->addItem(row, item.action);
            break;
        default:
            break;
        }
        if (row.command == Command::Redo)
            m_redoItem = item.action;
        if (row.command == Command::FixKeyboardLayout || row.command == Command::TransliterateToCyrillic
            || row.command == Command::TransliterateToLatin)
            m_repairItems << item.action;
        if (row.command == Command::SetPhysicalKeyboard)
            m_keyboard->addLayoutItem(&row, item.action);
        if (row.command == Command::TranslateOnline)
            m_translation->addOnlineItem(&row, item.action, m_menus.popupMenu);
        if (row.scope == shell::ShortcutScope::TextArea) {
            item.action->setShortcutContext(Qt::WidgetShortcut);
            m_textArea->addAction(item.action);
        }
        commandKeys << item.action->shortcuts();
    }
    m_textArea->setCommandShortcuts(commandKeys);
    m_translation->showServiceNames();
}

void MainWindow::setNetworkOptions(const HttpsGetOptions &options)
{
    m_network = options;
    if (!m_network.wait)
        m_network.wait = waitBlockingInput;
}

void MainWindow::setSettings(const translate::Settings &settings)
{
    m_settings = settings;
    m_translation->showServiceNames();
    const bool grammarOn = m_grammar->isEnabled();
    m_grammar->applySettings(settings);
    if (grammarOn) // with the new address, asking first where it goes elsewhere
        applySwitch(Command::CheckGrammar, true);
}

void MainWindow::connectSpelling()
{
    m_spellChecker = new spelling::SpellChecker(this);
    // Corrections from every form of the words, indexed once in the cache.
    m_spellChecker->setFormsSource([](spelling::Language language) {
        return suggestions::preparedForms(language, suggestions::defaultDataFolders(), spelling::dictionaryFolders(),
                                          suggestions::defaultCacheFolder());
    });
    TextArea *text = m_textArea;
    m_spellingMarks = new spelling::SpellingMarks(
        m_spellChecker,
        {[text](int from, int to) { return text->text({from, to}); },
         [text] { return text->visibleRange(); },
         [text] { return text->caretPosition(); },
         [text] { return text->length(); },
         [text] { return text->marks(TextArea::MarkStyle::Misspelling); },
         [text](const QList<TextRange> &marks) { text->setMarks(TextArea::MarkStyle::Misspelling, marks); }},
        this);
    connect(text, &TextArea::changed, m_spellingMarks, &spelling::SpellingMarks::textChanged);
    connect(text, &TextArea::visibleRangeChanged, m_spellingMarks, &spelling::SpellingMarks::viewChanged);
    text->setContextMenuExtension([this](int position) {
        return m_grammar->menuItems(*m_menus.popupMenu, position)
             + spellingItems(*m_spellChecker, *m_textArea, *m_menus.popupMenu, position)
             + m_language->menuItems(*m_menus.popupMenu, position);
    });
    connect(m_spellChecker, &spelling::SpellChecker::problemFound, this,
            [](const QString &message) { ErrorReport::report(std::make_exception_ptr(Error(message))); });
}

void MainWindow::connectKeeping(const QString &statePath)
{
    const QString folder = statePath.isEmpty() ? QString() : QFileInfo(statePath).path();
    m_keeping = new TextKeeping(m_textArea, m_menus.mainMenu->findChild<QMenu *>(QStringLiteral("RecentTexts")), m_state,
                                folder, this);
    m_keeping->applySetting(m_settings.keepsTexts());
    if (m_keeping->keeper()->isEnabled())
        m_keeping->showKeptTextHint();
}

void MainWindow::connectFiles()
{
    // A text about to be replaced by a file is kept first, and the file's
    // text is kept only once it changes.
    m_files->beforeReplacing = [this] { m_keeping->keepBeforeReplacing(); };
    m_files->afterReplacing = [this](const QString &path) { m_keeping->replaced(path); };
    // Reopen With Encoding needs a file to read again.
    QMenu *reopen = m_menus.mainMenu->findChild<QMenu *>(QStringLiteral("ReopenWithEncoding"));
    const auto enableReopen = [this, reopen] { reopen->menuAction()->setEnabled(!m_files->filePath().isEmpty()); };
    connect(m_files.get(), &FileCommands::fileChanged, this, enableReopen);
    enableReopen();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_keeping->keepNow();
    m_sizing->rememberGeometry();
    QMainWindow::closeEvent(event);
}

keeping::TextKeeper *MainWindow::textKeeper() const
{
    return m_keeping->keeper();
}

suggestions::Suggester *MainWindow::suggester() const
{
    return m_suggestions->suggester();
}

void MainWindow::connectSuggestions()
{
    // The user's words live beside the word list; a window that remembers
    // nothing (tests) learns nothing either.
    const QString learned = m_state.path().isEmpty() ? QString() : suggestions::LearnedWords::defaultPath();
    m_suggestions = new SuggestionController(m_textArea, m_keyboard, m_clientArea, this, learned, m_settings.keepsTexts());
    m_keeping->setSuggester(m_suggestions->suggester());
    connect(m_suggestions, &SuggestionController::stripToggled, this, [this] {
        if (!m_clientArea->isResizable()) {
            layout()->activate();
            m_sizing->fitToScreen();
        }
    });
    showSwitch(Command::WordSuggestions);
}

void MainWindow::keyClicked(const Key &key)
{
    if (key.kind == KeyKind::Command) {
        perform(shell::CommandRow{.command = key.command}, key.focus);
        return;
    }
    // What the key types, known before the click uses up a Shift.
    char16_t typed = 0;
    if (key.kind == KeyKind::Letter || key.kind == KeyKind::Character)
        typed = m_keyboard->caseState().characterFor(key);
    else if (key.kind == KeyKind::DirectCharacter)
        typed = key.character;
    m_keyboard->keyClicked(key);
    if (typed)
        m_language->keyTyped(QString(QChar(typed)));
}

void MainWindow::registerCommands()
{
    using Row = const shell::CommandRow &;
    const auto add = [this](Command command, std::function<void(Row)> handler) {
        m_commands.insert(command, std::move(handler));
    };
    add(Command::Open, [this](Row) { m_files->open(); });
    add(Command::ReopenWithEncoding,
        [this](Row row) { m_files->reopenAs(files::ChosenEncoding(row.encoding)); });
    add(Command::Save, [this](Row) { m_files->save(); });
    add(Command::ForgetRecentTexts, [this](Row) { m_keeping->forgetRecentTexts(); });
    add(Command::Exit, [this](Row) {
        // Ends at once: no question, no clean-up, exit code 0. The text is
        // kept first; the window goes, and the copied text is passed on.
        m_keeping->keepNow();
        m_sizing->rememberGeometry();
        hide();
        QGuiApplication::sync();
        keepClipboardAfterExit();
        std::_Exit(0);
    });
    add(Command::Copy, [this](Row) { m_textArea->copyToClipboard(); });
    add(Command::Cut, [this](Row) { m_textArea->cutToClipboard(); });
    add(Command::Paste, [this](Row) { m_textArea->pasteFromClipboard(); });
    add(Command::CopyAll, [this](Row) { QGuiApplication::clipboard()->setText(m_textArea->text()); });
    add(Command::SelectAll, [this](Row) { m_textArea->selectAll(); });
    add(Command::Undo, [this](Row) { m_textArea->undoLastEdit(); });
    add(Command::Redo, [this](Row) { m_textArea->redo(); });
    add(Command::ClearAll, [this](Row) { askToClearAll(); });
    add(Command::Uppercase, [this](Row) { m_textArea->setSelText(keyboard::toUpperSimple(m_textArea->selText())); });
    add(Command::Lowercase, [this](Row) { m_textArea->setSelText(keyboard::toLowerSimple(m_textArea->selText())); });
    // The item toggles its own check mark; the window follows it.
    add(Command::AlwaysOnTop, [this](Row) { setStaysOnTop(m_alwaysOnTop && m_alwaysOnTop->isChecked()); });
    add(Command::SetPhysicalKeyboard, [this](Row row) { m_keyboard->chooseLayout(row.layout); });
    add(Command::SwitchLatinRussian, [this](Row) { m_keyboard->switchLatinRussian(); });
    add(Command::TextLarger, [this](Row) { m_sizing->stepTextSize(1); });
    add(Command::TextSmaller, [this](Row) { m_sizing->stepTextSize(-1); });
    add(Command::TextDefault, [this](Row) { m_sizing->chooseTextSize(shell::defaultTextSize); });
    add(Command::OpenSettings, [this](Row) { openSettings(); });
    add(Command::InsertPhrase, [this](Row row) { insertPhrase(row.phraseRow); });
    add(Command::TranslateOnline, [this](Row row) { m_translation->translateOnline(row.direction); });
    add(Command::OpenWebTranslation, [this](Row row) { m_translation->openWebTranslation(row.direction); });
    add(Command::FixKeyboardLayout, [this](Row) { repairText(keyboard::fixKeyboardLayout); });
    add(Command::TransliterateToCyrillic, [this](Row) { repairText(keyboard::transliterateToCyrillic); });
    add(Command::TransliterateToLatin, [this](Row) { repairText(keyboard::transliterateToLatin); });
    const auto link = [this](const char *name, const QString translate::Settings::*address) {
        return [this, name, address](Row) { m_translation->openSettingsAddress(name, m_settings.*address); };
    };
    add(Command::OpenProfessionalTranslation, link("proTranslationUrl", &translate::Settings::proTranslationUrl));
    add(Command::OpenHomepage, link("homepageUrl", &translate::Settings::homepageUrl));
    add(Command::OpenDonationPage, link("donateUrl", &translate::Settings::donateUrl));
    add(Command::About, [this](Row) { showAbout(); });
    add(Command::ReadAloud, [this](Row row) { m_language->readAloud(row); });
    add(Command::StopReading, [this](Row) { m_language->stopReading(); });
    add(Command::PlaceStressMarks, [this](Row row) { m_language->placeStressMarks(row); });
    add(Command::RemoveStressMarks, [this](Row row) { m_language->removeStressMarks(row); });
    add(Command::LookUp, [this](Row row) { m_language->lookUp(row); });
    // The remembered switches, one routine for all.
    for (Command command : m_switches.keys())
        add(command, [this](Row row) { chooseSwitch(row); });
}

bool MainWindow::handles(Command command) const
{
    return m_commands.contains(command);
}

void MainWindow::perform(const shell::CommandRow &row, FocusAfter focus)
{
    m_keyboard->endCombination();
    if (const auto handler = m_commands.constFind(row.command); handler != m_commands.constEnd())
        (*handler)(row);
    if (focus == FocusAfter::TextArea)
        m_textArea->setFocus();
}

void MainWindow::repairText(QString (*convert)(QStringView))
{
    // The selection, or else the word just before the caret.
    TextRange range = m_textArea->selection();
    const int caret = m_textArea->caretPosition();
    const bool selected = !range.isEmpty();
    if (!selected) {
        const int from = std::max(0, caret - 500);
        const auto [start, end] = keyboard::wordBeforeCaret(m_textArea->text({from, caret}));
        range = {from + int(start), from + int(end)};
    }
    if (range.isEmpty())
        return;
    const QString repaired = convert(m_textArea->text(range));
    m_textArea->replaceRangeAsOneEdit(range, repaired);
    if (!selected) // the caret stays where it was, after the spaces
        m_textArea->setSelStart(caret + int(repaired.size()) - range.length());
}

void MainWindow::askToClearAll()
{
    // One question at a time: asking again brings the open one forward.
    if (m_clearQuestion) {
        m_clearQuestion->raise();
        m_clearQuestion->activateWindow();
        return;
    }
    // Not modal: the main window stays usable while it waits. Owned by the
    // window, so it opens over it and goes with it.
    auto *question = new QMessageBox(QMessageBox::Warning, QStringLiteral("Options"),
                                     QStringLiteral("Are you sure you want to clear the text?"),
                                     QMessageBox::Yes | QMessageBox::No, this);
    question->setObjectName(QStringLiteral("ClearAllQuestion"));
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setDefaultButton(QMessageBox::Yes);
    question->setFont(font());
    question->setWindowModality(Qt::NonModal);
    connect(question, &QMessageBox::finished, this, [this, question] {
        if (question->clickedButton() == question->button(QMessageBox::Yes)) {
            // What was typed stays in Recent Texts.
            m_keeping->keepBeforeReplacing();
            m_textArea->clearText();
            m_keeping->replaced();
            m_notice->hide();
        }
        activateWindow();
        m_textArea->setFocus();
    });
    m_clearQuestion = question;
    question->show();
}

void MainWindow::openFromCommandLine(const QString &path)
{
    ErrorReport::run([&] { m_files->openPath(path); });
}

void MainWindow::insertPhrase(int row)
{
    // From the table, never from the item's caption on screen, which carries
    // an access-key marker.
    m_textArea->setSelText(phrases::phraseTable()[std::size_t(row)].russianText());
}

bool MainWindow::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void MainWindow::setStaysOnTop(bool on)
{
    setWindowFlagInPlace(this, Qt::WindowStaysOnTopHint, on); // into or out of the topmost band
}

void MainWindow::showSwitch(Command command)
{
    const QList<SwitchItem> items = m_switches.value(command);
    const bool on = m_state.isOn(*items.front().row->remembered);
    for (const SwitchItem &item : items)
        item.action->setChecked(on);
    applySwitch(command, on);
}

void MainWindow::chooseSwitch(const shell::CommandRow &row)
{
    const Command command = row.command;
    const QList<SwitchItem> items = m_switches.value(command);
    // The item chosen toggled its own check mark; its twin follows.
    const auto chosen = std::find_if(items.begin(), items.end(), [&row](const SwitchItem &i) { return i.row == &row; });
    const SwitchItem &item = chosen == items.end() ? items.front() : *chosen;
    const bool on = item.action->isChecked();
    for (const SwitchItem &other : items)
        other.action->setChecked(on);
    // A resizable window's size and place are remembered as it goes either way.
    if (command == Command::ResizableWindow && !on)
        m_sizing->rememberGeometry();
    m_state.setOn(*item.row->remembered, on);
    applySwitch(command, on);
    if (command == Command::ResizableWindow && on)
        m_sizing->rememberGeometry();
}

void MainWindow::applySwitch(Command command, bool on)
{
    switch (command) {
    case Command::CheckSpelling:
        m_spellChecker->setEnabled(on); // may report a missing dictionary
        break;
    case Command::WordSuggestions:
        m_suggestions->setEnabled(on);
        break;
    case Command::ResizableWindow:
        m_sizing->setResizable(on);
        break;
    case Command::UndoHistory:
        m_redoItem->setEnabled(on); // the single level has nothing to redo
        m_textArea->setUndoHistory(on);
        break;
    case Command::SpeakKeys:
        m_language->setSpeakKeys(on);
        break;
    case Command::CheckGrammar: {
        bool started = false;
        try {
            started = m_grammar->setEnabled(on);
        } catch (...) {
            switchOff(command);
            throw;
        }
        if (!started)
            switchOff(command);
        break;
    }
    default:
        break;
    }
}

void MainWindow::switchOff(Command command)
{
    const QList<SwitchItem> items = m_switches.value(command);
    for (const SwitchItem &item : items)
        item.action->setChecked(false);
    if (!items.isEmpty())
        m_state.setOn(*items.front().row->remembered, false);
}

void MainWindow::openSettings()
{
    SettingsDialog dialog(m_settings, m_network, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const translate::Settings chosen = dialog.settings();
    translate::saveSettings(chosen, m_settings.filePath, &m_settings);
    setSettings(chosen); // at once, no restart
    m_keeping->applySetting(m_settings.keepsTexts());
}

void MainWindow::showAbout()
{
    const bool wasOnTop = staysOnTop();
    if (wasOnTop)
        setStaysOnTop(false);
    {
        AboutBox about;
        about.setWindowIcon(windowIcon());
        about.placeOver(this);
        about.exec();
    }
    if (wasOnTop)
        setStaysOnTop(true);
}
