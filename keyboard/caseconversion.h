#pragma once

#include <QString>

namespace keyboard {

// One character for one character: "straße" becomes "STRAßE", never
// "STRASSE", so a converted selection keeps its length.
QString toUpperSimple(QStringView text);
QString toLowerSimple(QStringView text);

} // namespace keyboard
