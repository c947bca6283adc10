#pragma once

#include <QMap>
#include <QString>

namespace shell {

// Choices the program remembers between runs (modes, switches), kept apart
// from the settings file the user edits: "key=value" lines in
// $XDG_STATE_HOME/Pellavine/state (~/.local/state/Pellavine/state), or the
// application's local data folder where there is no XDG. A missing,
// unreadable or malformed file means the defaults; lines it does not know
// are kept. Writing replaces the file atomically.
class StateFile
{
public:
    explicit StateFile(QString path = defaultPath());

    static QString defaultPath();

    QString value(const QString &key) const { return m_values.value(key); }
    // Stores the value and writes the file; false when it could not be written
    // (the value is still remembered until the program ends).
    bool setValue(const QString &key, const QString &value);

    QString path() const { return m_path; }

private:
    QString m_path;
    QMap<QString, QString> m_values;
};

} // namespace shell
