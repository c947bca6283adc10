#include "services.h"

namespace translate {

namespace {

constexpr Service table[] = {
    {ServiceId::Yandex, serviceChoices[0].value, serviceChoices[0].shown},
    {ServiceId::LibreTranslate, serviceChoices[1].value, serviceChoices[1].shown},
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

const settings::Choice *serviceChoice(QStringView settingValue)
{
    const Service *found = findService(settingValue);
    return found ? &serviceChoices[std::size_t(found->id)] : nullptr;
}

QString onlineTranslationCaption(Direction direction, const Service &service)
{
    const QLatin1StringView pair = direction == Direction::EnglishToRussian ? QLatin1StringView("English to Russian")
                                                                            : QLatin1StringView("Russian to English");
    return QStringLiteral("Translate %1(%2)").arg(pair, service.nameText());
}

} // namespace translate
