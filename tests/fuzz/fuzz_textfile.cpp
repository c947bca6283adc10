// Any file: decoding never fails unexpectedly (legacy Cyrillic detection
// included), its text holds only CR LF breaks (or, asked for, LF alone),
// saving in any format then reading back gives the same text, and what
// Open shows is the text up to its first NUL, or nothing at all when the
// text area already holds the same.

#include "fuzztext.h"
#include "textcodec.h"
#include "textfile.h"

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const files::DecodedText decoded = files::decodeTextFile(bytes);
    if (decoded.malformed) {
        FUZZ_CHECK(decoded.encoding == files::Encoding::Utf8);
        FUZZ_CHECK(decoded.text.isEmpty());
        return 0;
    }
    const QString &text = decoded.text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r')
            FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == u'\n');
        if (text[i] == u'\n')
            FUZZ_CHECK(i > 0 && text[i - 1] == u'\r');
    }
    FUZZ_CHECK(files::normaliseLineBreaks(text) == text);

    // The widget's form differs only in its breaks.
    QString withLf = text;
    withLf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    FUZZ_CHECK(files::decodeTextFile(bytes, files::LineBreak::Lf).text == withLf);

    const std::optional<QString> shown = files::textToShow(withLf, QString());
    FUZZ_CHECK(shown.has_value() == !withLf.isEmpty());
    if (shown) {
        FUZZ_CHECK(!shown->contains(QChar(0)));
        FUZZ_CHECK(withLf.startsWith(*shown));
        FUZZ_CHECK(shown->size() == withLf.size() || withLf[shown->size()] == QChar(0));
    }
    FUZZ_CHECK(!files::textToShow(withLf, withLf).has_value());

    const QByteArray saved = files::encodeForSave(text);
    FUZZ_CHECK(saved.size() == 2 + 2 * text.size());
    const files::DecodedText again = files::decodeTextFile(saved);
    FUZZ_CHECK(!again.malformed);
    FUZZ_CHECK(again.text == text);

    // Saved as UTF-8, either break form, it reads back the same, unless it
    // holds a lone surrogate, which UTF-8 cannot and Save refuses.
    const bool utf8Fits = files::encodingProblem(text, files::SaveFormat::Utf8).isEmpty();
    FUZZ_CHECK(utf8Fits == files::encodingProblem(text, files::SaveFormat::Utf8WindowsBreaks).isEmpty());
#ifndef Q_OS_WIN
    if (utf8Fits) {
        for (files::SaveFormat format : {files::SaveFormat::Utf8, files::SaveFormat::Utf8WindowsBreaks}) {
            const files::DecodedText utf8 = files::decodeTextFile(files::encodeForSave(text, format));
            FUZZ_CHECK(!utf8.malformed);
            FUZZ_CHECK(utf8.text == text);
        }
    }
#endif
    return 0;
}
