// The stress of inflected forms by their word's paradigm: festvox-ru's
// lexicon read, common nouns and verbs in several forms marked as their
// paradigms have them, a form of two words or of two cells of one word
// left to the writer with both stresses, a form the sources disagree on
// named; with the installed dictionaries and the morphology the build made.

#include "dictdfile.h"
#include "festivallexicon.h"
#include "morphdictionary.h"
#include "paradigmstress.h"
#include "stressdictionary.h"
#include "stressmarker.h"

#include <QHash>
#include <QTest>

#include <memory>

using namespace stress;

class FormStressTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StressDictionary> m_dictionary;
    std::unique_ptr<FestivalLexicon> m_lexicon;
    std::unique_ptr<ParadigmStress> m_paradigms;
    std::unique_ptr<StressMarker> m_marker;

    static QStringList marked(const QString &word, const QList<int> &letters)
    {
        QStringList forms;
        for (int letter : letters)
            forms << StressMarker::markedAt(word, letter);
        forms.sort();
        return forms;
    }

private slots:
    void initTestCase()
    {
        const QString accents = lookup::findDictdFile(QStringLiteral("mueller7accent.dict.dz"));
        const QString lexicon = FestivalLexicon::installedPath();
        if (accents.isEmpty() || lexicon.isEmpty())
            QFAIL("mueller7accent-dict and festvox-ru must be installed (scripts/install-deps.sh)");
        const auto morphology = morphology::Dictionary::shared();
        if (!morphology->isOpen()) {
#ifdef PELLAVINE_HAS_MORPHOLOGY
            QFAIL(qPrintable("cannot open " + morphology::Dictionary::defaultPath()));
#else
            QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
#endif
        }
        m_dictionary = std::make_unique<StressDictionary>(StressDictionary::load(accents));
        m_lexicon = std::make_unique<FestivalLexicon>(FestivalLexicon::load(lexicon));
        QVERIFY(m_lexicon->size() > 150'000);
        m_paradigms = std::make_unique<ParadigmStress>(morphology,
                                                       ParadigmStress::knownFrom(m_dictionary.get(), m_lexicon.get()));
        // No rules: whatever is marked comes from the paradigms or the dictionary.
        m_marker = std::make_unique<StressMarker>(m_dictionary.get(), StressMarker::Rules(), StressMarker::Stems(),
                                                  m_paradigms.get());
    }

    void lexiconReadsItsEntries_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("letters");
        QTest::newRow("the n-th vowel") << QByteArray("MNCL\n(\"шарфах\" n (1))\n") << u"шарфах"_qs << QList<int>{1};
        QTest::newRow("a later vowel") << QByteArray("(\"шарфы\" n (2))\n") << u"шарфы"_qs << QList<int>{4};
        QTest::newRow("two entries that differ")
            << QByteArray("(\"голов\" n (2))\n(\"голов\" adj (1))\n") << u"голов"_qs << QList<int>{3, 1};
        QTest::newRow("a name is left out") << QByteArray("(\"абаев\" surname (2))\n") << u"абаев"_qs << QList<int>{};
        QTest::newRow("ё written е is found by its key")
            << QByteArray("(\"вперед\" adv (2) fix_yo)\n") << u"вперед"_qs << QList<int>{4};
        QTest::newRow("one vowel says nothing") << QByteArray("(\"шарф\" n (1))\n") << u"шарф"_qs << QList<int>{};
        QTest::newRow("a hyphenated word is left out")
            << QByteArray("(\"все-таки\" aux (1))\n") << u"все-таки"_qs << QList<int>{};
        QTest::newRow("a broken line is left out") << QByteArray("(\"шарфы\" n (x))\n(\"шарфы\n") << u"шарфы"_qs
                                                    << QList<int>{};
    }

    void lexiconReadsItsEntries()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, word);
        QTEST(FestivalLexicon::fromText(lines).stresses(word), "letters");
    }

    // Common nouns and verbs in several forms, each as its paradigm stresses
    // it: not by its ending ("торты́").
    void formsStressedAsTheirParadigm_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("marked");
        const char16_t *const table[][2] = {
            {u"торты", u"то́рты"},       {u"тортами", u"то́ртами"},   {u"торта", u"то́рта"},
            {u"столы", u"столы́"},       {u"столами", u"стола́ми"},   {u"стола", u"стола́"},
            {u"книгу", u"кни́гу"},       {u"книгами", u"кни́гами"},   {u"городами", u"города́ми"},
            {u"окнами", u"о́кнами"},     {u"сестрой", u"сестро́й"},   {u"молоком", u"молоко́м"},
            {u"людей", u"люде́й"},       {u"людям", u"лю́дям"},       {u"человека", u"челове́ка"},
            {u"стали", u"ста́ли"},       {u"пишу", u"пишу́"},         {u"пишешь", u"пи́шешь"},
            {u"писала", u"писа́ла"},     {u"пишите", u"пиши́те"},     {u"говорю", u"говорю́"},
            {u"говорит", u"говори́т"},   {u"работаю", u"рабо́таю"},   {u"работала", u"рабо́тала"},
            {u"красивая", u"краси́вая"}, {u"новыми", u"но́выми"},     {u"Москвой", u"Москво́й"},
            // The adverb printed, not the short form guessed from холо́дный.
            {u"холодно", u"хо́лодно"},
            // The voice's lexicon prints шарфы́ beside ша́рфа, ша́рфах: fixed
            // stem stress reads it as a slip.
            {u"шарфы", u"ша́рфы"},
        };
        for (const auto &[word, stressed] : table)
            QTest::newRow(QString::fromUtf16(word).toUtf8().constData()) << QString::fromUtf16(word)
                                                                          << QString::fromUtf16(stressed);
    }

    void formsStressedAsTheirParadigm()
    {
        QFETCH(QString, word);
        QTEST(m_marker->placeMarks(word), "marked");
    }

    // A form two words share, or two forms of one word, stressed apart: left
    // to the writer with both (за́мка of за́мок, замка́ of замо́к; воды́ of one
    // water, во́ды of many).
    void homographsByTheirParadigms_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("stresses");
        QTest::newRow("замок") << u"замок"_qs << QStringList{u"за́мок"_qs, u"замо́к"_qs};
        QTest::newRow("замка") << u"замка"_qs << QStringList{u"за́мка"_qs, u"замка́"_qs};
        QTest::newRow("замки") << u"замки"_qs << QStringList{u"за́мки"_qs, u"замки́"_qs};
        QTest::newRow("воды") << u"воды"_qs << QStringList{u"во́ды"_qs, u"воды́"_qs};
        QTest::newRow("города") << u"города"_qs << QStringList{u"го́рода"_qs, u"города́"_qs};
        QTest::newRow("окна") << u"окна"_qs << QStringList{u"о́кна"_qs, u"окна́"_qs};
        QTest::newRow("мука") << u"мука"_qs << QStringList{u"му́ка"_qs, u"мука́"_qs};
    }

    void homographsByTheirParadigms()
    {
        QFETCH(QString, word);
        const WordStress stress = m_marker->stressOf(word);
        QCOMPARE(stress.kind, WordStress::Kind::Homograph);
        QTEST(marked(word, stress.alternatives), "stresses");
        QCOMPARE(m_marker->placeMarks(word), word);
    }

    // The dictionary prints че́люстями, the voice's lexicon челюстя́ми: the
    // sources disagree, and the word is left unmarked and named with both.
    void disputedWordsAreNamed()
    {
        const WordStress stress = m_marker->stressOf(u"челюстями");
        QCOMPARE(stress.kind, WordStress::Kind::Disputed);
        QCOMPARE(marked(u"челюстями"_qs, stress.alternatives), (QStringList{u"че́люстями"_qs, u"челюстя́ми"_qs}));
        StressMarker::Unmarked unmarked;
        QCOMPARE(m_marker->placeMarks(u"Торты и шарфы, челюстями, челюстями."_qs, &unmarked),
                 u"То́рты и ша́рфы, челюстями, челюстями."_qs);
        QCOMPARE(unmarked.disputed.size(), 1);
        QCOMPARE(unmarked.disputed.front().first, u"челюстями"_qs);
        QVERIFY(unmarked.homographs.isEmpty() && unmarked.unknown.isEmpty());
    }

    // A noun's form no source prints, stressed as the pattern its printed
    // forms show (fixed stem or ending stress, the singular's stem and the
    // plural's ending, and so on), a source's slip read against it; where
    // the printed forms admit patterns that stress it either way, left to
    // the writer with both and named as open. The prints are the row's, the paradigms the
    // morphology's.
    void missingFormsFollowTheirPattern_data()
    {
        QTest::addColumn<QStringList>("prints");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("stresses");
        const int stressed = int(WordStress::Kind::Stressed);
        const int homograph = int(WordStress::Kind::Homograph);
        const int open = int(WordStress::Kind::Open);
        // a: the stem in every form.
        QTest::newRow("a: шарфы") << QStringList{u"ша́рфа"_qs, u"ша́рфу"_qs, u"ша́рфом"_qs, u"ша́рфах"_qs, u"ша́рфами"_qs}
                                  << u"шарфы"_qs << stressed << QStringList{u"ша́рфы"_qs};
        QTest::newRow("a: шарфах") << QStringList{u"ша́рфа"_qs, u"ша́рфом"_qs, u"ша́рфы"_qs} << u"шарфах"_qs << stressed
                                   << QStringList{u"ша́рфах"_qs};
        QTest::newRow("a: a print's slip") << QStringList{u"ша́рфа"_qs, u"ша́рфах"_qs, u"шарфы́"_qs} << u"шарфы"_qs
                                           << stressed << QStringList{u"ша́рфы"_qs};
        QTest::newRow("a: the stem's own vowel") << QStringList{u"бараба́на"_qs, u"бараба́ны"_qs} << u"барабанах"_qs
                                                 << stressed << QStringList{u"бараба́нах"_qs};
        // b: the ending in every form.
        QTest::newRow("b: столам") << QStringList{u"стола́"_qs, u"столо́м"_qs, u"столы́"_qs} << u"столам"_qs << stressed
                                   << QStringList{u"стола́м"_qs};
        QTest::newRow("b: столы") << QStringList{u"стола́"_qs, u"столу́"_qs, u"стола́м"_qs, u"стола́ми"_qs} << u"столы"_qs
                                  << stressed << QStringList{u"столы́"_qs};
        // c: the stem in the singular, the ending in the plural.
        QTest::newRow("c: садами") << QStringList{u"са́да"_qs, u"са́дом"_qs, u"сады́"_qs} << u"садами"_qs << stressed
                                   << QStringList{u"сада́ми"_qs};
        QTest::newRow("c: шарам") << QStringList{u"ша́ра"_qs, u"ша́ре"_qs, u"шары́"_qs} << u"шарам"_qs << stressed
                                  << QStringList{u"шара́м"_qs};
        // d: the ending in the singular, the stem in the plural; "окна" is
        // the genitive singular and the nominative plural.
        QTest::newRow("d: окна") << QStringList{u"окну́"_qs, u"окно́м"_qs, u"о́кнам"_qs, u"о́кнах"_qs} << u"окна"_qs
                                 << homograph << QStringList{u"окна́"_qs, u"о́кна"_qs};
        // e: the stem but in the oblique plural.
        QTest::newRow("e: волкам") << QStringList{u"во́лка"_qs, u"во́лку"_qs, u"во́лки"_qs, u"волко́в"_qs} << u"волкам"_qs
                                   << stressed << QStringList{u"волка́м"_qs};
        // f″: the instrumental's -ью takes no stress.
        QTest::newRow("f″: грудью") << QStringList{u"груде́й"_qs, u"грудя́м"_qs, u"грудя́ми"_qs} << u"грудью"_qs
                                    << stressed << QStringList{u"гру́дью"_qs};
        // The singular's stem and the oblique plural's ending are c's and
        // e's: во́лки and волки́ both.
        QTest::newRow("not settled: c or e") << QStringList{u"во́лка"_qs, u"во́лку"_qs, u"волко́в"_qs, u"волка́м"_qs}
                                             << u"волки"_qs << open << QStringList{u"волки́"_qs, u"во́лки"_qs};
    }

    void missingFormsFollowTheirPattern()
    {
        QFETCH(QStringList, prints);
        QFETCH(QString, word);
        QFETCH(int, kind);
        QFETCH(QStringList, stresses);
        QHash<QString, int> printed;
        for (const QString &print : std::as_const(prints))
            printed.insert(StressMarker::removeMarks(print), int(print.indexOf(QChar(u'\u0301'))) - 1);
        const ParadigmStress paradigms(morphology::Dictionary::shared(), [&printed](const QString &key) {
            QList<Evidence> known;
            if (const auto it = printed.constFind(key); it != printed.constEnd())
                known.append({*it, 1});
            return known;
        });
        const StressMarker marker(nullptr, StressMarker::Rules(), StressMarker::Stems(), &paradigms);
        const WordStress stress = marker.stressOf(word);
        QCOMPARE(int(stress.kind), kind);
        const QStringList got = stress.kind == WordStress::Kind::Stressed
            ? QStringList{StressMarker::markedAt(word, stress.letter)}
            : marked(word, stress.alternatives);
        stresses.sort();
        QCOMPARE(got, stresses);
        if (stress.kind == WordStress::Kind::Open) { // named as such
            StressMarker::Unmarked unmarked;
            QCOMPARE(marker.placeMarks(word, &unmarked), word);
            QCOMPARE(unmarked.open.size(), 1);
            QCOMPARE(unmarked.open.front().first, word);
            QVERIFY(unmarked.disputed.isEmpty() && unmarked.homographs.isEmpty() && unmarked.unknown.isEmpty());
        }
    }

    // A lemma stressed two ways is two words, each with its own forms.
    void aHomographIsTwoWordsWithTheirForms()
    {
        const auto &dictionary = m_paradigms->dictionary();
        const std::vector<morphology::Parse> readings = dictionary.analyse(u"замок");
        const auto noun = std::find_if(readings.begin(), readings.end(),
                                       [](const morphology::Parse &p) { return p.tag.has(morphology::Grammeme::Noun); });
        QVERIFY(noun != readings.end());
        const std::vector<morphology::Parse> forms = dictionary.paradigm(*noun);
        const std::vector<StressedParadigm> words = m_paradigms->wordsOf(*noun, forms);
        QCOMPARE(words.size(), std::size_t(2));
        QStringList lemmas;
        QStringList pluralDatives;
        for (const StressedParadigm &word : words) {
            lemmas << StressMarker::markedAt(u"замок", word.lemmaLetter);
            for (std::size_t i = 0; i < forms.size(); ++i) {
                if (forms[i].tag.hasAll({morphology::Grammeme::Plural, morphology::Grammeme::Dative}))
                    pluralDatives << StressMarker::markedAt(forms[i].form, word.forms[i].letter);
            }
        }
        lemmas.sort();
        pluralDatives.sort();
        QCOMPARE(lemmas, (QStringList{u"за́мок"_qs, u"замо́к"_qs}));
        QCOMPARE(pluralDatives, (QStringList{u"за́мкам"_qs, u"замка́м"_qs}));
    }
};

QTEST_GUILESS_MAIN(FormStressTest)
#include "tst_formstress.moc"
