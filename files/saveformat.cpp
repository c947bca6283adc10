#include "saveformat.h"

namespace files {

namespace {

constexpr SaveFormatInfo table[] = {
    {SaveFormat::Utf16, "utf16", "Text file"},
    {SaveFormat::Utf8, "utf8", "UTF-8 text"},
    {SaveFormat::Utf8WindowsBreaks, "utf8-crlf", "UTF-8 text, Windows line breaks"},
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
