#pragma once

#include "clientplacement.h"

#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QAbstractButton;
class TextArea;
namespace keyboard {
struct Key;
}

// The main window's client area: the text area and the keys at their
// places. As designed by default; scaled down as a whole when the window
// must fit a small screen; in the resizable mode the keyboard scales with
// the width at the bottom and the text area takes the rest. Keys' captions
// scale with the keys.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    explicit ClientArea(QWidget *parent);

    // The text area and every key and panel with the key table's entry
    // that places it.
    using PlacedKeys = std::vector<std::pair<const keyboard::Key *, QWidget *>>;
    void setParts(TextArea *textArea, const PlacedKeys &keys);
    // The word suggestions' strip between the text area and the keys; shown,
    // it moves the keys down and the window grows by its height. `rows`:
    // the keys one presses on it, in rows as they are read.
    using ButtonRows = std::vector<std::vector<QAbstractButton *>>;
    void setStrip(QWidget *strip, std::function<ButtonRows()> rows);
    void setStripShown(bool shown);
    // The strip's keys changed (its words shown).
    void stripRowsChanged();
    bool isStripShown() const { return m_stripShown; }
    // A row of commands under the keys (none: no row); shown, the window
    // grows by its height. `rows`: its keys, read after all the others.
    void setCommandRow(QWidget *row, std::function<ButtonRows()> rows);
    void setCommandRowShown(bool shown);
    bool isCommandRowShown() const { return m_commandRowShown; }

    // Fixed at the design size times `scale` (at most 1).
    void setFixed(double scale);
    // Follows the window's size, at least the design size times `least`
    // (below 1 only where the screen is smaller than the design).
    void setResizable(double least = 1.0);
    bool isResizable() const { return m_resizable; }
    const shell::ClientPlacement &placement() const { return m_placement; }

    // The keys one presses, in rows as they are scanned: the strip's words
    // (those shown) when the strip is shown, then the rows of keys top to
    // bottom, each left to right, the arrows in reading order, then the
    // strip's other rows (its symbols); the row of commands last, when it
    // is shown.
    ButtonRows pressRows() const;

signals:
    // The keys and the text area have new places and scale.
    void placed();
    // What pressRows() gives changed: the strip shown or hidden, its words.
    void pressRowsChanged();
    // The strip was shown or hidden.
    void stripShownChanged();
    // The row of commands was shown or hidden.
    void commandRowShownChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(const shell::ClientPlacement &placement);
    // Placed anew at the same scale, a row shown or hidden.
    void placeAgain();

    TextArea *m_textArea = nullptr;
    QWidget *m_strip = nullptr;
    std::function<ButtonRows()> m_stripRows;
    bool m_stripShown = false;
    QWidget *m_commandRow = nullptr;
    std::function<ButtonRows()> m_commandRowRows;
    bool m_commandRowShown = false;
    PlacedKeys m_keys;
    shell::ClientPlacement m_placement;
    bool m_resizable = false;
};
