// The morphology's file as the program finds and opens it: only a regular
// file (a pipe at the name is refused at once, never waited on), every
// offset and count checked against the file's size (crafted files with a
// right checksum refused with their reason), the shared dictionary opened
// off the asking thread, and the build's file read only by a program in
// the build tree.
#include "checksum.h"
#include "morphdictionary.h"
#include "morphfile.h"
#include "pipeguard.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <cstring>
#include <functional>
#include <sys/stat.h>

using morphology::Dictionary;
using morphology::Section;
using morphology::SectionPlace;

using Change = std::function<void(QByteArray &)>;
Q_DECLARE_METATYPE(Change)

namespace {

QByteArray smallFile()
{
    QFile file(QStringLiteral(PELLAVINE_SMALL_MORPHOLOGY));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

constexpr qsizetype placesAt = sizeof(morphology::FileHeader);

SectionPlace placeOf(const QByteArray &bytes, Section section)
{
    SectionPlace place;
    std::memcpy(&place, bytes.constData() + placesAt + qsizetype(section) * qsizetype(sizeof(SectionPlace)),
                sizeof(place));
    return place;
}

void setPlace(QByteArray &bytes, Section section, SectionPlace place)
{
    std::memcpy(bytes.data() + placesAt + qsizetype(section) * qsizetype(sizeof(SectionPlace)), &place, sizeof(place));
}

void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

void put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    std::memcpy(bytes.data() + at, &value, 2);
}

quint32 get32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    std::memcpy(&value, bytes.constData() + at, 4);
    return value;
}

// The checksum made right again, as a crafted file would have it.
void sign(QByteArray &bytes)
{
    const quint32 sum = checksumOf(bytes.constData() + placesAt, bytes.size() - placesAt);
    std::memcpy(bytes.data() + offsetof(morphology::FileHeader, checksum), &sum, 4);
}

