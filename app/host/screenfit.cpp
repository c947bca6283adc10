#include "screenfit.h"

#include <QScreen>
#include <QWidget>

void fitToScreen(QWidget *dialog, const QWidget *owner)
{
    QScreen *screen = owner ? owner->screen() : dialog->screen();
    if (!screen)
        return;
    // The frame the window manager adds is not known before it shows.
    constexpr int frameWidth = 16, frameHeight = 60;
    const QRect free = screen->availableGeometry();
    QSize size = dialog->isVisible() ? dialog->size() : dialog->sizeHint().expandedTo(dialog->size());
    size = size.boundedTo(QSize(free.width() - frameWidth, free.height() - frameHeight));
    dialog->setMinimumSize(dialog->minimumSize().boundedTo(size));
    dialog->resize(size);
    QPoint at = owner ? owner->geometry().center() - QPoint(size.width() / 2, size.height() / 2) : dialog->pos();
    at.setX(std::clamp(at.x(), free.left(), free.right() - size.width() - frameWidth + 1));
    at.setY(std::clamp(at.y(), free.top(), free.bottom() - size.height() - frameHeight + 1));
    dialog->move(at);
}
