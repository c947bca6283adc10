// The suggestions' rules without a window: what the caret stands after,
// the case a taken word gets, the ranking of the sources, the models'
// files, the user's words on disk, where the stress mark goes.
#include "error.h"
#include "learnedwords.h"
#include "keptout.h"
#include "modelfiles.h"
#include "predictor.h"
#include "sayings.h"
#include "suggester.h"
#include "symbolkeys.h"
#include "text/lookupkey.h"
#include "wordcontext.h"
#include "wordmodel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace suggestions;

class WordSuggestionsTest : public QObject
{
    Q_OBJECT

private slots:
    void context_data();
    void context();
    void commaBetween_data();
    void commaBetween();
    void casing_data();
    void casing();
    void ranking_data();
    void ranking();
    void filteredWordsAreNeverOffered();
    void modelKeptAndReadBack();
    void anEmptyModelKeptAndReadBack();
    void countsFileAndText();
    void sentencesAndClausesOpen();
    void wordsByRank();
    void wordsOfManyContexts();
    void keptOut_data();
    void keptOut();
    void fortuneSayings();
    void theSayingsFolderIsReadUpToItsBound_data();
    void theSayingsFolderIsReadUpToItsBound();
    void failuresToMakeTheCountsAreTold_data();
    void failuresToMakeTheCountsAreTold();
    void spellingWithYoShownWhateverTheOrder();
    void learnedWordsKeepOnDisk();
    void learnable_data();
    void learnable();
    void unknownLinesAndBytesAreKept();
    void aFileTooLargeIsLeftAlone();
    void windowsSavingTogetherLoseNothing();
    void twoWindowsKeepEachOthersWords();
    void stressMark_data();
    void stressMark();
};

void WordSuggestionsTest::context_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("begun");
    QTest::addColumn<QString>("previous");
    QTest::addColumn<bool>("offers");
    QTest::addColumn<QStringList>("wordsBefore");
    QTest::addColumn<bool>("sentenceStart");
    QTest::addColumn<bool>("afterMark");
    QTest::newRow("empty") << "" << "" << "" << true << QStringList() << true << false;
    QTest::newRow("a word begun") << u"Мы пи"_qs << u"пи"_qs << u"Мы"_qs << true << QStringList{u"мы"_qs} << false << false;
    QTest::newRow("after a space") << u"Мы пишем "_qs << "" << u"пишем"_qs << true << QStringList{u"мы"_qs, u"пишем"_qs} << false << false;
    QTest::newRow("across a comma") << u"Привет, ми"_qs << u"ми"_qs << u"Привет"_qs << true << QStringList() << false << true;
    QTest::newRow("a new sentence") << u"Привет. Ка"_qs << u"Ка"_qs << "" << true << QStringList() << true << false;
    QTest::newRow("a new line") << u"Привет\r\nка"_qs << u"ка"_qs << "" << true << QStringList() << false << false;
    QTest::newRow("a new line after a sentence") << u"Привет!\n\n"_qs << "" << "" << true << QStringList() << true << false;
    QTest::newRow("an abbreviation's dot") << u"и т. "_qs << "" << "" << true << QStringList() << false << false;
    QTest::newRow("after т. е.") << u"это, т. е. "_qs << "" << "" << true << QStringList() << false << false;
    QTest::newRow("a capital after и т. д.") << u"и т. д. Пр"_qs << u"Пр"_qs << "" << true << QStringList() << true
                                              << false;
    QTest::newRow("a one-letter word ends a sentence") << u"Это я. Ка"_qs << u"Ка"_qs << "" << true << QStringList()
                                                       << true << false;
    QTest::newRow("a hyphenated word") << u"сказал по-ру"_qs << u"по-ру"_qs << u"сказал"_qs << true << QStringList{u"сказал"_qs} << false << false;
    QTest::newRow("a stress mark inside") << u"моло\u0301к"_qs << u"моло\u0301к"_qs << "" << true << QStringList() << true << false;
    QTest::newRow("after an opening guillemet") << u"он «"_qs << "" << u"он"_qs << true << QStringList() << false << true;
    QTest::newRow("right after a digit") << u"в 1990"_qs << "" << u"в"_qs << false << QStringList() << false << true;
    QTest::newRow("right after a comma") << u"привет,"_qs << "" << u"привет"_qs << false << QStringList() << false << true;
    QTest::newRow("figures and three words at most") << u"Я купил за 21 рубл"_qs << u"рубл"_qs << u"за"_qs << true
                                                      << QStringList{u"купил"_qs, u"за"_qs, u"21"_qs} << false << true;
}

void WordSuggestionsTest::context()
{
    QFETCH(QString, before);
    const WordContext context = wordContextBefore(before);
    QTEST(context.begun, "begun");
    QTEST(context.previous, "previous");
    QTEST(context.offers, "offers");
    QTEST(context.before, "wordsBefore");
    QTEST(context.sentenceStart, "sentenceStart");
    QTEST(context.afterMark, "afterMark");
    // Ties the position to the text: for "Мы пи" begunStart must be 3, as everything from there on
    // is "пи". With no word begun nothing may follow it, so it has to stand at the end.
    QCOMPARE(before.mid(context.begunStart), context.begun);
}

