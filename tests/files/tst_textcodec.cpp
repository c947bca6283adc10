#include "encodings.h"
#include "error.h"
#include "textcodec.h"
#include "textfile.h"
#include "windows1251.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>

#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/xattr.h>
#endif

using files::Encoding;

static QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

static QString units(std::initializer_list<char16_t> codeUnits)
{
    QString s;
    for (char16_t c : codeUnits)
        s += QChar(c);
    return s;
}

class TextCodecTest : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void legacyCyrillic_data();
    void legacyCyrillic();
    void unsureMeansWindows1251_data();
    void unsureMeansWindows1251();
    void saveFormats_data();
    void saveFormats();
    void utf8CannotHoldALoneSurrogate();
    void decodeForTheWidget_data();
    void decodeForTheWidget();
    void encode_data();
    void encode();
    void savedFilesReadBackTheSame_data();
    void savedFilesReadBackTheSame();
    void windows1251MatchesIcu();
    void textToShow_data();
    void textToShow();
    void fileErrors();
    void fileWithoutASizeIsReadWhole();
    void onlyRegularFilesOpen_data();
    void onlyRegularFilesOpen();
    void saveReplacesWholeFile();
    void failedWriteKeepsTheOldFile();
    void readOnlyTargetStaysUntouched();
    void saveRefusesWhatIsNotARegularFile_data();
    void saveRefusesWhatIsNotARegularFile();
    void saveThroughALinkWritesItsTarget();
    void saveKeepsWhatTheFileIs();
    void failedInPlaceWriteKeepsTheOldText();
    void encodingNames_data();
    void encodingNames();
};

void TextCodecTest::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");
    const QString da = units({0x0414, 0x0430, 0x0D, 0x0A, 0x6F, 0x6B});

    QTest::newRow("UTF-8 with mark") << hex("EF BB BF D0 94 D0 B0 0A 6F 6B") << da << 0;
    QTest::newRow("UTF-16 BE") << hex("FE FF 04 14 04 30 00 0D 00 0A 00 6F 00 6B") << da << 0;
    QTest::newRow("UTF-16 LE, as saved") << hex("FF FE 14 04 30 04 0D 00 0A 00 6F 00 6B 00") << da << 0;
    QTest::newRow("Windows-1251") << hex("C4 E0 0A 6F 6B") << da << 0;
#ifdef Q_OS_WIN
    QTest::newRow("UTF-8 without mark is ANSI")
        << hex("D0 94 D0 B0 0A 6F 6B") << units({0x0420, 0x201D, 0x0420, 0x00B0, 0x0D, 0x0A, 0x6F, 0x6B}) << 0;
#else
    // The system's own encoding is UTF-8.
    QTest::newRow("UTF-8 without mark is UTF-8") << hex("D0 94 D0 B0 0A 6F 6B") << da << 0;
    QTest::newRow("UTF-8 without mark keeps a U+FEFF inside") << hex("61 EF BB BF 62") << units({0x61, 0xFEFF, 0x62})
                                                              << 0;
    QTest::newRow("UTF-8 cut off at the end is not UTF-8")
        << hex("61 62 E2 82") << units({0x61, 0x62, 0x0432, 0x201A}) << 0;
    QTest::newRow("UTF-8 with one stray Windows-1251 byte")
        << hex("D0 9F D1 80 D0 B8 D0 B2 D0 B5 D1 82 20 97 20 6F 6B") << u"Привет \xDC97 ok"_qs << 1;
    QTest::newRow("Windows-1251 with one chance UTF-8 pair is Windows-1251")
        << hex("CF F0 E8 E2 E5 F2 2C 20 D9 B8 F2 EA E0") << u"Привет, Щётка"_qs << 0;
    QTest::newRow("UTF-16 LE without mark") << hex("48 00 69 00 2C 00 20 00 3F 04 40 04") << u"Hi, пр"_qs << 0;
    QTest::newRow("UTF-16 BE without mark") << hex("00 48 00 69 04 3F 04 40") << u"Hiпр"_qs << 0;
    QTest::newRow("Cyrillic UTF-16 LE without mark") << hex("3F 04 40 04 38 04") << u"при"_qs << 0;
    QTest::newRow("a NUL in UTF-8 is text") << QByteArray("hello\0world", 11) << QString::fromUtf16(u"hello\0world", 11)
                                            << 0;
