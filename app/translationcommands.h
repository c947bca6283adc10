#pragma once

// Translation of the selection online and in the browser, and the web
// links of the Help menu, as the settings name them; the online items'
// captions name the service the settings choose.

#include "httpsget.h"
#include "settings.h"
#include "weblink.h"

#include <QList>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class TextArea;
namespace shell {
struct CommandRow;
}

class TranslationCommands
{
public:
    // `settings` and `network` are the window's, read at each use;
    // `openSettings` is offered when no service is set up.
    TranslationCommands(const translate::Settings &settings, const HttpsGetOptions &network, TextArea *text,
                        std::function<void()> openSettings);

    // An online item of `menu`, captioned after the chosen service.
    void addOnlineItem(const shell::CommandRow *row, QAction *item, QMenu *menu);
    void showServiceNames();

    void translateOnline(translate::Direction direction);
    void openWebTranslation(translate::Direction direction);
    // One of the settings' web addresses, checked, in the browser.
    void openSettingsAddress(const char *name, const QString &address);

private:
    const translate::Settings &m_settings;
    const HttpsGetOptions &m_network;
    TextArea *m_text;
    std::function<void()> m_openSettings;
    QMenu *m_menu = nullptr;
    std::vector<std::pair<const shell::CommandRow *, QAction *>> m_onlineItems;
};
