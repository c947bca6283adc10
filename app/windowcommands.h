#pragma once

// The window's own commands: the menu bar's File, Edit, Window, Language
// and Help menus, the context menu's Language submenu, Exit, Always On
// Top, Settings… and About.

#include <QObject>

struct FeatureContext;
class QAction;
class QMainWindow;

class WindowCommands : public QObject
{
    Q_OBJECT

public:
    explicit WindowCommands(FeatureContext &context);

    bool staysOnTop() const;
    void openSettings();

signals:
    // The program ends at once (Exit): what must outlive it is kept now.
    void ending();

private:
    void exit();
    void setStaysOnTop(bool on);
    void showAbout();

    FeatureContext &m_context;
    QMainWindow *m_window;
    QAction *m_alwaysOnTop = nullptr;
};