// A writer's phrase keeps a comma between its words; any other mark, or
// more than one, is no phrase's.
void WordSuggestionsTest::commaBetween_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("afterComma");
    QTest::newRow("a comma") << u"Привет, ми"_qs << true;
    QTest::newRow("a space before it too") << u"Привет , ми"_qs << true;
    QTest::newRow("between words") << u"Привет, "_qs << true;
    QTest::newRow("spaces only") << u"Привет ми"_qs << false;
    QTest::newRow("a dash") << u"Привет — ми"_qs << false;
    QTest::newRow("a comma and a dash") << u"Привет, — ми"_qs << false;
    QTest::newRow("a comma and a quote") << u"Привет, «ми"_qs << false;
    QTest::newRow("a sentence's end") << u"Привет. Ми"_qs << false;
}

void WordSuggestionsTest::commaBetween()
{
    QFETCH(QString, before);
    QTEST(wordContextBefore(before).afterComma, "afterComma");
}

void WordSuggestionsTest::casing_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("begun");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<QString>("cased");
    QTest::newRow("as begun") << u"привет"_qs << u"пр"_qs << false << u"привет"_qs;
    QTest::newRow("capital first") << u"привет"_qs << u"Пр"_qs << false << u"Привет"_qs;
    QTest::newRow("capitals typed") << u"привет"_qs << u"ПР"_qs << false << u"ПРИВЕТ"_qs;
    QTest::newRow("two capitals, then a small letter") << u"привет"_qs << u"ПРи"_qs << false << u"Привет"_qs;
    QTest::newRow("one capital alone") << u"привет"_qs << u"П"_qs << false << u"Привет"_qs;
    QTest::newRow("Caps Lock") << u"привет"_qs << "" << true << u"ПРИВЕТ"_qs;
    QTest::newRow("a name stays a name") << u"Москва"_qs << u"мо"_qs << false << u"Москва"_qs;
    QTest::newRow("one to one, ß stays") << u"straße"_qs << "ST" << false << u"STRAßE"_qs;
}

void WordSuggestionsTest::casing()
{
    QFETCH(QString, candidate);
    QFETCH(QString, begun);
    QFETCH(bool, capsLock);
    QTEST(casedLike(candidate, begun, capsLock), "cased");
}

void WordSuggestionsTest::ranking_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("taught"); // learned from typing: "word" or "previous word"
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the commonest first") << u"пи"_qs << QStringList() << QStringList{u"писать"_qs, u"письмо"_qs, u"пить"_qs};
    QTest::newRow("what follows the word before") << u"пить пи"_qs << QStringList() << QStringList{u"пиво"_qs, u"писать"_qs, u"письмо"_qs, u"пить"_qs};
    QTest::newRow("the user's own word") << u"пи"_qs << QStringList{u"пиксель"_qs, u"пиксель"_qs} << QStringList{u"пиксель"_qs, u"писать"_qs, u"письмо"_qs, u"пить"_qs};
    // Typed once it may be a slip or a one-off: after the words the counts know.
    QTest::newRow("a word typed once waits") << u"пи"_qs << QStringList{u"пиксель"_qs} << QStringList{u"писать"_qs, u"письмо"_qs, u"пить"_qs, u"пиво"_qs, u"пиксель"_qs};
    // A common word that follows outweighs a rare one seen more often after it.
    QTest::newRow("after a space, the followers") << u"пить "_qs << QStringList() << QStringList{u"и"_qs, u"пиво"_qs, u"писать"_qs};
    QTest::newRow("the user's pair first") << u"пить "_qs << QStringList{u"пить чай"_qs, u"пить чай"_qs} << QStringList{u"чай"_qs, u"и"_qs, u"пиво"_qs};
    QTest::newRow("a pair typed once waits") << u"пить "_qs << QStringList{u"пить чай"_qs} << QStringList{u"и"_qs, u"пиво"_qs};
    QTest::newRow("English after English") << "to " << QStringList() << QStringList{"be", "the"};
    QTest::newRow("no Latin between Russian words") << u"и "_qs << QStringList() << QStringList{u"и"_qs, u"писать"_qs, u"письмо"_qs};
    QTest::newRow("ё found by е") << u"ещ"_qs << QStringList() << QStringList{u"ещё"_qs};
    // Taking the word as typed adds only its space.
    QTest::newRow("the word as typed last") << u"и"_qs << QStringList() << QStringList{u"из"_qs, u"и"_qs};
    QTest::newRow("a name typed in small letters") << u"москва"_qs << QStringList() << QStringList{u"Москва"_qs};
    // A long word is still offered after the next letter; a short one is typed out first.
    QTest::newRow("fewer letters left first") << u"но"_qs << QStringList() << QStringList{u"ночь"_qs, u"ночевать"_qs};
}

