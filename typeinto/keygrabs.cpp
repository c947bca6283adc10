#include "keygrabs.h"

#include <QChar>
#include <Qt>

#include <algorithm>
#include <iterator>

namespace typeinto {

namespace {

struct NamedKey {
    int qtKey;
    Keysym keysym;
};

// The keys with a name rather than a character, as X11 names them.
constexpr NamedKey namedKeys[] = {
    {Qt::Key_Escape, 0xff1b},   {Qt::Key_Tab, 0xff09},      {Qt::Key_Backspace, 0xff08}, {Qt::Key_Insert, 0xff63},
    {Qt::Key_Delete, 0xffff},   {Qt::Key_Pause, 0xff13},    {Qt::Key_Print, 0xff61},     {Qt::Key_SysReq, 0xff15},
    {Qt::Key_Home, 0xff50},     {Qt::Key_End, 0xff57},      {Qt::Key_Left, 0xff51},      {Qt::Key_Up, 0xff52},
    {Qt::Key_Right, 0xff53},    {Qt::Key_Down, 0xff54},     {Qt::Key_PageUp, 0xff55},    {Qt::Key_PageDown, 0xff56},
    {Qt::Key_Menu, 0xff67},     {Qt::Key_Help, 0xff6a},     {Qt::Key_Clear, 0xff0b},
};

constexpr Keysym returnKeysym = 0xff0d;
constexpr Keysym keypadEnterKeysym = 0xff8d;
constexpr Keysym f1Keysym = 0xffbe;

} // namespace

std::vector<Keysym> keysymsOfKey(int qtKey)
{
    if (qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter)
        return {returnKeysym, keypadEnterKeysym};
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return {f1Keysym + Keysym(qtKey - Qt::Key_F1)};
    for (const NamedKey &named : namedKeys) {
        if (named.qtKey == qtKey)
            return {named.keysym};
    }
    // Below Qt's named keys a key is the character it types, a letter as
    // its capital: the layouts put the small one on the key itself.
    if (qtKey > 0 && qtKey < Qt::Key_Escape)
        return keysymsOf(QChar::toLower(char32_t(qtKey)));
    return {};
}

std::vector<KeyGrab> grabsFor(const std::vector<Keysym> &keysyms, const Keymap &map, unsigned numLock)
{
    std::vector<KeyGrab> grabs;
    const auto add = [&](int keycode, unsigned held) {
        for (const unsigned locks : {0u, modifiers::capsLock, numLock, modifiers::capsLock | numLock})
            grabs.push_back({keycode, held | locks});
    };
    for (const Keysym keysym : keysyms) {
        if (keysym == noSymbol)
            continue;
        bool plain = false;
        for (std::size_t i = 0; i < map.keys.size(); ++i) {
            if (map.keys[i].plain == keysym) {
                add(map.minKeycode + int(i), 0);
                plain = true;
            }
        }
        if (plain)
            continue;
        for (std::size_t i = 0; i < map.keys.size(); ++i) {
            if (map.keys[i].shifted == keysym)
                add(map.minKeycode + int(i), modifiers::shift);
        }
    }
    std::sort(grabs.begin(), grabs.end());
    grabs.erase(std::unique(grabs.begin(), grabs.end()), grabs.end());
    return grabs;
}

} // namespace typeinto
