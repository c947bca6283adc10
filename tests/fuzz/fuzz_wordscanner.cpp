// Any text: the words to check lie inside it, in order, without overlap or
// spaces, begin and end with a letter, and are found again from each of
// their characters; ranking a word against itself costs nothing.

#include "fuzztext.h"
#include "candidates.h"
#include "learnerdistance.h"
#include "wordscanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = utf16FromBytes(data, size);
    qsizetype previousEnd = 0;
    for (const spelling::Word &word : spelling::wordsToCheck(text)) {
        FUZZ_CHECK(word.start >= previousEnd && word.length >= 2 && word.end() <= text.size());
        previousEnd = word.end();
        const QStringView found = word.in(text);
        FUZZ_CHECK(found.front().isLetterOrNumber() && (found.back().isLetterOrNumber() || found.back().isMark()
                                                        || found.back() == u'\u00AD'));
        for (QChar c : found)
            FUZZ_CHECK(!c.isSpace());
        for (qsizetype i = word.start; i < word.end(); ++i) {
            const auto again = spelling::wordAt(text, i);
            FUZZ_CHECK(again && again->start == word.start && again->length == word.length);
        }
        if (found.size() <= 30) {
            FUZZ_CHECK(spelling::learnerDistance(found, found) == 0);
            spelling::learnerCandidates(found);
        }
    }
    return 0;
}
