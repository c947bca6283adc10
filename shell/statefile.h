#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace shell {

// Every choice the state file keeps, each named once (statefile.cpp).
enum class StateKey {
    PhysicalKeyboard,    // the physical keyboard's mode
    LastRussianKeyboard, // the Russian mode Ctrl+Shift+K switches to
    CheckSpelling,       // "on" or "off"
    SaveFormat,          // the Save dialog's entry chosen last
    LastFolder,          // the folder of the file opened or saved last
    EmptyEndedAt,        // when a window last ended with an empty text (ISO 8601, UTC)
    ResizableWindow,     // "on" or "off"
    WindowGeometry,      // the resizable window's size and place (Qt's saveGeometry, base64)
    TextSize,            // the text area's points
    WordSuggestions,     // "on" or "off"
    UndoHistory,         // "on" or "off"
    SpeakKeys,           // "on" or "off"
    CheckGrammar,        // "on" or "off"
    GrammarIgnoredRules, // the rules Ignore This Rule hid, separated by ","
    GrammarConsent,      // the grammar service address the user agreed to send text to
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

    // The key as the file spells it.
    static QString name(StateKey key);

    QString path() const { return m_path; }

private:
    QByteArray read() const;

    QString m_path;
    QHash<QString, QString> m_values;
};

} // namespace shell
