#include "settings.h"

#include "error.h"
#include "inilines.h"
#include "libretranslate.h"
#include "serviceaddress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QStringTokenizer>
#include <QUrl>

namespace translate {

namespace {

using IniValues = QHash<QString, QString>;


constexpr SettingField fields[] = {
    {"translateService", &Settings::translateService, SettingKind::Service, "Translation &service:"},
    {"libreTranslateUrl", &Settings::libreTranslateUrl, SettingKind::LibreTranslateAddress, "LibreTranslate &address:"},
    {"libreTranslateKey", &Settings::libreTranslateKey, SettingKind::Key, "LibreTranslate &key:"},
    {"translateHost", &Settings::translateHost, SettingKind::Host, "&Yandex host:"},
    {"translateKey", &Settings::translateKey, SettingKind::Key, "Yandex k&ey:"},
    {"webTranslateHost", &Settings::webTranslateHost, SettingKind::Host, "&Web translation host:"},
    {"proTranslationUrl", &Settings::proTranslationUrl, SettingKind::WebAddress, "&Professional translation:"},
    {"homepageUrl", &Settings::homepageUrl, SettingKind::WebAddress, "&Homepage:"},
    {"donateUrl", &Settings::donateUrl, SettingKind::WebAddress, "&Donation page:"},
    {"keepTexts", &Settings::keepTexts, SettingKind::Switch, "Keep my texts between &runs"},
    {"grammarServerUrl", &Settings::grammarServerUrl, SettingKind::GrammarAddress, "&Grammar service address:"},
    {"grammarUsername", &Settings::grammarUsername, SettingKind::UserName, "User na&me:"},
    {"grammarApiKey", &Settings::grammarApiKey, SettingKind::Key, "AP&I key:"},
    {"grammarMotherTongue", &Settings::grammarMotherTongue, SettingKind::LanguageCode, "My &native language:"},
    {"hoverClickMs", &Settings::hoverClickMs, SettingKind::Milliseconds, "H&over time (ms):"},
    {"scanSwitches", &Settings::scanSwitches, SettingKind::SwitchCount, "S&canning switches (1 or 2):"},
    {"scanStepMs", &Settings::scanStepMs, SettingKind::Milliseconds, "Scan step &length (ms):"},
    {"scanPickKey", &Settings::scanPickKey, SettingKind::KeyName, "Pick &button (a key):"},
    {"scanStepKey", &Settings::scanStepKey, SettingKind::KeyName, "Step b&utton (a key):"},
    {"scanPickMouse", &Settings::scanPickMouse, SettingKind::MouseButton, "Mouse button &for Pick:"},
};

constexpr int leastMs = 300;
constexpr int mostMs = 3000;

int milliseconds(const QString &value)
{
    bool number = false;
    const int ms = value.trimmed().toInt(&number);
    return number && ms >= leastMs && ms <= mostMs ? ms : 1000;
}

// The keys of the [General] section (or before any section) with their
// values exactly as written, but for the spaces around them and the double
// quotes around a quoted value. QSettings would cut an unquoted value at
// every comma into a list, and lose an address such as "page?a=1,2".
IniValues readIniValues(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return iniValues(file.readAll());
}

// Each key from the first file that has it, in the order given.
Settings read(const QList<IniValues> &files, const QString &filePath)
{
    Settings s;
    auto value = [&files](const char *key, const QString &fallback) {
        for (const IniValues &values : files) {
            const auto found = values.constFind(QLatin1String(key));
            if (found != values.cend())
                return *found;
        }
        return fallback;
    };
    for (const SettingField &field : fields)
        s.*field.member = value(field.name, s.*field.member);
    s.filePath = filePath;
    return s;
}

[[noreturn]] void fail(const Settings &settings, const char *name, const QString &problem)
{
    throw Error(QStringLiteral("The setting \"%1\" %2. Set it in the settings file \"%3\"")
                            .arg(QLatin1String(name), problem, settings.filePath));
}

} // namespace

int Settings::hoverClickTime() const
{
    return milliseconds(hoverClickMs);
}

int Settings::scanStepTime() const
{
    return milliseconds(scanStepMs);
}

bool Settings::usesLibreTranslate() const
{
    const Service *chosen = findService(translateService);
    return chosen && chosen->id == ServiceId::LibreTranslate;
}

std::span<const SettingField> settingFields()
{
    return fields;
}

Settings Settings::load()
{
    // QSettings only names the files: the user's, then the system-wide one.
    const QString user = QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pellavine"),
                                   QStringLiteral("pellavine"))
                             .fileName();
    const QString system = QSettings(QSettings::IniFormat, QSettings::SystemScope, QStringLiteral("Pellavine"),
                                     QStringLiteral("pellavine"))
                               .fileName();
    return read({readIniValues(user), readIniValues(system)}, user);
}

