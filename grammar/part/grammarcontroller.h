#pragma once

// Language > Check Grammar: the grammar checker (grammar/) on the text
// area, its marks, the context menu's items for a marked stretch, the
// question before text first goes to a server elsewhere, and the rules
// the user chose to ignore (remembered in the state file).

#include "grammarchecker.h"
#include "grammarclient.h"

#include <QList>
#include <QObject>

#include <functional>

struct FeatureContext;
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
    // Declares Language > Check Grammar and its corrections in the context menu.
    explicit GrammarController(FeatureContext &context);
    // On: asks first when the text would go to another machine for the
    // first time; false when the user said No. Throws Error for a setting
    // that cannot be used.
    // `chosen`: the writer switched it now, not a choice remembered from before.
    bool setEnabled(bool on, bool chosen = true);
    bool isEnabled() const { return m_checker->isEnabled(); }

    grammar::GrammarClient *client() const { return m_client; }
    grammar::GrammarChecker *checker() const { return m_checker; }

signals:
    // The context menu's Word Forms on a mark: Look Up shows the word's forms.
    void wordFormsAsked(const QString &word);

private:
    // The service's address and account from the settings. Checking stops
    // and starts again with them when it was on.
    void followSettings();
    // For the context menu opening at `position`: a marked stretch's
    // replacements, its message, Ignore This Rule and the forms of the word.
    QList<QAction *> menuItems(QMenu &menu, int position);
    bool userAgrees(const QUrl &endpoint);
    void ignoreRule(const QString &rule);
    // The Language menu's status item: off, checked here only, or also sent.
    void showStatus();

    FeatureContext &m_context;
    QWidget *m_window;
    TextArea *m_text;
    shell::StateFile &m_state;
    grammar::GrammarClient *m_client;
    grammar::GrammarChecker *m_checker;
    QAction *m_status = nullptr;
    QString m_shownUnreachable; // the "not reachable" message on the bar
    bool m_unreachableClosed = false;
};
