#pragma once

#include <QString>

#include <span>

namespace settings {

class Settings;

// What a setting's value is: how it is checked, and how the settings
// window shows it.
enum class Kind {
    Choice,       // one of the field's choices (a list to pick from)
    Address,      // a service's address, checked by the field's own rule
    Key,          // empty, or an opaque token (shown as dots)
    Host,         // a host name, with an optional port
    WebAddress,   // an http or https address; the window lets it be empty
    Switch,       // on unless "false" (a check box)
    UserName,     // printable, on one line, at most 200 characters
    LanguageCode, // "de", "de-DE", or empty
    Milliseconds, // a number within the field's bounds
    Count,        // a small number within the field's bounds
    KeyName,      // a key as Qt names it ("Space", "F12"), pressed to set
};

// One value a choice can take, and how the settings window names it.
struct Choice {
    const char *value;
    const char *shown;
};

// A number's bounds and its value when the file has none (or one outside them).
struct Bounds {
    int least = 0;
    int most = 0;
    int byDefault = 0;
};

// One setting, declared once by the feature that uses it (as KConfigXT's
// entries): its key in the settings file, what its value is, the settings
// window's caption for it (with its access key), its value when the file
// has none, and a number's bounds, taken from the code that uses it.
struct Field {
    const char *key;
    Kind kind;
    const char *label;
    const char *byDefault = ""; // a number's is its bounds'
    Bounds bounds = {};
    std::span<const Choice> choices = {};
    // Which of the choices a value is; none: the value trimmed, exactly.
    const Choice *(*chosen)(QStringView value) = nullptr;
    // What else is wrong with a value, the others as `settings` holds them
    // (an address's own rules); empty when it is fine.
    QString (*ownProblem)(const QString &value, const Settings &settings) = nullptr;

    QString keyText() const { return QString::fromLatin1(key); }
    QString defaultText() const;
    const Choice *choiceOf(QStringView value) const;
};

// The settings of a feature, or of the program, in the order the settings
// window shows them and new keys are written.
using Fields = std::span<const Field *const>;

} // namespace settings
