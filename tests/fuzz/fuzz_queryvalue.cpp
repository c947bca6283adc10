// Any text: the query-value encoding holds only unreserved characters and
// escapes, and decodes back to the text; a lone surrogate is refused.

#include "error.h"
#include "fuzztext.h"
#include "percentencoding.h"
#include "request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = utf16FromBytes(data, size);
    const bool lone = hasLoneSurrogate(text);
    try {
        checkEncoding(text, translate::encodeQueryValue(text), QLatin1StringView("-._~"));
        FUZZ_CHECK(!lone);
    } catch (const Error &) {
        FUZZ_CHECK(lone);
    }
    return 0;
}
