// Every form of a Hunspell dictionary: a small dictionary's rules one by
// one, and the installed Russian and English ones, each form checked by
// Hunspell itself.

#include "affixexpander.h"
#include "dictionary.h"
#include "dictionaryfinder.h"
#include "error.h"
#include "formindex.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wordforms;

// The tests follow the path of the data: AffixExpander turns an affix file and a word file into a
// sorted list of forms, and FormIndex writes such a list to a file and answers from it.
class WordFormsTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and removed with the test object. File names must therefore differ
    // between tests, and the names starting with "none" must never be written, since they stand
    // for missing files.
    QTemporaryDir m_dir;

    // Returns the full path, ready to hand to AffixExpander. The file is closed when the local
    // QFile goes out of scope, so its content is complete by the time a caller reads it.
    QString write(const QString &name, const QString &text)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(name));
        file.write(text.toUtf8());
        return file.fileName();
    }

private slots:
    void smallDictionary()
    {
        // Suffix A has three rules, and the second applies only if the letter before "ать" is not
        // "ч": "читать" gives "читай", but "кричать" gives no such form. Prefix U combines with
        // the suffixes, as both are marked Y, so "читать" yields four forms and four more with
        // "не". With three from "кричать" and two from "завод" that makes 13.
        const QString affix = write("small.aff", u"SET UTF-8\n"
                                                 "PFX U Y 1\n"
                                                 "PFX U 0 не .\n"
                                                 "SFX A Y 3\n"
                                                 "SFX A ать аю ать\n"
                                                 "SFX A ать ай [^ч]ать\n"
                                                 "SFX A ть л ать\n"
                                                 "SFX B N 1\n"
                                                 "SFX B 0 ы [^кгх]\n"_qs);
        // The field after the tab describes the word and must end up neither in the form nor among
        // the flags.
        const QString words = write("small.dic", u"3\nчитать/AU\nкричать/A\nзавод/B\tpo:noun\n"_qs);
        const AffixExpander expander(affix, words);
        const std::vector<QString> forms = expander.allForms();
        QCOMPARE(QStringList(forms.begin(), forms.end()),
                 (QStringList{u"завод"_qs, u"заводы"_qs, u"кричал"_qs, u"кричать"_qs, u"кричаю"_qs, u"нечитай"_qs,
                              u"нечитал"_qs, u"нечитать"_qs, u"нечитаю"_qs, u"читай"_qs, u"читал"_qs, u"читать"_qs,
                              u"читаю"_qs}));
    }

    void unreadableFilesAreErrors()
    {
        QVERIFY_THROWS_EXCEPTION(Error, AffixExpander(m_dir.filePath("none.aff"), m_dir.filePath("none.dic")));
        // With FLAG long each flag is two characters, so "AaBb" means Aa and Bb. The expander must
        // refuse such a file rather than read four single flags.
        const QString longFlags = write("long.aff", "SET UTF-8\nFLAG long\n");
        QVERIFY_THROWS_EXCEPTION(Error, AffixExpander(longFlags, write("long.dic", "1\nx/AaBb\n")));
    }

    void installedDictionaries_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("Russian") << int(spelling::Language::Russian)
                                 << QStringList{u"здравствуйте"_qs, u"пишу"_qs, u"жду"_qs, u"заказа"_qs, u"ответа"_qs,
                                                u"красивая"_qs, u"ёлки"_qs};
        QTest::newRow("English") << int(spelling::Language::English)
                                 << QStringList{u"castles"_qs, u"unhappy"_qs, u"written"_qs, u"running"_qs};
    }

    void installedDictionaries()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        const auto files = spelling::findDictionary(spelling::Language(language), spelling::dictionaryFolders());
        if (!files)
            QFAIL("hunspell-ru and hunspell-en-us must be installed (scripts/install-deps.sh)");
        const std::vector<QString> forms = AffixExpander(files->affix, files->words).allForms();
        // binary_search works only on a sorted range, so this also relies on allForms returning
        // its list in QString order.
        for (const QString &word : expected)
            QVERIFY2(std::binary_search(forms.begin(), forms.end(), word), qPrintable(word));
        // Every form made is one Hunspell accepts (a sample across the list).
        const spelling::Dictionary hunspell(*files);
        int refused = 0;
        QString example;
        // Taking every 97th form keeps the run short yet reaches the whole list: 97,000 forms
        // would need 1,000 lookups.
        for (std::size_t i = 0; i < forms.size(); i += 97) {
            if (!hunspell.knows(forms[i])) {
                ++refused;
                example = forms[i];
            }
        }
        QVERIFY2(refused == 0, qPrintable(QStringLiteral("%1 refused, such as %2").arg(refused).arg(example)));

        // Kept in an index file and read in place.
        const QString path = m_dir.filePath(QStringLiteral("forms-%1.idx").arg(language));
        // The language number in the file name keeps the two rows from sharing an index.
        FormIndex::write(path, forms);
        FormIndex index;
        QVERIFY(index.open(path));
        // write drops repeats, so equal sizes also show that allForms returned none.
        QCOMPARE(index.size(), qsizetype(forms.size()));
        for (const QString &word : expected) {
            QVERIFY2(index.contains(word), qPrintable(word));
            // The prefix is the word without its last letter, such as "castle" for "castles"; the
            // word must be among the first 1000 matches.
            QVERIFY(index.startingWith(word.left(word.size() - 1), 1000).contains(word));
        }
    }

    void indexFindsByPrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("found");
        // The capitalised "Заказов" comes last, after "заказа"; by plain character codes the
        // capital would put it first.
        QTest::newRow("case ignored, in order") << u"ЗА"_qs << 10
                                                << QStringList{u"за"_qs, u"заказ"_qs, u"заказа"_qs, u"Заказов"_qs};
        QTest::newRow("within the limit") << u"зак"_qs << 2 << QStringList{u"заказ"_qs, u"заказа"_qs};
        QTest::newRow("none") << u"заб"_qs << 10 << QStringList{};
        QTest::newRow("across blocks") << u"слово"_qs << 3 << QStringList{u"слово000"_qs, u"слово001"_qs, u"слово002"_qs};
        // The only match is the last entry of the index, so the search has to reach the very end.
        QTest::newRow("after every block") << u"я"_qs << 10 << QStringList{u"яма"_qs};
    }

    void indexFindsByPrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(int, limit);
        // The list is out of order and holds "заказ" twice on purpose, so write has to sort it and
        // drop the repeat: 6 + 100 - 1 = 105 entries.
        std::vector<QString> forms{u"заказа"_qs, u"за"_qs, u"Заказов"_qs, u"заказ"_qs, u"заказ"_qs, u"яма"_qs};
        // Padding to three digits makes alphabetical order agree with numeric order, so the first
        // three matches are 000, 001 and 002.
        for (int i = 0; i < 100; ++i)
            forms.push_back(u"слово"_qs + QString::number(i).rightJustified(3, u'0'));
        const QString path = m_dir.filePath("small.idx");
        FormIndex::write(path, forms);
        FormIndex index;
        QVERIFY(index.open(path));
        QCOMPARE(index.size(), qsizetype(105)); // the repeat dropped
        QTEST(index.startingWith(prefix, limit), "found");
    }

    void aDamagedIndexIsNotUsed()
    {
        const QString path = m_dir.filePath("damaged.idx");
        std::vector<QString> forms;
        for (int i = 0; i < 100; ++i)
            forms.push_back(QString::number(i));
        FormIndex::write(path, forms);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The whole content is read before the file is cut, because the second half of the test
        // rebuilds the file from it.
        QByteArray bytes = file.readAll();
        // Cut short: the table points past the end.
        file.resize(30);
        file.close();
        FormIndex cut;
        QVERIFY(!cut.open(path));
        // Garbage in the body: answers stop, nothing breaks.
        for (qsizetype i = 16 + 4 * 4; i < bytes.size(); ++i)
            bytes[i] = char(0xff);
        // The first 32 bytes are left as written, so open still accepts the file although
        // everything behind them is 0xff.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        FormIndex garbled;
        QVERIFY(garbled.open(path));
        // Only the limit is checked, as the answer from a garbled body is not fixed. In the intact
        // index eleven entries start with "1": 1 itself and 10 to 19.
        QVERIFY(garbled.startingWith(u"1"_qs, 10).size() <= 10);
        FormIndex missing;
        // A missing index is an ordinary false, unlike a missing dictionary, which makes
        // AffixExpander throw.
        QVERIFY(!missing.open(m_dir.filePath("none.idx")));
    }
};

// Nothing here needs a window, so the tests run with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(WordFormsTest)
#include "tst_wordforms.moc"
