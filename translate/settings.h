#pragma once

#include "services.h"

#include <QString>
#include <QUrl>

#include <span>

namespace translate {

// A switch setting is on unless it says "false".
inline bool switchIsOn(const QString &value)
{
    return value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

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
    // A service's setting value (services.h; Yandex is the default);
    // LibreTranslate's address and its optional key.
    QString translateService = service(ServiceId::Yandex).settingText();
    QString libreTranslateUrl;
    QString libreTranslateKey;
    // "false" keeps no text between runs; on when absent.
    QString keepTexts = QStringLiteral("true");
    // The grammar service (LanguageTool), a premium account's name and key,
    // and the writer's native language for its false-friend rules.
    QString grammarServerUrl = QStringLiteral("https://api.languagetool.org");
    QString grammarUsername;
    QString grammarApiKey;
    QString grammarMotherTongue;
    // Typing without clicking: how long the pointer rests on a key to press
    // it; scanning with one or two switches, how long each step lasts, the
    // keys that are Pick and Step, and a mouse button that is Pick too
    // ("none", "left", "middle", "right").
    QString hoverClickMs = QStringLiteral("1000");
    QString scanSwitches = QStringLiteral("1");
    QString scanStepMs = QStringLiteral("1000");
    QString scanPickKey = QStringLiteral("Space");
    QString scanStepKey = QStringLiteral("Return");
    QString scanPickMouse = QStringLiteral("none");

    bool usesLibreTranslate() const;
    // The numbers above, within their bounds (the default where a value is
    // not one).
    int hoverClickTime() const;
    int scanStepTime() const;
    bool scansWithTwoSwitches() const { return scanSwitches.trimmed() == QLatin1String("2"); }
    bool keepsTexts() const { return switchIsOn(keepTexts); }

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
// A user name: printable, on one line, at most 200 characters.
QString userNameProblem(const QString &name);
// A language code such as "de" or "de-DE", or empty.
QString languageCodeProblem(const QString &code);

// Every setting, once: its key in the file, where it is kept, how its value
// is checked and the settings window's caption for it (with its access
// key). In the order the window shows them and new keys are written.
enum class SettingKind {
    Service,
    LibreTranslateAddress,
    Key,
    Host,
    WebAddress,
    Switch,
    GrammarAddress,
    UserName,
    LanguageCode,
    Milliseconds, // 300 to 3000
    SwitchCount,  // 1 or 2
    KeyName,      // a key as Qt names it ("Space", "F12")
    MouseButton,  // none, left, middle or right
};
struct SettingField {
    const char *name;
    QString Settings::*member;
    SettingKind kind;
    const char *label;

    QString nameText() const { return QString::fromLatin1(name); }
};
std::span<const SettingField> settingFields();

// What is wrong with a field's value, with `settings` holding the other
// values as they are meant to be used; empty when it is fine. An optional
// value (a Help address, LibreTranslate's address while Yandex is chosen)
// may be empty.
QString fieldProblem(const SettingField &field, const QString &value, const Settings &settings);

// Writes the settings into the file at `iniPath`, replacing only the
// values of the program's own keys in [General] (missing ones are added)
// and keeping every other line as it was, byte for byte. With `loaded`
// (the settings as they were read), only the values that differ from it
// are written, so a key another window saved meanwhile stays. The file is
// read again first, replaced atomically and is readable and writable by
// its owner alone. Throws Error.
void saveSettings(const Settings &settings, const QString &iniPath, const Settings *loaded = nullptr);

// A host name, optionally with a port: nothing that could add a path,
// user information or a query. Throws Error naming the setting.
QString checkedHost(const Settings &settings, const char *name, const QString &host);

// The service key; throws Error when none is configured. The key
// itself never appears in a message.
QString checkedKey(const Settings &settings);

// The service the translateService setting names. Throws Error naming the
// setting for anything else.
const Service &checkedService(const Settings &settings);

// LibreTranslate's /translate endpoint from its address setting (https, or
// http on this machine only), and its key (empty, or an opaque token).
// Throw Error naming the setting; the key never appears in a message.
QUrl checkedLibreTranslateEndpoint(const Settings &settings);
QString checkedLibreTranslateKey(const Settings &settings);

// The grammar service's /v2/check endpoint (https, or http on this
// machine only); its account (name and key: both or neither) and the
// native language. Throw Error naming the setting; the key never appears
// in a message.
QUrl checkedGrammarEndpoint(const Settings &settings);
void checkGrammarAccount(const Settings &settings);

// An http or https address from a setting, as written. Throws Error
// naming the setting when it is empty or anything else.
QString checkedWebAddress(const Settings &settings, const char *name, const QString &address);

} // namespace translate
