#pragma once

#include "windowflags.h"

// The window's size: fixed as designed (scaled down as a whole where the
// screen's free area is smaller) or resizable, with the keyboard scaling
// at the bottom and the size and place remembered; fitted again when the
// window moves to another screen or the free area changes. And the text's
// size in points, remembered, stepped with Ctrl and the wheel.

#include <QObject>
#include <Qt>

struct FeatureContext;
class ClientArea;
class QMainWindow;
class QWidget;
class TextArea;
namespace shell {
class StateFile;
}

class WindowSizing : public QObject
{
    Q_OBJECT

public:
    // Declares Window > Resizable Window and Text Size.
    WindowSizing(FeatureContext &context, ClientArea *clientArea);

    // The window was shown: fitted to its screen from now on.
    void windowShown();
    void setResizable(bool on);
    // The resizable window's size and place, for the next start.
    void rememberGeometry();
    void fitToScreen();
    void stepTextSize(int steps);
    void chooseTextSize(double points);

private:
    // Below 1 when the designed window does not fit the screen's free area.
    double fitScale() const;
    void applyTextFont();

    QMainWindow *m_window;
    ClientArea *m_clientArea;
    TextArea *m_text;
    shell::StateFile &m_state;
    double m_textSize = 8;
    bool m_screenWatched = false;
};