void WordSuggestionsTest::ranking()
{
    QFETCH(QString, before);
    QFETCH(QStringList, taught);
    QFETCH(QStringList, expected);
    WordModel model;
    for (const auto &[word, count] : std::initializer_list<std::pair<QString, double>>{
             {u"писать"_qs, 30}, {u"письмо"_qs, 20}, {u"пить"_qs, 10}, {u"пиво"_qs, 1}, {u"и"_qs, 100},
             {u"ещё"_qs, 5}, {u"из"_qs, 3}, {u"Москва"_qs, 8}, {u"ночь"_qs, 10}, {u"ночевать"_qs, 12},
             {"the", 500}, {"be", 40}, {"to", 400}})
        model.addWord(word, count);
    model.addPair(u"пить"_qs, u"пиво"_qs, 0.5);
    model.addPair(u"пить"_qs, u"и"_qs, 0.01);
    model.addPair(u"to", u"be", 1);
    model.finish();
    LearnedWords learned{QString()};
    for (const QString &entry : taught) {
        const QStringList words = entry.split(u' ');
        learned.learn(words.last(), words.size() > 1 ? words.first() : QString());
    }
    const QStringList words = predictWords(&model, &learned, wordContextBefore(before));
    QCOMPARE(words.mid(0, expected.size()), expected);
}

void WordSuggestionsTest::filteredWordsAreNeverOffered()
{
    WordModel model;
    model.addWord(u"превед"_qs, 100); // no word: a misspelling of привет
    model.addWord(u"привет"_qs, 10);
    model.addPair(u"скажи"_qs, u"превед"_qs, 50);
    model.addWord(u"скажи"_qs, 5);
    // Runs after the words and pairs are in and before finish(). It must take the word out of the
    // pairs too, or it would come back as a follower.
    model.filter([](const QString &word) { return word != u"превед"_qs; });
    model.finish();
    // "привет" begins with "при", so "пре" leads only to the filtered word and the answer is
    // empty. With "пр" the remaining word is found, though the filtered one had ten times its
    // count.
    QCOMPARE(predictWords(&model, nullptr, wordContextBefore(u"пре"_qs)), QStringList());
    QCOMPARE(predictWords(&model, nullptr, wordContextBefore(u"пр"_qs)), QStringList{u"привет"_qs});
    QVERIFY(!predictWords(&model, nullptr, wordContextBefore(u"скажи "_qs)).contains(u"превед"_qs));
}

// The packed counts kept in a file answer as the model did; a file cut
// short or pointing outside itself is refused and leaves nothing.
void WordSuggestionsTest::modelKeptAndReadBack()
{
    WordModel model;
    model.addWord(u"Москва"_qs, 300);
    model.addWord(u"мост"_qs, 200);
    model.addWord(u"ещё"_qs, 900);
    model.addPair(u"в"_qs, u"Москва"_qs, 40);
    model.addWord(u"в"_qs, 5000);
    model.finish();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"words.model"_qs);
    model.save(path);
    WordModel read;
    QVERIFY(read.load(path));
    // Four ways into the model: a word begun, a word before, "ещё" typed without its dots, and no
    // text at all. The original's answers are the measure, so the saved copy must keep the ranking
    // too and not just the words.
    for (const QString &before : {u"мо"_qs, u"в "_qs, u"еще"_qs, QString()})
        QCOMPARE(predictWords(&read, nullptr, wordContextBefore(before)),
                 predictWords(&model, nullptr, wordContextBefore(before)));
    QCOMPARE(read.shownForm(u"москва"_qs), u"Москва"_qs);
    QCOMPARE(read.pairCount(), model.pairCount());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Writes the changed bytes over the file and tries to load them into a fresh model. It is true
    // only if the load fails and the model is still empty. A file that cannot be opened gives
    // false, so the check fails and does not pass without having tested anything.
    const auto refused = [&](const QByteArray &changed) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        out.write(changed);
        out.close();
        WordModel damaged;
        return !damaged.load(path) && damaged.isEmpty();
    };
    QVERIFY(refused(bytes.left(bytes.size() - 2)));
    QByteArray outside = bytes;
    outside[40] = char(0x7f); // the first word's key far past the text
    outside[43] = char(0x7f);
    QVERIFY(refused(outside));
    QVERIFY(refused(QByteArray("PLVWORD1")));
    WordModel missing;
    QVERIFY(!missing.load(dir.filePath(u"none.model"_qs)));
}

// Without the texts' packages the counts are empty, kept and read back
// so at every start.
void WordSuggestionsTest::anEmptyModelKeptAndReadBack()
{
    WordModel model;
    model.finish();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"words.model"_qs);
    model.save(path);
    WordModel read;
    QVERIFY(read.load(path));
    QVERIFY(read.isEmpty());
    QCOMPARE(predictWords(&read, nullptr, wordContextBefore(u"мо"_qs)), QStringList());
}

