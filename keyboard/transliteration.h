#pragma once

#include <QString>

namespace keyboard {

// Transliteration while typing: a Latin letter becomes a Cyrillic one, and
// the next letter may complete a combination by replacing the letter just
// written (z then h: з becomes ж). A combination forms only with the letter
// the previous key wrote; anything else in between ends it (end()).
class TransliterationTyping
{
public:
    // What one typed character does: replace the `replace` characters before
    // the caret (0 or 1) with `text`. An empty text with replace 0 means the
    // character is not the typing's business and goes in as typed.
    struct Edit {
        int replace = 0;
        QString text;
        bool handled = false;
    };

    Edit type(QChar typed);
    // Moving the caret, a click, a command or any other edit: no letter
    // written before can combine with the next one.
    void end() { m_last = 0; m_lastUpper = false; m_lastAllUpper = false; }

private:
    char16_t m_last = 0; // the Cyrillic letter the previous key wrote (lower case)
    bool m_lastUpper = false;
    bool m_lastAllUpper = false;
};

// The whole text at once, longest combination first: "Zdravstvujte" →
// "Здравствуйте"; a grave accent keeps two letters apart and goes away.
QString transliterateToCyrillic(QStringView latin);

// The Russian passport standard (ICAO Doc 9303, since 2013): "Щи" → "Shchi",
// a word all in capitals stays in capitals ("ЩИ" → "SHCHI").
QString transliterateToLatin(QStringView cyrillic);

} // namespace keyboard
