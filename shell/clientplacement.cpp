#include "clientplacement.h"

#include <QtMath>

#include <algorithm>

namespace shell {

namespace {

QRect scaled(const QRect &design, double scale, QPointF offset = {})
{
    const int left = qRound(offset.x() + design.left() * scale);
    const int top = qRound(offset.y() + design.top() * scale);
    const int right = qRound(offset.x() + (design.left() + design.width()) * scale);
    const int bottom = qRound(offset.y() + (design.top() + design.height()) * scale);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

QRect ClientPlacement::keyRect(const QRect &design) const
{
    return scaled(design.translated(0, -keyboardTop), keyScale, keyboardOrigin);
}

ClientPlacement fixedPlacement(double scale)
{
    ClientPlacement placement;
    placement.client = QSize(qRound(designClientSize.width() * scale), qRound(designClientSize.height() * scale));
    placement.keyScale = scale;
    placement.keyboardOrigin = QPointF(0, keyboardTop * scale);
    placement.textArea = scaled(designTextArea, scale);
    return placement;
}

ClientPlacement resizablePlacement(QSize client)
{
    client = client.expandedTo(QSize(designClientSize.width() / 4, designClientSize.height() / 4));
    const double byWidth = double(client.width()) / designClientSize.width();
    // Below the design size (a window fitted to a small screen) the whole
    // scales; above it the text area keeps at least its design height.
    const double byHeight = client.height() < designClientSize.height()
        ? double(client.height()) / designClientSize.height()
        : double(client.height() - keyboardTop) / keyboardHeight;
    const double scale = std::min(byWidth, byHeight);
    ClientPlacement placement;
    placement.client = client;
    placement.keyScale = scale;
    const double left = (client.width() - designClientSize.width() * scale) / 2;
    const double top = client.height() - keyboardHeight * scale;
    placement.keyboardOrigin = QPointF(left, top);
    // Beside the keyboard's own margins, from the top down to the gap above it.
    const int textLeft = qRound(left + designTextArea.left() * scale);
    const int textRight = qRound(left + (designTextArea.left() + designTextArea.width()) * scale);
    const int textTop = designTextArea.top();
    const int textBottom = qRound(top - (keyboardTop - designTextArea.top() - designTextArea.height()) * scale);
    placement.textArea = QRect(textLeft, textTop, textRight - textLeft, textBottom - textTop);
    return placement;
}

double fitScale(QSize available, QSize around)
{
    const double byWidth = double(available.width() - around.width()) / designClientSize.width();
    const double byHeight = double(available.height() - around.height()) / designClientSize.height();
    return std::clamp(std::min(byWidth, byHeight), 0.25, 1.0);
}

} // namespace shell
