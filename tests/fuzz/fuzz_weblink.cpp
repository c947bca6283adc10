// Any text: the web-link encoding holds only its eighteen kept characters, letters, digits and
// escapes, and decodes back to the text; a lone surrogate is refused.

#include "error.h"
#include "fuzztext.h"
#include "percentencoding.h"
#include "weblink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = utf16FromBytes(data, size);
    const bool lone = hasLoneSurrogate(text);
    try {
        checkEncoding(text, translate::encodeForWebLink(text), QLatin1StringView("!$&'()+,-./:;=?@_~"));
        FUZZ_CHECK(!lone);
    } catch (const Error &) {
        FUZZ_CHECK(lone);
    }
    return 0;
}