#endif
    QTest::newRow("LF only") << QByteArray("a\nb\n") << u"a\r\nb\r\n"_qs << 0;
    QTest::newRow("CR only") << QByteArray("a\rb\r") << u"a\r\nb\r\n"_qs << 0;
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << u"a\r\n\r\nb"_qs << 0;
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << u"a\r\n\r\nb"_qs << 0;
    QTest::newRow("CR LF stays") << QByteArray("a\r\nb") << u"a\r\nb"_qs << 0;
    QTest::newRow("UTF-16 LE with LF only") << hex("FF FE 61 00 0A 00") << u"a\r\n"_qs << 0;
    QTest::newRow("empty file") << QByteArray() << QString() << 0;
    QTest::newRow("mark only") << hex("EF BB BF") << QString() << 0;
    QTest::newRow("odd last byte dropped") << hex("FF FE 41 00 42") << u"A"_qs << 0;
    QTest::newRow("UTF-32 LE with mark") << hex("FF FE 00 00 41 00 00 00 14 04 00 00") << units({0x41, 0x0414}) << 0;
    QTest::newRow("UTF-16 starting with U+0000 is not UTF-32") << hex("FF FE 00 00 41 00 42 00")
                                                               << units({0x0000, 0x41, 0x42}) << 0;
    QTest::newRow("UTF-32 BE with mark") << hex("00 00 FE FF 00 01 F6 00") << units({0xD83D, 0xDE00}) << 0;
    // Marked as UTF-8: stray bytes are kept, however many.
    QTest::newRow("stray byte after a UTF-8 mark") << hex("EF BB BF 61 FF 62") << units({0x61, 0xDCFF, 0x62}) << 1;
    QTest::newRow("UTF-8 cut off at the end") << hex("EF BB BF 61 62 E2 82") << units({0x61, 0x62, 0xDCE2, 0xDC82})
                                              << 2;
    QTest::newRow("UTF-8 overlong") << hex("EF BB BF C0 AF") << units({0xDCC0, 0xDCAF}) << 2;
    QTest::newRow("UTF-8 surrogate") << hex("EF BB BF ED A0 80") << units({0xDCED, 0xDCA0, 0xDC80}) << 3;
    QTest::newRow("UTF-8 outside the BMP") << hex("EF BB BF F0 9F 98 80") << units({0xD83D, 0xDE00}) << 0;
    QTest::newRow("UTF-16 outside the BMP") << hex("FF FE 3D D8 00 DE") << units({0xD83D, 0xDE00}) << 0;
    QTest::newRow("UTF-16 lone surrogate kept") << hex("FE FF D8 00") << units({0xD800}) << 0;
    QTest::newRow("second UTF-8 mark is text") << hex("EF BB BF EF BB BF 61") << units({0xFEFF, 0x61}) << 0;
    QTest::newRow("second UTF-16 mark is text") << hex("FF FE FF FE 61 00") << units({0xFEFF, 0x61}) << 0;
    QTest::newRow("half a UTF-8 mark is ANSI") << hex("EF BB") << units({0x043F, 0x00BB}) << 0;
    QTest::newRow("one byte FF is ANSI") << hex("FF") << units({0x044F}) << 0;
    QTest::newRow("Windows-1251 Ё, ё, undefined 98") << hex("A8 B8 98") << units({0x0401, 0x0451, 0x0098}) << 0;
}

void TextCodecTest::decode()
{
    QFETCH(QByteArray, bytes);
    const files::DecodedText decoded = files::decodeTextFile(bytes);
    QTEST(decoded.text, "text");
    QTEST(int(decoded.keptBytes), "kept");
}