// Onboard's counts and a plain text, as the models come from Debian.
void WordSuggestionsTest::countsFileAndText()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("onboard/models")));
    QVERIFY(QDir().mkpath(dir.filePath("dasher")));
    QFile counts(dir.filePath("onboard/models/ru_RU.lm"));
    QVERIFY(counts.open(QIODevice::WriteOnly));
    // The header announces four single words and one pair, and each line starts with its count.
    // <unk> is listed like a word but must not become one, which is checked below.
    counts.write("\n\\data\\\nngram 1=4\nngram 2=1\n\n\\1-grams:\n1 <unk>\n300 Москва\n100 москвы\n900 мост\n\n"
                 "\\2-grams:\n50 мост через\n\n\\end\\\n");
    counts.close();
    QFile text(dir.filePath("dasher/training_russian_RU.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(u"Мост через реку. Через реку мост. Река!"_qs.toUtf8());
    text.close();
    const std::vector<ModelSource> sources = findModelSources({dir.path()});
    QCOMPARE(sources.size(), std::size_t(2));
    WordModel model;
    // loadModelSource returns an empty string on success, so a failed check here prints the
    // problem itself. Both sources go into the same model before finish().
    for (const ModelSource &source : sources)
        QCOMPARE(loadModelSource(model, source), QString());
    model.finish();
    // The lookup is by the lower-case form, the answer is the spelling to show. "москвы" with its
    // count of 100 is another word and does not pull "Москва" into lower case.
    QCOMPARE(model.shownForm(u"москва"_qs), u"Москва"_qs);
    QCOMPARE(model.shownForm(u"мост"_qs), u"мост"_qs); // lower case mostly, though a sentence began with it
    QVERIFY(model.shownForm(u"<unk>"_qs).isEmpty());
    const std::vector<ScoredWord> after = model.following(u"мост"_qs);
    // The pair comes from both sources, as "мост через" in the counts and "Мост через" in the
    // text, and must be merged into one follower in spite of the capital.
    QCOMPARE(after.size(), std::size_t(1));
    QCOMPARE(after.front().word, u"через"_qs);
    // "реку. Через": a sentence between, no pair; "реку мост" is one.
    const std::vector<ScoredWord> afterRiver = model.following(u"реку"_qs);
    QCOMPARE(afterRiver.size(), std::size_t(1));
    QCOMPARE(afterRiver.front().word, u"мост"_qs);
    // value(0) gives an empty string when nothing is offered, so an empty list fails the
    // comparison where front() would be undefined. With 900 against 300, "мост" comes before
    // "Москва".
    QCOMPARE(predictWords(&model, nullptr, wordContextBefore(u"мос"_qs)).value(0), u"мост"_qs);
}

// The subtitles' words, one a line, commonest first: counts that fall
// with the rank, as much in all as a text's, no pairs; a line that is no
// word is left out.
void WordSuggestionsTest::wordsByRank()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("pellavine")));
    QFile ranks(dir.filePath("pellavine/subtitles-ru.txt"));
    QVERIFY(ranks.open(QIODevice::WriteOnly));
    ranks.write(u"я\nне\nспасибо\nдва слова\n\nпозвони\n"_qs.toUtf8());
    ranks.close();
    const std::vector<ModelSource> sources = findModelSources({dir.path()});
    QCOMPARE(sources.size(), std::size_t(1));
    QCOMPARE(sources.front().kind, ModelSource::Kind::Ranks);
    WordModel model;
    QCOMPARE(loadModelSource(model, sources.front()), QString());
    model.finish();
    QCOMPARE(model.wordCount(), qsizetype(4));
    QCOMPARE(model.pairCount(), qsizetype(0));
    QVERIFY(model.countOf(u"я"_qs) > model.countOf(u"не"_qs));
    QVERIFY(model.countOf(u"не"_qs) > model.countOf(u"спасибо"_qs));
    QVERIFY(model.countOf(u"спасибо"_qs) > model.countOf(u"позвони"_qs));
    QCOMPARE(model.countOf(u"два"_qs), 0.0);
    // Zipf's law: the first is a few times the fourth.
    QVERIFY(model.countOf(u"я"_qs) / model.countOf(u"позвони"_qs) > 1.5);
    const double total =
        model.countOf(u"я"_qs) + model.countOf(u"не"_qs) + model.countOf(u"спасибо"_qs) + model.countOf(u"позвони"_qs);
    QVERIFY(total > 8e6 && total < 1e7);
    QCOMPARE(predictWords(&model, nullptr, wordContextBefore(u"сп"_qs)).value(0), u"спасибо"_qs);
}

