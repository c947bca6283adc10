#include "scancontroller.h"

#include "clientarea.h"
#include "commands.h"
#include "currentsettings.h"
#include "overlay.h"
#include "featurecontext.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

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

int keyNamed(const QString &name, int fallback)
{
    const QKeySequence keys = QKeySequence::fromString(name.trimmed(), QKeySequence::PortableText);
    return keys.isEmpty() ? fallback : int(keys[0].key());
}

QString captionOf(const QAbstractButton *button)
{
    const QString name = button->accessibleName();
    return name.isEmpty() ? button->text() : name;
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
    connect(m_clientArea, &ClientArea::pressRowsChanged, this, &ScanController::readRows);
    connect(m_clientArea, &ClientArea::placed, this, &ScanController::showHighlight);
    connect(&context.settings, &CurrentSettings::changed, this, &ScanController::followSettings);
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
    const translate::Settings &settings = m_context.settings.get();
    m_scanner.setSwitches(settings.scansWithTwoSwitches() ? handsfree::Scanner::Switches::Two
                                                          : handsfree::Scanner::Switches::One);
    m_stepper.setInterval(settings.scanStepTime());
    m_pickKey = keyNamed(settings.scanPickKey, Qt::Key_Space);
    m_stepKey = keyNamed(settings.scanStepKey, Qt::Key_Return);
    m_pickButton = mouseButtonNamed(settings.scanPickMouse);
    if (m_on)
        restart();
}

void ScanController::setOn(bool on)
{
    if (on == m_on)
        return;
    m_on = on;
    if (on) {
        // The switches are the program's while it scans: they never type.
        qApp->installEventFilter(this);
        restart();
    } else {
        qApp->removeEventFilter(this);
        m_stepper.stop();
        if (m_frame)
            m_frame->hide();
    }
}

void ScanController::readRows()
{
    if (!m_on)
        return;
    m_rows = m_clientArea->pressRows();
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
    if (m_scanner.switches() == handsfree::Scanner::Switches::One)
        m_stepper.start();
    else
        m_stepper.stop();
    showHighlight();
}

bool ScanController::isPaused() const
{
    // A menu or a dialog open, or the window in the background: no step.
    return QApplication::activePopupWidget() || QApplication::activeModalWidget()
        || QApplication::activeWindow() != m_window;
}

void ScanController::tick()
{
    if (isPaused())
        return;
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
        QAbstractButton *button = m_rows[std::size_t(pressed->first)][std::size_t(pressed->second)];
        if (button->isEnabled())
            button->click();
        // The words on the strip change with what was typed.
        restart();
        return;
    }
    if (m_scanner.switches() == handsfree::Scanner::Switches::One)
        m_stepper.start(); // a whole step on the first key
    showHighlight();
}

void ScanController::showHighlight()
{
    if (!m_on)
        return;
    const handsfree::Scanner::Highlight at = m_scanner.highlight();
    if (at.row < 0 || std::size_t(at.row) >= m_rows.size() || m_rows[std::size_t(at.row)].empty()) {
        if (m_frame)
            m_frame->hide();
        return;
    }
    if (!m_frame)
        m_frame = new ScanFrame(m_clientArea);
    const std::vector<QAbstractButton *> &row = m_rows[std::size_t(at.row)];
    QRect area;
    QString said;
    if (at.key >= 0 && std::size_t(at.key) < row.size()) {
        QAbstractButton *key = row[std::size_t(at.key)];
        area = QRect(key->mapTo(m_clientArea, QPoint(0, 0)), key->size());
        said = captionOf(key);
    } else {
        QStringList keys;
        for (QAbstractButton *key : row) {
            area |= QRect(key->mapTo(m_clientArea, QPoint(0, 0)), key->size());
            keys << captionOf(key);
        }
        said = QStringLiteral("Row %1: %2").arg(at.row + 1).arg(keys.join(QLatin1String(", ")));
    }
    m_frame->frame(area, said);
}

bool ScanController::eventFilter(QObject *watched, QEvent *event)
{
    // Every event of the application passes here, some while the window is
    // being taken apart: only the switches' kinds are looked at, and only
    // what this object holds itself.
    const QEvent::Type type = event->type();
    const bool switchKind = type == QEvent::ShortcutOverride || type == QEvent::KeyPress || type == QEvent::KeyRelease
        || type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick;
    if (!switchKind || !m_on || !m_window || QApplication::activeWindow() != m_window
        || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    switch (type) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const int code = key->key() == Qt::Key_Enter ? Qt::Key_Return : key->key();
        if (code != m_pickKey && code != m_stepKey)
            return false;
        // Every copy of the event goes through here; only the press acts.
        // Acted on where it first lands (the window, as the platform
        // delivers it, or the focus widget), and eaten there, so it reaches
        // nothing that would type it and is acted on once.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
            if (code == m_pickKey)
                pick();
            else
                step();
        }
        event->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_pickButton == Qt::NoButton || mouse->button() != m_pickButton || !watched->isWidgetType())
            return false;
        if (static_cast<QWidget *>(watched)->window() != m_window)
            return false;
        // Eaten where it first lands, so it reaches no parent to act twice.
        if (event->type() == QEvent::MouseButtonPress)
            pick();
        return true;
    }
    default:
        break;
    }
    return false;
}