// Files without a mark from this system and from old Russian systems.
void TextCodecTest::legacyCyrillic_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("legacy");
    const QString paragraph = u"Однажды весною, в час небывало жаркого заката, в Москве, на Патриарших прудах, "
                              "появились два гражданина. Первый из них, одетый в летнюю серенькую пару, был "
                              "маленького роста, упитан, лыс, свою приличную шляпу пирожком нес в руке, а на "
                              "хорошо выбритом лице его помещались сверхъестественных размеров очки в черной "
                              "роговой оправе.\r\nСъешь же ещё этих мягких французских булок, да выпей чаю."_qs;
    const int legacy = int(files::Encoding::Legacy);
    QTest::newRow("UTF-8 paragraph") << QByteArray("UTF-8") << paragraph << int(files::Encoding::Utf8WithoutMark)
                                     << 0;
    QTest::newRow("Windows-1251 paragraph") << QByteArray("windows-1251") << paragraph << legacy
                                            << int(files::LegacyEncoding::Windows1251);
    QTest::newRow("KOI8-R paragraph") << QByteArray("KOI8-R") << paragraph << legacy
                                      << int(files::LegacyEncoding::Koi8R);
    QTest::newRow("CP866 paragraph") << QByteArray("IBM866") << paragraph << legacy
                                     << int(files::LegacyEncoding::Cp866);
    QTest::newRow("ISO 8859-5 paragraph") << QByteArray("ISO-8859-5") << paragraph << legacy
                                          << int(files::LegacyEncoding::Iso8859_5);
    QTest::newRow("Mac Cyrillic paragraph") << QByteArray("x-mac-cyrillic") << paragraph << legacy
                                            << int(files::LegacyEncoding::MacCyrillic);
    QTest::newRow("a short KOI8-R word is too little to tell: Windows-1251")
        << QByteArray("KOI8-R") << u"Да"_qs << legacy << int(files::LegacyEncoding::Windows1251);
    QTest::newRow("ASCII is UTF-8") << QByteArray("UTF-8") << u"plain text\r\n"_qs
                                    << int(files::Encoding::Utf8WithoutMark) << 0;
}

void TextCodecTest::legacyCyrillic()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows a file without a mark is in the system's code page");
#else
    QFETCH(QByteArray, codec);
    QFETCH(QString, text);
    QFETCH(int, encoding);
    QStringEncoder encoder(codec.constData());
    QVERIFY(encoder.isValid());
    const QByteArray bytes = encoder(text);
    const files::DecodedText decoded = files::decodeTextFile(bytes);
    QCOMPARE(int(decoded.encoding), encoding);
    if (decoded.encoding == files::Encoding::Legacy)
        QTEST(int(decoded.legacy), "legacy");
    if (text.size() > 2)
        QCOMPARE(decoded.text, text);
#endif
}

// Invalid UTF-8 with too few letters to tell, or that the detector takes
// for another language, is read as Windows-1251.
void TextCodecTest::unsureMeansWindows1251_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Да, ok") << hex("C4 E0 0A 6F 6B");
    QTest::newRow("half a mark") << hex("EF BB");
    QTest::newRow("one byte FF") << hex("FF");
    QTest::newRow("French in Latin-1") << QByteArray("hello \xe9t\xe9, d\xe9j\xe0 vu, tr\xe8s \xe0 la fran\xe7" "aise");
}

void TextCodecTest::unsureMeansWindows1251()
{
#ifdef Q_OS_WIN
    QSKIP("on Windows a file without a mark is in the system's code page");
#else
    QFETCH(QByteArray, bytes);
    const files::DecodedText decoded = files::decodeTextFile(bytes);
    QCOMPARE(decoded.encoding, files::Encoding::Legacy);
    QCOMPARE(decoded.legacy, files::LegacyEncoding::Windows1251);
    QCOMPARE(decoded.text, files::normaliseLineBreaks(files::decodeWindows1251(bytes)));
#endif
}

