#pragma once

// The captions of the three case keys, in one place: the key table opens
// with them and the case state switches between them. Caps Lock's opening
// caption has a space before the parenthesis; every later one has none.
namespace keyboard::caseCaptions {

inline constexpr char16_t shiftOff[] = u"Shift(Off)";
inline constexpr char16_t shiftOn[] = u"Shift(On)";
inline constexpr char16_t capsLockAtStart[] = u"Caps Lock (Off)";
inline constexpr char16_t capsLockOff[] = u"Caps Lock(Off)";
inline constexpr char16_t capsLockOn[] = u"Caps Lock(On)";

} // namespace keyboard::caseCaptions
