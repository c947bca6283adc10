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
    // the caret (0 to 2) with `text`. An empty text with replace 0 means the
    // character is not the typing's business and goes in as typed.
    struct Edit {
        int replace = 0;
        QString text;
        bool handled = false;
    };

    Edit type(QChar typed);
    // Moving the caret, a click, a command or any other edit: no letter
    // written before can combine with the next one.
    void end() { *this = {}; }

private:
    char16_t m_last = 0;     // the Cyrillic letter the previous key wrote (lower case)
    bool m_lastUpper = false;
    char16_t m_previous = 0; // the one written before it, where a three-letter combination may use it
    bool m_previousUpper = false;
    // Capitals written in a row up to the caret: a soft or hard sign (whose
    // keys have no case) after two of them is a capital too.
    int m_capitals = 0;
    // The last letter is a sign written small right after one capital: a
    // capital after it makes it one ("S''EZD": СЪЕЗД).
    bool m_smallSignAfterCapital = false;
};

// The whole text at once, longest combination first: "Zdravstvujte" →
// "Здравствуйте"; a grave accent keeps two letters apart and goes away.
QString transliterateToCyrillic(QStringView latin);

// The Latin letters that type the text back: each Cyrillic letter as the
// transliteration spells it ("щ" "shch", "ю" "yu", "ь" "'"), a grave accent
// between two letters whose spellings would combine ("йо" "j`o"). A capital
// gives a capital first letter ("Щука" → "Shchuka"), a word in capitals
// stays in capitals ("ЩИ" → "SHCHI").
QString transliterateToLatin(QStringView cyrillic);

// The Russian passport's spelling (ICAO Doc 9303): "ж" "zh", "х" "kh", "ц"
// "ts", "щ" "shch", "ъ" "ie", "ю" "iu", "я" "ia", "е", "ё" and "э" all "e",
// "й" "i", "ь" nothing. It cannot be typed back (its е, ё and э are one).
// Capitals as transliterateToLatin gives them ("Юлия" → "Iuliia",
// "ЩИ" → "SHCHI").
QString transliterateToPassportLatin(QStringView cyrillic);

} // namespace keyboard
