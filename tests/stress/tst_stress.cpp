// Stress marks: what the dictionary reads out of its capitals, how
// espeak-ng's phonemes map onto letters, and the marks placed on real
// words with the installed dictionaries.

#include "dictdfile.h"
#include "dictionary.h"
#include "dictionaryfinder.h"
#include "rulestress.h"
#include "stressdictionary.h"
#include "stressmarker.h"
#include "text/words.h"

#include <QTest>

#include <memory>

using namespace stress;

class StressTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StressDictionary> m_dictionary;
    std::unique_ptr<spelling::Dictionary> m_words;
    std::unique_ptr<StressMarker> m_marker;

private slots:
    void initTestCase()
    {
        const QString path = lookup::findDictdFile(QStringLiteral("mueller7accent.dict.dz"));
        const auto files = spelling::findDictionary(spelling::Language::Russian, spelling::dictionaryFolders());
        if (path.isEmpty() || !files || !RuleStress::instance().isAvailable())
            QFAIL("mueller7accent-dict, hunspell-ru and espeak-ng-data must be installed (scripts/install-deps.sh)");
        m_dictionary = std::make_unique<StressDictionary>(StressDictionary::load(path));
        m_words = std::make_unique<spelling::Dictionary>(*files);
        spelling::Dictionary *words = m_words.get();
        m_marker = std::make_unique<StressMarker>(
            m_dictionary.get(), [](QStringView word) { return RuleStress::instance().stressOf(word); },
            [words](QStringView word) { return words->stems(word.toString()); });
    }

    void dictionaryReadsCapitals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("stresses");
        QTest::newRow("one capital vowel") << u"1) зАмок; дворЕц"_qs << u"замок"_qs << QList<int>{1};
        QTest::newRow("two stresses, the more printed first")
            << u"замОк; зАмок, под замкОм, замОк"_qs << u"замок"_qs << QList<int>{3, 1};
        QTest::newRow("a capital first letter and the stress") << u"ИтАлия"_qs << u"италия"_qs << QList<int>{2};
        QTest::newRow("a capital first vowel alone counts where nothing else does")
            << u"Имя прилагАтельное"_qs << u"имя"_qs << QList<int>{0};
        QTest::newRow("but not against a marked stress") << u"Его слОва, егО"_qs << u"его"_qs << QList<int>{2};
        QTest::newRow("a misprint against ten") << QString(10, QChar()).replace(QChar(), u"намерЕние "_qs) + u"намеренИе"_qs
                                                << u"намерение"_qs << QList<int>{5};
        QTest::newRow("capital consonant: no stress") << u"СССР, мОре"_qs << u"ссср"_qs << QList<int>{};
        QTest::newRow("ё is its own stress") << u"всЁ, ёлка"_qs << u"всё"_qs << QList<int>{};
        QTest::newRow("no capital: nothing known") << u"волос"_qs << u"волос"_qs << QList<int>{};
        QTest::newRow("parts of a hyphenated word") << u"по-рУсски"_qs << u"русски"_qs << QList<int>{1};
        QTest::newRow("glued to Latin letters: not a word") << u"xмОре"_qs << u"море"_qs << QList<int>{};
    }

    void dictionaryReadsCapitals()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        const StressDictionary dictionary = StressDictionary::fromMarkedText(text.toUtf8());
        QTEST(dictionary.stresses(word), "stresses");
    }

    void phonemesMapOntoLetters_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("phonemes");
        QTest::addColumn<int>("letter"); // -1: none
        QTest::newRow("plain") << u"замок"_qs << u"z_a_m_'o_k"_qs << 3;
        QTest::newRow("the glide is no vowel") << u"здравствуйте"_qs << u"z_d_@-_r_'A_v_s_t_v_u_j_t;_i"_qs << 3;
        QTest::newRow("я after ъ is one sound") << u"объявление"_qs << u"V_b_j_ja_v_l_;_'e_n_;_i_j_I"_qs << 6;
        QTest::newRow("reduced vowels count") << u"молоко"_qs << u"m_V_l_V_k_'o"_qs << 5;
        QTest::newRow("vowels do not match") << u"молоко"_qs << u"m_'o_l_k_o"_qs << -1;
        QTest::newRow("no stress") << u"молоко"_qs << u"m_V_l_V_k_o"_qs << -1;
        QTest::newRow("two stresses") << u"молоко"_qs << u"m_'o_l_V_k_'o"_qs << -1;
    }

    void phonemesMapOntoLetters()
    {
        QFETCH(QString, word);
        QFETCH(QString, phonemes);
        QFETCH(int, letter);
        QCOMPARE(stressFromPhonemes(word, phonemes).value_or(-1), letter);
    }

    void marksOnRealWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marked");
        QTest::newRow("noun") << u"молоко"_qs << u"молоко́"_qs;
        QTest::newRow("verb") << u"говорить"_qs << u"говори́ть"_qs;
        QTest::newRow("adjective") << u"красивый"_qs << u"краси́вый"_qs;
        QTest::newRow("inflected noun") << u"городами"_qs << u"города́ми"_qs;
        QTest::newRow("inflected verb") << u"пишешь"_qs << u"пи́шешь"_qs;
        QTest::newRow("capital kept") << u"Москва"_qs << u"Москва́"_qs;
        QTest::newRow("one vowel left alone") << u"дом и кот"_qs << u"дом и кот"_qs;
        QTest::newRow("ё left alone") << u"ёлка, её"_qs << u"ёлка, её"_qs;
        QTest::newRow("homograph left unmarked") << u"замок"_qs << u"замок"_qs;
        QTest::newRow("another homograph") << u"мука"_qs << u"мука"_qs;
        QTest::newRow("unknown word left unmarked") << u"шмырдяк"_qs << u"шмырдяк"_qs;
        QTest::newRow("a marked word stays as it is") << u"мо́локо"_qs << u"мо́локо"_qs;
        QTest::newRow("hyphenated parts") << u"по-русски"_qs << u"по-ру́сски"_qs;
        QTest::newRow("Latin and digits untouched") << u"Hello, 2 молоко5"_qs << u"Hello, 2 молоко5"_qs;
        QTest::newRow("a sentence")
            << u"Я пишу письмо маме."_qs << u"Я пишу́ письмо́ ма́ме."_qs;
        // Longer than any Russian word: a run of letters, not a word to stress.
        QTest::newRow("three hundred letters") << QString(300, u'а') + u"молоко"_qs << QString(300, u'а') + u"молоко"_qs;
    }

    void marksOnRealWords()
    {
        QFETCH(QString, text);
        QTEST(m_marker->placeMarks(text), "marked");
    }

    void homographOffersItsStresses()
    {
        const WordStress stress = m_marker->stressOf(u"замок");
        QCOMPARE(stress.kind, WordStress::Kind::Homograph);
        QStringList forms;
        for (int letter : stress.alternatives)
            forms << StressMarker::markedAt(u"замок", letter);
        forms.sort();
        QCOMPARE(forms, (QStringList{u"за́мок"_qs, u"замо́к"_qs}));
    }

    // What is left unmarked is told: each word once, homographs with their forms.
    void unmarkedWordsAreReported()
    {
        StressMarker::Unmarked unmarked;
        m_marker->placeMarks(u"Замок и замок, мука и шмырдяк, шмырдяк и молоко."_qs, &unmarked);
        QCOMPARE(unmarked.homographs.size(), 2);
        QCOMPARE(unmarked.homographs.at(0).first, u"Замок"_qs);
        QCOMPARE(unmarked.homographs.at(1).first, u"мука"_qs);
        QCOMPARE(unmarked.unknown, QStringList{u"шмырдяк"_qs});
    }

    void removeMarks()
    {
        QCOMPARE(StressMarker::removeMarks(u"Я пишу́ письмо́ ма́ме."), u"Я пишу письмо маме."_qs);
    }

    void wordAround_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("word");
        QTest::newRow("inside") << u"я пишу́ письмо"_qs << 3 << u"пишу́"_qs;
        QTest::newRow("right after") << u"я пишу́ письмо"_qs << 7 << u"пишу́"_qs;
        QTest::newRow("none") << u"a, b"_qs << 1 << QString();
        QTest::newRow("a piece of a hyphenated word") << u"говорю по-ру́сски"_qs << 12 << u"ру́сски"_qs;
        QTest::newRow("glued to Latin letters") << u"сWindows"_qs << 0 << QString();
    }

    void wordAround()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        // The word a homograph's menu is for.
        const text::Span found = text::wordAtOrBefore(text, position, text::WordPurpose::Stress);
        QTEST(found.in(text).toString(), "word");
    }
};

QTEST_GUILESS_MAIN(StressTest)
#include "tst_stress.moc"
