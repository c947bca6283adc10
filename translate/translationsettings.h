#pragma once

// The settings of translation and of the Help menu's web addresses: the
// service and its address and key, Yandex's host and key, the web
// translation's host, the three addresses; and their checks before
// anything is sent.

#include "field.h"
#include "services.h"

#include <QUrl>

namespace settings {
class Settings;
}

namespace translate {

// What is wrong with LibreTranslate's address, needed only while it is the
// service; empty when fine.
QString libreTranslateAddressProblem(const QString &address, const settings::Settings &settings);

namespace setting {
using settings::Kind;
inline constexpr settings::Field translateService{"translateService", Kind::Choice, "Translation &service:",
                                                  serviceChoices[0].value, {}, serviceChoices, serviceChoice};
inline constexpr settings::Field libreTranslateUrl{"libreTranslateUrl", Kind::Address, "LibreTranslate &address:", "",
                                                   {}, {}, nullptr, libreTranslateAddressProblem};
inline constexpr settings::Field libreTranslateKey{"libreTranslateKey", Kind::Key, "LibreTranslate &key:"};
inline constexpr settings::Field translateHost{"translateHost", Kind::Host, "&Yandex host:", "translate.yandex.net"};
inline constexpr settings::Field translateKey{"translateKey", Kind::Key, "Yandex k&ey:"};
inline constexpr settings::Field webTranslateHost{"webTranslateHost", Kind::Host, "&Web translation host:",
                                                  "translate.google.com"};
inline constexpr settings::Field proTranslationUrl{"proTranslationUrl", Kind::WebAddress,
                                                   "&Professional translation:"};
inline constexpr settings::Field homepageUrl{"homepageUrl", Kind::WebAddress, "&Homepage:"};
inline constexpr settings::Field donateUrl{"donateUrl", Kind::WebAddress, "&Donation page:"};

// In the order the settings window shows them.
inline constexpr const settings::Field *all[] = {&translateService,  &libreTranslateUrl, &libreTranslateKey,
                                                 &translateHost,     &translateKey,      &webTranslateHost,
                                                 &proTranslationUrl, &homepageUrl,       &donateUrl};
} // namespace setting

bool usesLibreTranslate(const settings::Settings &settings);

// The service key; throws Error when none is configured. The key itself
// never appears in a message.
QString checkedKey(const settings::Settings &settings);

// The service the translateService setting names. Throws Error naming the
// setting for anything else.
const Service &checkedService(const settings::Settings &settings);

// LibreTranslate's /translate endpoint from its address setting (https, or
// http on this machine only), and its key (empty, or an opaque token).
// Throw Error naming the setting; the key never appears in a message.
QUrl checkedLibreTranslateEndpoint(const settings::Settings &settings);
QString checkedLibreTranslateKey(const settings::Settings &settings);

} // namespace translate
