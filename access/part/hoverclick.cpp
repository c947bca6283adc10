#include "hoverclick.h"

#include "clientarea.h"
#include "commands.h"
#include "currentsettings.h"
#include "overlay.h"
#include "featurecontext.h"
#include "handsfreesettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

// The fill that grows over the key while the pointer rests on it.
class PressFill : public Overlay
{
public:
    explicit PressFill(QWidget *parent)
        : Overlay(parent, QStringLiteral("HoverFill"))
    {
    }
    void showOver(QAbstractButton *button, double progress)
    {
        if (parentWidget() != button) {
            setParent(button);
            hide();
        }
        setGeometry(button->rect());
        m_progress = progress;
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QColor fill = palette().color(QPalette::Highlight);
        fill.setAlpha(110);
        const int width = int(rect().width() * m_progress);
        painter.fillRect(QRect(0, 0, width, height()), fill);
        // A line at its edge, so the growth is seen on any colour.
        painter.fillRect(QRect(std::max(0, width - 2), 0, 2, height()), palette().color(QPalette::Highlight));
    }

private:
    double m_progress = 0;
};

HoverClick::HoverClick(FeatureContext &context, ClientArea *clientArea, handsfree::Clock &clock)
    : QObject(context.window)
    , m_context(context)
    , m_clientArea(clientArea)
    , m_clock(clock)
    , m_ticker(clock)
{
    m_ticker.setInterval(30);
    connect(&m_ticker, &handsfree::ClockTimer::timeout, this, &HoverClick::tick);
    connect(m_clientArea, &ClientArea::pressRowsChanged, this, &HoverClick::watchButtons);
    connect(&context.settings, &CurrentSettings::changed, this, &HoverClick::followSettings);
    followSettings();
    context.commands.add({.name = "WindowSeparator3", .in = shell::groups::WindowHover, .caption = u"-"});
    context.commands.addSwitch({.name = "HoverToClick", .in = shell::groups::WindowHover, .caption = u"Hover to Click",
                                .checkable = true, .accessKey = 'H', .remembered = shell::StateKey{"hoverClick"}},
                               {.apply = [this](bool on, bool) {
                                   setOn(on);
                                   return true;
                               }});
}

void HoverClick::followSettings()
{
    m_dwell.setDwellMs(m_context.settings.get().number(handsfree::setting::hoverClickMs));
}

void HoverClick::setOn(bool on)
{
    m_on = on;
    m_dwell.reset();
    if (m_fill)
        m_fill->hide();
    m_ticker.stop();
    if (on)
        watchButtons();
}

void HoverClick::watchButtons()
{
    if (!m_on)
        return;
    m_buttons.clear();
    for (const auto &row : m_clientArea->pressRows()) {
        for (QAbstractButton *button : row)
            m_buttons << button;
    }
    // The strip's words come and go: all of them are watched.
    for (QAbstractButton *button : std::as_const(m_buttons)) {
        if (m_watched.contains(button))
            continue;
        m_watched.insert(button);
        button->setMouseTracking(true);
        button->installEventFilter(this);
        connect(button, &QObject::destroyed, this, [this, button] { m_watched.remove(button); });
    }
    m_dwell.reset();
}

bool HoverClick::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_on)
        return false;
    // A button being destroyed is no longer one.
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        pointerAt(button, static_cast<QEnterEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseMove:
        pointerAt(button, static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        break;
    case QEvent::Leave:
        pointerAt(nullptr, {});
        break;
    default:
        break;
    }
    return false;
}

void HoverClick::pointerAt(QAbstractButton *button, QPoint global)
{
    // Only what the rows offer now, in a window the user works in.
    const qsizetype target = button && button->isEnabled() && button->isVisible() ? m_buttons.indexOf(button) : -1;
    m_dwell.pointerAt(int(target), global, m_clock.now());
    // The clock runs only while the pointer rests on something to press.
    if (m_dwell.target() >= 0 && !m_ticker.isActive())
        m_ticker.start();
}

void HoverClick::tick()
{
    const int target = m_dwell.target();
    // Never while a menu or a dialog is open over the window.
    const bool blocked = QApplication::activePopupWidget() || QApplication::activeModalWidget();
    if (target < 0 || target >= m_buttons.size() || blocked) {
        if (m_fill)
            m_fill->hide();
        if (blocked)
            m_dwell.reset();
        m_ticker.stop();
        return;
    }
    QAbstractButton *button = m_buttons.at(target);
    if (!m_fill)
        m_fill = new PressFill(button);
    m_fill->showOver(button, m_dwell.progress(m_clock.now()));
    if (m_dwell.takePress(m_clock.now()) >= 0) {
        m_fill->hide();
        button->click();
        // What it pressed may change the strip's words.
        watchButtons();
        m_dwell.pointerAt(int(m_buttons.indexOf(button)), QCursor::pos(), m_clock.now());
        m_dwell.takePress(m_clock.now() + m_dwell.dwellMs()); // spent until the pointer leaves
    }
}
