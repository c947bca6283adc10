#include "translationcommands.h"

#include "busycursor.h"
#include "commands.h"
#include "currentsettings.h"
#include "error.h"
#include "onlinetranslation.h"
#include "featurecontext.h"
#include "services.h"
#include "translationsettings.h"
#include "textarea.h"
#include "urlopener.h"

#include <QAction>
#include <QMainWindow>

using translate::Direction;

TranslationCommands::TranslationCommands(FeatureContext &context, std::function<void()> openSettings)
    : QObject(context.window)
    , m_context(context)
    , m_text(context.text)
    , m_openSettings(std::move(openSettings))
{
    Commands &commands = context.commands;
    constexpr shell::Place translations = shell::groups::ContextTranslation;
    // Captioned after the service the settings choose (showServiceNames()).
    m_onlineItems = {
        {Direction::EnglishToRussian, commands.add({.name = "T1", .in = translations},
                                                   [this] { translateOnline(Direction::EnglishToRussian); })},
        {Direction::RussianToEnglish, commands.add({.name = "T2", .in = translations},
                                                   [this] { translateOnline(Direction::RussianToEnglish); })},
    };
    commands.add({.name = "TER1", .in = translations, .caption = u"Translate English to Russian on Google(Web Browser)"},
                 [this] { openWebTranslation(Direction::EnglishToRussian); });
    commands.add({.name = "TRE1", .in = translations, .caption = u"Translate Russian to English on Google(Web Browser)"},
                 [this] { openWebTranslation(Direction::RussianToEnglish); });

    const auto link = [this](const settings::Field &address) { return [this, &address] { openSettingsAddress(address); }; };
    commands.add({.name = "L1", .in = shell::groups::HelpLinks, .caption = u"Professional Russian Translation"},
                 link(translate::setting::proTranslationUrl));
    commands.add({.name = "N6", .in = shell::groups::HelpLinks, .caption = u"-"});
    commands.add({.name = "H1", .in = shell::groups::HelpLinks, .caption = u"Visit Homepage"},
                 link(translate::setting::homepageUrl));
    commands.add({.name = "D3", .in = shell::groups::HelpLinks, .caption = u"Donate"},
                 link(translate::setting::donateUrl));
    showServiceNames();
    connect(&context.settings, &CurrentSettings::changed, this, &TranslationCommands::showServiceNames);
}

void TranslationCommands::showServiceNames()
{
    const translate::Service *chosen = translate::findService(m_context.settings.get().text(translate::setting::translateService));
    const translate::Service &service = chosen ? *chosen : translate::services().front();
    for (const auto &[direction, action] : m_onlineItems)
        m_context.commands.setCaption(action, translate::onlineTranslationCaption(direction, service));
}

void TranslationCommands::translateOnline(translate::Direction direction)
{
    try {
        translate::checkServiceSettings(m_context.settings.get());
    } catch (Error &unusable) {
        // No service to use yet: offer the window where one is set up.
        unusable.offering(QStringLiteral("Open Settings\u2026"), m_openSettings);
        throw;
    }
    QString translation;
    {
        BusyCursor busy;
        translation = translate::translateOnline(m_context.settings.get(), direction, m_text->selText(),
                                                 m_context.settings.network());
    }
    if (!translation.isEmpty())
        m_text->setSelText(translation);
}

void TranslationCommands::openWebTranslation(translate::Direction direction)
{
    const QString host = settings::checked(m_context.settings.get(), translate::setting::webTranslateHost);
    UrlOpener::open(translate::webTranslationLink(host, direction, m_text->selText()));
}

void TranslationCommands::openSettingsAddress(const settings::Field &address)
{
    UrlOpener::open(settings::checked(m_context.settings.get(), address));
}
