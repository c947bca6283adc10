#pragma once

#include "keeperstart.h"

#include <QClipboard>
#include <QGuiApplication>

// When Pellavine ends while it owns the clipboard on X11, the keeper takes
// the text over and serves it until another program takes the clipboard
// (or hands it to a clipboard manager, where one runs).
inline void keepClipboardAfterExit()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard())
        clipboard::startKeeper(clipboard->text().toUtf8());
}
