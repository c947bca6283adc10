#pragma once

#include "casestate.h"
#include "keytable.h"
#include "physicaltyping.h"

#include <QString>

#include <optional>

namespace keyboard {

// Where typing goes: the selection (empty at the caret) and the character
// just before it.
struct TypingPlace {
    int selectionStart = 0;
    int selectionEnd = 0;
    QChar before; // null at the start of the text
    bool hasSelection() const { return selectionStart != selectionEnd; }
};

// An edit for the text area to make: `text` replaces the selection, or,
// with nothing selected, the `replaceBefore` characters before the caret.
// An edit that replaces nothing with nothing is a key taken and dropped
// (isNothing()).
struct TypedEdit {
    enum class Kind {
        KeyTyping, // an on-screen key: typing, which the single-level Undo does not record
        Typing,    // a physical key: typing, recorded and merged with the typing next to it
        OneEdit,   // a word taken: an edit of its own
    };
    Kind kind = Kind::KeyTyping;
    QString text;
    int replaceBefore = 0;
    char16_t character = 0; // the character a key typed (said by Speak Keys); 0 for none
    bool isNothing() const { return text.isEmpty() && replaceBefore == 0; }
    bool operator==(const TypedEdit &) const = default;
};

// The rules of typing, apart from the widgets: the case keys' state, what
// a key types in it, the physical keyboard's mode, the automatic space a
// taken word brings (a closing mark goes before it, and a Space typed
// right after that mark adds nothing; Enter takes its place),
// and the stretch typed key by key, from which words are learned. It
// returns edits; the caller makes them in the order they come and tells
// the session where the caret moves.
class TypingSession
{
public:
    CaseState &caseState() { return m_case; }
    const CaseState &caseState() const { return m_case; }
    PhysicalTyping &physical() { return m_physical; }
    const PhysicalTyping &physical() const { return m_physical; }

    // An on-screen key that types (a letter, a character, a mark) or Enter;
    // nothing for other keys, and for Enter where it is not after a taken
    // word's space (the text area types it as its own key). A letter uses
    // up a pending Shift.
    std::optional<TypedEdit> keyClicked(const Key &key, const TypingPlace &place);
    // A character typed as an on-screen key types it (a symbol of the strip).
    TypedEdit characterClicked(char16_t character, const TypingPlace &place);
    // A physical key, as the chosen mode types it; nothing when it goes in
    // as the platform gives it. `letter` is the letter whose on-screen key
    // lights up, if any.
    std::optional<TypedEdit> physicalKey(const PhysicalKeyPress &press, bool plainEnter, const TypingPlace &place,
                                         char16_t *letter = nullptr);
    // A suggested word taken for the `begunLength` letters before the
    // caret: the word and its own space, as one edit. A pending Shift is
    // used up.
    TypedEdit wordTaken(const QString &word, int begunLength, const TypingPlace &place);

    // The caret moved (by an edit or otherwise): a taken word's space is
    // forgotten once the caret leaves it, and a move the session did not
    // bring ends a transliteration's combination.
    void caretMoved(int caret);
    // A command ran or the mode changed: the combination cannot span it.
    void endCombination() { m_physical.endCombination(); }

    // The text changed; `typing` says whether by typing. Keeps the stretch
    // typed key by key just before the caret.
    void textChanged(int position, int removed, int added, bool typing);
    // Whether [from, to) was typed key by key: it lies in that stretch.
    bool wasTyped(int from, int to) const { return m_typedFrom >= 0 && from >= m_typedFrom && to <= m_typedTo; }

private:
    // A closing mark right after a taken word's space goes before it; a
    // Space right after that mark is the one already there.
    std::optional<TypedEdit> beforeAutomaticSpace(char16_t character, TypedEdit::Kind kind,
                                                  const TypingPlace &place);
    bool followsAutomaticSpace(const TypingPlace &place) const;
    // The edit is made from `place`: where it leaves the caret, and whether
    // its last character is an automatic space.
    TypedEdit expect(TypedEdit edit, const TypingPlace &place, bool endsInAutomaticSpace);

    CaseState m_case;
    PhysicalTyping m_physical;
    int m_automaticSpace = -1; // after a taken word: where its own space ends
    bool m_markMoved = false;  // a closing mark went before that space just now
    int m_expectedCaret = -1;  // where the physical key's edit leaves the caret
    // The stretch typed key by key just before the caret, [from, to).
    int m_typedFrom = -1;
    int m_typedTo = -1;
};

} // namespace keyboard
