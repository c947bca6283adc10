#include "cyrillicdetection.h"
#include "encodings.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

#ifdef PELLAVINE_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif

namespace files {

namespace {

constexpr qsizetype sampleBytes = 64 * 1024;
// Fewer letters than this tell too little: "Да" reads as a word in several.
constexpr qsizetype fewestHighBytes = 8;

} // namespace

LegacyEncoding detectLegacyCyrillic(QByteArrayView bytes)
{
#ifdef PELLAVINE_HAVE_UCHARDET
    const auto high = std::find_if(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    const QByteArrayView sample = bytes.sliced(high - bytes.begin()).first(
        std::min<qsizetype>(sampleBytes, bytes.end() - high));
    if (std::count_if(sample.begin(), sample.end(), [](char c) { return uchar(c) >= 0x80; }) < fewestHighBytes)
        return LegacyEncoding::Windows1251;
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, sample.data(), size_t(sample.size()));
    uchardet_data_end(detector);
    const char *name = uchardet_get_charset(detector);
    LegacyEncoding found = LegacyEncoding::Windows1251;
    for (const EncodingName &known : encodingNames()) {
        if (name && known.legacy && known.detectorName && qstricmp(name, known.detectorName) == 0)
            found = *known.legacy;
    }
    uchardet_delete(detector);
    return found;
#else
    Q_UNUSED(bytes);
    return LegacyEncoding::Windows1251;
#endif
}

} // namespace files
