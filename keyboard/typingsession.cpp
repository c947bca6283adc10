#include "typingsession.h"

#include "symbolkeys.h"

namespace keyboard {

using Kind = TypedEdit::Kind;

TypedEdit TypingSession::expect(TypedEdit edit, const TypingPlace &place, bool endsInAutomaticSpace)
{
    const int from = place.hasSelection() ? place.selectionStart : place.selectionEnd - edit.replaceBefore;
    const int caret = from + int(edit.text.size());
    m_automaticSpace = endsInAutomaticSpace ? caret : -1;
    m_markMoved = false;
    // Only a physical key's typing may go on with a combination.
    m_expectedCaret = edit.kind == Kind::Typing ? caret : -1;
    if (edit.kind != Kind::Typing)
        m_physical.endCombination();
    return edit;
}

bool TypingSession::followsAutomaticSpace(const TypingPlace &place) const
{
    return !place.hasSelection() && place.selectionEnd == m_automaticSpace && place.before == u' ';
}

std::optional<TypedEdit> TypingSession::beforeAutomaticSpace(char16_t character, Kind kind, const TypingPlace &place)
{
    if (!followsAutomaticSpace(place))
        return std::nullopt;
    // "спасибо, " and a Space out of habit: the space is there already.
    // Once only: a second Space is the writer's.
    if (character == u' ' && m_markMoved) {
        m_markMoved = false;
        return TypedEdit{kind, QString(), 0, 0};
    }
    // After a taken word, a closing mark goes before its space: "мир, ".
    if (!closesAWord(character))
        return std::nullopt;
    TypedEdit edit = expect({kind, QString(QChar(character)) + u' ', 1, character}, place, true);
    m_markMoved = true;
    return edit;
}

TypedEdit TypingSession::characterClicked(char16_t character, const TypingPlace &place)
{
    if (std::optional<TypedEdit> edit = beforeAutomaticSpace(character, Kind::KeyTyping, place))
        return *edit;
    return expect({Kind::KeyTyping, QString(QChar(character)), 0, character}, place, false);
}

std::optional<TypedEdit> TypingSession::keyClicked(const Key &key, const TypingPlace &place)
{
    switch (key.kind) {
    case KeyKind::Letter:
    case KeyKind::Character: {
        const TypedEdit edit = characterClicked(m_case.characterFor(key), place);
        if (m_case.shiftOn)
            m_case.characterWritten();
        return edit;
    }
    case KeyKind::DirectCharacter:
        return characterClicked(key.character, place);
    case KeyKind::Editing:
        // A line break after a taken word takes the place of its space.
        if (key.editing == EditingKey::Enter && followsAutomaticSpace(place))
            return expect({Kind::Typing, QStringLiteral("\r\n"), 1, 0}, place, false);
        return std::nullopt;
    case KeyKind::Shift:
    case KeyKind::CapsLock:
    case KeyKind::Command:
    case KeyKind::Panel:
        break;
    }
    return std::nullopt;
}

std::optional<TypedEdit> TypingSession::physicalKey(const PhysicalKeyPress &press, bool plainEnter,
                                                    const TypingPlace &place, char16_t *letter)
{
    if (letter)
        *letter = 0;
    if (plainEnter) {
        if (!followsAutomaticSpace(place))
            return std::nullopt;
        return expect({Kind::Typing, QStringLiteral("\r\n"), 1, 0}, place, false);
    }
    if (press.text.size() == 1) {
        if (std::optional<TypedEdit> edit = beforeAutomaticSpace(press.text.at(0).unicode(), Kind::Typing, place))
            return edit;
    }
    const std::optional<PhysicalTyping::Typed> typed = m_physical.keyPressed(press, m_case);
    if (!typed)
        return std::nullopt;
    // A Russian mode's mark ("?" on Shift+7 in ЙЦУКЕН) after a taken word
    // goes before its space, as the on-screen keys' does.
    if (typed->replaceBefore == 0 && typed->text.size() == 1) {
        if (std::optional<TypedEdit> edit = beforeAutomaticSpace(typed->text.at(0).unicode(), Kind::Typing, place))
            return edit;
    }
    if (letter)
        *letter = typed->letter;
    return expect({Kind::Typing, typed->text, typed->replaceBefore, 0}, place, false);
}

TypedEdit TypingSession::wordTaken(const QString &word, int begunLength, const TypingPlace &place)
{
    if (m_case.shiftOn)
        m_case.characterWritten(); // used up as a letter key would
    return expect({Kind::OneEdit, word + u' ', begunLength, 0}, place, true);
}

void TypingSession::caretMoved(int caret)
{
    if (caret != m_expectedCaret)
        m_physical.endCombination();
    if (caret != m_automaticSpace)
        m_automaticSpace = -1;
}

void TypingSession::textChanged(int position, int removed, int added, bool typing)
{
    if (!typing) {
        m_typedFrom = m_typedTo = -1; // pasted, dropped, opened, undone
        return;
    }
    // Typing that ends where the typed stretch ends goes on with it (a
    // letter, Backspace, a transliteration replacing the letters before).
    if (m_typedTo >= 0 && position >= m_typedFrom && position + removed == m_typedTo) {
        m_typedTo = position + added;
        return;
    }
    m_typedFrom = position;
    m_typedTo = position + added;
}

} // namespace keyboard
