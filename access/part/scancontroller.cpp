#include "scancontroller.h"

#include "clientarea.h"
#include "commands.h"
#include "currentsettings.h"
#include "featurecontext.h"
#include "handsfreesettings.h"
#include "noticebar.h"
#include "otherwindow.h"
#include "overlay.h"
#include "scancommands.h"
#include "textarea.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

// The highlight: a thick frame around the row or key, drawn in two colours
// so it shows on a light theme and a dark one, at any scale.
class ScanFrame : public Overlay
{
public:
    explicit ScanFrame(QWidget *parent)
        : Overlay(parent, QStringLiteral("ScanHighlight"))
    {
    }
    static constexpr int width = 4; // logical pixels: 8 at twice the scale

    void frame(const QRect &area, const QString &said)
    {
        setGeometry(area.adjusted(-width, -width, width, width));
        raise();
        show();
        update();
        if (accessibleName() != said) {
            setAccessibleName(said);
            // A screen reader says where the highlight is.
            QAccessibleEvent event(this, QAccessible::Alert);
            QAccessible::updateAccessibility(&event);
        }
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect outer = rect();
        // Dark outside, bright inside: seen on any background.
        for (const QRect &band : {QRect(outer.left(), outer.top(), outer.width(), width),
                                   QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width),
                                   QRect(outer.left(), outer.top(), width, outer.height()),
                                   QRect(outer.right() - width + 1, outer.top(), width, outer.height())})
            painter.fillRect(band, QColor(0x10, 0x10, 0x10));
        const QRect inner = outer.adjusted(1, 1, -1, -1);
        const int bright = width - 2;
        for (const QRect &band : {QRect(inner.left(), inner.top(), inner.width(), bright),
                                   QRect(inner.left(), inner.bottom() - bright + 1, inner.width(), bright),
                                   QRect(inner.left(), inner.top(), bright, inner.height()),
                                   QRect(inner.right() - bright + 1, inner.top(), bright, inner.height())})
            painter.fillRect(band, QColor(0xFF, 0xB0, 0x00));
    }
};

namespace {

const QString restingNotice = QStringLiteral("Scanning stopped: press Pick or Step to go on.");
const QString oneKeyNotice = QStringLiteral(
    "The settings name one key for both Pick and Step: scanning uses Space and Enter until they name two.");

Qt::MouseButton mouseButtonNamed(const QString &name)
{
    const QString n = name.trimmed();
    if (n == QLatin1String("left"))
        return Qt::LeftButton;
    if (n == QLatin1String("middle"))
        return Qt::MiddleButton;
    if (n == QLatin1String("right"))
        return Qt::RightButton;
    return Qt::NoButton;
}

// The switch a key is: Enter and Return act alike.
int switchOf(int key)
{
    return key == Qt::Key_Enter ? Qt::Key_Return : key;
}

int keyNamed(const QString &name, int fallback)
{
    const QKeySequence keys = QKeySequence::fromString(name.trimmed(), QKeySequence::PortableText);
    return switchOf(keys.isEmpty() ? fallback : int(keys[0].key()));
}

// What a screen reader says for a key or a dialog's button: its name, or
// its caption without the access key's mark.
QString captionOf(const QAbstractButton *button)
{
    const QString name = button->accessibleName();
    if (!name.isEmpty())
        return name;
    QString caption = button->text();
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&')
            caption.remove(i, 1); // "&&" leaves one
    }
    return caption;
}

// How safe an answer is to give by mistake: cancelling first, then No,
// then what goes ahead, what throws away last.
int safetyOf(QDialogButtonBox::ButtonRole role)
{
    switch (role) {
    case QDialogButtonBox::RejectRole:
        return 0;
    case QDialogButtonBox::NoRole:
        return 1;
    case QDialogButtonBox::AcceptRole:
        return 2;
    case QDialogButtonBox::YesRole:
        return 3;
    case QDialogButtonBox::ApplyRole:
        return 4;
    case QDialogButtonBox::DestructiveRole:
        return 6;
    default:
        return 5;
    }
}

bool isShownAndEnabled(const QWidget *widget)
{
    return widget->isVisible() && widget->isEnabled();
}

// A dialog's answers, the safe one first: the buttons of its button boxes,
// or, without one, its push buttons as they stand.
std::vector<QAbstractButton *> answersOf(QWidget *dialog)
{
    std::vector<std::pair<int, QAbstractButton *>> ranked;
    for (QDialogButtonBox *box : dialog->findChildren<QDialogButtonBox *>()) {
        if (box->window() != dialog || !box->isVisible())
            continue;
        for (QAbstractButton *button : box->buttons()) {
            if (isShownAndEnabled(button))
                ranked.emplace_back(safetyOf(box->buttonRole(button)), button);
        }
    }
    if (ranked.empty()) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->window() == dialog && isShownAndEnabled(button))
                ranked.emplace_back(0, button);
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<QAbstractButton *> buttons;
    for (const auto &[safety, button] : ranked)
        buttons.push_back(button);
    return buttons;
}

