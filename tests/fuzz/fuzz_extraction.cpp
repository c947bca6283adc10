// Any reply: the extraction stays inside the reply, and its result is a
// piece of the reply with backslash-n escapes turned into CR LF.

#include "fuzztext.h"
#include "request.h"

namespace {

QString withEscapesReplaced(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size() && (text[i + 1] == u'n' || text[i + 1] == u'N')) {
            out += QLatin1String("\r\n");
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Replies are mostly ASCII: read half the inputs byte for byte so the
    // fuzzer reaches the markers quickly.
    const bool wide = size > 0 && (data[0] & 1);
    const QString reply = wide ? utf16FromBytes(data + 1, size - 1)
                               : QString::fromLatin1(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString translation = translate::extractTranslation(reply);
    if (translation.isEmpty())
        return 0;
    FUZZ_CHECK(reply.contains(u"\"]"));
    // An escape can straddle the start only when there is no start marker
    // and the reply opens with it.
    const bool straddles = !reply.contains(u"[\"") && reply.size() > 1 && reply[0] == u'\\'
        && (reply[1] == u'n' || reply[1] == u'N');
    if (!straddles)
        FUZZ_CHECK(withEscapesReplaced(reply).contains(translation));
    FUZZ_CHECK(translation.size() <= reply.size() + reply.count(u'\\'));
    return 0;
}
