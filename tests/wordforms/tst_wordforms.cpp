// Every form of a Hunspell dictionary: a small dictionary's rules one by
// one, and the installed Russian and English ones, each form checked by
// Hunspell itself.

#include "affixexpander.h"
#include "dictionary.h"
#include "dictionaryfinder.h"
#include "error.h"
#include "formindex.h"
#include "formindexwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace wordforms;

// Checks a chain of steps: AffixExpander turns a Hunspell .aff and .dic pair into a sorted list of
// forms, writeFormIndex() puts forms with their counts into a file, and FormIndex opens that file
// to answer exact, prefix and near-match questions. Qt Test runs each private slot as a test, once
// per row where a matching _data slot exists; the helpers stand under plain private so that they
// are not run. The files go into one shared temporary directory, so tests keep to names of their
// own, and a data-driven test writes its index anew for each row.
class WordFormsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Gives back the full path, ready for AffixExpander. The file is flushed and closed as QFile
    // goes out of scope. A failed open ends the program through qFatal(), because the bare return
    // inside QVERIFY does not fit a function that returns a QString.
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
        // In each rule the columns are the flag, the ending to strip (0 for none), what to add,
        // and the condition the word must meet. The Y in the headers of U and A lets prefix and
        // suffix combine; B has N.
        const QString affix = write("small.aff", u"SET UTF-8\n"
                                                 "PFX U Y 1\n"
                                                 "PFX U 0 не .\n"
                                                 "SFX A Y 3\n"
                                                 "SFX A ать аю ать\n"
                                                 "SFX A ать ай [^ч]ать\n"
                                                 "SFX A ть л ать\n"
                                                 "SFX B N 1\n"
                                                 "SFX B 0 ы [^кгх]\n"_qs);
        const QString words = write("small.dic", u"3\nчитать/AU\nкричать/A\nзавод/B\tpo:noun\n"_qs);
        const AffixExpander expander(affix, words);
        const std::vector<QString> forms = expander.allForms();
        // читать has four forms (itself, читаю, читай, читал) and the prefix doubles them to
        // eight. кричать has three, since [^ч]ать bars кричай, and завод has two, its
        // tab-separated po:noun being no part of the word: 13 in all. The comparison is by
        // position, so it also holds allForms() to sorted order.
        QCOMPARE(QStringList(forms.begin(), forms.end()),
                 (QStringList{u"завод"_qs, u"заводы"_qs, u"кричал"_qs, u"кричать"_qs, u"кричаю"_qs, u"нечитай"_qs,
                              u"нечитал"_qs, u"нечитать"_qs, u"нечитаю"_qs, u"читай"_qs, u"читал"_qs, u"читать"_qs,
                              u"читаю"_qs}));
    }

    void unreadableFilesAreErrors()
    {
        QVERIFY_THROWS_EXCEPTION(Error, AffixExpander(m_dir.filePath("none.aff"), m_dir.filePath("none.dic")));
        // Both files exist here, so the error has to come from the two-character flags that FLAG
        // long announces, not from a failed open.
        const QString longFlags = write("long.aff", "SET UTF-8\nFLAG long\n");
        QVERIFY_THROWS_EXCEPTION(Error, AffixExpander(longFlags, write("long.dic", "1\nx/AaBb\n")));
    }

    void installedDictionaries_data()
    {
        // The language travels as an int and is cast back in the test, which spares the enum a
        // metatype registration for QFETCH.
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
        // A binary search gives right answers only on a sorted list, so this leans on the order
        // allForms() returns.
        for (const QString &word : expected)
            QVERIFY2(std::binary_search(forms.begin(), forms.end(), word), qPrintable(word));
        // Every form made is one Hunspell accepts (a sample across the list).
        const spelling::Dictionary hunspell(*files);
        int refused = 0;
        QString example;
        // Asking Hunspell about one form in 97 keeps the run short while still reaching from the
        // start of the list to near its end. Only the last refused form is kept, as an example for
        // the message.
        for (std::size_t i = 0; i < forms.size(); i += 97) {
            if (!hunspell.knows(forms[i])) {
                ++refused;
                example = forms[i];
            }
        }
        QVERIFY2(refused == 0, qPrintable(QStringLiteral("%1 refused, such as %2").arg(refused).arg(example)));

        // Kept in an index file and read in place.
        const QString path = m_dir.filePath(QStringLiteral("forms-%1.idx").arg(language));
        std::vector<FormInput> inputs;
        // With a count of 0 for every form, no form outranks another by weight in the lookups
        // below.
        for (const QString &form : forms)
            inputs.push_back({form, 0});
        writeFormIndex(path, std::move(inputs));
        FormIndex index;
        QVERIFY(index.open(path));
        QVERIFY(index.size() > 100000);
        for (const QString &word : expected) {
            QVERIFY2(index.contains(word), qPrintable(word));
            // The prefix is the word less its last letter, such as пиш for пишу. The word must be
            // among the first 1000 answers, so a new expected word needs a prefix that few enough
            // forms share.
            QVERIFY(contains(index.startingWith(word.left(word.size() - 1), 1000), word));
        }
    }

    void indexFindsByPrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("found");
        // The answers come by falling count: 90000, 700, 20, 1. Both the prefix and Заказов differ
        // in case from the other forms, and neither difference may hide a match.
        QTest::newRow("heaviest first, case ignored")
            << u"ЗА"_qs << 10 << QStringList{u"за"_qs, u"заказа"_qs, u"заказ"_qs, u"Заказов"_qs};
        // Three forms match, and the limit must cut the lightest, Заказов, rather than whichever
        // is stored last.
        QTest::newRow("within the limit") << u"зак"_qs << 2 << QStringList{u"заказа"_qs, u"заказ"_qs};
        // In alphabetical order заб falls between за and заказ, so the search lands among real
        // forms and must still return nothing.
        QTest::newRow("none") << u"заб"_qs << 10 << QStringList{};
        // All 101 forms beginning with слово have count 0, so length decides first and then the
        // alphabet.
        QTest::newRow("shorter first among equals") << u"слово"_qs << 3
                                                    << QStringList{u"слово"_qs, u"слово000"_qs, u"слово001"_qs};
        // No form here sorts after яма, so the range of matches has to end with the list itself
        // instead of at a following form.
        QTest::newRow("the last letter") << u"я"_qs << 10 << QStringList{u"яма"_qs};
        QTest::newRow("a letter no form has") << u"zz"_qs << 10 << QStringList{};
    }

    void indexFindsByPrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(int, limit);
        QFETCH(QStringList, found);
        std::vector<FormInput> forms{{u"заказа"_qs, 700}, {u"за"_qs, 90000}, {u"Заказов"_qs, 1}, {u"заказ"_qs, 20},
                                     {u"заказ"_qs, 2}, {u"яма"_qs, 0}, {u"слово"_qs, 0}};
        for (int i = 0; i < 100; ++i)
            forms.push_back({u"слово"_qs + QString::number(i).rightJustified(3, u'0'), 0});
        const QString path = m_dir.filePath("small.idx");
        writeFormIndex(path, forms);
        FormIndex index;
        QVERIFY(index.open(path));
        // Seven forms are listed and a hundred generated, 107 in all; заказ is given twice and
        // stored once, which leaves 106.
        QCOMPARE(index.size(), qsizetype(106)); // the repeat dropped
        QStringList texts;
        for (const IndexedForm &form : index.startingWith(prefix, limit))
            texts << form.text;
        QCOMPARE(texts, found);
    }

    void indexKeepsCaseAndCounts_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("weight");
        QTest::newRow("a name keeps its capital") << u"москва"_qs << u"Москва"_qs << FormIndex::weightOf(300);
        QTest::newRow("found in capitals") << u"МОСКВА"_qs << u"Москва"_qs << FormIndex::weightOf(300);
        // Мир and мир differ only in case and become one entry. Its spelling is the lower-case one
        // whichever was asked for, and its weight comes from 5000, the larger of the counts 40 and
        // 5000.
        QTest::newRow("lower case wins, largest count") << u"Мир"_qs << u"мир"_qs << FormIndex::weightOf(5000);
        QTest::newRow("an abbreviation") << u"ссср"_qs << u"СССР"_qs << FormIndex::weightOf(40);
        QTest::newRow("ё kept apart from е") << u"всё"_qs << u"всё"_qs << FormIndex::weightOf(9000);
        QTest::newRow("е kept apart from ё") << u"все"_qs << u"все"_qs << FormIndex::weightOf(8000);
        // A form with count 0 is still found. Its weight equals that of the missing form in the
        // next row, so only the text tells the two apart.
        QTest::newRow("never seen") << u"ёлки"_qs << u"ёлки"_qs << 0;
        // мо begins Москва, but find() matches whole forms, not prefixes.
        QTest::newRow("not there") << u"мо"_qs << QString() << 0;
    }

    void indexKeepsCaseAndCounts()
    {
        QFETCH(QString, asked);
        const QString path = m_dir.filePath("cases.idx");
        writeFormIndex(path, {{u"Москва"_qs, 300}, {u"Мир"_qs, 40}, {u"мир"_qs, 5000}, {u"СССР"_qs, 40},
                                {u"всё"_qs, 9000}, {u"все"_qs, 8000}, {u"ёлки"_qs, 0}});
        FormIndex index;
        QVERIFY(index.open(path));
        const std::optional<IndexedForm> found = index.find(asked);
        QTEST(found ? found->text : QString(), "written");
        QTEST(found ? found->weight : 0, "weight");
    }

    void indexFindsNearForms_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("edits");
        QTest::addColumn<QStringList>("near");
        QTest::newRow("a letter changed") << u"малоко"_qs << 1 << QStringList{u"молоко:1"_qs};
        QTest::newRow("a letter dropped") << u"здраствуйте"_qs << 1 << QStringList{u"здравствуйте:1"_qs};
        QTest::newRow("a letter added") << u"пишуу"_qs << 1 << QStringList{u"пишу:1"_qs};
        // Swapping two neighbouring letters counts as one edit; as two separate letter changes it
        // would cost 2 and fall outside the limit.
        QTest::newRow("neighbours swapped") << u"плсю"_qs << 1 << QStringList{u"плюс:1"_qs};
        // One edit turns the first а into о and the other adds the final о. The next row asks the
        // same with one edit allowed and must get nothing.
        QTest::newRow("two edits") << u"малок"_qs << 2 << QStringList{u"молоко:2"_qs};
        QTest::newRow("too far") << u"малок"_qs << 1 << QStringList{};
        QTest::newRow("case ignored, name kept") << u"МАСКВА"_qs << 1 << QStringList{u"Москва:1"_qs};
        QTest::newRow("every one within, in order") << u"жду"_qs << 1 << QStringList{u"жду:0"_qs, u"ждут:1"_qs};
    }

    void indexFindsNearForms()
    {
        QFETCH(QString, typed);
        QFETCH(int, edits);
        const QString path = m_dir.filePath("near.idx");
        writeFormIndex(path, {{u"молоко"_qs, 1}, {u"здравствуйте"_qs, 1}, {u"пишу"_qs, 1}, {u"плюс"_qs, 1},
                                {u"Москва"_qs, 1}, {u"жду"_qs, 1}, {u"ждут"_qs, 1}});
        FormIndex index;
        QVERIFY(index.open(path));
        QStringList near;
        // The callback notes each form with its distance in the order the index reports them, so
        // the comparison covers order as well as content.
        index.near(typed, edits, [&near](const IndexedForm &form, int distance) {
            near << form.text + u':' + QString::number(distance);
        });
        QTEST(near, "near");
    }

    void aDamagedIndexIsNotUsed()
    {
        const QString path = m_dir.filePath("damaged.idx");
        std::vector<FormInput> forms;
        for (int i = 0; i < 1000; ++i)
            forms.push_back({QString::number(i * 7919), double(i)});
        writeFormIndex(path, forms);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // Cut short: the sizes in the header no longer add up.
        file.resize(bytes.size() - 1);
        file.close();
        FormIndex cut;
        QVERIFY(!cut.open(path));
        // One byte changed past the header: the checksum refuses it.
        QByteArray changed = bytes;
        // Flipping the lowest bit always changes the byte and leaves the file's length as it was,
        // so the size check cannot be what refuses it. The change is made in a copy, as the intact
        // bytes are needed again below.
        changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(changed);
        file.close();
        FormIndex oneByte;
        QVERIFY(!oneByte.open(path));
        // Garbage after the header that a checksum would not catch (a
        // crafted file): answers stay within the file and end.
        for (qsizetype i = 40; i < bytes.size(); i += 3)
            bytes[i] = char(0xff - bytes[i]);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        FormIndex garbled;
        QVERIFY(garbled.open(path, FormIndex::Check::StructureOnly));
        QVERIFY(garbled.startingWith(u"1"_qs, 10).size() <= 10);
        // What near() and find() answer on such data does not matter and is not checked; the test
        // passes if they return at all.
        garbled.near(u"1234"_qs, 2, [](const IndexedForm &, int) {});
        garbled.find(u"7919"_qs);
        FormIndex missing;
        QVERIFY(!missing.open(m_dir.filePath("none.idx")));
    }

private:
    // Returns a bool instead of checking by itself, so that a failing QVERIFY is reported at the
    // caller's line and ends the test there.
    static bool contains(const std::vector<IndexedForm> &forms, const QString &text)
    {
        return std::any_of(forms.begin(), forms.end(), [&text](const IndexedForm &form) { return form.text == text; });
    }
};

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(WordFormsTest)
#include "tst_wordforms.moc"
