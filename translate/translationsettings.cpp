#include "translationsettings.h"

#include "libretranslate.h"
#include "settings.h"

namespace translate {

QString libreTranslateAddressProblem(const QString &address, const settings::Settings &settings)
{
    QString problem;
    if (!address.isEmpty() || usesLibreTranslate(settings))
        libreTranslateEndpoint(address, &problem);
    return problem;
}

bool usesLibreTranslate(const settings::Settings &settings)
{
    const Service *chosen = findService(settings.text(setting::translateService));
    return chosen && chosen->id == ServiceId::LibreTranslate;
}

QString checkedKey(const settings::Settings &settings)
{
    const QString key = settings.text(setting::translateKey);
    if (key.isEmpty())
        settings::fail(settings, setting::translateKey,
                       QStringLiteral("is empty: online translation needs the key the service issued"));
    return settings::checked(settings, setting::translateKey);
}

const Service &checkedService(const settings::Settings &settings)
{
    if (const Service *chosen = findService(settings.text(setting::translateService)))
        return *chosen;
    settings::fail(settings, setting::translateService,
                   settings::problem(setting::translateService, settings.text(setting::translateService), settings));
}

QUrl checkedLibreTranslateEndpoint(const settings::Settings &settings)
{
    const QString address = settings.text(setting::libreTranslateUrl);
    QString problem;
    const QUrl endpoint = libreTranslateEndpoint(address, &problem);
    if (endpoint.isEmpty())
        settings::fail(settings, setting::libreTranslateUrl,
                       address.isEmpty() ? QStringLiteral("is empty: LibreTranslate needs the address of a service, "
                                                          "such as https://libretranslate.example.org")
                                         : problem);
    return endpoint;
}

QString checkedLibreTranslateKey(const settings::Settings &settings)
{
    return settings::checked(settings, setting::libreTranslateKey);
}

} // namespace translate
