#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the About box goes: centred on the main window (halves rounded
// toward zero), never left of or above the desktop, and moved to the main
// window's monitor when it would lie mostly on another one.
QPoint aboutBoxPosition(const QRect &mainFrame, const QSize &boxFrame, const QList<QRect> &screens);

// The same for a box not shown yet, whose frame does not exist: it will get
// the decorations the main window has around its client area.
QPoint aboutBoxPosition(const QRect &mainFrame, const QMargins &decorations, const QSize &boxClient,
                        const QList<QRect> &screens);