// Each entry of the Save dialog writes exactly its bytes; every separator
// and stand-in comes out as the character it is.
void TextCodecTest::saveFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    const QString da = units({0x0414, 0x0430, 0x0D, 0x0A, 0x6F, 0x6B});
    const QString kept = u"a\u2028b\u2029c\uFDD0d\uFDD1\r\n"_qs;
    const int utf16 = int(files::SaveFormat::Utf16), utf8 = int(files::SaveFormat::Utf8),
              crlf = int(files::SaveFormat::Utf8WindowsBreaks);
    QTest::newRow("Text file") << utf16 << da << hex("FF FE 14 04 30 04 0D 00 0A 00 6F 00 6B 00");
    QTest::newRow("UTF-8 text") << utf8 << da << hex("D0 94 D0 B0 0A 6F 6B");
    QTest::newRow("UTF-8 text, Windows line breaks") << crlf << da << hex("D0 94 D0 B0 0D 0A 6F 6B");
    QTest::newRow("separators in UTF-16")
        << utf16 << kept << hex("FF FE 61 00 28 20 62 00 29 20 63 00 D0 FD 64 00 D1 FD 0D 00 0A 00");
    QTest::newRow("separators in UTF-8") << utf8 << kept << hex("61 E2 80 A8 62 E2 80 A9 63 EF B7 90 64 EF B7 91 0A");
    QTest::newRow("separators in UTF-8 with CR LF")
        << crlf << kept << hex("61 E2 80 A8 62 E2 80 A9 63 EF B7 90 64 EF B7 91 0D 0A");
    QTest::newRow("empty UTF-8 is no bytes at all") << utf8 << QString() << QByteArray();
    QTest::newRow("a leading U+FEFF keeps a mark before it") << utf8 << u"\uFEFFa"_qs << hex("EF BB BF EF BB BF 61");
}

void TextCodecTest::saveFormats()
{
    QFETCH(int, format);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("saved.txt");
    files::saveTextFile(path, text, files::SaveFormat(format));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), bytes);
#ifndef Q_OS_WIN
    // Read back, every entry gives the same text.
    QCOMPARE(files::decodeTextFile(bytes).text, text);
#endif
}

void TextCodecTest::utf8CannotHoldALoneSurrogate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("never.txt");
    try {
        files::saveTextFile(path, units({0x61, 0xD800, 0x62}), files::SaveFormat::Utf8);
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains("Character 2 of the text is half of a UTF-16 pair (U+D800)"),
                 qPrintable(e.message()));
        QVERIFY(e.message().endsWith("save it as \"Text file\""));
    }
    QVERIFY(!QFile::exists(path));
    files::saveTextFile(path, units({0x61, 0xD800, 0x62})); // UTF-16 keeps it
    QVERIFY(QFile::exists(path));
}

void TextCodecTest::decodeForTheWidget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("CR") << QByteArray("a\rb\r") << "a\nb\n";
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << "a\n\nb";
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << "a\n\nb";
    QTest::newRow("LF only stays") << QByteArray("a\nb") << "a\nb";
    QTest::newRow("UTF-16 BE") << hex("FE FF 00 61 00 0D 00 0A 00 62") << "a\nb";
}

void TextCodecTest::decodeForTheWidget()
{
    QFETCH(QByteArray, bytes);
    QTEST(files::decodeTextFile(bytes, files::LineBreak::Lf).text, "text");
}

void TextCodecTest::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("worked example") << units({0x0414, 0x0430, 0x0D, 0x0A, 0x6F, 0x6B})
                                    << hex("FF FE 14 04 30 04 0D 00 0A 00 6F 00 6B 00");
    QTest::newRow("empty text is the mark alone") << QString() << hex("FF FE");
    QTest::newRow("outside the BMP as a surrogate pair") << units({0xD83D, 0xDE00}) << hex("FF FE 3D D8 00 DE");
}

void TextCodecTest::encode()
{
    QFETCH(QString, text);
    QTEST(files::encodeForSave(text), "bytes");
}

void TextCodecTest::savedFilesReadBackTheSame_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("Russian with breaks") << u"Привет,\r\nмир!\r\n"_qs;
    QTest::newRow("no-break space and line separator") << u"a\u00A0b\u2028c"_qs;
    QTest::newRow("outside the BMP") << u"😀 ok"_qs;
    QTest::newRow("empty") << QString();
}

void TextCodecTest::savedFilesReadBackTheSame()
{
    QFETCH(QString, text);
    QCOMPARE(files::decodeTextFile(files::encodeForSave(text)).text, text);
}

