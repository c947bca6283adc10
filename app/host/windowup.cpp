#include "windowup.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

WindowUp::WindowUp(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

void WindowUp::then(std::function<void()> then)
{
    if (m_up)
        then();
    else
        m_waiting.push_back(std::move(then));
}

bool WindowUp::eventFilter(QObject *watched, QEvent *event)
{
    // The platform's window exists once the widget is being shown; it is
    // exposed once the system has put it on the screen.
    if (watched == m_window && event->type() == QEvent::Show && !m_handle && m_window->windowHandle()) {
        m_handle = m_window->windowHandle();
        m_handle->installEventFilter(this);
    } else if (watched == m_handle && event->type() == QEvent::Expose && m_handle->isExposed() && !m_up) {
        arrived();
    }
    return QObject::eventFilter(watched, event);
}

void WindowUp::arrived()
{
    m_up = true;
    m_window->removeEventFilter(this);
    m_handle->removeEventFilter(this);
    for (std::function<void()> &waiting : std::exchange(m_waiting, {}))
        waiting();
}
