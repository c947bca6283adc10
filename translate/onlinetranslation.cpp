#include "onlinetranslation.h"

#include "request.h"

namespace translate {

QString translateOnline(const Settings &settings, Direction direction, QStringView text,
                        const HttpsGetOptions &network)
{
    const QString host = checkedHost(settings, "translateHost", settings.translateHost);
    const QString key = checkedKey(settings);
    const QString url = translationRequestUrl(host, key, direction, text);
    return extractTranslation(httpsGet(url, network));
}

} // namespace translate
