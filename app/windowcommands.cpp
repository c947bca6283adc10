#include "windowcommands.h"

#include "aboutbox.h"
#include "clipboardkeeping.h"
#include "commands.h"
#include "currentsettings.h"
#include "featurecontext.h"
#include "programsettings.h"
#include "settingsdialog.h"
#include "windowsizing.h"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>

#include <cstdlib>

WindowCommands::WindowCommands(FeatureContext &context)
    : QObject(context.window)
    , m_context(context)
    , m_window(context.window)
{
    Commands &commands = context.commands;
    namespace menus = shell::menus;
    namespace groups = shell::groups;
    commands.addMenu(menus::File, {.in = groups::BarFile, .caption = u"File"});
    commands.addMenu(menus::Edit, {.in = groups::BarEdit, .caption = u"Edit"});
    commands.addMenu(menus::Window, {.in = groups::BarWindow, .caption = u"Window"});
    // Help for writing Russian one is unsure of: hear it, see its stress,
    // look it up, check its grammar. The same items in the context menu act
    // on the word clicked.
    commands.addMenu(menus::Language, {.in = groups::BarLanguage, .caption = u"Language", .accessKey = 'L'});
    commands.add({.name = "PopupLanguageSeparator", .in = groups::ContextLanguageMenu, .caption = u"-"});
    commands.addMenu(menus::ContextLanguage, {.in = groups::ContextLanguageMenu, .caption = u"Language"});
    commands.addMenu(menus::Help, {.in = groups::BarHelp, .caption = u"Help"});

    commands.add({.name = "Exit1", .in = groups::FileExit, .caption = u"Exit ", .shortcut = "Alt+F4"},
                 [this] { exit(); });
    // The item toggles its own check mark; the window follows it.
    m_alwaysOnTop = commands.add({.name = "AlwaysOnTop1", .in = groups::WindowOnTop, .caption = u"Always On Top",
                                  .shortcut = "Ctrl+T", .checkable = true},
                                 [this] { setStaysOnTop(m_alwaysOnTop->isChecked()); });
    commands.add({.name = "WindowSeparator1", .in = groups::WindowOnTop, .caption = u"-"});
    commands.add({.name = "WindowSeparator2", .in = groups::WindowSettings, .caption = u"-"});
    commands.add({.name = "Settings1", .in = groups::WindowSettings, .caption = u"Settings\u2026"},
                 [this] { openSettings(); });
    commands.add({.name = "N7", .in = groups::HelpAbout, .caption = u"-"});
    commands.add({.name = "A1", .in = groups::HelpAbout, .caption = u"About"}, [this] { showAbout(); });
}

void WindowCommands::exit()
{
    // Ends at once: no question, no clean-up, exit code 0. What must
    // outlive the program is kept first; the window goes, and the copied
    // text is passed on.
    emit ending();
    m_window->hide();
    QGuiApplication::sync();
    keepClipboardAfterExit();
    std::_Exit(0);
}

bool WindowCommands::staysOnTop() const
{
    return m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void WindowCommands::setStaysOnTop(bool on)
{
    setWindowFlagInPlace(m_window, Qt::WindowStaysOnTopHint, on); // into or out of the topmost band
}

void WindowCommands::openSettings()
{
    CurrentSettings &current = m_context.settings;
    SettingsDialog dialog(current.get(), current.network(), m_window, current.ignoredGrammarRules());
    if (dialog.exec() != QDialog::Accepted)
        return;
    current.setIgnoredGrammarRules(dialog.ignoredGrammarRules());
    const settings::Settings chosen = dialog.settings();
    settings::save(chosen, current.get().filePath, programSettings(), &current.get());
    current.set(chosen); // at once, no restart
}

void WindowCommands::showAbout()
{
    const bool wasOnTop = staysOnTop();
    if (wasOnTop)
        setStaysOnTop(false);
    {
        AboutBox about;
        about.setWindowIcon(m_window->windowIcon());
        about.placeOver(m_window);
        about.exec();
    }
    if (wasOnTop)
        setStaysOnTop(true);
}
