#pragma once

#include "httpsget.h"
#include "settings.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;

// Window > Settings…: every setting in one dialog. Each field is checked as
// the program checks it when it is used, with the reason beside it, and OK
// stays disabled while one is wrong. Test sends "hello" through the chosen
// service and checks the grammar service; OK writes the settings file. The
// grammar rules the user chose to ignore are listed, each with a way back.
// The dialog fits the screen it opens on: what does not fit scrolls, OK and
// Cancel stay in sight.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    SettingsDialog(const settings::Settings &settings, const HttpsGetOptions &network, QWidget *parent,
                   const QStringList &ignoredGrammarRules = {});

    // The settings as the fields hold them.
    settings::Settings settings() const;
    // The grammar rules still ignored.
    QStringList ignoredGrammarRules() const { return m_ignored; }

private:
    struct Field {
        QLineEdit *edit;
        QLabel *reason;
        const settings::Field *setting;
    };

    void addField(QFormLayout *form, const settings::Field &field);
    // Shows what is wrong beside each field; true when nothing is.
    bool check();
    void fitHeight();
    void testService();
    void testGrammarService();
    void showIgnoredRules();

    settings::Settings m_original;
    HttpsGetOptions m_network;
    QList<Field> m_fields;
    QList<std::pair<QCheckBox *, const settings::Field *>> m_switches;
    struct KeyField {
        class QKeySequenceEdit *edit;
        QLabel *reason;
        const settings::Field *setting;
    };
    QList<KeyField> m_keys;
    QList<std::pair<QComboBox *, const settings::Field *>> m_choices;
    QLabel *m_testResult = nullptr;
    QLabel *m_grammarTestResult = nullptr;
    QStringList m_ignored;
    class QVBoxLayout *m_ignoredRows = nullptr;
    class QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
