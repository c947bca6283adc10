#include "translationcommands.h"

#include "accesskeys.h"
#include "busycursor.h"
#include "commandtable.h"
#include "error.h"
#include "onlinetranslation.h"
#include "services.h"
#include "textarea.h"
#include "urlopener.h"

#include <QAction>
#include <QMenu>

TranslationCommands::TranslationCommands(const translate::Settings &settings, const HttpsGetOptions &network,
                                         TextArea *text, std::function<void()> openSettings)
    : m_settings(settings)
    , m_network(network)
    , m_text(text)
    , m_openSettings(std::move(openSettings))
{
}

void TranslationCommands::addOnlineItem(const shell::CommandRow *row, QAction *item, QMenu *menu)
{
    m_onlineItems.emplace_back(row, item);
    m_menu = menu;
}

void TranslationCommands::showServiceNames()
{
    const translate::Service *chosen = translate::findService(m_settings.translateService);
    const translate::Service &service = chosen ? *chosen : translate::services().front();
    for (const auto &[row, action] : m_onlineItems) {
        // The same access key as before: the caption differs only after it.
        QStringList siblings;
        for (const QAction *other : m_menu->actions()) {
            if (other != action)
                siblings << other->text();
        }
        const QString caption = translate::onlineTranslationCaption(row->direction, service);
        action->setText(withAccessKeys({caption}, accessKeysIn(siblings)).constFirst());
    }
}

void TranslationCommands::translateOnline(translate::Direction direction)
{
    try {
        translate::checkServiceSettings(m_settings);
    } catch (Error &unusable) {
        // No service to use yet: offer the window where one is set up.
        unusable.offering(QStringLiteral("Open Settings\u2026"), m_openSettings);
        throw;
    }
    QString translation;
    {
        BusyCursor busy;
        translation = translate::translateOnline(m_settings, direction, m_text->selText(), m_network);
    }
    if (!translation.isEmpty())
        m_text->setSelText(translation);
}

void TranslationCommands::openWebTranslation(translate::Direction direction)
{
    const QString host = translate::checkedHost(m_settings, "webTranslateHost", m_settings.webTranslateHost);
    UrlOpener::open(translate::webTranslationLink(host, direction, m_text->selText()));
}

void TranslationCommands::openSettingsAddress(const char *name, const QString &address)
{
    UrlOpener::open(translate::checkedWebAddress(m_settings, name, address));
}
