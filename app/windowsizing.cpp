#include "windowsizing.h"

#include "clientarea.h"
#include "commands.h"
#include "featurecontext.h"
#include "formfont.h"
#include "statefile.h"
#include "textarea.h"
#include "textsize.h"

#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

using shell::StateKey;

namespace {

const StateKey resizableWindowKey{"resizableWindow"};
const StateKey windowGeometryKey{"windowGeometry"}; // the resizable window's size and place (saveGeometry, base64)
const StateKey textSizeKey{"textSize"};             // the text area's points

} // namespace

WindowSizing::WindowSizing(FeatureContext &context, ClientArea *clientArea)
    : QObject(context.window)
    , m_window(context.window)
    , m_clientArea(clientArea)
    , m_text(context.text)
    , m_state(context.state)
{
    Commands &commands = context.commands;
    commands.addSwitch({.name = "ResizableWindow", .in = shell::groups::WindowSize, .caption = u"Resizable Window",
                        .checkable = true, .remembered = resizableWindowKey},
                       {.apply = [this](bool on, bool chosen) {
                           // Its size and place are remembered as it goes either way.
                           if (chosen && !on)
                               rememberGeometry();
                           setResizable(on);
                           if (chosen && on)
                               rememberGeometry();
                           return true;
                       }});
    commands.addMenu(shell::menus::TextSize, {.in = shell::groups::WindowSize, .caption = u"Text Size"});
    commands.add({.name = "TextLarger", .in = shell::menus::TextSize, .caption = u"Larger", .shortcut = "Ctrl++; Ctrl+="},
                 [this] { stepTextSize(1); });
    commands.add({.name = "TextSmaller", .in = shell::menus::TextSize, .caption = u"Smaller", .shortcut = "Ctrl+-"},
                 [this] { stepTextSize(-1); });
    commands.add({.name = "TextDefault", .in = shell::menus::TextSize, .caption = u"Default", .shortcut = "Ctrl+0"},
                 [this] { chooseTextSize(shell::defaultTextSize); });
    // The strip of suggestions, and the row of commands while scanning,
    // make the designed window taller.
    const auto refit = [this] {
        if (!m_clientArea->isResizable()) {
            m_window->layout()->activate();
            fitToScreen();
        }
    };
    connect(m_clientArea, &ClientArea::stripShownChanged, this, refit);
    connect(m_clientArea, &ClientArea::commandRowShownChanged, this, refit);
    // The text's size, remembered; Ctrl with the wheel over the text too.
    bool known = false;
    const double remembered = m_state.value(textSizeKey).toDouble(&known);
    m_textSize = known ? shell::steppedTextSize(remembered, 0) : shell::defaultTextSize;
    connect(m_text, &TextArea::textSizeStepRequested, this, [this](int steps) { stepTextSize(steps); });
    connect(m_clientArea, &ClientArea::placed, this, &WindowSizing::applyTextFont);
    applyTextFont();
}

void WindowSizing::windowShown()
{
    // Fitted to the screen it shows on, once its frame is known, and again
    // whenever the screen or its free area changes.
    if (!m_screenWatched && m_window->windowHandle()) {
        m_screenWatched = true;
        const auto watch = [this](QScreen *on) {
            if (on)
                connect(on, &QScreen::availableGeometryChanged, this, &WindowSizing::fitToScreen, Qt::UniqueConnection);
            fitToScreen();
        };
        connect(m_window->windowHandle(), &QWindow::screenChanged, this, watch);
        watch(m_window->screen());
    }
    QTimer::singleShot(0, this, &WindowSizing::fitToScreen);
}

void WindowSizing::applyTextFont()
{
    // Scaled with the rest when the whole window is scaled down to fit.
    const double scale = m_clientArea->isResizable() ? 1.0 : m_clientArea->placement().keyScale;
    QFont text = textAreaFont();
    text.setPointSizeF(m_textSize * scale);
    if (text != m_text->font())
        m_text->setFont(text);
}

void WindowSizing::stepTextSize(int steps)
{
    chooseTextSize(shell::steppedTextSize(m_textSize, steps));
}

void WindowSizing::chooseTextSize(double points)
{
    if (points == m_textSize)
        return;
    m_textSize = points;
    applyTextFont();
    m_state.setValue(textSizeKey, QString::number(points));
}

void WindowSizing::setResizable(bool on)
{
    if (on) {
        m_window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        // At least the design size, unless the screen is smaller.
        m_clientArea->setResizable(fitScale());
        m_window->setMinimumSize(QSize(0, 0));
        m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setWindowFlagInPlace(m_window, Qt::WindowMaximizeButtonHint, true);
        const QByteArray geometry = QByteArray::fromBase64(m_state.value(windowGeometryKey).toLatin1());
        if (geometry.isEmpty() || !m_window->restoreGeometry(geometry))
            m_window->resize(m_window->sizeHint());
    } else {
        if (m_window->isMaximized() || m_window->isFullScreen())
            m_window->showNormal();
        setWindowFlagInPlace(m_window, Qt::WindowMaximizeButtonHint, false);
        m_clientArea->setFixed(1.0);
        m_window->layout()->setSizeConstraint(QLayout::SetFixedSize);
        m_window->layout()->activate();
        fitToScreen();
    }
    applyTextFont();
}

void WindowSizing::rememberGeometry()
{
    if (m_clientArea->isResizable())
        m_state.setValue(windowGeometryKey, QString::fromLatin1(m_window->saveGeometry().toBase64()));
}

double WindowSizing::fitScale() const
{
    QScreen *on = m_window->screen();
    if (!on)
        return 1.0;
    // What the window adds around the client area does not shrink: the
    // frame and the menu bar.
    const QSize around = m_window->frameGeometry().size() - m_window->size() + QSize(0, m_window->menuBar()->sizeHint().height());
    return shell::fitScale(on->availableGeometry().size(), around, m_clientArea->isStripShown(),
                           m_clientArea->isCommandRowShown());
}

void WindowSizing::fitToScreen()
{
    if (m_clientArea->isResizable())
        return;
    QScreen *on = m_window->screen();
    if (!on)
        return;
    const QRect available = on->availableGeometry();
    const double scale = fitScale();
    if (qAbs(scale - m_clientArea->placement().keyScale) > 0.001 || m_clientArea->size() != m_clientArea->placement().client) {
        m_clientArea->setFixed(scale);
        m_window->adjustSize();
    }
    // Every key within reach: a window out of the free area comes back in.
    QRect frame = m_window->frameGeometry();
    if (m_window->isVisible() && !available.contains(frame)) {
        frame.moveLeft(std::clamp(frame.left(), available.left(), std::max(available.left(), available.right() - frame.width() + 1)));
        frame.moveTop(std::clamp(frame.top(), available.top(), std::max(available.top(), available.bottom() - frame.height() + 1)));
        m_window->move(frame.topLeft());
    }
}
