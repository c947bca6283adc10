#pragma once

#include <QWidget>
#include <QWindow>

// A window flag changed on the native window in place: QWidget's
// setWindowFlags() would hide the window and make it anew.
inline void setWindowFlagInPlace(QWidget *window, Qt::WindowType flag, bool on)
{
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(flag, on);
    window->overrideWindowFlags(flags);
    if (QWindow *native = window->windowHandle())
        native->setFlags(flags);
}
