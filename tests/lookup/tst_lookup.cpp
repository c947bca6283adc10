// Look Up: the dict server's files read (plain and gzip), and answers
// from the installed Mueller dictionary both ways.

#include "dictdfile.h"
#include "dictionary.h"
#include "dictionaryfinder.h"
#include "error.h"
#include "wordlookup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

#include <zlib.h>

#include <memory>

using namespace lookup;

namespace {

// The index's base-64 numbers.
QByteArray number(qint64 value)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QByteArray out;
    do {
        out.prepend(digits[value % 64]);
        value /= 64;
    } while (value > 0);
    return out;
}

void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class LookupTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<WordLookup> m_mueller;
    std::unique_ptr<spelling::Dictionary> m_russian;
    std::unique_ptr<spelling::Dictionary> m_english;

    // A small dictionary: three articles, an index with a "00-database" entry.
    QString smallDictionary()
    {
        const QByteArray articles[] = {
            "00-database-short\n   Test\n",
            "castle\n   _n. замок; дворец\n",
            "lock\n   1) локон\n   2) замок (в двери)\n",
            "Lock\n   _n. (капитал) шлюз\n",
        };
        const char *headwords[] = {"00-database-short", "castle", "lock", "Lock"};
        QByteArray data, index;
        for (int i = 0; i < 4; ++i) {
            index += QByteArray(headwords[i]) + '\t' + number(data.size()) + '\t' + number(articles[i].size()) + '\n';
            data += articles[i];
        }
        write(m_dir.filePath("small.index"), index);
        write(m_dir.filePath("small.dict"), data);
        return m_dir.filePath("small");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString index = findDictdFile(QStringLiteral("mueller7.index"));
        const QString data = findDictdFile(QStringLiteral("mueller7.dict.dz"));
        const auto ru = spelling::findDictionary(spelling::Language::Russian, spelling::dictionaryFolders());
        const auto en = spelling::findDictionary(spelling::Language::English, spelling::dictionaryFolders());
        if (index.isEmpty() || data.isEmpty() || !ru || !en)
            QFAIL("mueller7-dict, hunspell-ru and hunspell-en-us must be installed (scripts/install-deps.sh)");
        m_russian = std::make_unique<spelling::Dictionary>(*ru);
        m_english = std::make_unique<spelling::Dictionary>(*en);
        m_mueller = std::make_unique<WordLookup>(std::make_unique<DictdFile>(index, data), [this](const QString &word) {
            const bool russian = word.front().script() == QChar::Script_Cyrillic;
            return (russian ? m_russian : m_english)->stems(word);
        });
    }

    void readsTheIndex()
    {
        const QString base = smallDictionary();
        const DictdFile file(base + ".index", base + ".dict");
        QCOMPARE(file.entries().size(), std::size_t(3)); // the database's own entry left out
        const auto found = file.find(u"LOCK");
        QCOMPARE(found.size(), std::size_t(2)); // case ignored
        QCOMPARE(file.article(*found.front()), QString("lock\n   1) локон\n   2) замок (в двери)\n"));
    }

    void badFilesAreErrors_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::newRow("not base 64") << QByteArray("castle\t!!\tB\n");
        QTest::newRow("no tabs") << QByteArray("castle\n");
        QTest::newRow("past the end") << QByteArray("castle\tA\t////\n");
    }

    void badFilesAreErrors()
    {
        QFETCH(QByteArray, index);
        write(m_dir.filePath("bad.index"), index);
        write(m_dir.filePath("bad.dict"), "castle\n   замок\n");
        QVERIFY_THROWS_EXCEPTION(Error, DictdFile(m_dir.filePath("bad.index"), m_dir.filePath("bad.dict")));
        QVERIFY_THROWS_EXCEPTION(Error, DictdFile(m_dir.filePath("missing.index"), m_dir.filePath("bad.dict")));
    }

    // A few megabytes that unpack to gigabytes: refused, with a message,
    // before the memory goes.
    void aDictionaryThatUnpacksTooLargeIsRefused()
    {
        const QString bomb = m_dir.filePath("bomb.dict.dz");
        {
            gzFile out = gzopen(QFile::encodeName(bomb).constData(), "wb9");
            QVERIFY(out);
            const QByteArray zeros(1 << 20, '\0');
            // Written whole (a full disk would leave a stream cut short, read as damaged).
            for (int i = 0; i < 300; ++i)
                QCOMPARE(gzwrite(out, zeros.constData(), unsigned(zeros.size())), int(zeros.size()));
            QCOMPARE(gzclose(out), Z_OK);
        }
        QVERIFY(QFileInfo(bomb).size() < 2 * 1024 * 1024);
        try {
            DictdFile::readArticles(bomb);
            QFAIL("read");
        } catch (const Error &error) {
            QVERIFY2(error.message().contains("more than any real one"), qPrintable(error.message()));
        }
    }

    void russianWordsFindTheirArticles()
    {
        const QString base = smallDictionary();
        WordLookup lookup(std::make_unique<DictdFile>(base + ".index", base + ".dict"));
        const LookUpAnswer answer = lookup.lookUp(u"замо́к"_qs); // a stress mark is no letter
        QCOMPARE(answer.word, u"замок"_qs);
        // The article where it comes first in its line first, only its
        // lines, their senses numbered as shown.
        QCOMPARE(answer.text, u"castle\n   n. замок; дворец\n\nlock\n   1) замок (в двери)"_qs);
        QCOMPARE(lookup.lookUp(u"шлюз"_qs).text, u"Lock\n   n. (капитал) шлюз"_qs);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("foundAs");
        QTest::addColumn<QStringList>("contains");
        QTest::newRow("English word") << u"castle"_qs << QString()
                                      << QStringList{u"castle"_qs, u"[ˈkɑ:sl]"_qs, u"замок"_qs};
        QTest::newRow("English word with a capital") << u"Castle"_qs << QString() << QStringList{u"замок"_qs};
        QTest::newRow("English form") << u"castles"_qs << u"castle"_qs << QStringList{u"замок"_qs};
        QTest::newRow("Russian word") << u"замок"_qs << QString() << QStringList{u"castle"_qs, u"lock"_qs};
        QTest::newRow("Russian form") << u"замками"_qs << u"замок"_qs << QStringList{u"castle"_qs};
        QTest::newRow("Russian verb form") << u"пишу"_qs << u"писать"_qs << QStringList{u"write"_qs};
        QTest::newRow("ё written as е") << u"еж"_qs << QString() << QStringList{u"hedgehog"_qs};
        // Taken whole, as a double click and spelling take it.
        QTest::newRow("a hyphenated word") << u"из-за"_qs << QString() << QStringList{u"for\n      1) из-за"_qs};
        QTest::newRow("a hyphenated adverb") << u"по-английски"_qs << QString() << QStringList{u"English"_qs};
    }

    void answers()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, contains);
        const LookUpAnswer answer = m_mueller->lookUp(word);
        QVERIFY2(answer.found(), qPrintable(word));
        QTEST(answer.foundAs, "foundAs");
        for (const QString &part : contains)
            QVERIFY2(answer.text.contains(part), qPrintable(part + " in " + answer.text.left(300)));
        QVERIFY(!answer.text.contains(u"_n."));
    }

    // A Russian word's articles: those whose headword it translates come
    // first, not those where it stands in a phrase ("Judges: Книга судей").
    void translationsComeFirst_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("headword"); // among the first two
        QTest::newRow("книга") << u"книга"_qs << u"book"_qs;
        QTest::newRow("ремонт") << u"ремонт"_qs << u"repair"_qs;
        QTest::newRow("квартира, British") << u"квартира"_qs << u"flat"_qs;
        QTest::newRow("квартира, American") << u"квартира"_qs << u"apartment"_qs;
        QTest::newRow("дом") << u"дом"_qs << u"house"_qs;
        QTest::newRow("собака") << u"собака"_qs << u"dog"_qs;
        QTest::newRow("писать") << u"писать"_qs << u"write"_qs;
        QTest::newRow("человек") << u"человек"_qs << u"man"_qs;
    }

    void translationsComeFirst()
    {
        QFETCH(QString, word);
        QFETCH(QString, headword);
        const QStringList articles = m_mueller->lookUp(word).text.split(u"\n\n"_qs);
        QStringList first;
        for (const QString &article : articles.mid(0, 2))
            first << article.section(u'\n', 0, 0);
        QVERIFY2(first.contains(headword), qPrintable(first.join(u", ")));
    }

    // Only where no article translates a Russian word are those that use it
    // shown, and the answer says so.
    void examplesOnlyWhereNothingTranslates()
    {
        const LookUpAnswer translated = m_mueller->lookUp(u"книга"_qs);
        QVERIFY(!translated.fromExamples);
        QVERIFY(!translated.text.contains(u"о которой вы говорите"_qs));
        QVERIFY(!translated.text.contains(u"\nwhich\n"_qs) && !translated.text.startsWith(u"which\n"_qs));
        const LookUpAnswer used = m_mueller->lookUp(u"по-английски"_qs);
        QVERIFY(used.found());
        QVERIFY(used.fromExamples);
        QVERIFY(m_mueller->translations({u"по-английски"_qs}).isEmpty());
    }

    void unknownWordsAreNotFound()
    {
        QVERIFY(!m_mueller->lookUp(u"qwzxv"_qs).found());
        QVERIFY(!m_mueller->lookUp(u"шмырдяк"_qs).found());
        QVERIFY(!m_mueller->lookUp(u"  "_qs).found());
    }
};

QTEST_GUILESS_MAIN(LookupTest)
#include "tst_lookup.moc"
