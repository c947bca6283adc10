#include "keychooser.h"

#include <algorithm>

namespace typeinto {

namespace {

bool holds(const std::vector<Keysym> &keysyms, Keysym keysym)
{
    return keysym != noSymbol && std::find(keysyms.begin(), keysyms.end(), keysym) != keysyms.end();
}

} // namespace

KeyLevels Keymap::at(int keycode) const
{
    const int index = keycode - minKeycode;
    return index >= 0 && index < int(keys.size()) ? keys[std::size_t(index)] : KeyLevels{};
}

void KeyChooser::setKeymap(Keymap map)
{
    m_map = std::move(map);
    // A lent key someone else mapped since is theirs now: not given back.
    std::erase_if(m_lent, [this](const Lent &lent) {
        const KeyLevels now = m_map.at(lent.keycode);
        return now.plain != lent.levels.plain;
    });
}

bool KeyChooser::isLent(int keycode) const
{
    return std::any_of(m_lent.begin(), m_lent.end(), [keycode](const Lent &lent) { return lent.keycode == keycode; });
}

KeyChoice KeyChooser::onLayout(const std::vector<Keysym> &keysyms) const
{
    for (const bool shift : {false, true}) {
        for (std::size_t i = 0; i < m_map.keys.size(); ++i) {
            const int keycode = m_map.minKeycode + int(i);
            const KeyLevels &levels = m_map.keys[i];
            if (holds(keysyms, shift ? levels.shifted : levels.plain) && !isLent(keycode))
                return {keycode, shift, std::nullopt};
        }
    }
    return {};
}

KeyChoice KeyChooser::choose(char32_t character)
{
    const std::vector<Keysym> keysyms = keysymsOf(character);
    if (keysyms.empty())
        return {};
    ++m_uses;
    for (Lent &lent : m_lent) {
        for (const bool shift : {false, true}) {
            if (holds(keysyms, shift ? lent.levels.shifted : lent.levels.plain)) {
                lent.lastUse = m_uses;
                return {lent.keycode, shift, std::nullopt};
            }
        }
    }
    if (const KeyChoice press = onLayout(keysyms); press.found())
        return press;
    const KeyLevels levels = levelsToLend(character);
    const bool shift = shiftedOnLentKey(character);
    for (const int keycode : m_map.spare) {
        if (!isLent(keycode)) {
            m_lent.push_back({keycode, levels, m_uses});
            return {keycode, shift, levels};
        }
    }
    if (m_lent.empty())
        return {}; // no spare keycode at all
    Lent &oldest = *std::min_element(m_lent.begin(), m_lent.end(),
                                     [](const Lent &a, const Lent &b) { return a.lastUse < b.lastUse; });
    oldest.levels = levels;
    oldest.lastUse = m_uses;
    return {oldest.keycode, shift, levels};
}

KeyChoice KeyChooser::chooseKeysym(Keysym keysym) const
{
    return onLayout({keysym});
}

bool KeyChooser::canType(char32_t character) const
{
    const std::vector<Keysym> keysyms = keysymsOf(character);
    // Every lent key is a spare one: a spare key types anything.
    return !keysyms.empty() && (!m_map.spare.empty() || onLayout(keysyms).found());
}

std::vector<int> KeyChooser::lent() const
{
    std::vector<int> keycodes;
    for (const Lent &lent : m_lent)
        keycodes.push_back(lent.keycode);
    std::sort(keycodes.begin(), keycodes.end());
    return keycodes;
}

} // namespace typeinto
