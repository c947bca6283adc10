#pragma once

#include "physicallayout.h"

#include <QString>

#include <span>

namespace pellavineibus {

// The component: its bus name, what it is, by whom, its translations.
inline constexpr char componentName[] = "org.pellavine.IBus.Pellavine";
inline constexpr char componentDescription[] = "Pellavine: Russian on a Latin keyboard";
inline constexpr char authors[] = "The Pellavine developers";
inline constexpr char textDomain[] = "pellavine";
// Every engine's: Russian, on the user's own layout (keys are read by
// their position, or as the Latin letters printed on them).
inline constexpr char engineLanguage[] = "ru";
inline constexpr char engineLayout[] = "default";

// One engine of the component: a Russian mode of the physical keyboard.
struct EngineMode {
    const char *name;        // "pellavine:translit"
    keyboard::PhysicalLayout layout;
    const char *longName;    // as GNOME's input sources list it
    const char *description;
    const char *symbol;      // the panel's indicator
};

std::span<const EngineMode> engineModes();
// The mode an engine name stands for, or nullptr.
const EngineMode *engineMode(QStringView name);

// The component file IBus reads (ibus/component/pellavine.xml): the
// engines above, started as `exec`, with their icon.
QByteArray componentXml(const QString &exec, const QString &icon);

} // namespace pellavineibus
