#include "onlinetranslation.h"

#include "error.h"
#include "libretranslate.h"
#include "request.h"
#include "settings.h"
#include "translationsettings.h"

namespace translate {

namespace {

QString viaLibreTranslate(const settings::Settings &settings, Direction direction, QStringView text,
                          const HttpsGetOptions &network)
{
    const QUrl endpoint = checkedLibreTranslateEndpoint(settings);
    const QString key = checkedLibreTranslateKey(settings);
    const QString host = hostAndPort(endpoint);
    const HttpReply reply = httpPostJson(endpoint, libreTranslateRequestBody(text, direction, key), network, key);
    if (reply.status == 429)
        throw Error(QStringLiteral("The translation service at %1 limits how often it may be asked; try again later")
                        .arg(host));
    if (reply.status < 200 || reply.status > 299) {
        // A service may echo what it was sent, the key among it.
        const QString said = libreTranslateErrorText(reply.body, key);
        const QString ours = QStringLiteral("The translation service at %1 refused the request (%2)")
                                 .arg(host, reply.statusLine);
        throw Error(said.isEmpty() ? ours : ours + QStringLiteral(": ") + said);
    }
    try {
        return libreTranslateTranslation(reply.body);
    } catch (const Error &) {
        throw Error(QStringLiteral("The reply of the translation service at %1 is not a translation; nothing was changed")
                        .arg(host));
    }
}

} // namespace

void checkServiceSettings(const settings::Settings &settings)
{
    if (checkedService(settings).id == ServiceId::LibreTranslate) {
        checkedLibreTranslateEndpoint(settings);
        checkedLibreTranslateKey(settings);
        return;
    }
    settings::checked(settings, setting::translateHost);
    checkedKey(settings);
}

QString translateOnline(const settings::Settings &settings, Direction direction, QStringView text,
                        const HttpsGetOptions &network)
{
    if (checkedService(settings).id == ServiceId::LibreTranslate)
        return viaLibreTranslate(settings, direction, text, network);
    const QString host = settings::checked(settings, setting::translateHost);
    const QString key = checkedKey(settings);
    const QString url = translationRequestUrl(host, key, direction, text);
    return cleanTranslation(extractTranslation(httpsGet(url, network, key)));
}

} // namespace translate