// A word seen after many different words goes before one as common seen
// in one turn of phrase only; the count of words before is read back with
// the model.
void WordSuggestionsTest::wordsOfManyContexts()
{
    WordModel model;
    for (const QString &word : {u"мама"_qs, u"мыла"_qs, u"раму"_qs, u"тут"_qs, u"там"_qs, u"здесь"_qs, u"рамы"_qs})
        model.addWord(word, 100);
    model.addPair(u"мама"_qs, u"мыла"_qs, 10);
    model.addPair(u"мыла"_qs, u"раму"_qs, 10);
    for (const QString &before : {u"мама"_qs, u"тут"_qs, u"там"_qs, u"здесь"_qs})
        model.addPair(before, u"рамы"_qs, 1);
    model.addPair(sentenceOpening, u"раму"_qs, 10); // an opening is no word before
    model.finish();
    QCOMPARE(model.continuationOf(u"рамы"_qs), 4.0);
    QCOMPARE(model.continuationOf(u"раму"_qs), 1.0);
    QCOMPARE(model.continuationOf(u"мама"_qs), 0.0);
    QCOMPARE(model.continuationOf(u"нет"_qs), 0.0);
    QVERIFY(model.meanContinuation() > 1 && model.meanContinuation() < 4);
    // No word before, as many letters left and as common: the word of many contexts first.
    QCOMPARE(predictWords(&model, nullptr, wordContextBefore(u"ра"_qs)).value(0), u"рамы"_qs);
    QTemporaryDir dir;
    model.save(dir.filePath(u"words.model"_qs));
    WordModel read;
    QVERIFY(read.load(dir.filePath(u"words.model"_qs)));
    QCOMPARE(read.continuationOf(u"рамы"_qs), 4.0);
    QCOMPARE(read.meanContinuation(), model.meanContinuation());
}

// Obscenities are never offered from the counts, in any form; words that
// only look like them are.
void WordSuggestionsTest::keptOut_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("out");
    for (const char16_t *word : {u"блядь", u"бля", u"хуй", u"нахуя", u"охуеть", u"пиздец", u"ебать", u"заебал",
                                 u"ёбаный", u"съебался", u"мудак", u"сука", u"суки", u"херня", u"нахер", u"жопа",
                                 u"говно", u"дерьмо", u"пидор", u"шлюха"})
        QTest::newRow(QString::fromUtf16(word).toUtf8()) << QString::fromUtf16(word) << true;
    for (const char16_t *word : {u"себе", u"хлебал", u"небо", u"победа", u"ребёнок", u"страхуем", u"худой",
                                 u"хуже", u"сукно", u"сучок", u"херес", u"педикюр", u"мандарин", u"шлюз",
                                 u"сравнение", u"мудрый", u"спасибо", u"hello"})
        QTest::newRow(QString::fromUtf16(word).toUtf8()) << QString::fromUtf16(word) << false;
}

void WordSuggestionsTest::keptOut()
{
    QFETCH(QString, word);
    QFETCH(bool, out);
    QCOMPARE(isKeptOut(text::lookUpKey(word)), out);
}

