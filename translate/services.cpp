#include "services.h"

namespace translate {

namespace {

constexpr Service table[] = {
    {ServiceId::Yandex, "yandex", "Yandex"},
    {ServiceId::LibreTranslate, "libretranslate", "LibreTranslate"},
};

} // namespace

std::span<const Service> services()
{
    return table;
}

const Service &service(ServiceId id)
{
    return table[std::size_t(id)];
}

const Service *findService(QStringView settingValue)
{
    for (const Service &s : table) {
        if (settingValue.compare(QLatin1StringView(s.settingValue), Qt::CaseInsensitive) == 0)
            return &s;
    }
    return nullptr;
}

QString onlineTranslationCaption(Direction direction, const Service &service)
{
    const QLatin1StringView pair = direction == Direction::EnglishToRussian ? QLatin1StringView("English to Russian")
                                                                            : QLatin1StringView("Russian to English");
    return QStringLiteral("Translate %1(%2)").arg(pair, service.nameText());
}

} // namespace translate
