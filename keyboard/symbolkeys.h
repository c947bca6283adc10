#pragma once

#include <QString>

#include <span>

namespace keyboard {

// The symbol keys beside the word suggestions: characters the typewriter
// layout has no key for, that Russian text needs.
struct SymbolKey {
    const char *name;       // the button's object name
    const char16_t *caption;
    char16_t character;
    const char *spokenName; // what a screen reader says

    QString objectName() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
    QString spokenNameText() const { return QString::fromLatin1(spokenName); }
};

// « » „ “ — – № : ; ( ) " ' @ % and the stress mark, in the strip's order.
std::span<const SymbolKey> symbolKeys();

// Where the stress mark goes in `wordBeforeCaret` (the letters of the word
// before the caret): right after the last vowel, Russian or Latin; -1 when
// the word has none, or that vowel already carries one.
qsizetype stressMarkPosition(QStringView wordBeforeCaret);

// The marks that, typed right after a word's automatic space, belong
// before that space.
bool closesAWord(char16_t c);

} // namespace keyboard