Settings Settings::loadFrom(const QString &iniPath)
{
    return read({readIniValues(iniPath)}, iniPath);
}

QString hostProblem(const QString &host)
{
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    if (host.isEmpty())
        return QStringLiteral("is empty");
    if (!hostName.match(host).hasMatch())
        return QStringLiteral("must be a host name alone, such as example.com");
    return {};
}

QString keyProblem(const QString &key)
{
    static const QRegularExpression token(QStringLiteral("^[A-Za-z0-9._~-]*$"));
    return token.match(key).hasMatch() ? QString() : QStringLiteral("holds characters a service key cannot have");
}

QString webAddressProblem(const QString &address)
{
    if (address.isEmpty())
        return QStringLiteral("is empty");
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty())
        return QStringLiteral("must be an http or https address");
    return {};
}

QString userNameProblem(const QString &name)
{
    if (name.size() > 200)
        return QStringLiteral("is longer than 200 characters");
    for (QChar c : name) {
        if (!c.isPrint())
            return QStringLiteral("holds characters a user name cannot have");
    }
    return {};
}

QString languageCodeProblem(const QString &code)
{
    static const QRegularExpression pattern(QStringLiteral("^([a-z]{2,3}(-[A-Za-z0-9]{2,8})*)?$"));
    return pattern.match(code).hasMatch() ? QString() : QStringLiteral("must be a language code such as de or de-DE");
}

QUrl checkedGrammarEndpoint(const Settings &settings)
{
    QString problem;
    const QUrl endpoint = network::serviceEndpoint(settings.grammarServerUrl, QStringLiteral("/v2/check"), &problem);
    if (endpoint.isEmpty())
        fail(settings, "grammarServerUrl", problem);
    return endpoint;
}

void checkGrammarAccount(const Settings &settings)
{
    if (const QString problem = userNameProblem(settings.grammarUsername); !problem.isEmpty())
        fail(settings, "grammarUsername", problem);
    if (const QString problem = keyProblem(settings.grammarApiKey); !problem.isEmpty())
        fail(settings, "grammarApiKey", problem);
    if (settings.grammarUsername.isEmpty() != settings.grammarApiKey.isEmpty())
        fail(settings, settings.grammarUsername.isEmpty() ? "grammarUsername" : "grammarApiKey",
             QStringLiteral("is empty: a premium account needs both the user name and the API key"));
    if (const QString problem = languageCodeProblem(settings.grammarMotherTongue); !problem.isEmpty())
        fail(settings, "grammarMotherTongue", problem);
}

QString checkedHost(const Settings &settings, const char *name, const QString &host)
{
    if (const QString problem = hostProblem(host); !problem.isEmpty())
        fail(settings, name, problem);
    return host;
}

QString checkedKey(const Settings &settings)
{
    if (settings.translateKey.isEmpty())
        fail(settings, "translateKey", QStringLiteral("is empty: online translation needs the key the service issued"));
    if (const QString problem = keyProblem(settings.translateKey); !problem.isEmpty())
        fail(settings, "translateKey", problem);
    return settings.translateKey;
}

const Service &checkedService(const Settings &settings)
{
    if (const Service *chosen = findService(settings.translateService))
        return *chosen;
    QStringList names;
    for (const Service &s : services())
        names << s.settingText();
    fail(settings, "translateService", QStringLiteral("must be %1").arg(names.join(QLatin1String(" or "))));
}

