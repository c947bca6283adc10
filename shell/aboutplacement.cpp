#include "aboutplacement.h"

namespace {

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// The screen holding most of `rect`, or -1 if it touches none.
qsizetype screenOf(const QRect &rect, const QList<QRect> &screens)
{
    qsizetype best = -1;
    qint64 bestArea = 0;
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const qint64 area = overlapArea(rect, screens.at(i));
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best;
}

QPoint centred(const QRect &on, const QSize &box)
{
    return {on.left() + (on.width() - box.width()) / 2, on.top() + (on.height() - box.height()) / 2};
}

} // namespace

QPoint aboutBoxPosition(const QRect &mainFrame, const QSize &boxFrame, const QList<QRect> &screens)
{
    QPoint at = centred(mainFrame, boxFrame);
    QRect desktop;
    for (const QRect &screen : screens)
        desktop = desktop.united(screen);
    if (!desktop.isEmpty()) {
        at.setX(qMax(at.x(), desktop.left()));
        at.setY(qMax(at.y(), desktop.top()));
    }
    const qsizetype mainScreen = screenOf(mainFrame, screens);
    const qsizetype boxScreen = screenOf(QRect(at, boxFrame), screens);
    if (mainScreen >= 0 && boxScreen != mainScreen)
        at = centred(screens.at(mainScreen), boxFrame);
    return at;
}

QPoint aboutBoxPosition(const QRect &mainFrame, const QMargins &decorations, const QSize &boxClient,
                        const QList<QRect> &screens)
{
    return aboutBoxPosition(mainFrame, boxClient.grownBy(decorations), screens);
}
