#pragma once

// Window > Hover to Click: resting the pointer on an on-screen key, a
// suggestion or a symbol for the hover time presses it once, a fill growing
// over it showing the time running (access/Dwell decides). The text area,
// menus and dialogs are never pressed by hovering.

#include "clock.h"
#include "dwell.h"

#include <QObject>
#include <QPointer>
#include <QSet>

struct FeatureContext;
class ClientArea;
class PressFill;
class QAbstractButton;

class HoverClick : public QObject
{
    Q_OBJECT

public:
    // Times go by `clock`.
    HoverClick(FeatureContext &context, ClientArea *clientArea, handsfree::Clock &clock);

    bool isOn() const { return m_on; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setOn(bool on);
    // The keys, suggestions and symbols shown now are watched.
    void watchButtons();
    void pointerAt(QAbstractButton *button, QPoint global);
    void tick();
    void followSettings();

    FeatureContext &m_context;
    ClientArea *m_clientArea;
    bool m_on = false;
    handsfree::Dwell m_dwell;
    handsfree::Clock &m_clock;
    handsfree::ClockTimer m_ticker;
    QList<QAbstractButton *> m_buttons; // by the Dwell's target number
    QSet<QAbstractButton *> m_watched;
    PressFill *m_fill = nullptr;
};
