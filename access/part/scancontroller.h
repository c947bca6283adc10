#pragma once

// Window > Scan Through Keys: row/column scanning of the on-screen keys
// with one or two switches (access/Scanner decides), the highlight drawn
// as a thick frame and told to screen readers, the switches as keys (and a
// mouse button for Pick) that do not type while scanning is on.

#include "clock.h"
#include "scanner.h"

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

struct FeatureContext;
class ClientArea;
class QAbstractButton;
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
    // The rows as they are now; the highlight stays where it still stands.
    void readRows();
    // Scanning starts again at the rows.
    void restart();
    void tick();
    void step();
    void pick();
    void showHighlight();
    bool isPaused() const;

    FeatureContext &m_context;
    ClientArea *m_clientArea;
    QPointer<QWidget> m_window; // the filter may outlive the context while the window goes
    bool m_on = false;
    handsfree::Scanner m_scanner;
    std::vector<std::vector<QAbstractButton *>> m_rows;
    handsfree::ClockTimer m_stepper;
    int m_pickKey = Qt::Key_Space;
    int m_stepKey = Qt::Key_Return;
    Qt::MouseButton m_pickButton = Qt::NoButton;
    ScanFrame *m_frame = nullptr;
};