void TextCodecTest::windows1251MatchesIcu()
{
    QStringDecoder icu("windows-1251");
    if (!icu.isValid())
        QSKIP("This Qt has no Windows-1251 converter to compare with");
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue; // undefined in the code page
        const char byte = char(b);
        QCOMPARE(files::decodeWindows1251(QByteArrayView(&byte, 1)), QString(icu(QByteArrayView(&byte, 1))));
    }
}

void TextCodecTest::textToShow_data()
{
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("replaces");
    QTest::addColumn<QString>("shown");
    QTest::newRow("different text is shown whole") << "new\ntext" << "old" << true << "new\ntext";
    QTest::newRow("equal text changes nothing") << "same\nlines" << "same\nlines" << false << "";
    QTest::newRow("NULs are text") << QString::fromUtf16(u"a\0b\0c", 5) << "" << true
                                   << QString::fromUtf16(u"a\0b\0c", 5);
    QTest::newRow("empty file over text") << "" << "old" << true << "";
    QTest::newRow("empty file over nothing") << "" << "" << false << "";
}

void TextCodecTest::textToShow()
{
    QFETCH(QString, fileText);
    QFETCH(QString, current);
    QFETCH(bool, replaces);
    const std::optional<QString> shown = files::textToShow(fileText, current);
    QCOMPARE(shown.has_value(), replaces);
    if (shown)
        QTEST(*shown, "shown");
}

void TextCodecTest::onlyRegularFilesOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO nobody writes to") << "fifo";
    QTest::newRow("a device that never ends") << "/dev/zero";
    QTest::newRow("a folder") << "folder";
}

// Each would hang or read forever if opened; each is refused at once.
void TextCodecTest::onlyRegularFilesOpen()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = kind;
    if (kind == "fifo") {
        path = dir.filePath("pipe.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "folder") {
        path = dir.filePath("folder.txt");
        QVERIFY(QDir().mkdir(path));
    } else if (!QFileInfo::exists(path)) {
        QSKIP("no such device here");
    }
    try {
        files::loadTextFile(path);
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("Cannot open file \"%1\". It is not a regular file").arg(path));
    }
}

// A regular file that reports no size (as /proc files do) is still read whole.
void TextCodecTest::fileWithoutASizeIsReadWhole()
{
    const QString path = "/proc/self/status";
    if (!QFileInfo::exists(path))
        QSKIP("no /proc here");
    const QString text = files::loadTextFile(path).text;
    QVERIFY(text.startsWith("Name:"));
    QVERIFY(text.contains("\r\nPid:"));
}

void TextCodecTest::fileErrors()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.txt");
    try {
        files::loadTextFile(missing);
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("Cannot open file \"%1\". No such file or directory").arg(missing));
    }
    const QString inMissingFolder = dir.filePath("no/such/folder.txt");
    try {
        files::saveTextFile(inMissingFolder, u"x");
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QString("Cannot create file \"%1\". ").arg(inMissingFolder)),
                 qPrintable(e.message()));
        QVERIFY(!e.message().endsWith(u'.'));
    }
    try {
        files::saveTextFile(dir.path(), u"x"); // an existing folder cannot be written as a file
        QFAIL("no error");
    } catch (const Error &e) {
        QVERIFY2(e.message().startsWith(QString("Cannot create file \"%1\". ").arg(dir.path())),
                 qPrintable(e.message()));
    }
    QCOMPARE(files::trimmedReason("Access is denied. . "), QString("Access is denied"));
}

void TextCodecTest::saveReplacesWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(1000, 'x'));
    old.close();
    files::saveTextFile(path, u"ok");
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), hex("FF FE 6F 00 6B 00"));
}

void TextCodecTest::failedWriteKeepsTheOldFile()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath("good.txt");
    files::saveTextFile(path, u"good text");
    const QByteArray good = files::encodeForSave(u"good text");

    // A file size limit makes the disk refuse the data part-way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    bool failed = false;
    QString message;
    try {
        files::saveTextFile(path, QString(1000, u'я'));
    } catch (const Error &e) {
        failed = true;
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &previous);

    QVERIFY(failed);
    QVERIFY2(message.startsWith(QString("Cannot write file \"%1\". ").arg(path)), qPrintable(message));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), good);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"good.txt"}); // no temporary left behind
#else
    QSKIP("needs a file size limit");
#endif
}

