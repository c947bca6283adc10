#include "physicaltyping.h"

#include <QtGlobal>

namespace keyboard {

bool typesCapital(bool physicalShift, bool physicalCapsLock, const CaseState &onScreen)
{
    if (onScreen.shiftOn)
        return true;
    if (onScreen.capsLockOn)
        return !physicalShift;
    return physicalShift != physicalCapsLock;
}

void PhysicalTyping::setLayout(PhysicalLayout layout)
{
    m_layout = layout;
    m_typing.end();
}

std::optional<PhysicalTyping::Typed> PhysicalTyping::keyPressed(const PhysicalKeyPress &press, CaseState &caseState)
{
    if (m_layout == PhysicalLayout::Latin || press.otherModifiers)
        return std::nullopt;
    // Only a printable ASCII character is ours to turn.
    if (press.text.size() != 1 || press.text.at(0).unicode() <= u' ' || press.text.at(0).unicode() >= 0x7F)
        return std::nullopt;
    const QChar latin = press.text.at(0);
    // The platform's text tells whether its Caps Lock is on: a letter whose
    // case is not the one Shift alone gives. Keys that give no Latin letter
    // (the ones ЙЦУКЕН puts ж, х, ё on) keep what the last letter showed.
    if (latin.isLetter())
        m_capsLock = latin.isUpper() != press.shift;
    const bool capital = typesCapital(press.shift, m_capsLock, caseState);

    std::optional<Typed> typed;
    if (m_layout == PhysicalLayout::Transliteration) {
        const QChar cased = latin.isLetter() ? (capital ? latin.toUpper() : latin.toLower()) : latin;
        const TransliterationTyping::Edit edit = m_typing.type(cased);
        if (!edit.handled)
            return std::nullopt;
        // The letter written last lights up ("ЬЯ" from a capital after a sign: Я).
        typed = Typed{edit.text, edit.replace, edit.text.isEmpty() ? char16_t(0) : edit.text.back().toLower().unicode()};
    } else {
        typed = byPosition(press, capital);
    }
    if (typed && caseState.shiftOn && !typed->text.isEmpty() && typed->text.at(0).isLetter())
        caseState.characterWritten();
    return typed;
}

std::optional<PhysicalTyping::Typed> PhysicalTyping::byPosition(const PhysicalKeyPress &press, bool capital) const
{
    const PositionRow *row = nullptr;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    row = rowForKeycode(press.scanCode);
#endif
    if (!row)
        row = rowForUsCharacter(press.text.at(0).unicode());
    if (!row)
        return std::nullopt;
    const KeyCharacters characters = row->in(m_layout);
    const bool letter = QChar(characters.plain).isLetter();
    const char16_t typed = (letter ? capital : press.shift) ? characters.shifted : characters.plain;
    if (!typed)
        return std::nullopt;
    return Typed{QString(QChar(typed)), 0, QChar(typed).toLower().unicode()};
}

} // namespace keyboard
