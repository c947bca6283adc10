#pragma once

#include "httpsget.h"
#include "inputblock.h"
#include "settings.h"

#include <QObject>

// The settings the window works with, read at each use; changed() tells
// the features that follow them (translation, grammar, keeping texts).
class CurrentSettings : public QObject
{
    Q_OBJECT

public:
    explicit CurrentSettings(QObject *parent)
        : QObject(parent)
        , m_settings(settings::Settings::load())
    {
        setNetwork({});
    }

    const settings::Settings &get() const { return m_settings; }
    void set(const settings::Settings &settings)
    {
        m_settings = settings;
        emit changed();
    }

    // How requests wait: a translation holds the user's input back but
    // Escape, which cancels it, unless the options bring a wait of their own.
    const HttpsGetOptions &network() const { return m_network; }
    void setNetwork(const HttpsGetOptions &options)
    {
        m_network = options;
        if (!m_network.wait)
            m_network.wait = waitBlockingInput;
    }

    // The grammar rules the user chose to ignore (the grammar feature keeps
    // them; the Settings window lists them).
    const QStringList &ignoredGrammarRules() const { return m_ignoredRules; }
    void setIgnoredGrammarRules(const QStringList &rules)
    {
        if (rules == m_ignoredRules)
            return;
        m_ignoredRules = rules;
        emit ignoredGrammarRulesChanged();
    }

signals:
    void changed();
    void ignoredGrammarRulesChanged();

private:
    settings::Settings m_settings;
    HttpsGetOptions m_network;
    QStringList m_ignoredRules;
};
