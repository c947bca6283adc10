#pragma once

// Translation of the selection online and in the browser, and the web
// links of the Help menu, as the settings name them; the online items'
// captions name the service the settings choose.

#include "httpsget.h"
#include "weblink.h"

#include <QList>
#include <QObject>

#include <functional>
#include <utility>
#include <vector>

struct FeatureContext;
namespace settings {
struct Field;
}
class QAction;
class TextArea;

class TranslationCommands : public QObject
{
    Q_OBJECT

public:
    // Declares the context menu's translations and the Help menu's links;
    // `openSettings` is offered when no service is set up.
    TranslationCommands(FeatureContext &context, std::function<void()> openSettings);

    void translateOnline(translate::Direction direction);
    void openWebTranslation(translate::Direction direction);
    // One of the settings' web addresses, checked, in the browser.
    void openSettingsAddress(const settings::Field &address);

private:
    // The online items' captions name the chosen service.
    void showServiceNames();

    FeatureContext &m_context;
    TextArea *m_text;
    std::function<void()> m_openSettings;
    std::vector<std::pair<translate::Direction, QAction *>> m_onlineItems;
};