// A mark between two words pairs neither: what follows it opens a clause,
// and what opens sentences and clauses is offered there.
void WordSuggestionsTest::sentencesAndClausesOpen()
{
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("dasher")));
    QFile text(dir.filePath("dasher/training_russian_RU.txt"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write(u"Нет, — ответил он. Нет, сказал он. Он сказал: мост."_qs.toUtf8());
    text.close();
    WordModel model;
    for (const ModelSource &source : findModelSources({dir.path()}))
        QCOMPARE(loadModelSource(model, source), QString());
    model.finish();
    // Keeps the order of the followers, so comparing the lists also checks the ranking.
    const auto keys = [](const std::vector<ScoredWord> &words) {
        QStringList keys;
        for (const ScoredWord &w : words)
            keys << w.key;
        return keys;
    };
    // Both times "Нет" is followed by a comma, so it has no follower at all, although "ответил"
    // and "сказал" stand right behind it.
    QCOMPARE(keys(model.following(u"нет"_qs)), QStringList());
    QCOMPARE(keys(model.following(u"сказал"_qs)), QStringList{u"он"_qs}); // "сказал он", not "сказал: мост"
    QCOMPARE(keys(model.following(u"он"_qs)), QStringList{u"сказал"_qs});
    // "Нет" opens two sentences and "Он" one, hence the order. The round brackets keep the
    // preprocessor from taking the comma inside the braces for one between macro arguments.
    QCOMPARE(keys(model.following(sentenceOpening)), (QStringList{u"нет"_qs, u"он"_qs}));
    // Each of the three opens a clause once, so only their number is compared and not their order.
    QCOMPARE(keys(model.following(clauseOpening)).size(), 3); // ответил, сказал, мост
    // The five are нет, ответил, он, сказал and мост. The empty prefix matches everything and the
    // limit lies far above, so an opening stored as a word would show up as a sixth.
    QCOMPARE(model.startingWith(u""_qs, 1000).size(), std::size_t(5)); // the openings are no words
    QCOMPARE(predictWords(&model, nullptr, wordContextBefore(u"Да. "_qs), 1), QStringList{u"Нет"_qs});
    QVERIFY(predictWords(&model, nullptr, wordContextBefore(u"Ну, "_qs), 2).contains(u"сказал"_qs));
    QCOMPARE(predictWords(&model, nullptr, wordContextBefore(u"Нет, от"_qs)), QStringList{u"ответил"_qs});
}

// fortunes-ru's folder: each saying once, without its author's line, and
// nothing of the themes kept apart, even where another theme repeats them.
// The themes are read whole, in their names' order, until one does not fit
// the folder's bound (a hand's folder of a hundred large files would take
// gigabytes); the rest are left unread, and the counts say so.
void WordSuggestionsTest::theSayingsFolderIsReadUpToItsBound_data()
{
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<int>("filler"); // files of this many bytes between the first theme and the last
    QTest::addColumn<bool>("lastRead");
    QTest::newRow("all within a small bound") << qint64(64 * 1024) << 2 << true;
    QTest::newRow("past a small bound") << qint64(8 * 1024) << 4 * 1024 << false;
    // Seventeen themes of 4 MB (empty, so quick) pass the real one.
    QTest::newRow("past the sources' bound") << largestModelSource << 4 * 1024 * 1024 << false;
}

void WordSuggestionsTest::theSayingsFolderIsReadUpToItsBound()
{
    QFETCH(qint64, bound);
    QFETCH(int, filler);
    QFETCH(bool, lastRead);
    QTemporaryDir dir;
    const QString folder = dir.filePath("games/fortunes/ru");
    QVERIFY(QDir().mkpath(folder));
    const auto write = [&](const QString &name, const QByteArray &bytes, qint64 size) {
        QFile file(folder + u'/' + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.resize(size);
    };
    QVERIFY(write("aaa", u"Первая мысль.\n%\n"_qs.toUtf8(), 30));
    for (int i = 0; i < 17; ++i)
        QVERIFY(write(QStringLiteral("filler%1").arg(i, 2, 10, QChar(u'0')), {}, filler));
    QVERIFY(write("zzz", u"Последняя мысль.\n%\n"_qs.toUtf8(), 34));
    bool cut = true;
    const QString text = sayingsText(folder, {}, bound, &cut);
    QVERIFY(text.contains(u"Первая мысль."));
    QCOMPARE(text.contains(u"Последняя мысль."), lastRead);
    QCOMPARE(cut, !lastRead);
    if (bound == largestModelSource) {
        WordModel model;
        QCOMPARE(loadModelSource(model, {folder, ModelSource::Kind::Sayings, 1}),
                 QStringLiteral("%1: more than 64 MB of sayings; only the first 64 MB were counted").arg(folder));
        model.finish();
        QVERIFY(model.countOf(u"первая"_qs) > 0);
    }
}

// Making the counts fails (no memory for them, a source that cannot be
// read): the suggester tells it, goes on with what there is, never ends the
// program.
void WordSuggestionsTest::failuresToMakeTheCountsAreTold_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("told");
    QTest::newRow("no memory") << "memory" << "Word suggestions could not be prepared: there is not enough memory for "
                                              "them. They are made again at the next start.";
    QTest::newRow("an error") << "error" << "Word suggestions could not be prepared: the disk is gone. They are made "
                                            "again at the next start.";
    QTest::newRow("a text too large to count") << "large text" << "larger than 64 MB";
}

void WordSuggestionsTest::failuresToMakeTheCountsAreTold()
{
    QFETCH(QString, failure);
    QFETCH(QString, told);
    QTemporaryDir dir;
    // A sparse file: larger than any text is counted, read never.
    const QString text = dir.filePath("dasher/training_russian_RU.txt");
    QVERIFY(QDir().mkpath(dir.filePath("dasher")));
    QFile large(text);
    QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(largestModelSource + 1));
    large.close();
    Suggester suggester({dir.path()}, QString());
    if (failure == u"memory")
        suggester.setModelMaker([]() -> std::unique_ptr<WordModel> { throw std::bad_alloc(); });
    else if (failure == u"error")
        suggester.setModelMaker([]() -> std::unique_ptr<WordModel> { throw Error(QStringLiteral("the disk is gone")); });
    QSignalSpy problems(&suggester, &Suggester::problemFound);
    suggester.setEnabled(true);
    suggester.waitUntilLoaded();
    QCOMPARE(problems.size(), 1);
    const QString problem = problems.front().front().toString();
    QVERIFY2(problem.contains(told), qPrintable(problem));
    if (failure == u"large text")
        QVERIFY2(problem.contains(text), qPrintable(problem));
    else
        QVERIFY(!suggester.hasModel());
    WordContext context;
    context.begun = QStringLiteral("при");
    suggester.candidates(context);
}

