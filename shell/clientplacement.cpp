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

int blockHeight(bool strip, bool commandRow)
{
    return keyboardHeight + (strip ? stripHeight : 0) + (commandRow ? commandRowHeight : 0);
}

void placeRows(ClientPlacement &placement)
{
    if (placement.strip)
        placement.stripArea = scaled(designStrip.translated(0, -keyboardTop), placement.keyScale,
                                     placement.keyboardOrigin);
    if (placement.commandRow)
        placement.commandRowArea = placement.keyRect(designCommandRow);
}

} // namespace

QRect ClientPlacement::keyRect(const QRect &design) const
{
    return scaled(design.translated(0, -keyboardTop + (strip ? stripHeight : 0)), keyScale, keyboardOrigin);
}

QSize designClient(bool strip, bool commandRow)
{
    return QSize(designClientSize.width(), keyboardTop + blockHeight(strip, commandRow));
}

ClientPlacement fixedPlacement(double scale, bool strip, bool commandRow)
{
    ClientPlacement placement;
    const QSize design = designClient(strip, commandRow);
    placement.client = QSize(qRound(design.width() * scale), qRound(design.height() * scale));
    placement.keyScale = scale;
    placement.keyboardOrigin = QPointF(0, keyboardTop * scale);
    placement.textArea = scaled(designTextArea, scale);
    placement.strip = strip;
    placement.commandRow = commandRow;
    placeRows(placement);
    return placement;
}

ClientPlacement resizablePlacement(QSize client, bool strip, bool commandRow)
{
    const QSize design = designClient(strip, commandRow);
    client = client.expandedTo(QSize(design.width() / 4, design.height() / 4));
    const double byWidth = double(client.width()) / design.width();
    // Below the design size (a window fitted to a small screen) the whole
    // scales; above it the text area keeps at least its design height.
    const double byHeight = client.height() < design.height()
        ? double(client.height()) / design.height()
        : double(client.height() - keyboardTop) / blockHeight(strip, commandRow);
    const double scale = std::min(byWidth, byHeight);
    ClientPlacement placement;
    placement.client = client;
    placement.keyScale = scale;
    placement.strip = strip;
    placement.commandRow = commandRow;
    const double left = (client.width() - design.width() * scale) / 2;
    const double top = client.height() - blockHeight(strip, commandRow) * scale;
    placement.keyboardOrigin = QPointF(left, top);
    // Beside the keyboard's own margins, from the top down to the gap above it.
    const int textLeft = qRound(left + designTextArea.left() * scale);
    const int textRight = qRound(left + (designTextArea.left() + designTextArea.width()) * scale);
    const int textTop = designTextArea.top();
    const int textBottom = qRound(top - (keyboardTop - designTextArea.top() - designTextArea.height()) * scale);
    placement.textArea = QRect(textLeft, textTop, textRight - textLeft, textBottom - textTop);
    placeRows(placement);
    return placement;
}

double fitScale(QSize available, QSize around, bool strip, bool commandRow)
{
    const QSize design = designClient(strip, commandRow);
    const double byWidth = double(available.width() - around.width()) / design.width();
    const double byHeight = double(available.height() - around.height()) / design.height();
    return std::clamp(std::min(byWidth, byHeight), 0.25, 1.0);
}

} // namespace shell
