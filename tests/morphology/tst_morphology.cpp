// The morphology on OpenCorpora's dictionary as the build converted it:
// what a form is (its word and grammemes), е standing for ё, the other
// forms of a word, and a file changed after it was made refused.
#include "morphdictionary.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using morphology::Dictionary;
using morphology::Parse;

namespace {

// "lemma TAG" of each reading, as one line, sorted.
QString readings(const std::vector<Parse> &parses)
{
    QStringList lines;
    for (const Parse &parse : parses)
        lines << parse.lemma + u' ' + parse.tag;
    lines.sort();
    lines.removeDuplicates();
    return lines.join(u"; ");
}

} // namespace

class MorphologyTest : public QObject
{
    Q_OBJECT

private:
    Dictionary m_dictionary;

private slots:
    void initTestCase()
    {
        if (!m_dictionary.open(Dictionary::defaultPath())) {
#ifdef PELLAVINE_HAS_MORPHOLOGY
            QFAIL(qPrintable("cannot open " + Dictionary::defaultPath()));
#else
            QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
#endif
        }
    }

    // A form's readings hold these: "lemma grammeme grammeme…" (every one
    // of the grammemes in one reading's tag).
    void analyse_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("reading");
        QTest::newRow("a noun, nominative") << "стол" << "стол NOUN inan masc sing nomn";
        QTest::newRow("a noun, genitive plural") << "столов" << "стол NOUN plur gent";
        QTest::newRow("the same form, another case") << "книги" << "книга NOUN sing gent";
        QTest::newRow("and the plural") << "книги" << "книга NOUN plur nomn";
        QTest::newRow("a verb's person") << "пишут" << "писать VERB plur 3per pres";
        QTest::newRow("past tense by gender") << "сказала" << "сказать VERB femn past";
        QTest::newRow("a stem that changes") << "шла" << "идти VERB femn past";
        QTest::newRow("an adjective's case") << "вашего" << "ваш ADJF gent";
        QTest::newRow("a capital ignored") << "Москве" << "москва NOUN loct";
        QTest::newRow("е for ё") << "ежик" << "ёжик NOUN nomn";
        QTest::newRow("ё as written") << "всё" << "весь ADJF neut sing nomn";
        QTest::newRow("a superlative's prefix") << "наилучший" << "хороший ADJF Supr";
        QTest::newRow("-ться is the infinitive") << "учиться" << "учиться INFN";
        QTest::newRow("-тся the third person") << "учится" << "учиться VERB 3per";
    }

    void analyse()
    {
        QFETCH(QString, form);
        QFETCH(QString, reading);
        const std::vector<Parse> parses = m_dictionary.analyse(form);
        const QStringList wanted = reading.split(u' ');
        const bool found = std::any_of(parses.begin(), parses.end(), [&](const Parse &parse) {
            return parse.lemma == wanted.front()
                && std::all_of(wanted.begin() + 1, wanted.end(), [&](const QString &g) { return parse.has(g); });
        });
        QVERIFY2(found, qPrintable(readings(parses)));
    }

    // How often the annotated texts read a form each way: the reading
    // meant most of the time is the likeliest; a form the texts write
    // without ё is found too.
    void probability_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("likeliest"); // "lemma GRAMMEME…" as in analyse
        QTest::newRow("a verb, not the noun's cases") << "стали" << "стать VERB past";
        QTest::newRow("a conjunction, not the letter's name") << "и" << "и CONJ";
        QTest::newRow("a preposition") << "в" << "в PREP";
        QTest::newRow("a particle the texts write without ё") << "еще" << "ещё PRCL";
    }

    void probability()
    {
        QFETCH(QString, word);
        QFETCH(QString, likeliest);
        const std::vector<Parse> parses = m_dictionary.analyse(word);
        QVERIFY(!parses.empty());
        const auto best = std::max_element(parses.begin(), parses.end(),
                                           [](const Parse &a, const Parse &b) { return a.probability < b.probability; });
        QVERIFY(best->probability > 0.5);
        const QStringList wanted = likeliest.split(u' ');
        QCOMPARE(best->lemma, wanted.front());
        for (const QString &grammeme : wanted.mid(1))
            QVERIFY2(best->has(grammeme), qPrintable(best->tag));
        double total = 0;
        for (const Parse &parse : parses)
            total += parse.probability;
        QVERIFY2(qAbs(total - 1) < 0.05, qPrintable(QString::number(total)));
    }

    void unknownWords_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("no such word") << "шмырдякать";
        QTest::newRow("Latin letters") << "table";
        QTest::newRow("empty") << "";
        QTest::newRow("a character no word has") << u"стол\u0001"_qs;
    }

    void unknownWords()
    {
        QFETCH(QString, word);
        QVERIFY2(m_dictionary.analyse(word).empty(), qPrintable(readings(m_dictionary.analyse(word))));
    }

    // A word the dictionary lacks read by its ending: the first reading is
    // the likeliest, and inflects like the words that end so.
    void guess_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("reading"); // lemma, then grammemes of the first guess
        QTest::addColumn<QString>("inflected"); // its nominative singular or infinitive
        QTest::newRow("a new noun, instrumental plural") << "кракозябрами" << "кракозябра NOUN plur ablt" << "кракозябра";
        QTest::newRow("a loanword") << "сторителлингом" << "сторителлинг NOUN sing ablt" << "сторителлинг";
        QTest::newRow("a new verb's past") << "гуглила" << "гуглить VERB femn past" << "гуглить";
        QTest::newRow("a new adjective") << "кринжовую" << "кринжовый ADJF femn accs" << "кринжовый";
    }

    void guess()
    {
        QFETCH(QString, word);
        QFETCH(QString, reading);
        QFETCH(QString, inflected);
        QVERIFY(m_dictionary.analyse(word).empty());
        const std::vector<Parse> parses = m_dictionary.guess(word);
        QVERIFY2(!parses.empty(), qPrintable(word));
        const QStringList wanted = reading.split(u' ');
        const Parse &first = parses.front();
        QVERIFY2(first.lemma == wanted.front()
                     && std::all_of(wanted.begin() + 1, wanted.end(), [&](const QString &g) { return first.has(g); }),
                 qPrintable(readings(parses)));
        const std::vector<Parse> forms = m_dictionary.paradigm(first);
        QVERIFY(!forms.empty());
        QCOMPARE(forms.front().form, inflected);
    }

    void noGuess_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("too short") << "бзк";
        QTest::newRow("Latin letters") << "tables";
        QTest::newRow("a digit") << "стол5";
    }

    void noGuess()
    {
        QFETCH(QString, word);
        QVERIFY(m_dictionary.guess(word).empty());
    }

    // Another form of the same word, by the grammemes wanted.
    void inflect_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("partOfSpeech");
        QTest::addColumn<QString>("grammemes");
        QTest::addColumn<QString>("inflected");
        QTest::newRow("genitive") << "заказ" << "NOUN" << "gent sing" << "заказа";
        QTest::newRow("genitive plural") << "день" << "NOUN" << "gent plur" << "дней";
        QTest::newRow("prepositional") << "ремонт" << "NOUN" << "loct sing" << "ремонте";
        QTest::newRow("a verb's person") << "пишу" << "VERB" << "3per plur" << "пишут";
        QTest::newRow("past feminine") << "сказал" << "VERB" << "femn" << "сказала";
        QTest::newRow("an adjective's gender, case kept") << "новый" << "ADJF" << "femn" << "новая";
        QTest::newRow("ё kept") << "ёж" << "NOUN" << "plur nomn" << "ежи";
    }

    void inflect()
    {
        QFETCH(QString, form);
        QFETCH(QString, partOfSpeech);
        QFETCH(QString, grammemes);
        QFETCH(QString, inflected);
        const std::vector<Parse> parses = m_dictionary.analyse(form);
        const auto parse = std::find_if(parses.begin(), parses.end(), [&](const Parse &p) { return p.has(partOfSpeech); });
        QVERIFY2(parse != parses.end(), qPrintable(readings(parses)));
        const std::optional<Parse> result = m_dictionary.inflect(*parse, grammemes.split(u' '));
        QVERIFY(result);
        QCOMPARE(result->form, inflected);
    }

    // A noun's forms: the six cases, singular and plural (and the variants
    // a dictionary lists, "квартирою").
    void aNounsParadigm()
    {
        const std::vector<Parse> parses = m_dictionary.analyse(u"квартира");
        QVERIFY(!parses.empty());
        QStringList forms;
        QSet<QString> kinds;
        for (const Parse &form : m_dictionary.paradigm(parses.front())) {
            forms << form.form;
            QCOMPARE(form.lemma, u"квартира"_qs);
            for (const char *number : {"sing", "plur"}) {
                for (const char *grammaticalCase : {"nomn", "gent", "datv", "accs", "ablt", "loct"}) {
                    if (form.has(QString::fromLatin1(number)) && form.has(QString::fromLatin1(grammaticalCase)))
                        kinds.insert(QLatin1String(number) + u' ' + QLatin1String(grammaticalCase));
                }
            }
        }
        QCOMPARE(kinds.size(), 12);
        for (const QString &expected : {u"квартиры"_qs, u"квартире"_qs, u"квартиру"_qs, u"квартирой"_qs,
                                        u"квартирою"_qs, u"квартир"_qs, u"квартирам"_qs, u"квартирами"_qs,
                                        u"квартирах"_qs})
            QVERIFY2(forms.contains(expected), qPrintable(forms.join(u", ")));
    }

    // A file changed after it was made (one byte) is not used; nor one
    // that is not ours.
    void aChangedFileIsRefused()
    {
        QFile original(Dictionary::defaultPath());
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        QTemporaryDir dir;
        const QString path = dir.filePath("ru.morph");
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
        QFile changed(path);
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(bytes);
        changed.close();
        Dictionary dictionary;
        QVERIFY(!dictionary.open(path));
        QVERIFY(dictionary.analyse(u"стол").empty());
        QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
        changed.write("not a dictionary at all, just some text");
        changed.close();
        QVERIFY(!dictionary.open(path));
    }
};

QTEST_GUILESS_MAIN(MorphologyTest)
#include "tst_morphology.moc"
