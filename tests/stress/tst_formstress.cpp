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
        m_paradigms = std::make_unique<ParadigmStress>(morphology, [this](const QString &key) {
            QList<Evidence> known;
            for (int letter : m_dictionary->stresses(key))
                known.append({letter, 2});
            for (int letter : m_lexicon->stresses(key))
                known.append({letter, 1});
            return known;
        });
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

    // The voice's lexicon prints шарфы́ but ша́рфах: the sources disagree, and
    // the word is left unmarked and named with both.
    void disputedWordsAreNamed()
    {
        const WordStress stress = m_marker->stressOf(u"шарфы");
        QCOMPARE(stress.kind, WordStress::Kind::Disputed);
        QCOMPARE(marked(u"шарфы"_qs, stress.alternatives), (QStringList{u"ша́рфы"_qs, u"шарфы́"_qs}));
        StressMarker::Unmarked unmarked;
        QCOMPARE(m_marker->placeMarks(u"Торты и шарфы, шарфы."_qs, &unmarked), u"То́рты и шарфы, шарфы."_qs);
        QCOMPARE(unmarked.disputed.size(), 1);
        QCOMPARE(unmarked.disputed.front().first, u"шарфы"_qs);
        QVERIFY(unmarked.homographs.isEmpty() && unmarked.unknown.isEmpty());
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
