#pragma once

// The Language menu's speech: Read Aloud, Stop Reading and Speak Keys
// (speech/), in the menu and in the context menu's Language submenu.
// Greyed without espeak-ng, the tooltip naming the package.

#include "languageitems.h"

#include <QList>
#include <QObject>
#include <QString>

struct FeatureContext;
class QAction;
namespace speech {
class Speaker;
}

class SpeechCommands : public QObject
{
    Q_OBJECT

public:
    // Declares the items; the program is espeak-ng on the PATH.
    explicit SpeechCommands(FeatureContext &context);

    // Where the engine is; empty where it is missing (tests set others).
    void setProgram(const QString &program);
    QString program() const { return m_program; }

    void readAloud(language::From from);
    void stopReading();
    // An on-screen key typed `character`: said, when Speak Keys is on.
    void keyTyped(const QString &character);

    speech::Speaker *speaker() const { return m_speaker; }

private:
    void showAvailability();

    FeatureContext &m_context;
    QString m_program;
    speech::Speaker *m_speaker;
    bool m_speakKeys = false;
    bool m_speechFailureShown = false;
    QList<QAction *> m_items; // greyed without the engine
    QList<QAction *> m_stopItems; // and these while nothing is said
};
