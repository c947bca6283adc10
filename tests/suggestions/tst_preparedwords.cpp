// What is prepared from the installed packages (the word counts, the forms'
// indexes), on small dictionaries and texts of the test's own: read from
// the build's folder first, made in the cache otherwise, and whatever else
// stands at a cache file's name (a link, a pipe, a huge or damaged file)
// never read through, waited on or trusted.

#include "checksum.h"
#include "formcache.h"
#include "kindsfile.h"
#include "morphdictionary.h"
#include "suggester.h"
#include "wordcontext.h"
#include "wordspreparation.h"

#include <QDir>
#include <QFile>
#include <QHashFunctions>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using namespace suggestions;

namespace {

int modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class PreparedWordsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_data;         // the data packages: dasher's texts
    QString m_dictionaries; // hunspell's files
    QString m_cache;

    void write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::shared_ptr<const wordforms::FormIndex> forms()
    {
        return preparedForms(spelling::Language::Russian, {m_data}, {m_dictionaries}, m_cache);
    }

    QString cacheFile(const QString &prefix)
    {
        const QStringList names = QDir(m_cache).entryList({prefix + u'*'}, QDir::Files | QDir::System);
        return names.isEmpty() ? QString() : QDir(m_cache).filePath(names.front());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_data = m_dir.filePath("data");
        m_dictionaries = m_dir.filePath("hunspell");
        write(m_dictionaries + "/ru_RU.aff", "SET UTF-8\nSFX A Y 2\nSFX A ать аю ать\nSFX A ать ал ать\n");
        write(m_dictionaries + "/ru_RU.dic", "4\nписать/A\nчитать/A\nписьмо\nпишу\n");
        write(m_dictionaries + "/en_US.aff", "SET UTF-8\n");
        write(m_dictionaries + "/en_US.dic", "2\nletter\nwrite\n");
        write(m_data + "/dasher/training_russian_RU.txt", QString("Я пишу письмо. Я читаю письмо. Читать и писать.").toUtf8());
        // Nothing prepared by a build: made here.
        setPreparedFolders({});
    }

    void init()
    {
        m_cache = m_dir.filePath(QStringLiteral("cache-%1").arg(QTest::currentTestFunction()));
        QDir(m_cache).removeRecursively();
    }

    // Made once into a cache folder of the user's alone; read back after.
    void madeOnceInAPrivateFolder()
    {
        const auto index = forms();
        QVERIFY(index && index->contains(u"читаю"));
        QCOMPARE(modeOf(m_cache), 0700);
        QCOMPARE(modeOf(cacheFile("forms-ru-")) & 0777, 0600);
    }

    // A build's prepared folder made from the same files is used as it is.
    void aPreparedFolderIsReadFirst()
    {
        const QString prepared = m_dir.filePath("prepared");
        {
            const auto made = preparedForms(spelling::Language::Russian, {m_data}, {m_dictionaries}, prepared);
            QVERIFY(made);
        }
        setPreparedFolders({prepared});
        const auto index = forms();
        setPreparedFolders({});
        QVERIFY(index && index->contains(u"письмо"));
        QVERIFY(!QDir(m_cache).exists()); // nothing made in the cache
    }

