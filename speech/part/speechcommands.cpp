#include "speechcommands.h"

#include "commands.h"
#include "error.h"
#include "errorreport.h"
#include "featurecontext.h"
#include "speaker.h"
#include "textarea.h"

#include <QAction>
#include <QMainWindow>

using language::From;
namespace groups = shell::groups;

SpeechCommands::SpeechCommands(FeatureContext &context)
    : QObject(context.window)
    , m_context(context)
    , m_speaker(new speech::Speaker(QString(), this)) // its program comes with setProgram()
{
    Commands &commands = context.commands;
    for (QAction *action : language::addItems(commands,
                                              {"ReadAloud", "PopupReadAloud", groups::LanguageSpeech,
                                               groups::ContextLanguageSpeech, u"Read Aloud", "Ctrl+R", 'R'},
                                              [this](From from) { readAloud(from); }))
        m_items << action;
    for (QAction *action : language::addItems(commands,
                                              {"StopReading", "PopupStopReading", groups::LanguageSpeech,
                                               groups::ContextLanguageSpeech, u"Stop Reading", "Esc", 'S'},
                                              [this](From) { stopReading(); })) {
        m_items << action;
        m_stopItems << action;
    }
    for (const bool popup : {false, true}) {
        QAction *action = commands.addSwitch({.name = popup ? "PopupSpeakKeys" : "SpeakKeys",
                                              .in = popup ? shell::Place(groups::ContextLanguageSpeech)
                                                          : shell::Place(groups::LanguageSpeech),
                                              .caption = u"Speak Keys",
                                              .checkable = true,
                                              .accessKey = 'K',
                                              .remembered = shell::StateKey{"speakKeys"}},
                                             {.apply = [this](bool on, bool) {
                                                 m_speakKeys = on;
                                                 return true;
                                             }});
        m_items << action;
    }
    connect(m_speaker, &speech::Speaker::speakingChanged, this, &SpeechCommands::showAvailability);
    connect(m_speaker, &speech::Speaker::failed, this, [this](const QString &message) {
        // Once: keys said one by one would bring one report each.
        if (m_speechFailureShown)
            return;
        m_speechFailureShown = true;
        ErrorReport::report(std::make_exception_ptr(Error(message)));
    });
    setProgram(speech::Speaker::findProgram());
}

void SpeechCommands::setProgram(const QString &program)
{
    m_program = program;
    m_speaker->stop();
    m_speaker->setProgram(program);
    showAvailability();
}

void SpeechCommands::showAvailability()
{
    language::showAvailability(m_items, !m_program.isEmpty(), "espeak-ng", "speech");
    for (QAction *stop : std::as_const(m_stopItems))
        stop->setEnabled(stop->isEnabled() && m_speaker->isSpeaking());
}

void SpeechCommands::readAloud(From from)
{
    if (m_program.isEmpty())
        return;
    const TextRange range = language::target(*m_context.text, m_context.commands, from, language::Around::Sentence);
    m_speechFailureShown = false;
    m_speaker->speak(m_context.text->text(range));
}

void SpeechCommands::stopReading()
{
    m_speaker->stop();
}

void SpeechCommands::keyTyped(const QString &character)
{
    // In the keyboard's language: "1" is "один", "," is "запятая".
    if (!m_speakKeys || m_program.isEmpty() || character.size() != 1)
        return;
    const QString name = speech::keyName(character.front(), speech::Voice::Russian);
    if (!name.isEmpty())
        m_speaker->speak(name, speech::Voice::Russian);
}
