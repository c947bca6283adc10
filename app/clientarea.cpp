#include "clientarea.h"

#include "formfont.h"
#include "textarea.h"

ClientArea::ClientArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ClientArea"));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(shell::designClientSize);
}

void ClientArea::setParts(TextArea *textArea, const KeyboardWidgets &keyboard)
{
    m_textArea = textArea;
    m_keys = keyboard.placed;
    place(shell::fixedPlacement(1.0));
}

void ClientArea::setStrip(QWidget *strip)
{
    m_strip = strip;
    m_strip->setVisible(m_stripShown);
    if (m_placement.strip)
        m_strip->setGeometry(m_placement.stripArea);
}

void ClientArea::setStripShown(bool shown)
{
    if (m_stripShown == shown)
        return;
    m_stripShown = shown;
    if (m_strip)
        m_strip->setVisible(shown);
    if (m_resizable)
        place(shell::resizablePlacement(size(), m_stripShown));
    else
        setFixed(m_placement.keyScale);
    emit stripShownChanged();
}

void ClientArea::setFixed(double scale)
{
    // Cleared before the size changes, so that a resize event caused by setFixedSize() does not
    // lay out for the resizable mode.
    m_resizable = false;
    const shell::ClientPlacement placement = shell::fixedPlacement(scale, m_stripShown);
    setMinimumSize(0, 0);
    setFixedSize(placement.client);
    place(placement);
}

void ClientArea::setResizable(double least)
{
    m_resizable = true;
    // A value above 1 does not raise the minimum beyond the design size: 1.5 counts as 1, while
    // 0.8 gives a smaller minimum.
    setMinimumSize(shell::fixedPlacement(std::min(least, 1.0), m_stripShown).client);
    // Lifts the maximum that setFixedSize() left; otherwise the window could not grow.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Changing the limits need not change the size, and then no resize event would do the layout.
    place(shell::resizablePlacement(size(), m_stripShown));
}

void ClientArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_resizable)
        place(shell::resizablePlacement(size(), m_stripShown));
}

void ClientArea::place(const shell::ClientPlacement &placement)
{
    const bool rescaled = placement.keyScale != m_placement.keyScale;
    m_placement = placement;
    // At scale 0.5 the captions get 4 points. The second test corrects a font that does not match
    // even when the scale is the same as before.
    if (rescaled || font().pointSizeF() != 8 * placement.keyScale) {
        // The keys' captions scale with the keys; the text area keeps a font of its own.
        QFont keys = font();
        keys.setPointSizeF(8 * placement.keyScale);
        setFont(keys);
    }
    for (const auto &[key, widget] : m_keys)
        widget->setGeometry(placement.keyRect(QRect(key->left, key->top, key->width, key->height)));
    if (m_textArea)
        m_textArea->setGeometry(placement.textArea);
    if (m_strip && placement.strip)
        m_strip->setGeometry(placement.stripArea);
    // Emitted last, so listeners find the new geometries and placement in force.
    emit placed();
}
