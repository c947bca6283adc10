// The morphology on OpenCorpora's dictionary as the build converted it:
// what a form is (its word and grammemes, read into a typed tag), е
// standing for ё, the other forms of a word, choosing between readings,
// and a file changed after it was made, or naming a grammeme the tags do
// not know, refused.
#include "checksum.h"
#include "error.h"
#include "morphdictionary.h"
#include "morphfile.h"
#include "formstable.h"
#include "readings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using morphology::Dictionary;
using morphology::Grammeme;
using morphology::Grammemes;
using morphology::Parse;
using morphology::Tag;

namespace {

// "lemma TAG" of each reading, as one line, sorted.
QString readings(const std::vector<Parse> &parses)
{
    QStringList lines;
    for (const Parse &parse : parses)
        lines << parse.lemma + u' ' + parse.tag.toString();
    lines.sort();
    lines.removeDuplicates();
    return lines.join(u"; ");
}

// The grammemes OpenCorpora's codes name ("gent plur"); a code no grammeme
// has fails the test rather than matching nothing.
Grammemes grammemesNamed(const QStringList &codes)
{
    Grammemes grammemes;
    for (const QString &code : codes) {
        const std::optional<Grammeme> grammeme = morphology::grammemeNamed(code);
        if (!grammeme)
            qFatal("no grammeme is written %s", qPrintable(code));
        grammemes.add(*grammeme);
    }
    return grammemes;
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
        const Grammemes grammemes = grammemesNamed(wanted.mid(1));
        const bool found = std::any_of(parses.begin(), parses.end(), [&](const Parse &parse) {
            return parse.lemma == wanted.front() && parse.tag.hasAll(grammemes);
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
        QVERIFY2(best->tag.hasAll(grammemesNamed(wanted.mid(1))), qPrintable(best->tag.toString()));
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
        QVERIFY2(first.lemma == wanted.front() && first.tag.hasAll(grammemesNamed(wanted.mid(1))),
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
        const Grammemes kind = grammemesNamed({partOfSpeech});
        const auto parse = std::find_if(parses.begin(), parses.end(), [&](const Parse &p) { return p.tag.hasAll(kind); });
        QVERIFY2(parse != parses.end(), qPrintable(readings(parses)));
        const std::optional<Parse> result = m_dictionary.inflect(*parse, grammemesNamed(grammemes.split(u' ')));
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
            if (form.tag.number() && form.tag.grammaticalCase())
                kinds.insert(QString(morphology::codeOf(*form.tag.number())) + u' '
                             + morphology::codeOf(*form.tag.grammaticalCase()));
        }
        QCOMPARE(kinds.size(), 12);
        for (const QString &expected : {u"квартиры"_qs, u"квартире"_qs, u"квартиру"_qs, u"квартирой"_qs,
                                        u"квартирою"_qs, u"квартир"_qs, u"квартирам"_qs, u"квартирами"_qs,
                                        u"квартирах"_qs})
            QVERIFY2(forms.contains(expected), qPrintable(forms.join(u", ")));
    }

    // A tag read once into its grammemes, each category as pymorphy2's tag
    // names it.
    void typedTag_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("categories"); // part of speech, case, number, gender, person, tense, aspect, animacy
        QTest::newRow("a noun") << "NOUN,anim,masc sing,nomn" << "NOUN nomn sing masc - - - anim";
        QTest::newRow("a verb") << "VERB,perf,intr femn,sing,past,indc" << "VERB - sing femn - past perf -";
        QTest::newRow("the second genitive is a genitive") << "NOUN,inan,masc sing,gen2" << "NOUN gent sing masc - - - inan";
        QTest::newRow("the second locative a prepositional") << "NOUN,inan,masc sing,loc2" << "NOUN loct sing masc - - - inan";
        QTest::newRow("the vocative none of the six") << "NOUN,anim,femn,Name sing,voct" << "NOUN - sing femn - - - anim";
        QTest::newRow("common gender shows none") << "NOUN,anim,Ms-f sing,nomn" << "NOUN nomn sing - - - - anim";
        QTest::newRow("a present's person") << "VERB,impf,tran plur,3per,pres,indc" << "VERB - plur - 3per pres impf -";
        QTest::newRow("animate where both are said") << "NOUN,anim,masc,Inmx sing,accs,inan" << "NOUN accs sing masc - - - anim";
    }

    void typedTag()
    {
        QFETCH(QString, text);
        QFETCH(QString, categories);
        const Tag tag = Tag::read(text);
        const auto code = [](std::optional<Grammeme> g) { return g ? QString(morphology::codeOf(*g)) : u"-"_qs; };
        const QStringList read{code(tag.partOfSpeech()), code(tag.grammaticalCase()), code(tag.number()),
                               code(tag.gender()),       code(tag.person()),          code(tag.tense()),
                               code(tag.aspect()),       code(tag.animacy())};
        QCOMPARE(read.join(u' '), categories);
        const QStringList codes = QString(text).replace(u',', u' ').split(u' ');
        QCOMPARE(tag.grammemes(), grammemesNamed(codes));
        QCOMPARE(tag.toString().split(u' ').size(), codes.size());
    }

    // Every grammeme's code names it back, and none is taken twice.
    void grammemeCodes()
    {
        QSet<QString> codes;
        for (int i = 0; i < int(Grammeme::Count); ++i) {
            const auto grammeme = Grammeme(i);
            const QString code = morphology::codeOf(grammeme);
            QVERIFY(!code.isEmpty());
            QCOMPARE(morphology::grammemeNamed(code), std::optional<Grammeme>(grammeme));
            codes.insert(code);
        }
        QCOMPARE(codes.size(), int(Grammeme::Count));
        QVERIFY(!morphology::grammemeNamed(u"gen"));
        QVERIFY(!morphology::grammemeNamed(u"Gent"));
    }

    // A grammeme the tags do not know is an error, never a "no" ever after.
    void anUnknownGrammemeIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("misspelt") << "NOUN,inan,masc sing,gnet";
        QTest::newRow("another tag set's") << "NOUN,inan,masc sing,nomn,LATN";
        QTest::newRow("a part of speech in lower case") << "noun,inan,masc sing,nomn";
    }

