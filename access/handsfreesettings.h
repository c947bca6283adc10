#pragma once

// The settings of typing without clicking: how long the pointer rests on
// a key to press it; scanning with one or two switches, how long each step
// lasts, the keys that are Pick and Step, and a mouse button that is Pick
// too. The bounds are the dwell's and the scanner's own.

#include "dwell.h"
#include "field.h"
#include "scanner.h"

namespace handsfree::setting {

using settings::Kind;

inline constexpr settings::Field hoverClickMs{
    "hoverClickMs", Kind::Milliseconds, "H&over time (ms):", "", {Dwell::leastMs, Dwell::mostMs, Dwell::defaultMs}};
inline constexpr settings::Field scanSwitches{"scanSwitches", Kind::Count, "S&canning switches (1 or 2):", "",
                                              {Scanner::fewestSwitches, Scanner::mostSwitches, Scanner::fewestSwitches}};
inline constexpr settings::Field scanStepMs{
    "scanStepMs", Kind::Milliseconds, "Scan step &length (ms):", "",
    {Scanner::leastStepMs, Scanner::mostStepMs, Scanner::defaultStepMs}};
// Step's key is refused where it is Pick's too: scanning would then
// neither step nor pick what the user meant.
QString stepKeyProblem(const QString &value, const settings::Settings &settings);
inline constexpr settings::Field scanPickKey{"scanPickKey", Kind::KeyName, "Pick &button (a key):", "Space"};
inline constexpr settings::Field scanStepKey{
    "scanStepKey", Kind::KeyName, "Step b&utton (a key):", "Return", {}, {}, nullptr, &stepKeyProblem};
inline constexpr settings::Choice mouseButtons[] = {
    {"none", "None"}, {"left", "Left"}, {"middle", "Middle"}, {"right", "Right"}};
inline constexpr settings::Field scanPickMouse{
    "scanPickMouse", Kind::Choice, "Mouse button &for Pick:", "none", {}, mouseButtons};

// Whether two key names, as the settings file may hold them, name one key
// to the switches: the case and spaces aside, Enter is Return.
bool sameKey(QStringView a, QStringView b);

// The keys Pick and Step are, as named in `settings`; where they name one
// key, the defaults (Space and Return), so a file edited by hand cannot
// make them one.
struct SwitchKeys {
    QString pick;
    QString step;
    bool refused = false; // the settings named one key for both
};
SwitchKeys switchKeys(const settings::Settings &settings);

// In the order the settings window shows them.
inline constexpr const settings::Field *all[] = {&hoverClickMs, &scanSwitches, &scanStepMs,
                                                 &scanPickKey,  &scanStepKey,  &scanPickMouse};

} // namespace handsfree::setting
