#pragma once

// Language > Check Grammar: the grammar checker (grammar/) on the text
// area, its marks, the context menu's items for a marked stretch, the
// question before text first goes to a server elsewhere, and the rules
// the user chose to ignore (remembered in the state file).

#include "grammarchecker.h"
#include "grammarclient.h"
#include "settings.h"

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TextArea;
namespace shell {
class StateFile;
}

class GrammarController : public QObject
{
    Q_OBJECT

public:
    GrammarController(QWidget *window, TextArea *text, shell::StateFile &state, QObject *parent = nullptr);

    // The service's address and account from the settings. Checking stops;
    // the window starts it again as the switch says.
    void applySettings(const translate::Settings &settings);
    // On: asks first when the text would go to another machine for the
    // first time; false when the user said No. Throws Error for a setting
    // that cannot be used.
    bool setEnabled(bool on);
    bool isEnabled() const { return m_checker->isEnabled(); }

    // For the context menu opening at `position`: a marked stretch's
    // replacements, its message and Ignore This Rule.
    QList<QAction *> menuItems(QMenu &menu, int position);

    grammar::GrammarClient *client() const { return m_client; }
    grammar::GrammarChecker *checker() const { return m_checker; }

signals:
    // One line for the window to show ("Grammar service not reachable: …"),
    // or empty once it is reached again.
    void status(const QString &message);

private:
    bool userAgrees(const QUrl &endpoint);
    void ignoreRule(const QString &rule);

    QWidget *m_window;
    TextArea *m_text;
    shell::StateFile &m_state;
    translate::Settings m_settings;
    grammar::GrammarClient *m_client;
    grammar::GrammarChecker *m_checker;
};
