#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace shell {

// A choice the state file keeps, by the name the file spells it with. Each
// feature names the keys it keeps beside the code that uses them.
struct StateKey {
    const char *name;
    bool operator==(const StateKey &other) const { return qstrcmp(name, other.name) == 0; }
};

// Choices the program remembers between runs (modes, switches), kept apart
// from the settings file the user edits: "key=value" lines in
// $XDG_STATE_HOME/Pellavine/state (~/.local/state/Pellavine/state), or the
// application's local data folder where there is no XDG. A missing,
// unreadable or malformed file means the defaults. Writing a value reads
// the file again and changes only that key's line: other windows' choices,
// comments and lines it does not know stay as they are. The file is
// replaced atomically.
class StateFile
{
public:
    explicit StateFile(QString path = defaultPath());

    static QString defaultPath();

    QString value(StateKey key) const { return m_values.value(name(key)); }
    // Stores the value and writes the file; false when it could not be written
    // (the value is still remembered until the program ends).
    bool setValue(StateKey key, const QString &value);

    // A switch: "on" or "off"; anything else is `fallback`.
    bool isOn(StateKey key, bool fallback = false) const;
    bool setOn(StateKey key, bool on);

    static QString name(StateKey key) { return QString::fromLatin1(key.name); }

    QString path() const { return m_path; }

private:
    QByteArray read() const;

    QString m_path;
    QHash<QString, QString> m_values;
};

} // namespace shell
