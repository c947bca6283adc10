#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

namespace shell {

// The main window's client area as designed, at 96 pixels per inch: the
// text area on top, the keyboard below from `keyboardTop`.
inline constexpr QSize designClientSize{757, 380};
inline constexpr QRect designTextArea{16, 8, 724, 113};
inline constexpr int keyboardTop = 136;
inline constexpr int keyboardHeight = 380 - keyboardTop;
// The word suggestions' strip, when shown, stands where the keyboard
// began; the keyboard moves down by its height and the window grows by it.
inline constexpr QRect designStrip{16, keyboardTop, 724, 50};
inline constexpr int stripHeight = 56;
// A row of commands under the keys (while the keys are scanned), as high
// as a key and as far below the bottom row as the rows are apart; shown,
// the window grows by it.
inline constexpr QRect designCommandRow{16, 371, 724, 41};
inline constexpr int commandRowHeight = 47;

// Where everything of the client area goes: the keys scaled by `keyScale`
// from the design, the keyboard block's top-left design corner (0,
// keyboardTop) at `keyboardOrigin`, the text area's and the strip's own
// rectangles.
struct ClientPlacement {
    QSize client = designClientSize;
    double keyScale = 1.0;
    QPointF keyboardOrigin{0, keyboardTop};
    QRect textArea = designTextArea;
    bool strip = false;
    QRect stripArea; // empty without the strip
    bool commandRow = false;
    QRect commandRowArea; // empty without the row

    // A key's design rectangle (client coordinates) placed. Edges are
    // rounded each on its own, so keys apart in the design stay apart.
    QRect keyRect(const QRect &design) const;
};

// The fixed window scaled as a whole by `scale` (1: exactly as designed).
ClientPlacement fixedPlacement(double scale, bool strip = false, bool commandRow = false);

// A client area the user resized: the keyboard scaled uniformly to fill
// the width (or the height left beside a text area of at least its design
// height), centred at the bottom; the text area takes the rest above it.
// A client smaller than the design (on a small screen) scales as a whole.
ClientPlacement resizablePlacement(QSize client, bool strip = false, bool commandRow = false);

// The design client size, with the strip and the row of commands or without.
QSize designClient(bool strip, bool commandRow = false);

// How much the fixed window must shrink so that it fits `available` (the
// screen's free area), given what the window adds around its client area
// (frame, menu bar), which does not shrink. 1 when it fits as designed.
double fitScale(QSize available, QSize around, bool strip = false, bool commandRow = false);

} // namespace shell