bool isInside(const QWidget *widget, const QWidget *area)
{
    return widget == area || area->isAncestorOf(widget);
}

} // namespace

ScanController::ScanController(FeatureContext &context, ClientArea *clientArea, handsfree::Clock &clock)
    : QObject(context.window)
    , m_context(context)
    , m_clientArea(clientArea)
    , m_window(context.window)
    , m_stepper(clock)
{
    connect(&m_stepper, &handsfree::ClockTimer::timeout, this, &ScanController::tick);
    // The strip's words change under the highlight as one types.
    connect(m_clientArea, &ClientArea::pressRowsChanged, this, [this] {
        if (m_surface == m_window)
            readRows();
    });
    connect(m_clientArea, &ClientArea::placed, this, &ScanController::showHighlight);
    // A question opening over the window, or closing.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &ScanController::followSurface);
    connect(&context.settings, &CurrentSettings::changed, this, &ScanController::followSettings);
    // Typing into another program's window, the switches reach it as keys
    // no window of this program gets.
    if (context.otherWindow)
        connect(context.otherWindow, &OtherWindow::switchPressed, this, &ScanController::pressedElsewhere);

    followSettings();
    context.commands.addSwitch({.name = "ScanThroughKeys", .in = shell::groups::WindowScanning,
                                .caption = u"Scan Through Keys", .checkable = true, .accessKey = 'n',
                                .remembered = shell::StateKey{"scanKeys"}},
                               {.apply = [this](bool on, bool) {
                                   setOn(on);
                                   return true;
                               }});
}

void ScanController::followSettings()
{
    using namespace handsfree::setting;
    const settings::Settings &settings = m_context.settings.get();
    m_scanner.setSwitches(settings.number(scanSwitches) == 2 ? handsfree::Scanner::Switches::Two
                                                             : handsfree::Scanner::Switches::One);
    m_stepper.setInterval(settings.number(scanStepMs));
    // Never one key for both: where the settings name one (or two names Qt
    // reads as one key), the defaults.
    SwitchKeys keys = switchKeys(settings);
    m_pickKey = keyNamed(keys.pick, Qt::Key_Space);
    m_stepKey = keyNamed(keys.step, Qt::Key_Return);
    if (m_pickKey == m_stepKey) {
        keys.refused = true;
        m_pickKey = Qt::Key_Space;
        m_stepKey = Qt::Key_Return;
    }
    m_keysRefused = keys.refused;
    tellOfTheKeys();
    m_pickButton = mouseButtonNamed(settings.text(scanPickMouse));
    if (m_on) {
        tellSwitches();
        restart();
    }
}

void ScanController::tellSwitches()
{
    if (m_context.otherWindow)
        m_context.otherWindow->takeSwitches(m_on ? QList<int>{m_pickKey, m_stepKey} : QList<int>{});
}

void ScanController::pressedElsewhere(int key)
{
    if (!m_on || !m_window || (key != m_pickKey && key != m_stepKey))
        return;
    QWidget *on = surface();
    if (!on)
        return;
    if (on != m_surface)
        followSurface();
    pressed(key == m_pickKey);
}

void ScanController::tellOfTheKeys()
{
    // Said while scanning, as long as it holds.
    if (m_on && m_keysRefused)
        m_context.notice->tell(oneKeyNotice);
    else if (m_context.notice->message() == oneKeyNotice)
        m_context.notice->tell({});
}

void ScanController::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    m_resting = false;
    if (m_context.notice->message() == restingNotice)
        m_context.notice->tell({});
    tellOfTheKeys();
    if (on) {
        showCommands();
        // The switches are the program's while it scans: they never type.
        qApp->installEventFilter(this);
        m_surface = m_window;
        restart();
        followSurface();
        tellSwitches();
    } else {
        tellSwitches();
        qApp->removeEventFilter(this);
        m_stepper.stop();
        m_surface = nullptr;
        m_rows.clear();
        if (m_frame)
            m_frame->hide();
        hideCommands();
    }
}

