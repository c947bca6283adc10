// Every data file the program reads (the forms' index, the cache, the dict
// server's dictionaries that Look Up and the stressed words come from, the
// word counts' texts, the Hunspell dictionaries, the sayings) refuses a
// named pipe at its name at once, or a link to one, and never waits for a
// writer.
#include "cachefile.h"
#include "dictdfile.h"
#include "dictionary.h"
#include "error.h"
#include "formindex.h"
#include "modelfiles.h"
#include "pipeguard.h"
#include "regularfile.h"
#include "sayings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <sys/stat.h>

// Reads the file at the path; true when it was refused (or left out).
using Reader = std::function<bool(const QString &path)>;
Q_DECLARE_METATYPE(Reader)

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

template <typename Call>
bool throwsError(Call call)
{
    try {
        call();
    } catch (const Error &error) {
        return error.message().contains(u"not a regular file");
    }
    return false;
}

} // namespace

class DataFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void aPipeIsRefusedAtOnce_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<bool>("throughLink");
        const std::vector<std::pair<const char *, Reader>> readers = {
            {"a file opened as data", [](const QString &path) {
                 QFile file;
                 QString why;
                 return !openRegularFile(file, path, &why) && why.contains(u"not a regular file");
             }},
            {"the forms' index", [](const QString &path) { return !wordforms::FormIndex().open(path); }},
            {"a cache file", [](const QString &path) { return !readCacheFile(path, 1024 * 1024); }},
            {"a dict server's dictionary", [](const QString &path) {
                 return throwsError([&] { lookup::DictdFile::readArticles(path); });
             }},
            {"a text of word counts", [](const QString &path) {
                 suggestions::WordModel model;
                 return suggestions::loadModelSource(model, {path, suggestions::ModelSource::Kind::Text, 1})
                     .contains(u"not a regular file");
             }},
            {"a Hunspell dictionary's words", [](const QString &path) {
                 const QString affix = QFileInfo(path).dir().filePath(QStringLiteral("ru.aff"));
                 return write(affix, "SET UTF-8\n") && throwsError([&] { spelling::Dictionary({affix, path}); });
             }},
            {"a Hunspell dictionary's stems counted", [](const QString &path) {
                 const QString affix = QFileInfo(path).dir().filePath(QStringLiteral("ru.aff"));
                 suggestions::WordModel model;
                 suggestions::addDictionaryWords(model, path, affix);
                 model.finish();
                 return model.isEmpty();
             }},
            {"a theme of sayings", [](const QString &path) {
                 // Beside a theme that is read.
                 const QString folder = QFileInfo(path).path();
                 return write(folder + QStringLiteral("/work"), "Без труда\n%\n")
                     && suggestions::sayingsText(folder, {}).trimmed() == u"Без труда";
             }},
        };
        for (const auto &[name, reader] : readers) {
            QTest::addRow("%s, a pipe", name) << reader << false;
            QTest::addRow("%s, a link to a pipe", name) << reader << true;
        }
    }

    void aPipeIsRefusedAtOnce()
    {
        QFETCH(Reader, reader);
        QFETCH(bool, throughLink);
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString path = throughLink ? dir.filePath(QStringLiteral("ru.dic")) : pipe;
        if (throughLink)
            QVERIFY(QFile::link(pipe, path));
        bool refused = false;
        QVERIFY2(returnsWithoutWaiting(pipe, [&] { refused = reader(path); }), "the reader waited on the pipe");
        QVERIFY(refused);
    }

    // A file is read whole up to the bound, never past it.
    void aFileIsReadWithinItsBound_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        QTest::newRow("empty") << 0 << true;
        QTest::newRow("small") << 100 << true;
        QTest::newRow("larger than a read's piece") << 200 * 1024 << true;
        QTest::newRow("at the bound") << 256 * 1024 << true;
        QTest::newRow("a byte past it") << 256 * 1024 + 1 << false;
    }

    void aFileIsReadWithinItsBound()
    {
        QFETCH(int, size);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data"));
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            bytes[i] = char(i * 7);
        QVERIFY(write(path, bytes));
        QByteArray got;
        QString why;
        QCOMPARE(readRegularFile(path, 256 * 1024, got, &why), read);
        QCOMPARE(got, read ? bytes : QByteArray());
        QCOMPARE(why.contains(u"larger than 256 KB"), !read);
    }
};

QTEST_GUILESS_MAIN(DataFilesTest)
#include "tst_datafiles.moc"