void TextCodecTest::readOnlyTargetStaysUntouched()
{
    QTemporaryDir dir;
    QString path = dir.filePath("locked.txt");
    files::saveTextFile(path, u"keep");
    QFile::setPermissions(path, QFile::ReadOwner);
#ifdef Q_OS_UNIX
    // Root may write read-only files; a kernel file that refuses writing
    // even to root stands in for one.
    if (geteuid() == 0)
        path = "/sys/kernel/notes";
    if (!QFileInfo::exists(path))
        QSKIP("no file here that refuses writing");
#endif
    QFile before(path);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray kept = before.readAll();
    before.close();
    try {
        files::saveTextFile(path, u"new");
        QFAIL("no error");
    } catch (const Error &e) {
        // The kernel file may refuse as read-only rather than as denied.
        const QString prefix = QString("Cannot create file \"%1\". ").arg(path);
        QVERIFY2(e.message().startsWith(prefix), qPrintable(e.message()));
        const QString reason = e.message().mid(prefix.size());
        QVERIFY2(reason == "Permission denied" || reason == "Read-only file system", qPrintable(reason));
    }
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), kept);
}

void TextCodecTest::saveRefusesWhatIsNotARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << "fifo";
    QTest::newRow("a device") << "device";
}

void TextCodecTest::saveRefusesWhatIsNotARegularFile()
{
#ifdef Q_OS_UNIX
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QString path = dir.filePath("pipe");
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        path = "/dev/null";
    try {
        files::saveTextFile(path, u"text");
        QFAIL("no error");
    } catch (const Error &e) {
        QCOMPARE(e.message(), QString("Cannot create file \"%1\". It is not a regular file").arg(path));
    }
    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
    QVERIFY(kind == "fifo" ? S_ISFIFO(after.st_mode) : S_ISCHR(after.st_mode));
#else
    QSKIP("FIFOs and devices are Unix files");
#endif
}

void TextCodecTest::saveThroughALinkWritesItsTarget()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString target = dir.filePath("target.txt"), link = dir.filePath("link.txt");
    files::saveTextFile(target, u"old");
    QVERIFY(QFile::link(target, link));
    files::saveTextFile(link, u"ok");
    QVERIFY(QFileInfo(link).isSymLink());
    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), hex("FF FE 6F 00 6B 00"));
#else
    QSKIP("symbolic links are Unix files here");
#endif
}

// As root saving a user's file: owner, group, mode, extended attributes and
// the second name of a hard link stay as they were.
void TextCodecTest::saveKeepsWhatTheFileIs()
{
#ifdef Q_OS_LINUX
    // In the build folder: a file system that keeps user attributes.
    QTemporaryDir dir(QDir::currentPath() + "/saveXXXXXX");
    const QString path = dir.filePath("theirs.txt"), other = dir.filePath("other-name.txt");
    files::saveTextFile(path, u"old");
    const QByteArray name = QFile::encodeName(path);
    const bool root = ::geteuid() == 0;
    if (root)
        QCOMPARE(::chown(name.constData(), 4321, 4322), 0);
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    const bool attributes = ::setxattr(name.constData(), "user.pellavine", "kept", 4, 0) == 0;
    struct stat before {};
    QCOMPARE(::stat(name.constData(), &before), 0);

    // One name: a new file replaces it, taking over what the old one was.
    files::saveTextFile(path, u"new");
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode & 07777, mode_t(0640));
    if (attributes) {
        char value[16] = {};
        QCOMPARE(::getxattr(name.constData(), "user.pellavine", value, sizeof value), ssize_t(4));
        QCOMPARE(QByteArray(value), QByteArray("kept"));
    }

    // Two names: the file is written in place, both names see the new text.
    QCOMPARE(::link(name.constData(), QFile::encodeName(other).constData()), 0);
    files::saveTextFile(path, u"ok");
    struct stat linked {};
    QCOMPARE(::stat(name.constData(), &linked), 0);
    QCOMPARE(linked.st_nlink, nlink_t(2));
    QCOMPARE(linked.st_ino, after.st_ino);
    QCOMPARE(linked.st_uid, before.st_uid);
    QFile viaOther(other);
    QVERIFY(viaOther.open(QIODevice::ReadOnly));
    QCOMPARE(viaOther.readAll(), hex("FF FE 6F 00 6B 00"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"other-name.txt", "theirs.txt"}));
    if (!root)
        QSKIP("owner and group kept only checked as root, which may give a file to another user");
    if (!attributes)
        QSKIP("this file system keeps no user attributes");
