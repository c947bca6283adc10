#pragma once

#include "field.h"
#include "weblink.h"

#include <QString>

#include <span>

namespace translate {

// The online translation services, each named once: the value of the
// translateService setting and the name the program shows, by ServiceId.
enum class ServiceId { Yandex, LibreTranslate };
inline constexpr settings::Choice serviceChoices[] = {{"yandex", "Yandex"}, {"libretranslate", "LibreTranslate"}};

struct Service {
    ServiceId id;
    const char *settingValue; // "yandex"
    const char *name;         // "Yandex"

    QString settingText() const { return QString::fromLatin1(settingValue); }
    QString nameText() const { return QString::fromLatin1(name); }
};

// Yandex first: it is the default.
std::span<const Service> services();
const Service &service(ServiceId id);
// The service a setting value names, in any letter case, or nullptr.
const Service *findService(QStringView settingValue);
// The same as the setting's choice.
const settings::Choice *serviceChoice(QStringView settingValue);

// What the online translation items say: "Translate English to Russian(Yandex)".
QString onlineTranslationCaption(Direction direction, const Service &service);

} // namespace translate