void ScanController::showCommands()
{
    // Made while scanning only: the keys are the window's otherwise.
    Commands &commands = m_context.commands;
    QWidget *window = m_context.window;
    m_commands = new ScanCommands(
        m_clientArea, {{"ScanStop", u"Stop Scanning", [this] { rest(); }},
                       {"ScanUndo", u"Undo", [&commands] { commands.run(Command::Undo); }},
                       {"ScanCopyAll", u"Copy All", [&commands] { commands.run(Command::CopyAll); }},
                       {"ScanSave", u"Save", [window] {
                            if (auto *save = window->findChild<QAction *>(QStringLiteral("Save1")))
                                save->trigger();
                        }}});
    ScanCommands *row = m_commands;
    m_clientArea->setCommandRow(row, [row] { return ClientArea::ButtonRows{row->buttons()}; });
    m_clientArea->setCommandRowShown(true);
}

void ScanController::hideCommands()
{
    m_clientArea->setCommandRowShown(false);
    m_clientArea->setCommandRow(nullptr, {});
    if (m_commands) {
        m_commands->hide();
        m_commands->deleteLater();
    }
}

bool ScanController::isScannedDialog(QWidget *widget) const
{
    // A dialog of the window's (made with it, or with one of its dialogs)
    // with answers to give.
    if (!qobject_cast<QDialog *>(widget) || answersOf(widget).empty())
        return false;
    for (const QWidget *owner = widget->parentWidget(); owner; owner = owner->parentWidget()) {
        if (owner == m_window)
            return true;
    }
    return false;
}

QWidget *ScanController::surface() const
{
    if (!m_on || !m_window || QApplication::activePopupWidget())
        return nullptr;
    QWidget *active = QApplication::activeWindow();
    // A dialog exec() ran is hidden before Qt hears the keyboard moved.
    if (active && !active->isVisible())
        active = nullptr;
    if (!active) {
        // Another program's window in front; a window that never takes the
        // keyboard (it types into that one) is scanned all the same, a
        // dialog of its own that waits for an answer first (with the
        // keyboard or not: a moment before it has it, or clicked away from).
        if (!m_window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) || !m_window->isVisible())
            return nullptr;
        if (QWidget *modal = QApplication::activeModalWidget())
            return isScannedDialog(modal) ? modal : nullptr;
        return m_window;
    }
    // A dialog that waits for an answer, or a question the window asks
    // beside it, takes the switches first: it is what the user sees last.
    if (QWidget *modal = QApplication::activeModalWidget())
        return isScannedDialog(modal) ? modal : nullptr;
    if (active == m_window) {
        for (QMessageBox *question : m_window->findChildren<QMessageBox *>(Qt::FindDirectChildrenOnly)) {
            if (question->isVisible() && isScannedDialog(question))
                return question;
        }
        return active;
    }
    return isScannedDialog(active) ? active : nullptr;
}

void ScanController::followSurface()
{
    QWidget *now = surface();
    if (!now || now == m_surface)
        return;
    m_surface = now;
    restart();
}

void ScanController::readRows()
{
    if (!m_on)
        return;
    m_rows.clear();
    if (m_surface == m_window) {
        for (const std::vector<QAbstractButton *> &row : m_clientArea->pressRows())
            m_rows.emplace_back(row.begin(), row.end());
    } else if (m_surface) {
        // A question's answers are one row, scanned by its keys.
        const std::vector<QAbstractButton *> answers = answersOf(m_surface);
        m_rows.emplace_back(answers.begin(), answers.end());
    }
    std::vector<int> lengths;
    for (const auto &row : m_rows)
        lengths.push_back(int(row.size()));
    m_scanner.setRows(lengths);
    showHighlight();
}

void ScanController::restart()
{
    readRows();
    m_scanner.restart();
    if (m_scanner.switches() == handsfree::Scanner::Switches::One && !m_resting)
        m_stepper.start();
    else
        m_stepper.stop();
    showHighlight();
}

void ScanController::tick()
{
    // A menu or a dialog without buttons open, or the window in the
    // background: no step.
    QWidget *now = surface();
    if (!now)
        return;
    if (now != m_surface) {
        followSurface();
        return;
    }
    m_scanner.tick();
    showHighlight();
}

void ScanController::step()
{
    m_scanner.step();
    showHighlight();
}

void ScanController::pick()
{
    const std::optional<std::pair<int, int>> pressed = m_scanner.pick();
    if (pressed) {
        const QPointer<QAbstractButton> button = m_rows[std::size_t(pressed->first)][std::size_t(pressed->second)];
        // What it runs may open a dialog and wait for it, switches and all.
        if (button && button->isEnabled())
            button->click();
        if (!m_on)
            return;
        // The words on the strip change with what was typed; a dialog
        // answered gives the window back.
        if (QWidget *now = surface())
            m_surface = now;
        restart();
        return;
    }
    if (m_scanner.switches() == handsfree::Scanner::Switches::One && !m_resting)
        m_stepper.start(); // a whole step on the first key
    showHighlight();
}