    void anUnknownGrammemeIsRefused()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(Error, Tag::read(text));
    }

    // How a word is written chooses between its readings, for every
    // feature alike.
    void readingsAsWritten_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("capital");
        QTest::addColumn<bool>("afterMark");
        QTest::addColumn<QString>("kept"); // a grammeme every reading kept has ("-": none)
        QTest::addColumn<QString>("left"); // a grammeme no reading kept has
        QTest::newRow("a name inside a sentence") << "Франция" << true << false << "Geox" << "-";
        QTest::newRow("no name in lower case") << "машина" << false << false << "NOUN" << "Surn";
        QTest::newRow("a possessive, not мыть's imperative") << "мой" << false << false << "-" << "impr";
        QTest::newRow("a capital after a mark may open a sentence") << "Машина" << true << true << "-" << "-";
    }

    void readingsAsWritten()
    {
        QFETCH(QString, word);
        QFETCH(bool, capital);
        QFETCH(bool, afterMark);
        QFETCH(QString, kept);
        QFETCH(QString, left);
        const std::vector<Parse> all = m_dictionary.analyse(word);
        const std::vector<Parse> chosen = morphology::readingsAsWritten(all, {.capital = capital, .afterMark = afterMark});
        QVERIFY(!chosen.empty());
        if (kept != u"-") {
            const Grammemes wanted = grammemesNamed({kept});
            QVERIFY2(std::all_of(chosen.begin(), chosen.end(), [&](const Parse &p) { return p.tag.hasAll(wanted); }),
                     qPrintable(readings(chosen)));
        }
        if (left != u"-") {
            const Grammemes unwanted = grammemesNamed({left});
            QVERIFY2(std::any_of(all.begin(), all.end(), [&](const Parse &p) { return p.tag.hasAll(unwanted); }),
                     qPrintable(readings(all)));
            QVERIFY2(std::none_of(chosen.begin(), chosen.end(), [&](const Parse &p) { return p.tag.hasAll(unwanted); }),
                     qPrintable(readings(chosen)));
        }
        if (kept == u"-" && left == u"-")
            QCOMPARE(chosen.size(), all.size());
    }

    // A lemma with two paradigms is two words (писа́ть, пишу; пи́сать,
    // писаю), the likelier first; a guess keeps the guesser's order.
    void wordsOfAForm()
    {
        const std::vector<morphology::FormsOfWord> writing = morphology::wordsOfForm(m_dictionary, u"писать");
        QCOMPARE(writing.size(), std::size_t(2));
        const auto firstPerson = [](const morphology::FormsOfWord &word) {
            for (const Parse &form : word.forms) {
                if (form.tag.hasAll({Grammeme::Present, Grammeme::FirstPerson, Grammeme::Singular}))
                    return form.form;
            }
            return QString();
        };
        QCOMPARE(firstPerson(writing.front()), u"пишу"_qs);
        QCOMPARE(firstPerson(writing.back()), u"писаю"_qs);
        const std::vector<morphology::FormsOfWord> guessed = morphology::wordsOfForm(m_dictionary, u"расшарить");
        QVERIFY(!guessed.empty());
        QVERIFY(guessed.front().guessed);
        QCOMPARE(guessed.front().kind(), u"verb"_qs);
        QCOMPARE(guessed.front().reading.lemma, u"расшарить"_qs);
    }

    // The words a form can be, the likeliest first; each reading's share.
    void likeliestWords()
    {
        using enum Grammeme;
        const std::vector<Parse> parses = m_dictionary.analyse(u"стали");
        static constexpr Grammeme kinds[] = {Noun, FullAdjective, Infinitive, Verb};
        const std::vector<morphology::WordReading> words = morphology::likeliestWords(parses, kinds);
        QVERIFY(words.size() >= 2);
        QCOMPARE(words.front().reading->lemma, u"стать"_qs);
        QVERIFY(words.front().share > words.back().share);
        QVERIFY(std::any_of(words.begin(), words.end(), [](const auto &w) { return w.reading->lemma == u"сталь"; }));
        QCOMPARE(morphology::likeliest(parses).lemma, u"стать"_qs);
        const std::vector<double> shares = morphology::readingShares(parses);
        QCOMPARE(shares.size(), parses.size());
        double total = 0;
        for (const double share : shares)
            total += share;
        QVERIFY(qAbs(total - 1) < 1e-9);
        // Where the texts do not say, alike.
        const std::vector<Parse> guessed = m_dictionary.guess(u"кракозябрами");
        const std::vector<double> alike = morphology::readingShares(guessed);
        QVERIFY(!alike.empty());
        QCOMPARE(alike.front(), 1.0 / double(guessed.size()));
    }

    // A file whose tags name a grammeme the tags here do not know is
    // refused whole, as a changed one is: its checksum is right, its words
    // are not to be trusted.
    void aFileWithAnUnknownGrammemeIsRefused()
    {
        QFile original(Dictionary::defaultPath());
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray bytes = original.readAll();
        morphology::FileHeader header;
        std::memcpy(&header, bytes.constData(), sizeof(header));
        morphology::SectionPlace tags;
        std::memcpy(&tags, bytes.constData() + sizeof(header) + sizeof(tags) * int(morphology::Section::Tags), sizeof(tags));
        const qsizetype at = bytes.indexOf("nomn", tags.offset);
        QVERIFY(at > 0 && at < qsizetype(tags.offset + tags.length));
        bytes.replace(at, 4, "nomm");
        header.checksum = checksumOf(bytes.constData() + sizeof(header), bytes.size() - qsizetype(sizeof(header)));
        bytes.replace(0, sizeof(header), QByteArray(reinterpret_cast<const char *>(&header), sizeof(header)));
        QTemporaryDir dir;
        QFile changed(dir.filePath("ru.morph"));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(bytes);
        changed.close();
        Dictionary dictionary;
        QVERIFY(!dictionary.open(changed.fileName()));
        QVERIFY(dictionary.analyse(u"стол").empty());
    }

    // The converter stops at a grammeme it does not know, naming it.
    void theConverterRefusesAnUnknownGrammeme()
    {
#if defined(PELLAVINE_MAKE_MORPHOLOGY) && defined(PELLAVINE_AZ_DICTS)
        QTemporaryDir dir;
        const QDir dicts(QStringLiteral(PELLAVINE_AZ_DICTS));
        for (const QString &name : dicts.entryList(QDir::Files)) {
            if (name != u"gramtab-opencorpora-int.json")
                QVERIFY(QFile::link(dicts.filePath(name), dir.filePath(name)));
        }
        QFile gramtab(dicts.filePath("gramtab-opencorpora-int.json"));
        QVERIFY(gramtab.open(QIODevice::ReadOnly));
        QByteArray json = gramtab.readAll();
        const qsizetype at = json.indexOf("sing,nomn");
        QVERIFY(at > 0);
        json.replace(at, 9, "sing,nomx");
        QFile changed(dir.filePath("gramtab-opencorpora-int.json"));
        QVERIFY(changed.open(QIODevice::WriteOnly));
        changed.write(json);
        changed.close();
        QProcess converter;
        converter.start(QStringLiteral(PELLAVINE_MAKE_MORPHOLOGY), {dir.path(), dir.filePath("ru.morph")});
        QVERIFY(converter.waitForFinished(60000));
        QCOMPARE(converter.exitCode(), 1);
        QVERIFY2(converter.readAllStandardError().contains("nomx"), "the grammeme is named");
        QVERIFY(!QFile::exists(dir.filePath("ru.morph")));
#else
        QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
#endif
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
