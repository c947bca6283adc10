#include "saveformat.h"

namespace files {

namespace {

constexpr SaveFormatInfo table[] = {
    {SaveFormat::Utf16, "utf16", "Text file"},
    {SaveFormat::Utf8, "utf8", "UTF-8 text"},
    {SaveFormat::Utf8WindowsBreaks, "utf8-crlf", "UTF-8 text, Windows line breaks"},
    {SaveFormat::Utf8WithMark, "utf8-mark", "UTF-8 text with mark"},
    {SaveFormat::Utf8WithMarkWindowsBreaks, "utf8-mark-crlf", "UTF-8 text with mark, Windows line breaks"},
};

} // namespace

std::span<const SaveFormatInfo> saveFormats()
{
    return table;
}

const SaveFormatInfo &saveFormatInfo(SaveFormat format)
{
    return table[std::size_t(format)];
}

std::optional<SaveFormat> saveFormatFromName(QStringView name)
{
    for (const SaveFormatInfo &info : table) {
        if (name == QLatin1StringView(info.name))
            return info.format;
    }
    return std::nullopt;
}

} // namespace files