void WordSuggestionsTest::fortuneSayings()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("games/fortunes/ru");
    QVERIFY(QDir().mkpath(folder));
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(folder + u'/' + QLatin1String(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("life", u"Жизнь прекрасна.\n\t\t-- Автор\n%\nОбщая мысль тут.\n"_qs.toUtf8());
    write("jokes", u"- Доктор, я болен!\n  - Лечитесь.\n\t\t-- Народ\n%\nОбщая  мысль — тут!\n%\n"
                   u"Кот спит.\n%\nКот спит.\n(c) Кто-то\n%\nПёс любит Windows и мышь.\n"_qs.toUtf8());
    write("jokes.dat", QByteArray("\x00\x00\x00\x02\x00\x00\x00\x04Жук", 12));
    QVERIFY(QFile::link(folder + u"/jokes"_qs, folder + u"/jokes.u8"_qs));
    QCOMPARE(sayingsText(folder, sayingsKeptApart()),
             u"- Доктор, я болен!\n- Лечитесь.\n\nКот спит.\n\nПёс любит Windows и мышь.\n\n"_qs);
    QCOMPARE(sayingsOf(u"Раз.\n%\n\n%\nДва,\n   три.\n\t-- Он\n"_qs), (QStringList{u"Раз."_qs, u"Два,\nтри."_qs}));

    const std::vector<ModelSource> sources = findModelSources({dir.path()});
    QCOMPARE(sources.size(), std::size_t(1));
    QCOMPARE(sources.front().kind, ModelSource::Kind::Sayings);
    WordModel model;
    QCOMPARE(loadModelSource(model, sources.front()), QString());
    model.finish();
    QCOMPARE(model.following(u"кот"_qs).size(), std::size_t(1));
    QCOMPARE(model.following(u"кот"_qs).front().key, u"спит"_qs);
    QVERIFY(model.countOf(u"кот"_qs) > 0);
    QCOMPARE(model.countOf(u"кот"_qs), model.countOf(u"доктор"_qs)); // the repeated saying counted once
    // Their Latin words are jargon, not English; the word after one opens a clause.
    QVERIFY(model.following(u"любит"_qs).empty());
    const std::vector<ScoredWord> openers = model.following(clauseOpening);
    QVERIFY(std::any_of(openers.begin(), openers.end(), [](const ScoredWord &w) { return w.key == u"и"; }));
    for (const char16_t *absent : {u"жизнь", u"общая", u"автор", u"народ", u"жук", u"windows"})
        QCOMPARE(model.countOf(QStringView(absent)), 0.0);
}

// Texts come in no fixed order: the spelling with ё is shown either way
// (the one without ё is offered beside it).
void WordSuggestionsTest::spellingWithYoShownWhateverTheOrder()
{
    // In the first round "всё" has 10 and "все" 30, with 5 more from "Все"; in the second the
    // counts are swapped. The spelling with ё must win both times, so neither the order of adding
    // nor the larger count may decide.
    for (const bool yoFirst : {true, false}) {
        WordModel model;
        const QString first = yoFirst ? u"всё"_qs : u"все"_qs;
        const QString second = yoFirst ? u"все"_qs : u"всё"_qs;
        model.addWord(first, 10);
        model.addWord(second, 30);
        model.addWord(u"Все"_qs, 5);
        model.finish();
        QCOMPARE(model.shownForm(u"все"_qs), u"всё"_qs);
    }
}

void WordSuggestionsTest::learnedWordsKeepOnDisk()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pellavine/learned-words.txt");
    {
        LearnedWords learned(path);
        learned.learn(u"Маша"_qs, QString());
        learned.learn(u"пишет"_qs, u"Маша"_qs);
        learned.learn(u"пишет"_qs, u"Маша"_qs);
        learned.learn(u"пишет"_qs, u"Маша"_qs, false, true); // "Маша, пишет"
        QVERIFY(learned.save());
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("nonsense line\nw\tnot-a-number\tслово\n");
    file.close();
    LearnedWords again(path);
    again.load();
    QCOMPARE(again.wordCount(), 2);
    QCOMPARE(again.pair(u"маша"_qs, u"пишет"_qs), 3);
    QCOMPARE(again.pairAfterComma(u"маша"_qs, u"пишет"_qs), 1);
    QCOMPARE(again.startingWith(u"ма"_qs).front().word, u"Маша"_qs);
    // A word taken back goes with its pairs, those with a comma too.
    again.unlearn(u"пишет"_qs);
    QVERIFY(again.save());
    again.load();
    QCOMPARE(again.pair(u"маша"_qs, u"пишет"_qs), 0);
    QCOMPARE(again.pairAfterComma(u"маша"_qs, u"пишет"_qs), 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!QString::fromUtf8(file.readAll()).contains(u"пишет"_qs));
    file.close();
    again.forget();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(again.wordCount(), 0);
}

// Each saves what it learned on top of what the other wrote meanwhile; a
// forget in one is not undone by the other's next save.
void WordSuggestionsTest::twoWindowsKeepEachOthersWords()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("learned-words.txt");
    LearnedWords first(path), second(path);
    first.load();
    second.load();
    first.learn(u"кот"_qs, QString());
    second.learn(u"пёс"_qs, QString());
    second.learn(u"кот"_qs, QString());
    QVERIFY(first.save());
    QVERIFY(second.save());
    // At this point the file holds "кот" twice, once from each window. The next save may add only
    // what is new since this window's last one: writing its whole count again would make "кот" 3
    // where 2 is expected below.
    first.learn(u"мышь"_qs, u"кот"_qs);
    QVERIFY(first.save());
    LearnedWords read(path);
    read.load();
    QCOMPARE(read.wordCount(), 3);
    QCOMPARE(read.startingWith(u"кот"_qs).front().score, 2.0);
    QCOMPARE(read.pair(u"кот"_qs, u"мышь"_qs), 1);
    // The other window forgets everything; this one's later words alone remain.
    second.forget();
    first.learn(u"сыр"_qs, QString());
    QVERIFY(first.save());
    // Loading again replaces what `read` held: it had three words and must now have one.
    read.load();
    QCOMPARE(read.wordCount(), 1);
    QCOMPARE(read.startingWith(QString()).front().word, u"сыр"_qs);
}