QString write(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("ru.morph"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace

class MorphologyFileTest : public QObject
{
    Q_OBJECT

private slots:
    // The small file converted as the real one is reads as a dictionary:
    // what the crafted files below are made from.
    void theSmallFileOpens()
    {
        Dictionary dictionary;
        QVERIFY2(dictionary.open(QStringLiteral(PELLAVINE_SMALL_MORPHOLOGY)), qPrintable(dictionary.problem()));
        QVERIFY(dictionary.problem().isEmpty());
        QStringList readings;
        for (const morphology::Parse &parse : dictionary.analyse(u"столами"))
            readings << parse.lemma + u' ' + parse.tag.toString();
        QCOMPARE(readings, QStringList{u"стол NOUN inan masc plur ablt"_qs});
        const std::vector<morphology::Parse> yo = dictionary.analyse(u"елки");
        QVERIFY(!yo.empty());
        QCOMPARE(yo.front().lemma, u"ёлка"_qs);
        const std::vector<morphology::Parse> table = dictionary.paradigm(dictionary.analyse(u"пишет").front());
        QCOMPARE(table.size(), std::size_t(4));
        QCOMPARE(table.front().form, u"писать"_qs);
        QVERIFY(!dictionary.guess(u"гостами").empty());
    }

    // Each crafted file has a right checksum (but the row that changes a
    // byte after signing); every one is refused with its reason, and
    // nothing is read through it.
    void craftedFilesAreRefused_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("reason");
        const auto count = [](Section s, std::function<quint32(SectionPlace)> value) {
            return Change([s, value](QByteArray &b) { put32(b, placeOf(b, s).offset, value(placeOf(b, s))); });
        };
        QTest::newRow("a string count that wraps the table's size")
            << count(Section::Suffixes, [](SectionPlace p) { return p.length / 4; })
            << "its table of suffixes counts more strings than it holds";
        QTest::newRow("the largest string count") << count(Section::Tags, [](SectionPlace) { return 0xFFFFFFFFu; })
                                                  << "its table of tags counts more strings than it holds";
        QTest::newRow("a string ending past its table") << Change([](QByteArray &b) {
            const SectionPlace p = placeOf(b, Section::Prefixes);
            put32(b, p.offset + 4, p.length);
        }) << "a string of its table of prefixes runs past the table";
        QTest::newRow("strings out of order") << Change([](QByteArray &b) {
            const SectionPlace p = placeOf(b, Section::Tags);
            put32(b, p.offset + 4, get32(b, p.offset + 8) + 1);
        }) << "a string of its table of tags runs past the table";
        QTest::newRow("an offset past the end") << Change([](QByteArray &b) {
            setPlace(b, Section::Paradigms, {quint32(b.size() + 4), 8});
        }) << "its paradigms section lies outside the file";
        QTest::newRow("an offset and a length that wrap 32 bits") << Change([](QByteArray &b) {
            setPlace(b, Section::WordUnits, {0xFFFFFFF0u, 0x20});
        }) << "its word graph section lies outside the file";
        QTest::newRow("a section over the header") << Change([](QByteArray &b) {
            setPlace(b, Section::Suffixes, {0, 16});
        }) << "its suffixes section lies outside the file";
        QTest::newRow("a truncated section") << Change([](QByteArray &b) {
            b.chop(b.size() - qsizetype(placeOf(b, Section::ProbabilityGuide).offset) - 1);
        }) << "its readings' shares' guide section lies outside the file";
        QTest::newRow("a guide shorter than its units") << Change([](QByteArray &b) {
            SectionPlace p = placeOf(b, Section::WordGuide);
            p.length -= 2;
            setPlace(b, Section::WordGuide, p);
        }) << "its word graph's guide does not match its units";
        QTest::newRow("more paradigms than the section holds") << Change([](QByteArray &b) {
            put16(b, placeOf(b, Section::Paradigms).offset, 0xFFFF);
        }) << "its paradigm 4 runs past the section of paradigms";
        QTest::newRow("a paradigm longer than the section") << Change([](QByteArray &b) {
            put16(b, placeOf(b, Section::Paradigms).offset + 2, 0xFFFF);
        }) << "its paradigm 0 runs past the section of paradigms";
        QTest::newRow("a paradigm naming a suffix the table lacks") << Change([](QByteArray &b) {
            put16(b, placeOf(b, Section::Paradigms).offset + 4, 0xFFFF);
        }) << "its paradigm 0 names a string its tables lack";
        QTest::newRow("a grammeme no tag has") << Change([](QByteArray &b) {
            const SectionPlace p = placeOf(b, Section::Tags);
            const qsizetype at = b.indexOf("NOUN", p.offset);
            b.replace(at, 4, "NOUX");
        }) << u"its tags do not read: the morphology names a grammeme it does not know, \u201CNOUX\u201D "
              u"(in \u201CNOUX,inan,masc sing,nomn\u201D)"_qs;
        QTest::newRow("an empty word graph") << Change([](QByteArray &b) {
            setPlace(b, Section::WordUnits, {placeOf(b, Section::WordUnits).offset, 0});
            setPlace(b, Section::WordGuide, {placeOf(b, Section::WordGuide).offset, 0});
        }) << "its word graph is empty";
        QTest::newRow("sections not counted so") << Change([](QByteArray &b) {
            put32(b, offsetof(morphology::FileHeader, sections), 3);
        }) << "it has 3 sections, not 10";
        QTest::newRow("not a morphology file") << Change([](QByteArray &b) { b[0] = 'X'; })
                                               << "it is not a morphology file of this version of Pellavine";
        QTest::newRow("cut before its table of sections") << Change([](QByteArray &b) { b.truncate(20); })
                                                          << "it is too short to be a morphology file";
    }

    void craftedFilesAreRefused()
    {
        QFETCH(Change, change);
        QFETCH(QString, reason);
        QByteArray bytes = smallFile();
        QVERIFY(!bytes.isEmpty());
        change(bytes);
        if (bytes.size() > placesAt)
            sign(bytes);
        QTemporaryDir dir;
        const QString path = write(dir, bytes);
        Dictionary dictionary;
        QVERIFY(!dictionary.open(path));
        QCOMPARE(dictionary.problem(), reason);
        QCOMPARE(dictionary.path(), path);
        QVERIFY(!dictionary.isOpen());
        QVERIFY(dictionary.analyse(u"стол").empty());
        QVERIFY(dictionary.guess(u"гостами").empty());
        // The structure is checked without the checksum too (the fuzzer's way).
        QVERIFY(!dictionary.open(path, Dictionary::Check::StructureOnly));
    }

    // A byte changed after the file was made: the checksum tells.
    void aChangedByteIsRefused()
    {
        QByteArray bytes = smallFile();
        QVERIFY(!bytes.isEmpty());
        bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x10);
        QTemporaryDir dir;
        const QString path = write(dir, bytes);
        Dictionary dictionary;
        QVERIFY(!dictionary.open(path));
        QCOMPARE(dictionary.problem(), u"it has changed since it was made (its checksum does not match)"_qs);
        // Opening again after a refusal: the good file opens.
        QVERIFY2(dictionary.open(QStringLiteral(PELLAVINE_SMALL_MORPHOLOGY)), qPrintable(dictionary.problem()));
        QVERIFY(!dictionary.analyse(u"стол").empty());
    }

    // What is at the name but no regular file: refused at once, the open
    // never waiting for a writer.
    void onlyRegularFilesOpen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notRegular = u"it is not a regular file (a folder, a pipe or a device)"_qs;
        QTest::newRow("a named pipe") << "pipe" << notRegular;
        QTest::newRow("a link to a named pipe") << "link to pipe" << notRegular;
        QTest::newRow("a folder") << "folder" << notRegular;
        QTest::newRow("a device") << "device" << notRegular;
        QTest::newRow("nothing") << "nothing" << u"there is no such file"_qs;
        QTest::newRow("a link to nothing") << "dangling link" << u"there is no such file"_qs;
    }

    void onlyRegularFilesOpen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString path = dir.filePath(QStringLiteral("ru.morph"));
        if (kind == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"link to pipe")
            QVERIFY(QFile::link(pipe, path));
        else if (kind == u"folder")
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ru.morph")));
        else if (kind == u"device")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (kind == u"dangling link")
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")), path));
        Dictionary dictionary;
        bool opened = true;
        QVERIFY2(returnsWithoutWaiting(kind == u"pipe" ? path : pipe, [&] { opened = dictionary.open(path); }),
                 "the open waited for a writer to the pipe");
        QVERIFY(!opened);
        QCOMPARE(dictionary.problem(), reason);
    }

    // A link to a regular file is followed (distributions link data files).
    void aLinkToTheFileOpens()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ru.morph"));
        QVERIFY(QFile::link(QStringLiteral(PELLAVINE_SMALL_MORPHOLOGY), path));
        Dictionary dictionary;
        QVERIFY2(dictionary.open(path), qPrintable(dictionary.problem()));
    }

    // The shared dictionary is opened on a thread of its own: the asking
    // thread gets a future at once and nothing until it is done; a pipe
    // at its name is refused there too.
    void theSharedDictionaryOpensOffTheAskingThread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ru.morph"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        Dictionary::setSharedPath(path);
        QVERIFY(!Dictionary::sharedIfOpened());
        QFutureWatcher<std::shared_ptr<const Dictionary>> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcherBase::finished);
        watcher.setFuture(Dictionary::sharedOpening());
        QVERIFY(watcher.isFinished() || finished.wait(60000));
        const std::shared_ptr<const Dictionary> shared = watcher.result();
        QVERIFY(shared);
        QVERIFY(!shared->isOpen());
        QCOMPARE(shared->problem(), u"it is not a regular file (a folder, a pipe or a device)"_qs);
        QCOMPARE(shared->path(), path);
        QCOMPARE(Dictionary::sharedIfOpened(), shared);
        QCOMPARE(Dictionary::shared(), shared);
        // Asked again: the same, not opened again.
        QCOMPARE(Dictionary::sharedOpening().result(), shared);
    }

    // The build's file is read only by a program in the build tree: the
    // same program in a folder of the tree without share/ beside it reads
    // the build's; copied out of the tree, it looks only beside itself.
    void anInstalledProgramReadsOnlyInstalledPaths()
    {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/morphology_path");
        const auto pathFrom = [&program](const QString &folder) {
            if (!QDir(folder).mkpath(QStringLiteral("bin")))
                return QString();
            const QString copy = folder + QStringLiteral("/bin/morphology_path");
            if (!QFile::copy(program, copy))
                return QString();
            QProcess run;
            run.start(copy, {});
            if (!run.waitForFinished() || run.exitCode() != 0)
                return QString();
            return QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
        };
        QTemporaryDir inTree(QCoreApplication::applicationDirPath() + QStringLiteral("/installed-XXXXXX"));
        QCOMPARE(pathFrom(inTree.path()), QStringLiteral(PELLAVINE_MORPHOLOGY_FILE));
        QTemporaryDir outside;
        QCOMPARE(pathFrom(outside.path()), QDir::cleanPath(outside.filePath(QStringLiteral("share/pellavine/ru.morph"))));
    }
};

QTEST_GUILESS_MAIN(MorphologyFileTest)
#include "tst_morphologyfile.moc"