QString fieldProblem(const SettingField &field, const QString &value, const Settings &settings)
{
    QString problem;
    switch (field.kind) {
    case SettingKind::Service:
        if (!findService(value))
            problem = QStringLiteral("is not a translation service");
        break;
    case SettingKind::LibreTranslateAddress:
        // Needed only while LibreTranslate is the service.
        if (!value.isEmpty() || settings.usesLibreTranslate())
            libreTranslateEndpoint(value, &problem);
        break;
    case SettingKind::Key:
        problem = keyProblem(value);
        break;
    case SettingKind::Host:
        problem = hostProblem(value);
        break;
    case SettingKind::WebAddress:
        if (!value.isEmpty()) // Help addresses are optional
            problem = webAddressProblem(value);
        break;
    case SettingKind::Switch:
        break; // anything but "false" is on
    case SettingKind::GrammarAddress:
        network::serviceEndpoint(value, QStringLiteral("/v2/check"), &problem);
        break;
    case SettingKind::UserName:
        problem = userNameProblem(value);
        break;
    case SettingKind::LanguageCode:
        problem = languageCodeProblem(value);
        break;
    case SettingKind::Milliseconds: {
        bool number = false;
        const int ms = value.trimmed().toInt(&number);
        if (!number || ms < leastMs || ms > mostMs)
            problem = QStringLiteral("must be a number of milliseconds from %1 to %2").arg(leastMs).arg(mostMs);
        break;
    }
    case SettingKind::SwitchCount:
        if (value.trimmed() != QLatin1String("1") && value.trimmed() != QLatin1String("2"))
            problem = QStringLiteral("must be 1 or 2");
        break;
    case SettingKind::KeyName:
        if (value.trimmed().isEmpty() || value.size() > 40
            || std::any_of(value.begin(), value.end(), [](QChar c) { return !c.isPrint(); }))
            problem = QStringLiteral("must name one key, such as Space or F12");
        break;
    case SettingKind::MouseButton:
        if (!QStringList{"none", "left", "middle", "right"}.contains(value.trimmed()))
            problem = QStringLiteral("must be none, left, middle or right");
        break;
    }
    return problem;
}

QUrl checkedLibreTranslateEndpoint(const Settings &settings)
{
    QString problem;
    const QUrl endpoint = libreTranslateEndpoint(settings.libreTranslateUrl, &problem);
    if (endpoint.isEmpty())
        fail(settings, "libreTranslateUrl",
             settings.libreTranslateUrl.isEmpty()
                 ? QStringLiteral("is empty: LibreTranslate needs the address of a service, such as https://libretranslate.example.org")
                 : problem);
    return endpoint;
}

QString checkedLibreTranslateKey(const Settings &settings)
{
    if (const QString problem = keyProblem(settings.libreTranslateKey); !problem.isEmpty())
        fail(settings, "libreTranslateKey", problem);
    return settings.libreTranslateKey;
}

QString checkedWebAddress(const Settings &settings, const char *name, const QString &address)
{
    if (const QString problem = webAddressProblem(address); !problem.isEmpty())
        fail(settings, name, problem);
    return address;
}

void saveSettings(const Settings &settings, const QString &iniPath, const Settings *loaded)
{
    QList<std::pair<QString, QString>> values;
    for (const SettingField &field : fields) {
        if (!loaded || settings.*field.member != loaded->*field.member)
            values.append({field.nameText(), settings.*field.member});
    }
    if (loaded && values.isEmpty())
        return;
    const auto fail = [&iniPath](const QString &reason) {
        throw Error(QStringLiteral("Cannot save the settings file \"%1\". %2").arg(iniPath, reason));
    };
    QDir().mkpath(QFileInfo(iniPath).path());
    // Another window may save at the same moment: one at a time, each on
    // the file as the other left it.
    QLockFile lock(iniPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        fail(QStringLiteral("Another program keeps it locked"));
    QByteArray existing;
    if (QFile file(iniPath); file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            fail(file.errorString());
        existing = file.readAll();
    }
    // Every line the program does not own stays as the user wrote it, byte for byte.
    const QByteArray bytes = withIniValues(existing, values);
    QSaveFile file(iniPath);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    // It can hold keys: readable and writable by its owner alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        fail(file.errorString());
}

} // namespace translate
