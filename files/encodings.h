#pragma once

#include "cyrillicdetection.h"
#include "textcodec.h"

#include <QString>

#include <optional>
#include <span>

namespace files {

// Each encoding a text file is read in, once: how the program names it to
// the user and to the converters, and whether Reopen With Encoding offers it.
struct EncodingName {
    Encoding encoding;                    // how a file read so is described
    std::optional<LegacyEncoding> legacy; // for Encoding::Legacy
    std::optional<ChosenEncoding> chosen; // none: Reopen With Encoding does not offer it
    const char *codec = nullptr;          // the converter's name (the legacy ones)
    const char *detectorName = nullptr;   // uchardet's name (the legacy ones it tells)
    const char16_t *caption;              // in messages and the Save dialog: "CP866"
    const char16_t *menuCaption;          // in Reopen With Encoding: "CP866 (DOS)"

    QString captionText() const { return QString::fromUtf16(caption); }
    QString menuCaptionText() const { return QString::fromUtf16(menuCaption); }
};

// In the order Reopen With Encoding lists them.
std::span<const EncodingName> encodingNames();

const EncodingName &encodingName(ChosenEncoding encoding);
const EncodingName &encodingName(LegacyEncoding encoding);
// The row a file read as `encoding` (and `legacy`) has; none for the
// system's code page (Encoding::Ansi), which has no name of its own.
const EncodingName *encodingName(Encoding encoding, LegacyEncoding legacy = LegacyEncoding::Windows1251);

// What Reopen With Encoding calls the encoding a file was read in.
std::optional<ChosenEncoding> chosenEncodingOf(const DecodedText &decoded);

} // namespace files
