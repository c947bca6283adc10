#pragma once

#include <QString>
#include <QUrl>

namespace translate {

// The program's web addresses and the translation services, read from an
// INI file in the user's configuration folder (the system-wide one serves as
// fallback). The program writes it only when the user presses OK in the
// settings window.
struct Settings {
    QString translateHost = QStringLiteral("translate.yandex.net");
    QString translateKey;
    QString webTranslateHost = QStringLiteral("translate.google.com");
    QString proTranslationUrl;
    QString homepageUrl;
    QString donateUrl;
    // "yandex" (the default) or "libretranslate"; LibreTranslate's address
    // and its optional key.
    QString translateService = QStringLiteral("yandex");
    QString libreTranslateUrl;
    QString libreTranslateKey;

    bool usesLibreTranslate() const { return translateService.compare(QLatin1String("libretranslate"), Qt::CaseInsensitive) == 0; }

    // Where the file is (or would be) in the user's configuration folder.
    QString filePath;

    static Settings load();
    static Settings loadFrom(const QString &iniPath);
};

// What is wrong with a value, for showing beside its field; empty when it
// is fine: a host name (with an optional port), a key (empty, or an opaque
// token), an http or https address.
QString hostProblem(const QString &host);
QString keyProblem(const QString &key);
QString webAddressProblem(const QString &address);

// Writes the settings into the file at `iniPath`, replacing only the
// values of the program's own keys in [General] (missing ones are added)
// and keeping every other line as it was. The file is replaced atomically
// and is readable and writable by its owner alone. Throws Error.
void saveSettings(const Settings &settings, const QString &iniPath);

// A host name, optionally with a port: nothing that could add a path,
// user information or a query. Throws Error naming the setting.
QString checkedHost(const Settings &settings, const char *name, const QString &host);

// The service key; throws Error when none is configured. The key
// itself never appears in a message.
QString checkedKey(const Settings &settings);

// The translation service setting: "yandex" or "libretranslate". Throws
// Error naming the setting for anything else.
QString checkedService(const Settings &settings);

// LibreTranslate's /translate endpoint from its address setting (https, or
// http on this machine only), and its key (empty, or an opaque token).
// Throw Error naming the setting; the key never appears in a message.
QUrl checkedLibreTranslateEndpoint(const Settings &settings);
QString checkedLibreTranslateKey(const Settings &settings);

// An http or https address from a setting, as written. Throws Error
// naming the setting when it is empty or anything else.
QString checkedWebAddress(const Settings &settings, const char *name, const QString &address);

} // namespace translate