    // A program reading other data folders shares the cache folder: each
    // keeps its own files, which the other may be about to open. Only files
    // made from an older version of the same texts go (and those named
    // before the texts' paths were).
    void filesOfOtherTextsStay_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::newRow("forms") << "forms-ru-";
        QTest::newRow("counts") << "words-";
    }

    void filesOfOtherTextsStay()
    {
        QFETCH(QString, prefix);
        const QString mine = m_dir.filePath("mine-" + prefix);
        const QString others = m_dir.filePath("others-" + prefix);
        write(mine + "/dasher/training_russian_RU.txt", QString("Я пишу письмо.").toUtf8());
        write(others + "/dasher/training_russian_RU.txt", QString("Я читаю письмо.").toUtf8());
        const auto prepare = [&](const QString &data) {
            if (prefix == "words-")
                QVERIFY(preparedWordModel({data}, {m_dictionaries}, m_cache));
            else
                QVERIFY(preparedForms(spelling::Language::Russian, {data}, {m_dictionaries}, m_cache));
        };
        const auto files = [&] { return QDir(m_cache).entryList({prefix + u'*'}, QDir::Files); };
        prepare(mine);
        const QStringList first = files();
        QCOMPARE(first.size(), 1);
        const QString unsplit = prefix + "0123456789abcdef" + (prefix == "words-" ? ".model" : ".idx");
        write(m_cache + u'/' + unsplit, "made by an older program");
        prepare(others);
        const QStringList both = files();
        QCOMPARE(both.size(), 2);
        QVERIFY(both.contains(first.front()));
        QVERIFY(!both.contains(unsplit));
        const QString theirs = both.at(both.indexOf(first.front()) == 0 ? 1 : 0);
        // My texts updated: my older file goes, theirs stays.
        write(mine + "/dasher/training_russian_RU.txt", QString("Я пишу письмо. Я пишу ещё одно.").toUtf8());
        prepare(mine);
        const QStringList after = files();
        QCOMPARE(after.size(), 2);
        QVERIFY(after.contains(theirs));
        QVERIFY(!after.contains(first.front()));
    }

    // A link at the name is replaced, its target left as it was.
    void aLinkAtTheNameIsNotWrittenThrough()
    {
        {
            const auto first = forms(); // learns the name
        }
        const QString name = cacheFile("forms-ru-");
        const QString notes = m_dir.filePath("notes.txt");
        write(notes, "my notes\n");
        QFile::remove(name);
        QVERIFY(QFile::link(notes, name));
        const auto index = forms();
        QVERIFY(index && index->contains(u"пишу"));
        QFile kept(notes);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("my notes\n"));
        QVERIFY(!QFileInfo(name).isSymLink());
    }

    // A named pipe at the name: never opened to wait on; made anew.
    void aPipeAtTheNameIsNotWaitedOn()
    {
        {
            const auto first = forms();
        }
        const QString name = cacheFile("forms-ru-");
        QFile::remove(name);
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        const auto index = forms(); // would block for ever opening it
        QVERIFY(index && index->contains(u"пишу"));
        WordModel model;
        QVERIFY(!model.load(name.chopped(4) + ".model")); // missing: fine
        QFile::remove(name);
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        QVERIFY(!model.load(name));
    }

    // A file far larger than any model (a sparse 2 GB one) is refused, not read.
    void aHugeFileIsRefused()
    {
        QDir().mkpath(m_cache);
        const QString huge = m_cache + "/words-huge.model";
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(2) * 1024 * 1024 * 1024));
        file.close();
        WordModel model;
        QVERIFY(!model.load(huge));
    }

    // A model changed after it was made (one byte) is not used.
    void aDamagedModelIsMadeAgain()
    {
        const QString path = m_dir.filePath("damaged.model");
        WordModel model;
        model.addWord(u"пишу", 5);
        model.addWord(u"письмо", 3);
        model.addPair(u"пишу", u"письмо", 2);
        model.finish();
        model.save(path);
        WordModel read;
        QVERIFY(read.load(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 1);
        file.seek(0);
        file.write(bytes);
        file.close();
        WordModel damaged;
        QVERIFY(!damaged.load(path));
    }

    // The kinds of word as kept: read back the same; a changed byte, a file
    // cut short or one counting more kinds than it holds is refused.
    void kindsReadBackOrRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("as written") << QString();
        QTest::newRow("a byte changed") << u"byte"_qs;
        QTest::newRow("cut short") << u"cut"_qs;
        QTest::newRow("more kinds than it holds") << u"count"_qs;
        QTest::newRow("another file's magic") << u"magic"_qs;
    }

    void kindsReadBackOrRefused()
    {
        QFETCH(QString, damage);
        WordClasses::Counts counts;
        counts.kinds = {u"NOUN nomn"_qs, u"VERB"_qs, u"PREP в"_qs};
        counts.follows = {{0, 2.5, 1}, {3, 0, 0.25}, {7, 1, 0}};
        counts.asFirst = {3.5, 3.25, 8};
        counts.asSecond = {10, 3.5, 1.25};
        counts.total = 14.75;
        const QString path = m_dir.filePath("test.kinds");
        saveWordKinds(path, counts);
        if (!damage.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray bytes = file.readAll();
            file.close();
            if (damage == u"byte")
                bytes[bytes.size() - 5] = char(bytes[bytes.size() - 5] ^ 0x10);
            else if (damage == u"cut")
                bytes.chop(8);
            else if (damage == u"magic")
                bytes[0] = 'X';
            else
                bytes[12 + 3] = char(0x7F); // the count, checksum mended below
            if (damage == u"count") {
                const quint32 sum = checksumOf(bytes.constData() + 12, bytes.size() - 12);
                std::memcpy(bytes.data() + 8, &sum, sizeof sum);
            }
            write(path, bytes);
        }
        const std::optional<WordClasses::Counts> read = loadWordKinds(path);
        QCOMPARE(bool(read), damage.isEmpty());
        if (read) {
            QCOMPARE(read->kinds, counts.kinds);
            QVERIFY(read->follows == counts.follows);
            QVERIFY(read->asFirst == counts.asFirst && read->asSecond == counts.asSecond);
            QCOMPARE(read->total, counts.total);
        }
    }

    // A cache folder that cannot be written: said, and the words still come.
    void aCacheThatCannotBeWrittenIsSaid()
    {
        write(m_cache + "/placeholder", "");
        QVERIFY(QFile::setPermissions(m_cache, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (::geteuid() == 0) {
            // root writes anyway: a file where the folder should be instead.
            QVERIFY(QFile::setPermissions(m_cache, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
            QDir(m_cache).removeRecursively();
            write(m_cache, "not a folder");
        }
        const auto model = preparedWordModel({m_data}, {m_dictionaries}, m_cache);
        QVERIFY(model && !model->isEmpty());
        QVERIFY2(!cacheProblem().isEmpty(), "nothing said");
        QFile::setPermissions(m_cache, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The same texts make the same file whatever order a hash keeps them in
    // (a build's files are compared with what a program reads, and a
    // package is built again): spellings folding to one word, ties in the
    // counts, the padding between fields.
    void theSameTextsMakeTheSameFile()
    {
        const QString data = m_dir.filePath("repeated");
        QString text;
        for (int i = 0; i < 300; ++i)
            text += QStringLiteral("Все всё ВСЕ ёлка Елка слово%1 и слово%2. ").arg(i).arg(i % 17);
        write(data + "/dasher/training_russian_RU.txt", text.toUtf8());
        QByteArray first;
        for (int run = 0; run < 4; ++run) {
            QHashSeed::resetRandomGlobalSeed();
            const QString cache = m_dir.filePath(QStringLiteral("run-%1").arg(run));
            QStringList problems;
            preparedWordModel({data}, {m_dictionaries}, cache, &problems);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
            const QStringList names = QDir(cache).entryList({u"words-*"_qs}, QDir::Files);
            QCOMPARE(names.size(), 1);
            QFile file(QDir(cache).filePath(names.front()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            if (run == 0)
                first = bytes;
            else
                QVERIFY2(bytes == first, qPrintable(QStringLiteral("run %1 made another file").arg(run)));
        }
    }

    // At a first start the counts come first; the forms join when ready.
    void theCountsComeBeforeTheForms()
    {
        // The test's small dictionaries, not the installed ones (which take
        // long unoptimised).
        qputenv("DICPATH", QFile::encodeName(m_dictionaries));
        const auto restore = qScopeGuard([] { qunsetenv("DICPATH"); });
        Suggester suggester({m_data}, QString(), m_cache);
        QSignalSpy loaded(&suggester, &Suggester::modelsLoaded);
        QSignalSpy preparing(&suggester, &Suggester::formsPreparingChanged);
        suggester.setEnabled(true);
        QVERIFY(loaded.wait(10000));
        QVERIFY(suggester.hasModel());
        QVERIFY(suggester.isPreparingForms());
        QVERIFY(QTest::qWaitFor([&] { return !suggester.isPreparingForms(); }, 20000));
        QCOMPARE(preparing.count(), 2);
        // The counts, the forms, and with the morphology the kinds of word
        // (read from the counts beside the forms), each once.
        const int joining = morphology::Dictionary::shared()->isOpen() ? 3 : 2;
        QVERIFY(QTest::qWaitFor([&] { return loaded.count() >= joining; }, 20000));
        QTest::qWait(100);
        QCOMPARE(loaded.count(), joining);
    }
};

QTEST_GUILESS_MAIN(PreparedWordsTest)
#include "tst_preparedwords.moc"
