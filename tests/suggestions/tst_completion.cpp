// Completion and corrections from every form of the words, on the installed
// dictionaries and texts (the index the test fixture made, or made here):
// forms no text has, the word before, case; a correction for each kind of
// slip.
#include "dictionaryfinder.h"
#include "formcache.h"
#include "kindsfile.h"
#include "modelfiles.h"
#include "morphdictionary.h"
#include "predictor.h"
#include "speller.h"
#include "text/words.h"
#include "suggester.h"
#include "lemmapairs.h"
#include "wordclasses.h"
#include "wordcontext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace suggestions;

// The rules that read the morphology: a failure where the build made it.
#ifdef PELLAVINE_HAS_MORPHOLOGY
#define REQUIRE_MORPHOLOGY()                                                                                            \
    if (!morphology::Dictionary::shared()->isOpen())                                                                   \
    QFAIL("the morphology was built but does not open")
#else
#define REQUIRE_MORPHOLOGY()                                                                                            \
    if (!morphology::Dictionary::shared()->isOpen())                                                                   \
    QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary")
#endif

class CompletionTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Suggester> m_suggester;
    std::unique_ptr<spelling::Speller> m_speller;

private slots:
    void initTestCase()
    {
        if (findModelSources(defaultDataFolders()).empty())
            QFAIL("dasher-data and onboard-data must be installed (scripts/install-deps.sh)");
        m_suggester = std::make_unique<Suggester>(defaultDataFolders(), QString(), defaultCacheFolder());
        m_suggester->setEnabled(true);
        m_suggester->waitUntilLoaded();
        m_speller = std::make_unique<spelling::Speller>(spelling::dictionaryFolders());
        for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English}) {
            auto forms = preparedForms(language, defaultDataFolders(), spelling::dictionaryFolders(),
                                       defaultCacheFolder());
            QVERIFY(forms);
            m_speller->setFormIndex(language, forms);
        }
    }

    void completion_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("notOffered");
        QTest::newRow("a greeting no text has") << u"Здравству"_qs << u"Здравствуйте"_qs << QString();
        QTest::newRow("a form no text has") << u"Я пиш"_qs << u"пишу"_qs << QString();
        QTest::newRow("a short one") << u"Я жд"_qs << u"жду"_qs << QString();
        QTest::newRow("a whole word goes on") << u"номер вашего заказ"_qs << u"заказа"_qs << QString();
        QTest::newRow("the case after a word") << u"нет отве"_qs << u"ответа"_qs << QString();
        QTest::newRow("the case after a preposition") << u"живу в Моск"_qs << u"Москве"_qs << QString();
        QTest::newRow("the person after a pronoun") << u"они пиш"_qs << u"пишут"_qs << QString();
        QTest::newRow("lower case stays lower") << u"мы пи"_qs << QString() << u"Пи"_qs;
        QTest::newRow("a name keeps its capital") << u"из Моск"_qs << u"Москвы"_qs << QString();
        QTest::newRow("a name begun in lower case") << u"в моск"_qs << u"Москве"_qs << QString();
        QTest::newRow("English forms") << u"I was writi"_qs << u"writing"_qs << QString();
        // The subtitles rank obscenities high: never offered from the counts.
        QTest::newRow("no obscenity after бл") << u"Ну бл"_qs << QString() << u"бляд"_qs;
        QTest::newRow("nor after ху") << u"ху"_qs << QString() << u"хуй"_qs;
        QTest::newRow("nor after пи") << u"пи"_qs << QString() << u"пизд"_qs;
    }

    // What is offered when the caret stands after `before`: `offered` among
    // the five, no word beginning with `notOffered`.
    void completion()
    {
        QFETCH(QString, before);
        QFETCH(QString, offered);
        QFETCH(QString, notOffered);
        // In the case the word was begun in, as the strip shows them.
        const WordContext context = wordContextBefore(before);
        QStringList words;
        for (const QString &word : m_suggester->candidates(context))
            words << shownLike(word, context, false);
        if (!offered.isEmpty())
            QVERIFY2(words.contains(offered), qPrintable(words.join(u", ")));
        if (!notOffered.isEmpty()) {
            for (const QString &word : words)
                QVERIFY2(!word.startsWith(notOffered), qPrintable(words.join(u", ")));
        }
    }

    // With the morphology: the form the words before ask for comes first or
    // second, by the government of prepositions and numbers, an adjective's
    // or pronoun's noun, a subject's verb, a letter's opening.
    void agreeingForm_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("form");
        QTest::newRow("the person after они") << u"они пиш"_qs << u"пишут"_qs;
        QTest::newRow("the person after мы") << u"мы пиш"_qs << u"пишем"_qs;
        QTest::newRow("the person after ты") << u"ты мож"_qs << u"можешь"_qs;
        QTest::newRow("the person past не") << u"я не зна"_qs << u"знаю"_qs;
        QTest::newRow("the past's gender after она") << u"она сказа"_qs << u"сказала"_qs;
        QTest::newRow("the past's gender after a noun") << u"мама сказа"_qs << u"сказала"_qs;
        QTest::newRow("the genitive after нет") << u"нет отве"_qs << u"ответа"_qs;
        QTest::newRow("the genitive after нет, a neuter in -мя") << u"у меня нет врем"_qs << u"времени"_qs;
        QTest::newRow("a possessive's noun") << u"номер вашего заказ"_qs << u"заказа"_qs;
        QTest::newRow("an adjective's noun after a preposition") << u"в большом город"_qs << u"городе"_qs;
        QTest::newRow("the prepositional after о") << u"о ремон"_qs << u"ремонте"_qs;
        QTest::newRow("the instrumental after с") << u"с удовольс"_qs << u"удовольствием"_qs;
        QTest::newRow("two to four, a figure") << u"2 дн"_qs << u"дня"_qs;
        QTest::newRow("one in a compound") << u"21 рубл"_qs << u"рубль"_qs;
        QTest::newRow("two in a compound") << u"22 дн"_qs << u"дня"_qs;
        QTest::newRow("five and on") << u"25 дн"_qs << u"дней"_qs;
        QTest::newRow("eleven is no one") << u"11 рубл"_qs << u"рублей"_qs;
        QTest::newRow("two to four, a word") << u"две книг"_qs << u"книги"_qs;
        QTest::newRow("from one figure to another") << u"с 10 д"_qs << u"до"_qs;
        QTest::newRow("a letter opens with what the writer does") << u"Пиш"_qs << u"Пишу"_qs;
        QTest::newRow("a letter opens with a greeting") << u"Здрав"_qs << u"Здравствуйте"_qs;
        QTest::newRow("no grammar across a comma") << u"Нет, отве"_qs << u"ответил"_qs;
    }

    void agreeingForm()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, before);
        QFETCH(QString, form);
        const WordContext context = wordContextBefore(before);
        QStringList words;
        for (const QString &word : m_suggester->candidates(context))
            words << shownLike(word, context, false);
        QVERIFY2(words.mid(0, 2).contains(form), qPrintable(words.join(u", ")));
    }

    // What a new user tried, each as they found it: typed before (learned
    // as "previous|word"), then the caret after `before`: `first` is the
    // first word offered, `offered` among the five, none of `never`.
    void whatANewUserTried_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QStringList>("never");
        const QStringList none;
        QTest::newRow("a misspelling typed is not learned")
            << QStringList{u"|получаеться"_qs} << u"получае"_qs << QString() << u"получается"_qs
            << QStringList{u"получаеться"_qs};
        QTest::newRow("nor another") << QStringList{u"|извените"_qs} << u"изв"_qs << QString() << QString()
                                     << QStringList{u"извените"_qs};
        QTest::newRow("the word before the slip") << QStringList{u"|пожалуста"_qs} << u"пожал"_qs << u"пожалуйста"_qs
                                                  << QString() << QStringList{u"пожалуста"_qs};
        QTest::newRow("a real word in the wrong place, typed once")
            << QStringList{u"мне|нравиться"_qs} << u"мне нрав"_qs << u"нравится"_qs << QString() << none;
        QTest::newRow("the wrong layout is not learned") << QStringList{u"|дуееук-фюече"_qs} << u"дуе"_qs << QString()
                                                         << QString() << QStringList{u"дуееук-фюече"_qs};
        QTest::newRow("a wrong pair typed once") << QStringList{u"тоже|говорят"_qs} << u"мой сосед тоже говор"_qs
                                                 << u"говорит"_qs << QString() << none;
        QTest::newRow("no participles nobody writes")
            << none << u"у меня нет вре"_qs << u"времени"_qs << QString()
            << QStringList{u"временящих"_qs, u"временящей"_qs, u"временившей"_qs};
        QTest::newRow("no participles of a common verb either")
            << none << u"пишу жд"_qs << QString() << QString()
            << QStringList{u"ждущая"_qs, u"ждущий"_qs, u"ждущее"_qs, u"ждущие"_qs};
        QTest::newRow("no archaic instrumental") << none << u"с мамо"_qs << u"мамой"_qs << QString()
                                                 << QStringList{u"мамою"_qs};
        QTest::newRow("the case the preposition takes, after its adjective")
            << none << u"в большом горо"_qs << u"городе"_qs << QString()
            << QStringList{u"город"_qs, u"города"_qs, u"городу"_qs, u"городом"_qs};
        QTest::newRow("the object's case") << none << u"я дам тебе кни"_qs << QString() << u"книгу"_qs << none;
        QTest::newRow("four figures") << none << u"3500 рубл"_qs << u"рублей"_qs << QString()
                                      << QStringList{u"рубля"_qs};
        QTest::newRow("a thousand") << none << u"1000 рубл"_qs << u"рублей"_qs << QString() << QStringList{u"рубля"_qs};
        QTest::newRow("three figures still") << none << u"300 рубл"_qs << u"рублей"_qs << QString() << none;
        QTest::newRow("a greeting begun at the start") << none << u"Приве"_qs << u"Привет"_qs << QString() << none;
        QTest::newRow("what the writer does, first") << none << u"Пи"_qs << QString() << u"Пишу"_qs << none;
        QTest::newRow("a possessive opens a letter") << none << u"Мо"_qs << QString() << u"Мой"_qs << none;
        QTest::newRow("a greeting from one letter") << none << u"З"_qs << QString() << u"Здравствуйте"_qs << none;
        QTest::newRow("a pronoun's verb") << none << u"я не зна"_qs << u"знаю"_qs << QString()
                                          << QStringList{u"знает"_qs, u"знают"_qs};
        // The writer's own phrases: a pair typed five times, and more often
        // than the word with any other, comes first as one.
        const auto times = [](int n, const QStringList &pairs) {
            QStringList typed;
            for (int i = 0; i < n; ++i)
                typed << pairs;
            return typed;
        };
        QTest::newRow("a phrase typed five times") << times(5, {u"|спасибо"_qs, u"спасибо|за"_qs}) << u"Спас"_qs
                                                   << u"Спасибо за"_qs << u"Спасибо"_qs << none;
        QTest::newRow("two words more")
            << times(5, {u"с|уважением"_qs, u"уважением|ваш"_qs, u"ваш|друг"_qs}) << u"с ува"_qs
            << u"уважением ваш друг"_qs << u"уважением"_qs << none;
        QTest::newRow("four times is not yet a phrase") << times(4, {u"|спасибо"_qs, u"спасибо|за"_qs}) << u"Спас"_qs
                                                        << u"Спасибо"_qs << QString() << QStringList{u"Спасибо за"_qs};
        QTest::newRow("with the comma typed between")
            << times(5, {u"|здравствуйте"_qs, u"здравствуйте,|уважаемый"_qs}) << u"Здр"_qs
            << u"Здравствуйте, уважаемый"_qs << u"Здравствуйте"_qs << QStringList{u"Здравствуйте уважаемый"_qs};
        QTest::newRow("the comma as most often typed")
            << times(3, {u"потому,|что"_qs}) + times(2, {u"потому|что"_qs}) << u"пото"_qs << u"потому, что"_qs
            << QString() << QStringList{u"потому что"_qs};
        QTest::newRow("none as most often typed")
            << times(2, {u"потому,|что"_qs}) + times(3, {u"потому|что"_qs}) << u"пото"_qs << u"потому что"_qs
            << QString() << QStringList{u"потому, что"_qs};
        QTest::newRow("nor a word followed by many")
            << times(3, {u"спасибо|за"_qs, u"спасибо|вам"_qs, u"спасибо|большое"_qs}) << u"Спас"_qs << u"Спасибо"_qs
            << QString() << QStringList{u"Спасибо за"_qs, u"Спасибо вам"_qs, u"Спасибо большое"_qs};
    }

    void whatANewUserTried()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QStringList, typed);
        QFETCH(QString, before);
        QFETCH(QString, first);
        QFETCH(QString, offered);
        QFETCH(QStringList, never);
        QTemporaryDir dir;
        Suggester suggester(defaultDataFolders(), dir.filePath("learned.txt"), defaultCacheFolder());
        suggester.setEnabled(true);
        suggester.waitUntilLoaded();
        for (const QString &pair : std::as_const(typed)) {
            // "first,|second": a comma between.
            const QString first = pair.section(u'|', 0, 0);
            const bool comma = first.endsWith(u',');
            suggester.learn(pair.section(u'|', 1), comma ? first.chopped(1) : first, comma);
        }
        const WordContext context = wordContextBefore(before);
        QStringList words;
        for (const QString &word : suggester.candidates(context))
            words << shownLike(word, context, false);
        const QByteArray shown = words.join(u", ").toUtf8();
        if (!first.isEmpty())
            QVERIFY2(!words.isEmpty() && words.front() == first, shown.constData());
        if (!offered.isEmpty())
            QVERIFY2(words.contains(offered), shown.constData());
        for (const QString &word : never)
            QVERIFY2(!words.contains(word), shown.constData());
    }

    // What kinds of word follow which, learnt from a few pairs: the
    // kinds carry over to pairs never seen.
    void kindsOfWords_data()
    {
        QTest::addColumn<QString>("previous");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<int>("compared"); // above 1, below, or 1
        QTest::newRow("a verb after не, a pair never seen") << u"не"_qs << u"думаю"_qs << 1;
        QTest::newRow("no prepositional after не") << u"не"_qs << u"комнате"_qs << -1;
        QTest::newRow("the prepositional after в") << u"в"_qs << u"комнате"_qs << 1;
        QTest::newRow("no verb after в") << u"в"_qs << u"думаю"_qs << -1;
        QTest::newRow("a noun after an adjective") << u"большой"_qs << u"стол"_qs << 1;
        QTest::newRow("a pronoun opens a sentence") << sentenceOpening.toString() << u"ты"_qs << 1;
        QTest::newRow("a preposition's case, not after a pronoun") << u"я"_qs << u"комнате"_qs << -1;
        QTest::newRow("a word the dictionary lacks says nothing") << u"ъъъъ"_qs << u"думаю"_qs << 0;
        QTest::newRow("nor a Latin word before") << u"the"_qs << u"думаю"_qs << 0;
        QTest::newRow("a Latin candidate is left as it is") << u"в"_qs << u"city"_qs << 0;
    }

    void kindsOfWords()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, previous);
        QFETCH(QString, candidate);
        QFETCH(int, compared);
        WordModel model;
        const QString pairs = u"не знаю|не могу|не хочу|не было|не пишу|в городе|в доме|в школе|на столе|на улице|"
                              "я знаю|я пишу|мы пишем|новый дом|большой город|красивая улица|<s> я|<s> он|<s> мы"_qs;
        for (const QString &pair : pairs.split(u'|')) {
            const QStringList words = pair.split(u' ');
            for (const QString &word : words)
                model.addWord(word, 1);
            model.addPair(words[0], words[1], 1000); // as many as a large text's, per ten million
        }
        model.finish();
        const WordClasses kinds(model, *morphology::Dictionary::shared());
        const double factor = kinds.factor(previous, candidate);
        // Kept in a file as the build prepares them and read back: the same.
        QTemporaryDir prepared;
        prepareWordClasses(prepared.path(), {}, {}, model, *morphology::Dictionary::shared());
        const QStringList folders = preparedFolders();
        setPreparedFolders({prepared.path()});
        const auto read = preparedWordClasses({}, {}, model, *morphology::Dictionary::shared());
        setPreparedFolders(folders);
        QCOMPARE(read->factor(previous, candidate), factor);
        const QByteArray shown = QByteArray::number(factor);
        if (compared > 0)
            QVERIFY2(factor > 1.5, shown);
        else if (compared < 0)
            QVERIFY2(factor < 0.7, shown);
        else
            QCOMPARE(factor, 1.0);
    }

    // What the build prepared from the installed counts is what reading
    // them here gives (nothing left over from code that read them otherwise).
    void preparedKindsAreTheCountsKinds()
    {
        REQUIRE_MORPHOLOGY();
        const std::shared_ptr<const morphology::Dictionary> grammar = morphology::Dictionary::shared();
        QVERIFY(m_suggester->model());
        const WordClasses::Counts counted = WordClasses(*m_suggester->model(), *grammar).counts();
        int found = 0;
        for (const QString &folder : preparedFolders()) {
            for (const QString &name : QDir(folder).entryList({u"kinds-*.kinds"_qs}, QDir::Files)) {
                const std::optional<WordClasses::Counts> read = loadWordKinds(QDir(folder).filePath(name));
                QVERIFY2(read, qPrintable(name));
                QCOMPARE(read->kinds, counted.kinds);
                QVERIFY(read->follows == counted.follows);
                QVERIFY(read->asFirst == counted.asFirst && read->asSecond == counted.asSecond);
                QCOMPARE(read->total, counted.total);
                ++found;
            }
        }
        if (!found)
            QSKIP("no kinds prepared by the build beside the suite");
    }

    // The same for the pairs by lemma: the prepared file is the one reading
    // the counts here would write.
    void preparedLemmaPairsAreTheCounts()
    {
        REQUIRE_MORPHOLOGY();
        QVERIFY(m_suggester->model());
        QTemporaryDir dir;
        const QString counted = dir.filePath(u"counted.lemmas"_qs);
        LemmaPairs(*m_suggester->model(), *morphology::Dictionary::shared()).save(counted);
        QFile here(counted);
        QVERIFY(here.open(QIODevice::ReadOnly));
        const QByteArray expected = here.readAll();
        int found = 0;
        for (const QString &folder : preparedFolders()) {
            for (const QString &name : QDir(folder).entryList({u"lemmas-*.lemmas"_qs}, QDir::Files)) {
                QFile prepared(QDir(folder).filePath(name));
                QVERIFY(prepared.open(QIODevice::ReadOnly));
                QVERIFY2(prepared.readAll() == expected, qPrintable(name));
                ++found;
            }
        }
        if (!found)
            QSKIP("no pairs by lemma prepared by the build beside the suite");
    }

    // The first three places show words the counts or the writer have while
    // any begins so: forms no text has ("обсуждаемся", "доезжаю") after them.
    void seenWordsFirst_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("a verb after вы") << u"Вы присл"_qs;
        QTest::newRow("after a preposition") << u"в команди"_qs;
        QTest::newRow("a verb's forms") << u"Мы обсу"_qs;
        QTest::newRow("after a pronoun") << u"Я дое"_qs;
        QTest::newRow("a noun after с") << u"с поч"_qs;
    }

    void seenWordsFirst()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, before);
        const QStringList words = m_suggester->candidates(wordContextBefore(before));
        const qsizetype seen = std::count_if(words.begin(), words.end(), [&](const QString &w) { return m_suggester->isSeen(w); });
        QVERIFY2(seen > 0, qPrintable(words.join(u", ")));
        for (qsizetype place = 0; place < std::min<qsizetype>(seen, 3); ++place)
            QVERIFY2(m_suggester->isSeen(words[place]), qPrintable(words.join(u", ")));
    }

    // What follows one form of a word follows its others: the pairs seen
    // after "писал" and "пишет" come after "пишу" too, not after another
    // word's forms, and they beat commoner words begun so.
    void pairsOfAWordsForms_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("notOffered");
        QTest::newRow("after another form") << u"я пишу пи"_qs << u"письмо"_qs << QString();
        QTest::newRow("between words") << u"я пишу "_qs << u"письмо"_qs << QString();
        QTest::newRow("the form's own pair too") << u"он писал пи"_qs << u"письмо"_qs << QString();
        QTest::newRow("not after another word") << u"я пью пи"_qs << QString() << u"письмо"_qs;
        QTest::newRow("only what is begun so") << u"я пишу кн"_qs << u"книгу"_qs << u"письмо"_qs;
    }

    void pairsOfAWordsForms()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, before);
        QFETCH(QString, offered);
        QFETCH(QString, notOffered);
        WordModel model;
        // Commoner words begun so than the one the pairs bring.
        const QStringList common = {u"пиво"_qs, u"пила"_qs, u"пирог"_qs, u"писк"_qs, u"пионер"_qs, u"пицца"_qs,
                                    u"пилот"_qs, u"пик"_qs, u"пир"_qs};
        for (qsizetype i = 0; i < common.size(); ++i)
            model.addWord(common[i], 1000.0 - double(i));
        for (const QString &word : {u"я"_qs, u"он"_qs, u"пишу"_qs, u"писал"_qs, u"пишет"_qs, u"пью"_qs, u"письмо"_qs,
                                    u"книгу"_qs, u"воду"_qs})
            model.addWord(word, 1);
        model.addPair(u"писал"_qs, u"письмо"_qs, 10);
        model.addPair(u"пишет"_qs, u"книгу"_qs, 10);
        model.addPair(u"пью"_qs, u"воду"_qs, 10);
        model.finish();
        const morphology::Dictionary &dictionary = *morphology::Dictionary::shared();
        const LemmaPairs lemmas(model, dictionary);
        QVERIFY(!LemmaPairs::lemmaKeyOf(dictionary.analyse(u"пишу"_qs)).isEmpty());
        QCOMPARE(LemmaPairs::lemmaKeyOf(dictionary.analyse(u"пишу"_qs)),
                 LemmaPairs::lemmaKeyOf(dictionary.analyse(u"писал"_qs)));
        PredictionCache cache;
        const QStringList words = predictWords(&model, nullptr, wordContextBefore(before), 5, nullptr, &dictionary,
                                               nullptr, nullptr, &cache, &lemmas);
        if (!offered.isEmpty())
            QVERIFY2(words.contains(offered), qPrintable(words.join(u", ")));
        if (!notOffered.isEmpty())
            QVERIFY2(!words.contains(notOffered), qPrintable(words.join(u", ")));
        // Kept in a file as the build prepares them and read back: the same words.
        QTemporaryDir prepared;
        prepareLemmaPairs(prepared.path(), {}, {}, model, dictionary);
        const QStringList folders = preparedFolders();
        setPreparedFolders({prepared.path()});
        const auto read = preparedLemmaPairs({}, {}, model, dictionary);
        setPreparedFolders(folders);
        PredictionCache again;
        QCOMPARE(predictWords(&model, nullptr, wordContextBefore(before), 5, nullptr, &dictionary, nullptr, nullptr,
                              &again, read.get()),
                 words);
    }

    // The pairs by lemma as kept: refused where a byte changed, the file is
    // cut short, or the model is another (its places would point elsewhere).
    void lemmaPairsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("as written") << QString();
        QTest::newRow("a byte changed") << u"byte"_qs;
        QTest::newRow("cut short") << u"cut"_qs;
        QTest::newRow("another model") << u"model"_qs;
    }

    void lemmaPairsRefused()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, damage);
        WordModel model;
        for (const QString &word : {u"пишу"_qs, u"писал"_qs, u"письмо"_qs, u"книгу"_qs})
            model.addWord(word, 1);
        model.addPair(u"писал"_qs, u"письмо"_qs, 10);
        model.addPair(u"пишу"_qs, u"книгу"_qs, 10);
        model.finish();
        QTemporaryDir dir;
        const QString path = dir.filePath(u"test.lemmas"_qs);
        const LemmaPairs made(model, *morphology::Dictionary::shared());
        QCOMPARE(made.lemmaCount(), 1);
        made.save(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (damage == u"byte")
            bytes[bytes.size() - 3] = char(bytes[bytes.size() - 3] ^ 1);
        else if (damage == u"cut")
            bytes.chop(4);
        file.resize(0);
        file.write(bytes);
        file.close();
        WordModel other;
        other.addWord(u"пишу"_qs, 1);
        other.finish();
        const auto read = LemmaPairs::load(path, damage == u"model" ? other : model);
        QCOMPARE(bool(read), damage.isEmpty());
        if (read)
            QCOMPARE(read->lemmaCount(), made.lemmaCount());
    }

    // On the installed counts, what the kinds change: after "хочу" and
    // "нужно" an infinitive, after "думаю," what opens a clause.
    void kindsOrderTheStrip_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("first");
        QTest::newRow("an infinitive after нужно") << u"Мне нужно "_qs << u"INFN"_qs;
        QTest::newRow("an infinitive begun after хочу") << u"Я хочу пол"_qs << u"INFN"_qs;
        QTest::newRow("a conjunction after a comma") << u"Я думаю, "_qs << u"CONJ"_qs;
    }

    void kindsOrderTheStrip()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, before);
        QFETCH(QString, first);
        const QStringList words = m_suggester->candidates(wordContextBefore(before));
        QVERIFY(!words.isEmpty());
        const std::vector<morphology::Parse> parses = morphology::Dictionary::shared()->analyse(words.front());
        const std::optional<morphology::Grammeme> kind = morphology::grammemeNamed(first);
        QVERIFY2(kind, qPrintable(first));
        QVERIFY2(std::any_of(parses.begin(), parses.end(), [&](const morphology::Parse &p) { return p.tag.has(*kind); }),
                 qPrintable(words.join(u", ")));
    }

    // A word typed a moment ago brings its other forms: a text comes back
    // to what it is about in other cases.
    void formsOfARecentWord_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("form");
        // A word no dictionary has: learned once the writer adds it to theirs.
        QTest::newRow("a noun in another case") << u"палимпсест"_qs << u"о пали"_qs << u"палимпсесте"_qs;
        QTest::newRow("a feminine noun") << u"синекура"_qs << u"на сине"_qs << u"синекуре"_qs;
        QTest::newRow("a verb in another person") << u"кашеварю"_qs << u"они каше"_qs << u"кашеварят"_qs;
    }

    void formsOfARecentWord()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, typed);
        QFETCH(QString, before);
        QFETCH(QString, form);
        QTemporaryDir dir;
        Suggester suggester(defaultDataFolders(), dir.filePath("learned.txt"), defaultCacheFolder());
        suggester.setEnabled(true);
        suggester.waitUntilLoaded();
        QVERIFY2(!suggester.candidates(wordContextBefore(before)).contains(form),
                 qPrintable(suggester.candidates(wordContextBefore(before)).join(u", ")));
        suggester.learn(typed, QString());
        if (!suggester.isAccepted(typed)) {
            QVERIFY(!suggester.candidates(wordContextBefore(before)).contains(form));
            suggester.learnAddedWord(typed);
            suggester.learn(typed, QString());
        }
        QVERIFY2(suggester.candidates(wordContextBefore(before)).contains(form),
                 qPrintable(suggester.candidates(wordContextBefore(before)).join(u", ")));
        // Learning off: nothing is kept, not even for the session.
        suggester.forgetLearned();
        QVERIFY(!suggester.candidates(wordContextBefore(before)).contains(form));
    }

    // Abbreviations are not offered as words; where a word is written with
    // ё and without it, both are.
    void wordsNotAbbreviations_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("notOffered");
        for (const QString &abbreviation : {u"тж"_qs, u"км"_qs, u"кв"_qs, u"руб"_qs, u"пр"_qs, u"ист"_qs, u"англ"_qs, u"ан"_qs})
            QTest::newRow(qPrintable(abbreviation)) << abbreviation.left(1) << QString() << abbreviation;
        QTest::newRow("все and всё") << u"Мы вс"_qs << u"все"_qs << QString();
        QTest::newRow("всё and все") << u"Мы вс"_qs << u"всё"_qs << QString();
    }

    void wordsNotAbbreviations()
    {
        QFETCH(QString, before);
        QFETCH(QString, offered);
        QFETCH(QString, notOffered);
        QStringList words;
        const WordContext context = wordContextBefore(before);
        for (const QString &word : m_suggester->candidates(context))
            words << word.toLower();
        for (const QString &letter : {u"а"_qs, u"е"_qs, u"о"_qs, u"р"_qs, u"с"_qs, u"т"_qs}) {
            // and after a further letter, where a word begun might lead to it
            for (const QString &word : m_suggester->candidates(wordContextBefore(before + letter)))
                words << word.toLower();
        }
        if (!offered.isEmpty())
            QVERIFY2(words.contains(offered), qPrintable(words.join(u", ")));
        if (!notOffered.isEmpty())
            QVERIFY2(!words.contains(notOffered), qPrintable(words.join(u", ")));
    }

    void corrections_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::newRow("ЙЦУКЕН neighbour") << u"спасмбо"_qs << u"спасибо"_qs;
        QTest::newRow("phonetic layout slip") << u"хорошл"_qs << u"хорошо"_qs;
        QTest::newRow("е for ё") << u"ещо"_qs << u"ещё"_qs;
        QTest::newRow("и for ы") << u"рибы"_qs << u"рыбы"_qs;
        QTest::newRow("a doubled letter dropped") << u"оформленый"_qs << u"оформленный"_qs;
        QTest::newRow("a doubled letter added") << u"карандашш"_qs << u"карандаш"_qs;
        QTest::newRow("ь left out") << u"обьявление"_qs << u"объявление"_qs;
        QTest::newRow("-тся for -ться") << u"надеятся"_qs << u"надеяться"_qs;
        QTest::newRow("-ться for -тся") << u"кажеться"_qs << u"кажется"_qs;
        QTest::newRow("-ца by ear") << u"нравица"_qs << u"нравится"_qs;
        QTest::newRow("щ by ear") << u"щастье"_qs << u"счастье"_qs;
        QTest::newRow("two words run together") << u"какбудто"_qs << u"как будто"_qs;
        QTest::newRow("a hyphen left out") << u"ктото"_qs << u"кто-то"_qs;
        QTest::newRow("a letter held down") << u"оооочень"_qs << u"очень"_qs;
        QTest::newRow("two edits") << u"превет"_qs << u"привет"_qs;
        QTest::newRow("a capital kept") << u"Превет"_qs << u"Привет"_qs;
        QTest::newRow("the wrong layout") << u"ghbdtn"_qs << u"привет"_qs;
        QTest::newRow("English") << u"recieve"_qs << u"receive"_qs;
        QTest::newRow("a double с not heard") << u"класный"_qs << u"классный"_qs;
        QTest::newRow("т not heard") << u"чесно"_qs << u"честно"_qs;
        QTest::newRow("the hard sign after a prefix") << u"подезд"_qs << u"подъезд"_qs;
        QTest::newRow("чу whatever is heard") << u"чюдо"_qs << u"чудо"_qs;
    }

    // The words around decide between near corrections: the first fits
    // them by grammar. `sentence` holds the misspelling between [ and ].
    void correctionsInContext_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("first");
        QTest::newRow("an adjective's noun") << u"Светит яркое [сонце]."_qs << u"солнце"_qs;
        QTest::newRow("an adjective's noun, the neuter") << u"Это настоящее [чюдо]!"_qs << u"чудо"_qs;
        QTest::newRow("a subject's verb") << u"Я очень [скучею] по тебе."_qs << u"скучаю"_qs;
        QTest::newRow("a preposition's case") << u"Мы ждём у [подезда]."_qs << u"подъезда"_qs;
        QTest::newRow("an adjective before its noun") << u"Это был [класный] фильм."_qs << u"классный"_qs;
        QTest::newRow("an adverb") << u"Скажи мне [чесно]."_qs << u"честно"_qs;
    }

    void correctionsInContext()
    {
        REQUIRE_MORPHOLOGY();
        QFETCH(QString, sentence);
        QFETCH(QString, first);
        const qsizetype open = sentence.indexOf(u'['), close = sentence.indexOf(u']');
        const QString typed = sentence.mid(open + 1, close - open - 1);
        const spelling::Neighbours neighbours{text::wordsBefore(sentence, open), text::wordAfter(sentence, close + 1)};
        QVERIFY(!m_speller->isKnown(typed, spelling::WordScript::Cyrillic));
        const QStringList offered = m_speller->suggestions(typed, spelling::WordScript::Cyrillic, 5, neighbours);
        QVERIFY2(!offered.isEmpty() && offered.front() == first, qPrintable(offered.join(u", ")));
    }

    void corrections()
    {
        QFETCH(QString, typed);
        QFETCH(QString, first);
        const spelling::WordScript script = spelling::mainScript(typed);
        QVERIFY(!m_speller->isKnown(typed, script));
        const QStringList offered = m_speller->suggestions(typed, script);
        QVERIFY2(!offered.isEmpty() && offered.front() == first, qPrintable(offered.join(u", ")));
    }
};

QTEST_GUILESS_MAIN(CompletionTest)
#include "tst_completion.moc"
