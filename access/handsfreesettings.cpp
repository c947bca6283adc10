#include "handsfreesettings.h"

#include "settings.h"

namespace handsfree::setting {

namespace {

QString keyOf(QStringView name)
{
    const QString key = name.trimmed().toString().toLower();
    return key == QLatin1String("enter") ? QStringLiteral("return") : key;
}

} // namespace

bool sameKey(QStringView a, QStringView b)
{
    return keyOf(a) == keyOf(b);
}

QString stepKeyProblem(const QString &value, const settings::Settings &settings)
{
    if (sameKey(value, settings.text(scanPickKey)))
        return QStringLiteral("is the Pick button's key too: Pick and Step must be two different keys");
    return {};
}

SwitchKeys switchKeys(const settings::Settings &settings)
{
    SwitchKeys keys{settings.text(scanPickKey), settings.text(scanStepKey)};
    if (sameKey(keys.pick, keys.step))
        keys = {scanPickKey.defaultText(), scanStepKey.defaultText(), true};
    return keys;
}

} // namespace handsfree::setting
