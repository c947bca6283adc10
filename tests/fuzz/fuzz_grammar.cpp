// Any grammar service reply, any paragraph: findings stay inside the text
// and carry no control characters in their replacements; the typography
// rules' findings stay inside the paragraph; pieces cover the paragraph in
// order, within their limit, never between the halves of a pair.

#include "error.h"
#include "fuzztext.h"
#include "languagetool.h"
#include "typography.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int textLength = data[0] * 4;
    const QByteArray body(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        for (const grammar::Finding &finding : grammar::parseCheckReply(body, textLength)) {
            FUZZ_CHECK(finding.offset >= 0 && finding.length > 0 && finding.end() <= textLength);
            FUZZ_CHECK(finding.replacements.size() <= 5);
            for (const QString &replacement : finding.replacements) {
                for (QChar c : replacement)
                    FUZZ_CHECK(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format);
            }
        }
    } catch (const Error &) {
        // not a reply to read
    }

    const QString paragraph = utf16FromBytes(data + 1, size - 1);
    for (const bool russian : {true, false}) {
        for (const grammar::Finding &finding : grammar::checkTypography(paragraph, russian))
            FUZZ_CHECK(finding.offset >= 0 && finding.length > 0 && finding.end() <= paragraph.size());
    }
    const int limit = 2 + data[0] % 64;
    const QList<int> starts = grammar::pieceStarts(paragraph, limit);
    FUZZ_CHECK(!starts.isEmpty() && starts.front() == 0);
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : int(paragraph.size());
        FUZZ_CHECK(end > starts[i] || paragraph.isEmpty());
        FUZZ_CHECK(end - starts[i] <= limit);
        if (starts[i] > 0)
            FUZZ_CHECK(!(paragraph[starts[i]].isLowSurrogate() && paragraph[starts[i] - 1].isHighSurrogate()));
    }
    return 0;
}
