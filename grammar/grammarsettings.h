#pragma once

// The grammar service's settings (LanguageTool): its address, a premium
// account's name and key, and the writer's native language for its
// false-friend rules; and their checks before anything is sent.

#include "field.h"

#include <QUrl>

namespace settings {
class Settings;
}

namespace grammar {

// What is wrong with a service address for /v2/check; empty when fine.
QString serviceAddressProblem(const QString &address, const settings::Settings &settings);

namespace setting {
using settings::Kind;
inline constexpr settings::Field grammarServerUrl{"grammarServerUrl", Kind::Address, "&Grammar service address:",
                                                  "https://api.languagetool.org", {}, {}, nullptr,
                                                  serviceAddressProblem};
inline constexpr settings::Field grammarUsername{"grammarUsername", Kind::UserName, "User na&me:"};
inline constexpr settings::Field grammarApiKey{"grammarApiKey", Kind::Key, "AP&I key:"};
inline constexpr settings::Field grammarMotherTongue{"grammarMotherTongue", Kind::LanguageCode,
                                                     "My &native language:"};

// In the order the settings window shows them.
inline constexpr const settings::Field *all[] = {&grammarServerUrl, &grammarUsername, &grammarApiKey,
                                                 &grammarMotherTongue};
} // namespace setting

// The service's /v2/check endpoint (https, or http on this machine only);
// its account (name and key: both or neither) and the native language.
// Throw Error naming the setting; the key never appears in a message.
QUrl checkedEndpoint(const settings::Settings &settings);
void checkAccount(const settings::Settings &settings);

} // namespace grammar