void ScanController::pressed(bool isPick)
{
    if (m_resting) {
        // Any switch goes on: Step at once to the first row.
        goOn();
        if (!isPick)
            step();
        return;
    }
    if (isPick)
        pick();
    else
        step();
}

void ScanController::rest()
{
    m_resting = true;
    m_stepper.stop();
    if (m_frame)
        m_frame->hide();
    m_context.notice->tell(restingNotice);
}

void ScanController::goOn()
{
    m_resting = false;
    if (m_context.notice->message() == restingNotice)
        m_context.notice->tell({});
    restart();
}

void ScanController::showHighlight()
{
    if (!m_on)
        return;
    const handsfree::Scanner::Highlight at = m_scanner.highlight();
    if (m_resting || !m_surface || at.row < 0 || std::size_t(at.row) >= m_rows.size()
        || m_rows[std::size_t(at.row)].empty()) {
        if (m_frame)
            m_frame->hide();
        return;
    }
    // Drawn in the window or dialog scanned, over everything in it.
    if (!m_frame)
        m_frame = new ScanFrame(m_surface);
    else if (m_frame->parentWidget() != m_surface)
        m_frame->setParent(m_surface);
    const std::vector<QPointer<QAbstractButton>> &row = m_rows[std::size_t(at.row)];
    const auto areaOf = [this](const QAbstractButton *key) {
        return QRect(key->mapTo(m_surface.data(), QPoint(0, 0)), key->size());
    };
    QRect area;
    QString said;
    if (at.key >= 0 && std::size_t(at.key) < row.size()) {
        if (const QAbstractButton *key = row[std::size_t(at.key)]) {
            area = areaOf(key);
            said = captionOf(key);
        }
    } else {
        QStringList keys;
        for (const QAbstractButton *key : row) {
            if (!key)
                continue;
            area |= areaOf(key);
            keys << captionOf(key);
        }
        said = QStringLiteral("Row %1: %2").arg(at.row + 1).arg(keys.join(QLatin1String(", ")));
    }
    if (area.isEmpty()) {
        m_frame->hide();
        return;
    }
    m_frame->frame(area, said);
}

bool ScanController::isOnTheKeys(QWidget *widget, QPoint global) const
{
    if (m_surface == m_window) {
        // The keys, the strip and the row of commands, and the gaps between
        // them; not the text area (nor a press it let through to the client
        // area), nor the menus.
        const QPoint at = m_clientArea->mapFromGlobal(global);
        return isInside(widget, m_clientArea) && m_clientArea->rect().contains(at)
            && !m_context.text->geometry().contains(at);
    }
    for (const auto &row : m_rows) {
        for (const QPointer<QAbstractButton> &button : row) {
            if (button && isInside(widget, button))
                return true;
        }
    }
    return qobject_cast<QDialogButtonBox *>(widget) != nullptr;
}

bool ScanController::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here, some while the window is
    // being taken apart: only the switches' kinds are looked at, and only
    // what this object holds itself.
    const QEvent::Type type = event->type();
    // A question or a dialog shown or gone: the switches follow it, once
    // it stands.
    if ((type == QEvent::Show || type == QEvent::Hide) && m_on && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow())
        QMetaObject::invokeMethod(this, &ScanController::followSurface, Qt::QueuedConnection);
    const bool switchKind = type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease
        || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (!switchKind || !m_on || !m_window)
        return false;
    QWidget *on = surface();
    if (!on)
        return false;
    if (on != m_surface)
        followSurface();
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const int code = switchOf(key->key());
        if (code != m_pickKey && code != m_stepKey)
            return false;
        // Every copy of the event goes through here; only the press acts.
        // Acted on where it first lands (the window, as the platform
        // delivers it, or the focus widget), and eaten there, so it reaches
        // nothing that would type it or answer a question with it, and is
        // acted on once.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            pressed(code == m_pickKey);
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pickButton == Qt::NoButton || mouse->button() != m_pickButton || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        // A press beside the keys (the menus, the text) is the pointer's own.
        if (widget->window() != m_surface || !isOnTheKeys(widget, mouse->globalPosition().toPoint()))
            return false;
        // Eaten where it first lands, so it reaches no parent to act twice.
        if (event->type() == QEvent::MouseButtonPress)
            pressed(true);
        return true;
    }
    default:
        break;
    }
    return false;
}
