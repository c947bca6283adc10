#pragma once

#include <QByteArrayView>

namespace files {

// The legacy Cyrillic encodings a text file without a mark may be in.
enum class LegacyEncoding { Windows1251, Koi8R, Cp866, Iso8859_5, MacCyrillic };

// Which of them the bytes are in, by uchardet on a bounded sample (64 KiB
// from the first byte above ASCII). Where the detector is unsure (fewer
// than 8 bytes above ASCII in the sample) or names any other encoding,
// Windows-1251.
LegacyEncoding detectLegacyCyrillic(QByteArrayView bytes);

} // namespace files
