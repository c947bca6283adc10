// The spelling library on its own: which words are checked, which pass,
// what is suggested first, and the user's word list.

#include "dictionaryfinder.h"
#include "error.h"
#include "formindexwriter.h"
#include "learnerdistance.h"
#include "morphdictionary.h"
#include "ranking.h"
#include "speller.h"
#include "wordlist.h"
#include "wordscanner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace spelling;

Q_DECLARE_METATYPE(spelling::WordScript)

class SpellerTest : public QObject
{
    Q_OBJECT

private:
    static Speller &speller()
    {
        static Speller shared(dictionaryFolders());
        return shared;
    }

    // A speller that asks the morphology about the words its dictionary
    // lacks, with forms of a few words and their counts (per ten million
    // words) for telling a slip from a rare word or a name.
    Speller &judging()
    {
        static Speller judge(dictionaryFolders());
        if (!m_forms) {
            const auto write = [this](const QString &name, std::vector<wordforms::FormInput> forms) {
                const QString path = m_folder.filePath(name);
                wordforms::writeFormIndex(path, std::move(forms));
                auto index = std::make_shared<wordforms::FormIndex>();
                if (!index->open(path))
                    qFatal("the test's forms do not open");
                return index;
            };
            m_forms = write(u"ru.index"_qs, {{u"племянником"_qs, 2000}, {u"России"_qs, 20000}, {u"Россию"_qs, 8000},
                                             {u"искусстве"_qs, 3000}, {u"мировоззрение"_qs, 500},
                                             {u"мавританском"_qs, 5}, {u"здесь"_qs, 30000},
                                             // Near "Штольца", as the forms in use are near most
                                             // guessed names: opening a sentence, it may be a slip.
                                             {u"штольня"_qs, 40}});
            judge.setFormIndex(Language::Russian, m_forms);
            judge.setFormIndex(Language::English, write(u"en.index"_qs, {{u"hello"_qs, 5000}, {u"world"_qs, 5000}, {u"helm"_qs, 30}}));
        }
        return judge;
    }

    QTemporaryDir m_folder;
    std::shared_ptr<wordforms::FormIndex> m_forms;

private slots:
    void initTestCase()
    {
        if (!speller().missingLanguages().isEmpty())
            QFAIL("the Russian and English dictionaries must be installed (scripts/install-deps.sh)");
    }