void WordSuggestionsTest::stressMark_data()
{
    // `at` is the index right behind the last vowel, where a combining accent would be inserted.
    // In "молок" that vowel is at 3, so the answer is 4; in "молоко" it is the last letter and the
    // answer is the length, 6. No vowel, or an accent already there, gives -1.
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("at");
    QTest::newRow("after the last vowel") << u"молоко"_qs << 6;
    QTest::newRow("a consonant after it") << u"молок"_qs << 4;
    QTest::newRow("capital vowel") << u"Окно"_qs << 4;
    QTest::newRow("Latin") << "hello" << 5;
    QTest::newRow("no vowel") << u"вжж"_qs << -1;
    QTest::newRow("already marked") << u"молоко\u0301"_qs << -1;
    QTest::newRow("empty") << "" << -1;
}

void WordSuggestionsTest::stressMark()
{
    QFETCH(QString, word);
    // QTEST reads the column as the type of its first argument, and the column is declared int,
    // hence the cast.
    QTEST(int(keyboard::stressMarkPosition(word)), "at");
}

// The slots defined below this line still belong to the test: main and the moc output need only
// the class declaration above, and the linker finds the bodies in the same unit.
QTEST_GUILESS_MAIN(WordSuggestionsTest)
#include "tst_wordsuggestions.moc"

void WordSuggestionsTest::learnable_data()
{
    // What may be learned is a word of letters in one script. An apostrophe and a combining accent
    // are allowed inside it; a digit or a letter of another script rules the whole word out.
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("learnable");
    QTest::newRow("Russian") << u"Привет"_qs << true;
    QTest::newRow("English with an apostrophe") << "don't" << true;
    QTest::newRow("letters and digits") << "Tr0ub4dor" << false;
    QTest::newRow("digits") << "2024" << false;
    QTest::newRow("two scripts") << u"приvet"_qs << false;
    QTest::newRow("stress mark") << u"за\u0301мок"_qs << true;
}

void WordSuggestionsTest::learnable()
{
    QFETCH(QString, word);
    QTEST(LearnedWords::isLearnable(word), "learnable");
}

// Lines this version does not know, and bytes that are not UTF-8, go back
// to the file as they were.
void WordSuggestionsTest::unknownLinesAndBytesAreKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("learned-words.txt");
    // Three ways to be unreadable: an unknown first letter, a byte FF that cannot occur in UTF-8,
    // and one field too many. The second shows why the bytes must be kept as read: decoding and
    // encoding again would replace the FF.
    const QByteArray foreign = "x\tfrom a later version\n"
                               "w\t2\t\xD0\xBF\xFF\n"
                               "w\t3\tbroken\tcount\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(foreign + "w\t1\tкот\n");
    }
    LearnedWords learned(path);
    learned.load();
    learned.learn(u"пёс"_qs, QString());
    QVERIFY(learned.save());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The text ends with a line break, so split() gives an empty last piece; every array contains
    // that one, and it passes without testing anything.
    for (const QByteArray &line : foreign.split('\n'))
        QVERIFY2(bytes.contains(line), line.constData());
    // The count of "кот" must still be 1: what was loaded from the file is not to be added to it
    // again on saving.
    QVERIFY(bytes.contains(u"w\t1\tкот\n"_qs.toUtf8()));
    QVERIFY(bytes.contains(u"w\t1\tпёс\n"_qs.toUtf8()));
}

// A file too large to read is neither read as empty nor written over.
void WordSuggestionsTest::aFileTooLargeIsLeftAlone()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("learned-words.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(257) * 1024 * 1024)); // sparse: costs no disk
    file.close();
    LearnedWords learned(path);
    learned.load();
    // The refusal has to be told through problem(), since load() is called here without looking at
    // a result.
    QVERIFY(!learned.problem().isEmpty());
    learned.learn(u"пёс"_qs, QString());
    QVERIFY(!learned.save());
    // The size shows that the file was not replaced by a small one holding just the new word.
    QCOMPARE(QFileInfo(path).size(), qint64(257) * 1024 * 1024);
}

// Windows ending together each add their words under the file's lock,
// however many wait for it at once.
void WordSuggestionsTest::windowsSavingTogetherLoseNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("learned-words.txt");
    QStringList words{u"альфа"_qs, u"бета"_qs,    u"гамма"_qs, u"дельта"_qs,
                      u"эпсилон"_qs, u"дзета"_qs, u"тета"_qs,  u"йота"_qs};
    for (const QString &word : QStringList(words))
        words << word + u"ня"_qs;
    std::vector<pid_t> children;
    for (const QString &word : words) {
        const pid_t child = ::fork();
        if (child == 0) {
            LearnedWords learned(path);
            learned.load();
            for (int i = 0; i < 50; ++i)
                learned.learn(word + QString(QChar(u'а' + i % 30)), QString());
            ::_exit(learned.save() ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    LearnedWords read(path);
    read.load();
    QCOMPARE(read.wordCount(), qsizetype(words.size() * 30));
}
