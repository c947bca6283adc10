#pragma once

#include "field.h"

#include <QHash>
#include <QList>
#include <QString>

namespace settings {

// The settings as read from the INI file in the user's configuration
// folder (the system-wide one serves as fallback), each value as written,
// asked for by its field. The program writes the file only when the user
// presses OK in the settings window.
class Settings
{
public:
    // The value as written, or the field's default.
    QString text(const Field &field) const;
    void set(const Field &field, const QString &value);
    // A switch: on unless it says "false".
    bool isOn(const Field &field) const;
    // A number within the field's bounds; its default where the value is
    // not one.
    int number(const Field &field) const;

    // Where the file is (or would be) in the user's configuration folder.
    QString filePath;

    static Settings load();
    static Settings loadFrom(const QString &iniPath);

private:
    static Settings read(const QList<QHash<QString, QString>> &files, const QString &filePath);

    QHash<QString, QString> m_values; // by key, every key of the file's
};

// A switch setting is on unless it says "false".
bool switchIsOn(const QString &value);

// What is wrong with a field's value, with `settings` holding the other
// values as they are meant to be used; empty when it is fine. A web
// address (a Help address) may be empty here.
QString problem(const Field &field, const QString &value, const Settings &settings);

// The field's value, for a use that needs it: throws Error naming the
// setting and the file when it is empty (a web address) or wrong. A key
// never appears in a message.
QString checked(const Settings &settings, const Field &field);
// Throws Error saying that the field's setting `problem`, and where to set it.
[[noreturn]] void fail(const Settings &settings, const Field &field, const QString &problem);

// What is wrong with a value of each kind, for showing beside its field;
// empty when it is fine: a host name (with an optional port), a key (empty,
// or an opaque token), an http or https address, a user name, a language
// code such as "de" or "de-DE" (or empty).
QString hostProblem(const QString &host);
QString keyProblem(const QString &key);
QString webAddressProblem(const QString &address);
QString userNameProblem(const QString &name);
QString languageCodeProblem(const QString &code);

// Writes the fields' values into the file at `iniPath`, replacing only
// their values in [General] (missing ones are added) and keeping every
// other line as it was, byte for byte. With `loaded` (the settings as they
// were read), only the values that differ from it are written, so a key
// another window saved meanwhile stays. The file is read again first,
// replaced atomically and is readable and writable by its owner alone.
// Throws Error.
void save(const Settings &settings, const QString &iniPath, Fields fields, const Settings *loaded = nullptr);

} // namespace settings
