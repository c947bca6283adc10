#include "typeintocontroller.h"

#include "commands.h"
#include "keygrabs.h"
#include "keysyms.h"
#include "noticebar.h"
#include "typer.h"
#include "windowflags.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>

using typeinto::Stroke;

namespace {

const shell::StateKey typeIntoKey{"typeIntoOtherWindows"};

// This program's window with the keyboard, if one has it: a dialog run by
// exec() is hidden and gone before Qt hears that the keyboard moved.
QWidget *ownWindowWithKeyboard()
{
    QWidget *active = QApplication::activeWindow();
    return active && active->isVisible() ? active : nullptr;
}

typeinto::Keysym keysymOf(Stroke::Kind kind)
{
    namespace keysyms = typeinto::keysyms;
    switch (kind) {
    case Stroke::Kind::Backspace:
        return keysyms::backSpace;
    case Stroke::Kind::Return:
        return keysyms::returnKey;
    case Stroke::Kind::Tab:
        return keysyms::tab;
    case Stroke::Kind::Left:
        return keysyms::left;
    case Stroke::Kind::Right:
        return keysyms::right;
    case Stroke::Kind::Up:
        return keysyms::up;
    case Stroke::Kind::Down:
        return keysyms::down;
    case Stroke::Kind::Characters:
        break;
    }
    return typeinto::noSymbol;
}

} // namespace

TypeIntoController::TypeIntoController(FeatureContext &context)
    : OtherWindow(context.window)
    , m_context(context)
{
    // Restored before the window is first shown, so the window manager
    // never hands it the keyboard.
    context.commands.add({.name = "WindowSeparator4", .in = shell::groups::WindowTypeInto, .caption = u"-"});
    m_item = context.commands.addSwitch({.name = "TypeIntoOtherWindows", .in = shell::groups::WindowTypeInto,
                                         .caption = u"Type into Other Windows", .checkable = true,
                                         .remembered = typeIntoKey},
                                        {.apply = [this](bool on, bool chosen) { return setOn(on, chosen); }});
    if (const QString why = typeinto::whyNotOn(QGuiApplication::platformName()); !why.isEmpty())
        cannotWork(why);
    // The program ends the normal way (its window closed, SIGTERM): the
    // keys go back before the connection to the display does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &TypeIntoController::giveKeysBack);
    // Once the window with the keyboard is known to the widgets too.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TypeIntoController::keyboardMoved,
            Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &TypeIntoController::keyboardMoved,
            Qt::QueuedConnection);
}

TypeIntoController::~TypeIntoController()
{
    // Before what the typer tells of goes.
    m_typer.reset();
}

void TypeIntoController::cannotWork(const QString &why)
{
    m_item->setEnabled(false);
    m_item->setToolTip(why);
}

bool TypeIntoController::setOn(bool on, bool chosen)
{
    if (on && !m_typer) {
        typeinto::TyperOrWhyNot made = typeinto::makeTyper(QGuiApplication::platformName());
        if (!made.typer) {
            cannotWork(made.whyNot);
            if (chosen)
                m_context.notice->tell(QStringLiteral("Type into Other Windows cannot work here. %1").arg(made.whyNot));
            return false;
        }
        m_typer = std::move(made.typer);
        m_typer->onFocusMoved([this] {
            focusMoved();
            // Told from inside the typer: asked of it once that is done.
            QMetaObject::invokeMethod(this, &TypeIntoController::giveKeyboardBack, Qt::QueuedConnection);
        });
        m_typer->onKeyTaken([this](int which) {
            if (which >= 0 && which < m_switches.size())
                emit switchPressed(m_switches.at(which));
        });
        m_focus = m_typer->focusedWindow();
        m_taken.clear();
        m_typedInto = 0;
        m_ownWindowTookIt = false;
        giveKeyboardBack();
    } else if (!on) {
        m_typer.reset(); // gives the lent keys and the switches back
        m_taken.clear();
    }
    // Clicks still reach the keys; the keyboard stays where it is.
    setWindowFlagInPlace(m_context.window, Qt::WindowDoesNotAcceptFocus, on);
    m_text.forget();
    emit textChanged();
    followSwitches();
    return true;
}

void TypeIntoController::giveKeysBack()
{
    m_ended = true;
    if (!m_typer)
        return;
    m_typer->giveKeysBack();
    if (!m_taken.empty())
        m_typer->takeKeys({});
    m_taken.clear();
}

void TypeIntoController::takeSwitches(const QList<int> &keys)
{
    m_switches = keys;
    followSwitches();
}

