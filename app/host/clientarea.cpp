#include "clientarea.h"

#include "formfont.h"
#include "keyrows.h"
#include "textarea.h"

#include <QAbstractButton>

#include <map>

ClientArea::ClientArea(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ClientArea"));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setFixedSize(shell::designClientSize);
}

void ClientArea::setParts(TextArea *textArea, const PlacedKeys &keys)
{
    m_textArea = textArea;
    m_keys = keys;
    place(shell::fixedPlacement(1.0));
}

void ClientArea::setStrip(QWidget *strip, std::function<ButtonRows()> rows)
{
    m_strip = strip;
    m_stripRows = std::move(rows);
    m_strip->setVisible(m_stripShown);
    if (m_placement.strip)
        m_strip->setGeometry(m_placement.stripArea);
}

void ClientArea::stripRowsChanged()
{
    if (m_stripShown)
        emit pressRowsChanged();
}

void ClientArea::setStripShown(bool shown)
{
    if (m_stripShown == shown)
        return;
    m_stripShown = shown;
    if (m_strip)
        m_strip->setVisible(shown);
    placeAgain();
    emit stripShownChanged();
    emit pressRowsChanged();
}

void ClientArea::setCommandRow(QWidget *row, std::function<ButtonRows()> rows)
{
    m_commandRow = row;
    m_commandRowRows = std::move(rows);
    if (!m_commandRow)
        return;
    m_commandRow->setVisible(m_commandRowShown);
    if (m_placement.commandRow)
        m_commandRow->setGeometry(m_placement.commandRowArea);
}

void ClientArea::setCommandRowShown(bool shown)
{
    if (m_commandRowShown == shown)
        return;
    m_commandRowShown = shown;
    if (m_commandRow)
        m_commandRow->setVisible(shown);
    placeAgain();
    emit commandRowShownChanged();
    emit pressRowsChanged();
}

void ClientArea::placeAgain()
{
    if (m_resizable)
        place(shell::resizablePlacement(size(), m_stripShown, m_commandRowShown));
    else
        setFixed(m_placement.keyScale);
}

void ClientArea::setFixed(double scale)
{
    m_resizable = false;
    const shell::ClientPlacement placement = shell::fixedPlacement(scale, m_stripShown, m_commandRowShown);
    setMinimumSize(0, 0);
    setFixedSize(placement.client);
    place(placement);
}

void ClientArea::setResizable(double least)
{
    m_resizable = true;
    setMinimumSize(shell::fixedPlacement(std::min(least, 1.0), m_stripShown, m_commandRowShown).client);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    place(shell::resizablePlacement(size(), m_stripShown, m_commandRowShown));
}

void ClientArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_resizable)
        place(shell::resizablePlacement(size(), m_stripShown, m_commandRowShown));
}

void ClientArea::place(const shell::ClientPlacement &placement)
{
    const bool rescaled = placement.keyScale != m_placement.keyScale;
    m_placement = placement;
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
    if (m_commandRow && placement.commandRow)
        m_commandRow->setGeometry(placement.commandRowArea);
    emit placed();
}

ClientArea::ButtonRows ClientArea::pressRows() const
{
    ButtonRows rows;
    // The strip's words first, where a word costs one row and one key; its
    // symbols, seldom wanted, after the keys, so that no key waits for them.
    ButtonRows strip;
    if (m_strip && m_stripShown)
        strip = m_stripRows();
    if (!strip.empty())
        rows.push_back(strip.front());
    std::map<const keyboard::Key *, QAbstractButton *> buttons;
    for (const auto &[key, widget] : m_keys) {
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            buttons[key] = button;
    }
    for (const std::vector<const keyboard::Key *> &keys : handsfree::keyRows()) {
        std::vector<QAbstractButton *> row;
        for (const keyboard::Key *key : keys) {
            if (QAbstractButton *button = buttons[key])
                row.push_back(button);
        }
        rows.push_back(row);
    }
    for (std::size_t r = 1; r < strip.size(); ++r)
        rows.push_back(strip[r]);
    if (m_commandRow && m_commandRowShown) {
        for (const std::vector<QAbstractButton *> &row : m_commandRowRows())
            rows.push_back(row);
    }
    return rows;
}
