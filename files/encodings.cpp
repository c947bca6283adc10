#include "encodings.h"

#include <algorithm>

namespace files {

namespace {

using Chosen = ChosenEncoding;
using Legacy = LegacyEncoding;

constexpr EncodingName names[] = {
    {Encoding::Utf8, {}, Chosen::Utf8, nullptr, nullptr, u"UTF-8", u"UTF-8"},
    {Encoding::Legacy, Legacy::Windows1251, Chosen::Windows1251, "windows-1251", nullptr, u"Windows-1251",
     u"Windows-1251"},
    {Encoding::Legacy, Legacy::Koi8R, Chosen::Koi8R, "KOI8-R", "KOI8-R", u"KOI8-R", u"KOI8-R"},
    {Encoding::Legacy, Legacy::Cp866, Chosen::Cp866, "IBM866", "IBM866", u"CP866", u"CP866 (DOS)"},
    {Encoding::Legacy, Legacy::Iso8859_5, Chosen::Iso8859_5, "ISO-8859-5", "ISO-8859-5", u"ISO 8859-5",
     u"ISO 8859-5"},
    {Encoding::Legacy, Legacy::MacCyrillic, Chosen::MacCyrillic, "x-mac-cyrillic", "MAC-CYRILLIC", u"Mac Cyrillic",
     u"Mac Cyrillic"},
    {Encoding::Utf16LittleEndian, {}, Chosen::Utf16LittleEndian, nullptr, nullptr, u"UTF-16", u"UTF-16 LE"},
    {Encoding::Utf16BigEndian, {}, Chosen::Utf16BigEndian, nullptr, nullptr, u"UTF-16 big-endian", u"UTF-16 BE"},
    {Encoding::Utf32LittleEndian, {}, {}, nullptr, nullptr, u"UTF-32", nullptr},
    {Encoding::Utf32BigEndian, {}, {}, nullptr, nullptr, u"UTF-32 big-endian", nullptr},
};

template <typename Predicate>
const EncodingName &find(Predicate predicate)
{
    const auto found = std::find_if(std::begin(names), std::end(names), predicate);
    Q_ASSERT(found != std::end(names));
    return found != std::end(names) ? *found : names[0];
}

} // namespace

std::span<const EncodingName> encodingNames()
{
    return names;
}

const EncodingName &encodingName(ChosenEncoding encoding)
{
    return find([encoding](const EncodingName &name) { return name.chosen == encoding; });
}

const EncodingName &encodingName(LegacyEncoding encoding)
{
    return find([encoding](const EncodingName &name) { return name.legacy == encoding; });
}

const EncodingName *encodingName(Encoding encoding, LegacyEncoding legacy)
{
    switch (encoding) {
    case Encoding::Ansi:
        return nullptr;
    case Encoding::Legacy:
        return &encodingName(legacy);
    case Encoding::Utf8WithoutMark:
        encoding = Encoding::Utf8;
        break;
    default:
        break;
    }
    return &find([encoding](const EncodingName &name) { return name.encoding == encoding; });
}

std::optional<ChosenEncoding> chosenEncodingOf(const DecodedText &decoded)
{
    const EncodingName *name = encodingName(decoded.encoding, decoded.legacy);
    return name ? name->chosen : std::nullopt;
}

} // namespace files