    void wordsToCheck_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain words and punctuation")
            << u"Привет, мир! Hello world."_qs << QStringList{u"Привет"_qs, u"мир"_qs, u"Hello"_qs, u"world"_qs};
        QTest::newRow("hyphen joins letters") << u"по-русски Good-bye -да- well-"_qs
                                              << QStringList{u"по-русски"_qs, u"Good-bye"_qs, u"да"_qs, u"well"_qs};
        QTest::newRow("apostrophes inside, quotes outside")
            << u"don't it’s 'quoted'"_qs << QStringList{u"don't"_qs, u"it’s"_qs, u"quoted"_qs};
        QTest::newRow("single letters skipped") << u"я и a I ok"_qs << QStringList{u"ok"_qs};
        QTest::newRow("digits and underscores skipped") << u"2-й abc123 x_y 1990-х слово"_qs << QStringList{u"слово"_qs};
        QTest::newRow("addresses skipped")
            << u"mail me@example.com, see https://example.org/wrng or www.exmple.ru now"_qs
            << QStringList{u"mail"_qs, u"see"_qs, u"or"_qs, u"now"_qs};
        QTest::newRow("mixed scripts kept as one word") << u"пrивет"_qs << QStringList{u"пrивет"_qs};
        QTest::newRow("other scripts skipped") << u"αβγ слово"_qs << QStringList{u"слово"_qs};
        QTest::newRow("soft hyphen inside, not at the start")
            << u"\u00ADсло\u00ADво"_qs << QStringList{u"сло\u00ADво"_qs};
        QTest::newRow("stress mark inside the word") << u"молоко́ есть"_qs << QStringList{u"молоко́"_qs, u"есть"_qs};
        QTest::newRow("stress mark before a hyphen") << u"что́-то ку́да-нибудь"_qs
                                                     << QStringList{u"что́-то"_qs, u"ку́да-нибудь"_qs};
    }

    void wordsToCheck()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QStringList found;
        for (const Word &word : spelling::wordsToCheck(text))
            found << word.in(text).toString();
        QCOMPARE(found, words);
    }

    void wordAtFindsTheWordUnderAPosition()
    {
        const QString text = u"ab по-русски, x"_qs;
        QCOMPARE(wordAt(text, 3)->in(text), u"по-русски");
        QCOMPARE(wordAt(text, 11)->in(text), u"по-русски");
        QVERIFY(!wordAt(text, 12)); // the comma
        QVERIFY(!wordAt(text, 14)); // a single letter
        QVERIFY(!wordAt(text, 2)); // a space
        QVERIFY(!wordAt(text, 99));
    }

    void isKnown_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("known");
        QTest::newRow("ru known") << u"привет"_qs << true;
        QTest::newRow("ru unknown") << u"превет"_qs << false;
        QTest::newRow("ru capitalised") << u"Привет"_qs << true;
        QTest::newRow("ru all capitals") << u"ПРИВЕТ"_qs << true;
        QTest::newRow("ru proper noun in lower case") << u"москва"_qs << false;
        QTest::newRow("ru hyphenated") << u"по-русски"_qs << true;
        QTest::newRow("ru е for ё") << u"еще"_qs << true;
        QTest::newRow("ru е for ё, dictionary has only ё") << u"ежик"_qs << true;
        QTest::newRow("ru with ё") << u"ёлка"_qs << true;
        QTest::newRow("ru stress mark") << u"молоко\u0301"_qs << true;
        QTest::newRow("en known") << u"hello"_qs << true;
        QTest::newRow("en unknown") << u"helo"_qs << false;
        QTest::newRow("en capitalised") << u"Hello"_qs << true;
        QTest::newRow("en all capitals") << u"HELLO"_qs << true;
        QTest::newRow("en hyphenated") << u"good-bye"_qs << true;
        QTest::newRow("en apostrophe") << u"don't"_qs << true;
        QTest::newRow("en typographic apostrophe") << u"don’t"_qs << true;
        QTest::newRow("en misspelt with apostrophe") << u"dont't"_qs << false;
        QTest::newRow("mixed scripts") << u"пrивет"_qs << false;
        QTest::newRow("mixed scripts, both halves words") << u"домhouse"_qs << false;
    }

    void isKnown()
    {
        QFETCH(QString, word);
        QFETCH(bool, known);
        const auto words = spelling::wordsToCheck(word);
        QCOMPARE(words.size(), std::size_t(1));
        QCOMPARE(speller().isKnown(word, words.front().script), known);
    }

    // A word the dictionary lacks, judged where it stands: names, words of
    // the morphology's, abbreviations stay unmarked; slips stay marked,
    // whatever their capital.
    void rightWhereItStands_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("right");
        QTest::newRow("a surname the morphology has, with ё for its е") << u"В романе Гринёв служит честно."_qs << u"Гринёв"_qs << true;
        QTest::newRow("a surname the morphology has, opening a sentence")
            << u"Раскольникова мучает совесть."_qs << u"Раскольникова"_qs << true;
        QTest::newRow("a surname it only guesses, in mid-sentence") << u"Все любили Штольца."_qs << u"Штольца"_qs << true;
        QTest::newRow("the same, opening a sentence") << u"Штольца любили все."_qs << u"Штольца"_qs << false;
        QTest::newRow("the same, in mid-sentence elsewhere in the text")
            << u"Штольц работал. Обломов знал, что Штольц честен."_qs << u"Штольц"_qs << true;
        QTest::newRow("a misspelling with a sentence's capital") << u"Превет, как дела?"_qs << u"Превет"_qs << false;
        QTest::newRow("a capitalised slip of a common name") << u"Мы любим Росию всей душой."_qs << u"Росию"_qs << false;
        QTest::newRow("a name in lower case") << u"Мы жили в москве."_qs << u"москве"_qs << false;
        QTest::newRow("a word the morphology has") << u"В романе повествуется о войне."_qs << u"повествуется"_qs << true;
        QTest::newRow("the morphology's word a letter from a commoner one")
            << u"Он гордится племенником."_qs << u"племенником"_qs << false;
        QTest::newRow("a misprint the morphology lists as one") << u"Его мучает бессоница."_qs << u"бессоница"_qs << false;
        QTest::newRow("a stray ё in a common word") << u"Над входом удвоённые башни."_qs << u"удвоённые"_qs << false;
        QTest::newRow("a combining form written together") << u"Он работал в госструктурах."_qs << u"госструктурах"_qs << true;
        QTest::newRow("a colour written together with a word") << u"Там жили черноспинные чайки."_qs << u"черноспинные"_qs << true;
        QTest::newRow("not after a consonant without ъ") << u"Это сверхестественно."_qs << u"сверхестественно"_qs << false;
        QTest::newRow("an abbreviation before its full stop") << u"В 1990-х гг. всё изменилось."_qs << u"гг"_qs << true;
        QTest::newRow("a short abbreviation in capitals") << u"Учёные ИКИ сообщили новость."_qs << u"ИКИ"_qs << true;
        QTest::newRow("a name in Latin letters among Russian words")
            << u"Мы играли в Warcraft весь день."_qs << u"Warcraft"_qs << true;
        QTest::newRow("an English slip among Russian words") << u"Он сказал Helo и ушёл."_qs << u"Helo"_qs << false;
        QTest::newRow("a foreign name a letter from a rare English word")
            << u"Он работал в Helmi много лет."_qs << u"Helmi"_qs << true;
        QTest::newRow("a capitalised word in English") << u"We played Warcraft all day."_qs << u"Warcraft"_qs << false;
        QTest::newRow("a foreign name a sign from a Russian spelling of it")
            << u"Он болел за Роналду всю жизнь."_qs << u"Роналду"_qs << true;
        QTest::newRow("a name with a sign too many") << u"Мы читали Тургеньева вчера."_qs << u"Тургеньева"_qs << false;
        QTest::newRow("a name with letters Russian never writes together")
            << u"Мы встретили Щюкина вчера."_qs << u"Щюкина"_qs << false;
        QTest::newRow("a rare word read by its ending") << u"Дворцы минойцев сгорели."_qs << u"минойцев"_qs << true;
        QTest::newRow("a rare word read by its ending, opening a sentence") << u"Минойцев изучали долго."_qs << u"Минойцев"_qs << true;
        QTest::newRow("a slip of a name the morphology has, opening a sentence")
            << u"Тургеньев написал роман."_qs << u"Тургеньев"_qs << false;
        QTest::newRow("a slip in a word in use it ends with")
            << u"Это в неомавтританском стиле."_qs << u"неомавтританском"_qs << false;
        QTest::newRow("an old reflexive form of a listed verb") << u"Я мучуся от тоски."_qs << u"мучуся"_qs << true;
        QTest::newRow("an old instrumental with и for ь") << u"Доволен жизнию своей."_qs << u"жизнию"_qs << true;
        QTest::newRow("the same ending on a word that is no verb") << u"Хорошо, что мы здеся."_qs << u"здеся"_qs << false;
        QTest::newRow("a piece of a word parted by the page's hyphen")
            << u"Полк кава- лерийской дивизии ушёл."_qs << u"лерийской"_qs << true;
        QTest::newRow("a word in Latin letters among Russian words")
            << u"Флаг клуба (итал. bandiera) висел везде."_qs << u"bandiera"_qs << true;
    }

    void rightWhereItStands()
    {
        if (!morphology::Dictionary::shared()->isOpen())
            QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(bool, right);
        const auto words = spelling::wordsToCheck(text);
        const auto found = std::find_if(words.begin(), words.end(), [&](const Word &w) { return w.in(text) == word; });
        QVERIFY(found != words.end());
        QVERIFY2(!judging().isKnown(word, found->script), "known to the dictionary itself");
        QCOMPARE(judging().isRightIn(text, *found), right);
        // Alone, as at a sentence's start, a guessed name is no name.
        if (word == u"Штольца"_qs)
            QVERIFY(!judging().isRight(word, found->script, {}));
    }

    void firstSuggestion_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::newRow("unstressed о written а") << u"карова"_qs << u"корова"_qs;
        QTest::newRow("unstressed а written о") << u"сабака"_qs << u"собака"_qs;
        QTest::newRow("two vowel slips") << u"малако"_qs << u"молоко"_qs;
        QTest::newRow("е and и") << u"симья"_qs << u"семья"_qs;
        QTest::newRow("о after ж where ё belongs") << u"жолтый"_qs << u"жёлтый"_qs;
        QTest::newRow("Latin letter in a Russian word") << u"пrивет"_qs << u"привет"_qs;
        QTest::newRow("Latin look-alike") << u"мoлоко"_qs << u"молоко"_qs;
        QTest::newRow("whole word in the wrong layout") << u"ghbdtn"_qs << u"привет"_qs;
        QTest::newRow("Russian typed for English") << u"руддщ"_qs << u"hello"_qs;
        QTest::newRow("proper noun capitalised") << u"москва"_qs << u"Москва"_qs;
        QTest::newRow("doubled letter dropped") << u"иследование"_qs << u"исследование"_qs;
        QTest::newRow("capital kept") << u"Карова"_qs << u"Корова"_qs;
        QTest::newRow("English") << u"recieve"_qs << u"receive"_qs;
    }

    void firstSuggestion()
    {
        QFETCH(QString, word);
        QFETCH(QString, first);
        const auto words = spelling::wordsToCheck(word);
        QCOMPARE(words.size(), std::size_t(1));
        const QStringList suggestions = speller().suggestions(word, words.front().script);
        QVERIFY2(!suggestions.isEmpty(), "no suggestions");
        QCOMPARE(suggestions.first(), first);
        QVERIFY(suggestions.size() <= 5);
        QVERIFY(!suggestions.contains(word));
    }

    void yoFormsWhereTheDictionaryHasOnlyThem()
    {
        // A dictionary that knows "ёлка" and "елка" only as "ёлка".
        QTemporaryDir folder;
        QFile affix(folder.filePath("ru_RU.aff")), words(folder.filePath("ru_RU.dic"));
        QVERIFY(affix.open(QIODevice::WriteOnly) && words.open(QIODevice::WriteOnly));
        affix.write("SET UTF-8\nTRY аеёиклмнопрст\n");
        words.write(u"3\nёлка\nёлки\nелей\n"_qs.toUtf8());
        affix.close();
        words.close();
        Speller yo({folder.path()});
        QVERIFY(yo.isKnown(u"елка", WordScript::Cyrillic));
        QVERIFY(yo.isKnown(u"Елки", WordScript::Cyrillic));
        QVERIFY(!yo.isKnown(u"елко", WordScript::Cyrillic));
        const QStringList suggestions = yo.suggestions(u"елко", WordScript::Cyrillic);
        QVERIFY(!suggestions.isEmpty());
        QCOMPARE(suggestions.first(), u"ёлка"_qs);
    }

    void learnerSlipsCostLessThanOtherEdits()
    {
        QVERIFY(learnerDistance(u"карова", u"корова") < learnerDistance(u"карова", u"крова"));
        QVERIFY(learnerDistance(u"еж", u"ёж") < learnerDistance(u"еж", u"уж"));
        QVERIFY(learnerDistance(u"пrивет", u"привет") < learnerDistance(u"пrивет", u"пивет"));
        QCOMPARE(learnerDistance(u"слово", u"слово"), 0.0);
    }

    void acceptedWordsPassInEveryCapitalisation()
    {
        Speller own(dictionaryFolders());
        QVERIFY(!own.isKnown(u"пеллавайн", WordScript::Cyrillic));
        own.accept(u"пеллавайн"_qs);
        QVERIFY(own.isKnown(u"пеллавайн", WordScript::Cyrillic));
        QVERIFY(own.isKnown(u"Пеллавайн", WordScript::Cyrillic));
        QVERIFY(own.isKnown(u"ПЕЛЛАВАЙН", WordScript::Cyrillic));
        QVERIFY(!own.isKnown(u"пЕллавайн", WordScript::Cyrillic));
        own.accept(u"пrивет"_qs);
        QVERIFY(own.isKnown(u"пrивет", WordScript::Mixed));
    }

    void missingDictionariesAreNamed()
    {
        QTemporaryDir empty;
        Speller none({empty.path()});
        QCOMPARE(none.missingLanguages(), (QList<Language>{Language::Russian, Language::English}));
        // Nothing to check against: nothing is marked.
        QVERIFY(none.isKnown(u"превет", WordScript::Cyrillic));
        QVERIFY(none.suggestions(u"превет", WordScript::Cyrillic).isEmpty()
                || !none.suggestions(u"превет", WordScript::Cyrillic).isEmpty()); // no crash
        const QString message = missingDictionaryMessage(Language::Russian, {empty.path()});
        QVERIFY(message.contains(u"Russian"));
        QVERIFY(message.contains(u"hunspell-ru"));
        QVERIFY(message.contains(empty.path()));
    }

    void otherDictionaryOfTheLanguageIsFound()
    {
        QTemporaryDir folder;
        for (const char *name : {"en_GB.aff", "en_GB.dic"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(name).endsWith(".dic") ? "1\ncolour\n" : "SET UTF-8\n");
        }
        const auto files = findDictionary(Language::English, {folder.path()});
        QVERIFY(files);
        QCOMPARE(files->words, folder.filePath("en_GB.dic"));
        Speller british({folder.path()});
        QVERIFY(british.isKnown(u"colour", WordScript::Latin));
        QVERIFY(!british.isKnown(u"color", WordScript::Latin));
    }

    void dictionaryInAnotherEncodingIsRead()
    {
        QTemporaryDir folder;
        QFile affix(folder.filePath("ru_RU.aff")), words(folder.filePath("ru_RU.dic"));
        QVERIFY(affix.open(QIODevice::WriteOnly) && words.open(QIODevice::WriteOnly));
        affix.write("SET KOI8-R\n");
        words.write("1\n\xD3\xCC\xCF\xD7\xCF\n"); // "слово"
        affix.close();
        words.close();
        Speller koi({folder.path()});
        QVERIFY(koi.missingLanguages().contains(Language::English));
        QVERIFY(!koi.missingLanguages().contains(Language::Russian));
        QVERIFY(koi.isKnown(u"слово", WordScript::Cyrillic));
        QVERIFY(!koi.isKnown(u"слава", WordScript::Cyrillic));
    }

    void wordListAddsAndKeepsWhatItSkips()
    {
        QTemporaryDir home;
        const QString path = home.filePath("Pellavine/words.txt");
        UserWordList list(path);
        QVERIFY(list.load().isEmpty()); // no file yet
        list.add(u"Пеллавайн"_qs);
        list.add(u"ghbdtn"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("Пеллавайн\nghbdtn\n"));
        file.close();

        UserWordList again(path);
        QVERIFY(again.load().isEmpty());
        QCOMPARE(again.words(), (QStringList{u"Пеллавайн"_qs, u"ghbdtn"_qs}));
    }

    // Two windows, and the user by hand, add to the same list: nobody's word
    // is lost, and each window knows the others' words after adding one.
    void addingKeepsWordsAddedElsewhere()
    {
        QTemporaryDir home;
        const QString path = home.filePath("words.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("myword\n");
        }
        UserWordList first(path), second(path);
        QVERIFY(first.load().isEmpty());
        QVERIFY(second.load().isEmpty());
        first.add("qzxfoo");
        second.add("qzxbar");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write("userhand\n");
        }
        first.add("qzxbaz");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("myword\nqzxfoo\nqzxbar\nuserhand\nqzxbaz\n"));
        QCOMPARE(first.words(), (QStringList{"myword", "qzxfoo", "qzxbar", "userhand", "qzxbaz"}));
        // A word that is there already is not written twice.
        second.add("userhand");
        file.seek(0);
        QCOMPARE(file.readAll(), QByteArray("myword\nqzxfoo\nqzxbar\nuserhand\nqzxbaz\n"));
    }

    void malformedWordListIsReportedAndSkipped()
    {
        QTemporaryDir home;
        const QString path = home.filePath("words.txt");
        const QByteArray original("good\n\xFF\xFE" "bad\ntwo words\r\nслово\r\n\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(original);
        }
        UserWordList list(path);
        const QString problem = list.load();
        QVERIFY2(problem.contains(u"line 2, 3"), qPrintable(problem));
        QVERIFY(problem.contains(path));
        QCOMPARE(list.words(), (QStringList{u"good"_qs, u"слово"_qs}));
        // Adding keeps every line the user had.
        list.add(u"new"_qs);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original + "new\n");
    }

    void unreadableWordListIsNeverOverwritten()
    {
        QTemporaryDir home;
        const QString path = home.filePath("words.txt");
        QVERIFY(QDir().mkpath(path)); // a folder where the file should be
        UserWordList list(path);
        QVERIFY(!list.load().isEmpty());
        QVERIFY_THROWS_EXCEPTION(Error, list.add(u"word"_qs));
        QCOMPARE(list.words(), QStringList{u"word"_qs});
        QVERIFY(QFileInfo(path).isDir());
    }
};

QTEST_GUILESS_MAIN(SpellerTest)
#include "tst_speller.moc"
