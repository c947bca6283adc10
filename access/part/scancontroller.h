#pragma once

// Window > Scan Through Keys: row/column scanning of the on-screen keys
// with one or two switches (access/Scanner decides), the highlight drawn
// as a thick frame and told to screen readers, the switches as keys (and a
// mouse button for Pick, pressed on the keys) that do not type while
// scanning is on. A last row of commands rests the scanning until the next
// switch and runs Undo, Copy All and Save; a question or another dialog of
// the window's is scanned by its buttons, the safe answer first. Typing
// into another program's window, the switches are taken from it.

#include "clock.h"
#include "scanner.h"

#include <QObject>
#include <QPointer>

#include <vector>

struct FeatureContext;
class ClientArea;
class QAbstractButton;
class ScanCommands;
class ScanFrame;

class ScanController : public QObject
{
    Q_OBJECT

public:
    // Steps go by `clock`.
    ScanController(FeatureContext &context, ClientArea *clientArea, handsfree::Clock &clock);

    bool isOn() const { return m_on; }
    handsfree::Scanner::Highlight highlight() const { return m_scanner.highlight(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOn(bool on);
    void followSettings();
    // A notice while the settings name one key for Pick and Step.
    void tellOfTheKeys();
    // The row of commands under the keys, while scanning.
    void showCommands();
    void hideCommands();
    // What the switches work now: the window, a dialog of its own with
    // buttons in front of it, or nothing (a menu open, another program's
    // window in front).
    QWidget *surface() const;
    bool isScannedDialog(QWidget *widget) const;
    // Scanning goes over to the window or dialog in front, when it changed.
    void followSurface();
    // The rows as they are now; the highlight stays where it still stands.
    void readRows();
    // Scanning starts again at the rows.
    void restart();
    void tick();
    void step();
    void pick();
    void pressed(bool pick);
    // The switches are the window in front's keys while it is typed into:
    // taken from it while scanning, and pressed there.
    void tellSwitches();
    void pressedElsewhere(int key);
    // Stop Scanning: nothing highlighted and no step until a switch is pressed.
    void rest();
    void goOn();
    void showHighlight();
    // A pointer press there is the Pick button's: on the keys, not beside them.
    bool isOnTheKeys(QWidget *widget, QPoint global) const;

    FeatureContext &m_context;
    ClientArea *m_clientArea;
    QPointer<QWidget> m_window; // the filter may outlive the context while the window goes
    bool m_on = false;
    bool m_resting = false;
    handsfree::Scanner m_scanner;
    QPointer<QWidget> m_surface;
    std::vector<std::vector<QPointer<QAbstractButton>>> m_rows;
    handsfree::ClockTimer m_stepper;
    int m_pickKey = Qt::Key_Space;
    int m_stepKey = Qt::Key_Return;
    Qt::MouseButton m_pickButton = Qt::NoButton;
    bool m_keysRefused = false; // the settings named one key for both
    QPointer<ScanFrame> m_frame;
    QPointer<ScanCommands> m_commands;
};
