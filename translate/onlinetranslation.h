#pragma once

#include "httpsget.h"
#include "weblink.h"

#include <QString>

namespace settings {
class Settings;
}

namespace translate {

// Sends `text` to the translation service the settings name and returns its
// translation, empty when the reply holds none. Checks the settings before
// anything is sent; every failure throws Error, never naming the key.
// Throws the Error translateOnline() would for a service setting that is
// missing or wrong, before anything is sent.
void checkServiceSettings(const settings::Settings &settings);

QString translateOnline(const settings::Settings &settings, Direction direction, QStringView text,
                        const HttpsGetOptions &network);

} // namespace translate
