// Any file: decoding never fails unexpectedly (legacy Cyrillic detection
// included), its text holds only CR LF breaks (or, asked for, LF alone),
// saving in any format then reading back gives the same text, and what
// Open shows is the whole text, or nothing at all when the text area
// already holds the same. A file read as UTF-8 (its stray bytes kept) and
// saved as UTF-8 with its breaks gives back its own bytes.

#include "fuzztext.h"
#include "keptbytes.h"
#include "textcodec.h"
#include "textfile.h"

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const files::DecodedText decoded = files::decodeTextFile(bytes);
    const QString &text = decoded.text;
    if (decoded.keptBytes > 0)
        FUZZ_CHECK(decoded.encoding == files::Encoding::Utf8 || decoded.encoding == files::Encoding::Utf8WithoutMark);

    // Read as UTF-8, whatever it holds: its own bytes come back, as long as
    // its breaks are all of one kind (a file of mixed breaks is written
    // with one) and it is not mistaken for a mark.
    const files::DecodedText asUtf8 = files::decodeTextFileAs(bytes, files::ChosenEncoding::Utf8);
    const bool onlyLf = !bytes.contains('\r');
    const bool onlyCrLf = bytes.count("\r\n") == bytes.count('\r') && bytes.count("\r\n") == bytes.count('\n');
    if (onlyLf || onlyCrLf) {
        const bool marked = bytes.startsWith("\xEF\xBB\xBF");
        const files::SaveFormat format = marked ? (onlyLf ? files::SaveFormat::Utf8WithMark
                                                          : files::SaveFormat::Utf8WithMarkWindowsBreaks)
                                                : (onlyLf ? files::SaveFormat::Utf8 : files::SaveFormat::Utf8WindowsBreaks);
        const QByteArray back = files::encodeForSave(asUtf8.text, format);
        // A text that starts with U+FEFF gets a mark before it, which the
        // file without a mark did not have.
        if (marked || !asUtf8.text.startsWith(QChar(0xFEFF)))
            FUZZ_CHECK(back == bytes);
    }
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
    if (shown)
        FUZZ_CHECK(*shown == withLf);
    FUZZ_CHECK(!files::textToShow(withLf, withLf).has_value());

    const QByteArray saved = files::encodeForSave(text);
    FUZZ_CHECK(saved.size() == 2 + 2 * text.size());
    const files::DecodedText again = files::decodeTextFile(saved);
    // UTF-16 holds every text but kept bytes, which it writes as U+FFFD. A
    // text that starts with U+0000 and reads as UTF-32 after its mark
    // (FF FE 00 00) is the one exception: UTF-32's mark wins, as elsewhere.
    if (again.encoding != files::Encoding::Utf32LittleEndian)
        FUZZ_CHECK(again.text == keptbytes::withReplacements(text));

    // Saved as UTF-8, either break form, it reads back the same, unless it
    // holds a lone surrogate, which UTF-8 cannot and Save refuses. (Kept
    // bytes, and zero or 0x04 bytes that make it look like UTF-16, leave
    // it to the guess of a file without a mark: checked above instead.)
    const bool utf8Fits = files::encodingProblem(text, files::SaveFormat::Utf8).isEmpty();
    FUZZ_CHECK(utf8Fits == files::encodingProblem(text, files::SaveFormat::Utf8WindowsBreaks).isEmpty());
    const bool guessedAlike =
        keptbytes::countKeptBytes(text) == 0 && !text.contains(QChar(0)) && !text.contains(QChar(4));
#ifndef Q_OS_WIN
    if (utf8Fits && guessedAlike) {
        for (files::SaveFormat format : {files::SaveFormat::Utf8, files::SaveFormat::Utf8WindowsBreaks}) {
            const files::DecodedText utf8 = files::decodeTextFile(files::encodeForSave(text, format));
            FUZZ_CHECK(utf8.text == text);
        }
    }
#endif
    return 0;
}
