#pragma once

#include <QString>

#include <optional>
#include <span>

namespace files {

// What Save can write, in the order the Save dialog offers it.
enum class SaveFormat {
    Utf16,             // "Text file": FF FE, UTF-16 little-endian, CR LF breaks
    Utf8,              // "UTF-8 text": no mark, LF breaks, as Linux keeps text
    Utf8WindowsBreaks, // "UTF-8 text, Windows line breaks": no mark, CR LF
    Utf8WithMark,      // "UTF-8 text with mark": EF BB BF, LF breaks
    Utf8WithMarkWindowsBreaks, // "UTF-8 text with mark, Windows line breaks": EF BB BF, CR LF
};

inline bool isUtf8(SaveFormat format)
{
    return format != SaveFormat::Utf16;
}
inline bool hasLfBreaks(SaveFormat format)
{
    return format == SaveFormat::Utf8 || format == SaveFormat::Utf8WithMark;
}

struct SaveFormatInfo {
    SaveFormat format;
    const char *name;    // as the state file remembers it
    const char *caption; // as the Save dialog shows it

    QString captionText() const { return QString::fromLatin1(caption); }
    QString nameText() const { return QString::fromLatin1(name); }
};

std::span<const SaveFormatInfo> saveFormats();
const SaveFormatInfo &saveFormatInfo(SaveFormat format);
std::optional<SaveFormat> saveFormatFromName(QStringView name);

} // namespace files
