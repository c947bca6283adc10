#pragma once

#include <QString>

namespace translate {

// The program's web addresses and the translation service key, read once
// from an INI file in the user's configuration folder (the system-wide one
// serves as fallback). The program never writes it.
struct Settings {
    QString translateHost = QStringLiteral("translate.yandex.net");
    QString translateKey;
    QString webTranslateHost = QStringLiteral("translate.google.com");
    QString proTranslationUrl;
    QString homepageUrl;
    QString donateUrl;

    // Where the file is (or would be) in the user's configuration folder.
    QString filePath;

    static Settings load();
    static Settings loadFrom(const QString &iniPath);
};

// A host name, optionally with a port: nothing that could add a path,
// user information or a query. Throws Error naming the setting.
QString checkedHost(const Settings &settings, const char *name, const QString &host);

// The service key; throws Error when none is configured. The key
// itself never appears in a message.
QString checkedKey(const Settings &settings);

// An http or https address from a setting, as written. Throws Error
// naming the setting when it is empty or anything else.
QString checkedWebAddress(const Settings &settings, const char *name, const QString &address);

} // namespace translate