#else
    QSKIP("owners, modes and hard links are checked on Linux");
#endif
}

// A linked file whose new text cannot all be written gets its old text back.
void TextCodecTest::failedInPlaceWriteKeepsTheOldText()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString path = dir.filePath("linked.txt");
    files::saveTextFile(path, u"good text");
    QVERIFY(QFile::link(path, dir.filePath("symbolic.txt"))); // not a second name
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath("second.txt")).constData()), 0);
    const QByteArray good = files::encodeForSave(u"good text");

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    QString message;
    try {
        files::saveTextFile(path, QString(1000, u'я'));
    } catch (const Error &e) {
        message = e.message();
    }
    setrlimit(RLIMIT_FSIZE, &previous);

    QVERIFY2(message.startsWith(QString("Cannot write file \"%1\". ").arg(path)), qPrintable(message));
    for (const char *name : {"linked.txt", "second.txt"}) {
        QFile kept(dir.filePath(name));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), good);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{"linked.txt", "second.txt", "symbolic.txt"}));
#else
    QSKIP("needs a file size limit");
#endif
}

// Each encoding's names, once: what the menu and the messages call it, and
// that reading a file as the one chosen names it back.
void TextCodecTest::encodingNames_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<QString>("describedLf"); // a file read so, with LF breaks, in the Save dialog
    using files::ChosenEncoding;
    QTest::newRow("UTF-8") << int(ChosenEncoding::Utf8) << "UTF-8" << "UTF-8" << "";
    QTest::newRow("Windows-1251") << int(ChosenEncoding::Windows1251) << "Windows-1251" << "Windows-1251"
                                  << "Windows-1251, LF line breaks";
    QTest::newRow("KOI8-R") << int(ChosenEncoding::Koi8R) << "KOI8-R" << "KOI8-R" << "KOI8-R, LF line breaks";
    QTest::newRow("CP866") << int(ChosenEncoding::Cp866) << "CP866" << "CP866 (DOS)" << "CP866, LF line breaks";
    QTest::newRow("ISO 8859-5") << int(ChosenEncoding::Iso8859_5) << "ISO 8859-5" << "ISO 8859-5"
                                << "ISO 8859-5, LF line breaks";
    QTest::newRow("Mac Cyrillic") << int(ChosenEncoding::MacCyrillic) << "Mac Cyrillic" << "Mac Cyrillic"
                                  << "Mac Cyrillic, LF line breaks";
    QTest::newRow("UTF-16 LE") << int(ChosenEncoding::Utf16LittleEndian) << "UTF-16" << "UTF-16 LE"
                               << "UTF-16, LF line breaks";
    QTest::newRow("UTF-16 BE") << int(ChosenEncoding::Utf16BigEndian) << "UTF-16 big-endian" << "UTF-16 BE"
                               << "UTF-16 big-endian, LF line breaks";
}

void TextCodecTest::encodingNames()
{
    QFETCH(int, chosen);
    const auto encoding = files::ChosenEncoding(chosen);
    const files::EncodingName &name = files::encodingName(encoding);
    QTEST(name.captionText(), "caption");
    QTEST(name.menuCaptionText(), "menuCaption");
    const files::DecodedText decoded = files::decodeTextFileAs("a\n", encoding);
    QCOMPARE(files::chosenEncodingOf(decoded), std::optional(encoding));
    const std::optional<files::FileFormat> format = files::formatAsRead(decoded);
    QTEST(format ? files::describeFormat(*format) : QString(), "describedLf");
    // The menu lists every encoding that can be chosen, each once.
    qsizetype listed = 0;
    for (const files::EncodingName &row : files::encodingNames())
        listed += row.chosen == encoding;
    QCOMPARE(listed, 1);
}

QTEST_GUILESS_MAIN(TextCodecTest)
#include "tst_textcodec.moc"
