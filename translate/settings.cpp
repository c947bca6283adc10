#include "settings.h"

#include "error.h"

#include <QRegularExpression>
#include <QSettings>
#include <QUrl>

namespace translate {

namespace {

Settings read(QSettings &ini)
{
    Settings s;
    auto value = [&ini](const char *key, const QString &fallback) {
        return ini.value(QLatin1String(key), fallback).toString().trimmed();
    };
    s.translateHost = value("translateHost", s.translateHost);
    s.translateKey = value("translateKey", s.translateKey);
    s.webTranslateHost = value("webTranslateHost", s.webTranslateHost);
    s.proTranslationUrl = value("proTranslationUrl", s.proTranslationUrl);
    s.homepageUrl = value("homepageUrl", s.homepageUrl);
    s.donateUrl = value("donateUrl", s.donateUrl);
    s.filePath = ini.fileName();
    return s;
}

[[noreturn]] void fail(const Settings &settings, const char *name, const QString &problem)
{
    throw Error(QStringLiteral("The setting \"%1\" %2. Set it in the settings file \"%3\"")
                            .arg(QLatin1String(name), problem, settings.filePath));
}

} // namespace

Settings Settings::load()
{
    QSettings ini(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pellavine"), QStringLiteral("pellavine"));
    return read(ini);
}

Settings Settings::loadFrom(const QString &iniPath)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    return read(ini);
}

QString checkedHost(const Settings &settings, const char *name, const QString &host)
{
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    if (host.isEmpty())
        fail(settings, name, QStringLiteral("is empty"));
    if (!hostName.match(host).hasMatch())
        fail(settings, name, QStringLiteral("must be a host name alone, such as example.com"));
    return host;
}

QString checkedKey(const Settings &settings)
{
    if (settings.translateKey.isEmpty())
        fail(settings, "translateKey", QStringLiteral("is empty: online translation needs the key the service issued"));
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9._~-]+$"));
    if (!token.match(settings.translateKey).hasMatch())
        fail(settings, "translateKey", QStringLiteral("holds characters a service key cannot have"));
    return settings.translateKey;
}

QString checkedWebAddress(const Settings &settings, const char *name, const QString &address)
{
    if (address.isEmpty())
        fail(settings, name, QStringLiteral("is empty"));
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        fail(settings, name, QStringLiteral("must be an http or https address"));
    return address;
}

} // namespace translate