void TypeIntoController::followSwitches()
{
    if (!m_typer)
        return;
    std::vector<std::vector<typeinto::Keysym>> wanted;
    if (!m_ended && !ownWindowWithKeyboard()) {
        for (const int key : std::as_const(m_switches))
            wanted.push_back(typeinto::keysymsOfKey(key));
    }
    if (wanted == m_taken)
        return;
    const bool all = m_typer->takeKeys(wanted);
    m_taken = wanted;
    // Said once for these keys, not at each change of focus.
    if (!all && wanted != m_refused) {
        m_context.notice->tell(QStringLiteral("Type into Other Windows: another program has taken the key of a "
                                              "scanning switch, so it still goes there; Window > Settings\u2026 can "
                                              "name other keys for Pick and Step."));
    }
    if (!all)
        m_refused = wanted;
}

void TypeIntoController::keyboardMoved()
{
    followSwitches();
    giveKeyboardBack();
}

void TypeIntoController::giveKeyboardBack()
{
    if (!m_typer)
        return;
    if (const QWidget *own = ownWindowWithKeyboard()) {
        QWindow *took = own->windowHandle();
        // Its going is the keyboard moving, whether Qt says so or not.
        if (m_typedInto && took && took != m_ownWindow) {
            if (m_ownWindow)
                disconnect(m_ownWindow, nullptr, this, nullptr);
            m_ownWindow = took;
            connect(took, &QWindow::visibleChanged, this, &TypeIntoController::keyboardMoved, Qt::QueuedConnection);
            connect(took, &QObject::destroyed, this, &TypeIntoController::keyboardMoved, Qt::QueuedConnection);
        }
        m_ownWindowTookIt = m_ownWindowTookIt || (m_typedInto && took);
        return;
    }
    if (const quint64 elsewhere = m_typer->activeWindowElsewhere()) {
        m_typedInto = elsewhere;
        m_ownWindowTookIt = false;
        return;
    }
    // Given to none (or, for a moment, still named this program's); not
    // while that window stands: the user may have clicked away from it.
    if (m_ownWindowTookIt && (!m_ownWindow || !m_ownWindow->isVisible())) {
        m_ownWindowTookIt = false;
        // After the window manager has heard that window go, or it would
        // hand the keyboard on after this.
        QGuiApplication::sync();
        m_typer->activate(m_typedInto);
    }
}

void TypeIntoController::focusMoved()
{
    if (!m_typer)
        return;
    const quint64 focus = m_typer->focusedWindow();
    if (focus == m_focus)
        return;
    m_focus = focus;
    m_text.forget();
    emit textChanged();
}

bool TypeIntoController::ready()
{
    if (!m_typer)
        return false;
    // Keys go where the keyboard is: into this window itself, they would
    // type into its own text.
    if (ownWindowWithKeyboard()) {
        m_context.notice->tell(QStringLiteral("Type into Other Windows: click in the window to type into first; "
                                              "Pellavine's own window has the keyboard now."));
        return false;
    }
    focusMoved();
    return true;
}

void TypeIntoController::send(const std::vector<Stroke> &strokes)
{
    // What this window asked of the display (a menu's grab let go) is
    // done before the keys go.
    QGuiApplication::sync();
    int missing = 0;
    for (const Stroke &stroke : strokes) {
        if (stroke.kind == Stroke::Kind::Characters)
            missing += m_typer->typeCharacters(stroke.characters);
        else
            m_typer->pressKey(keysymOf(stroke.kind), stroke.times);
    }
    if (missing > 0) {
        m_context.notice->tell(tr("Type into Other Windows: %n character(s) could not be typed: the keyboard has "
                                  "no key for them and no spare key to lend.",
                                  nullptr, missing));
    }
    emit textChanged();
}

void TypeIntoController::type(const QString &text, int replaceBefore)
{
    if (m_typer)
        send(m_text.type(text, replaceBefore));
}

void TypeIntoController::press(keyboard::EditingKey key)
{
    if (!m_typer)
        return;
    using keyboard::EditingKey;
    switch (key) {
    case EditingKey::Backspace:
        m_text.backspace();
        return send({Stroke::key(Stroke::Kind::Backspace)});
    case EditingKey::Tab:
        return send(m_text.type(QStringLiteral("\t")));
    case EditingKey::Enter:
        return send(m_text.type(QStringLiteral("\r\n")));
    case EditingKey::None:
        return;
    default:
        break;
    }
    // The caret goes where what was typed no longer tells what is before it.
    const Stroke::Kind kind = key == EditingKey::Left ? Stroke::Kind::Left
        : key == EditingKey::Right                    ? Stroke::Kind::Right
        : key == EditingKey::Up                       ? Stroke::Kind::Up
                                                      : Stroke::Kind::Down;
    m_text.forget();
    send({Stroke::key(kind)});
}

void TypeIntoController::typeBack(const QString &text, int back)
{
    if (m_typer)
        send(m_text.typeBack(text, back));
}
