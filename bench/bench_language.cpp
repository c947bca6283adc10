// The Language menu's costs: stress marks (loading, words per second on
// prose, memory) and Look Up (loading, answer times, memory), and how right
// the marks are on words the stress dictionary does not hold.
//   bench_language [PROSE.txt]  stress marks on 100,000 words of the prose
//                               (Dasher's Russian training text when none is
//                               named), then Look Up
//   bench_language --held-out   every tenth word of the dictionary taken
//                               out (of both stress sources), then marked:
//                               right, wrong, unmarked
//   bench_language --held-out-forms
//                               every tenth inflected form of festvox-ru's
//                               lexicon taken out of both sources, then
//                               marked: right, wrong, unmarked
//   bench_language --stressed-text [FILE]
//                               the words festvox-ru's prompts mark with "+"
//                               ("глаз+а"), marked: right, wrong, left to
//                               the writer with the right one offered, unmarked

#include "dictionary.h"
#include "dictionaryfinder.h"
#include "dictdfile.h"
#include "festivallexicon.h"
#include "measure.h"
#include "morphdictionary.h"
#include "paradigmstress.h"
#include "rulestress.h"
#include "stressdictionary.h"
#include "stressmarker.h"
#include "text/characters.h"
#include "text/lookupkey.h"
#include "text/stressmark.h"
#include "wordlookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace {

std::unique_ptr<spelling::Dictionary> russianHunspell()
{
    const auto files = spelling::findDictionary(spelling::Language::Russian, spelling::dictionaryFolders());
    return files ? std::make_unique<spelling::Dictionary>(*files) : nullptr;
}

stress::StressMarker::Rules espeakRules()
{
    return [](QStringView word) { return stress::RuleStress::instance().stressOf(word); };
}

stress::StressMarker::Stems hunspellStems(spelling::Dictionary *hunspell)
{
    if (!hunspell)
        return {};
    return [hunspell](QStringView word) { return hunspell->stems(word.toString()); };
}

// The forms' stress by their paradigms from these sources (either may be null).
std::unique_ptr<stress::ParadigmStress> paradigmsOf(const stress::StressDictionary *dictionary,
                                                    const stress::FestivalLexicon *lexicon)
{
    const auto morphology = morphology::Dictionary::shared();
    if (!morphology->isOpen())
        return nullptr;
    return std::make_unique<stress::ParadigmStress>(morphology, stress::ParadigmStress::knownFrom(dictionary, lexicon));
}

std::unique_ptr<stress::FestivalLexicon> festivalLexicon()
{
    const QString path = stress::FestivalLexicon::installedPath();
    if (path.isEmpty())
        return nullptr;
    return std::make_unique<stress::FestivalLexicon>(stress::FestivalLexicon::load(path));
}

// Words whose stress a text marks: right, wrong, left to the writer with
// the right one among those offered, or unmarked.
struct Tally {
    int right = 0, wrong = 0, offered = 0, unmarked = 0;
    void count(const stress::WordStress &s, int letter)
    {
        using Kind = stress::WordStress::Kind;
        if (s.kind == Kind::Stressed)
            ++(s.letter == letter ? right : wrong);
        else if (s.isLeftToWriter() && s.alternatives.contains(letter))
            ++offered;
        else
            ++unmarked;
    }
    void print(const char *name, std::size_t n) const
    {
        const double all = double(n);
        std::printf("  %s: right %.1f %%, wrong %.1f %%, left to the writer with the right one offered %.1f %%, "
                    "unmarked %.1f %% (%d, %d, %d, %d)\n",
                    name, 100.0 * right / all, 100.0 * wrong / all, 100.0 * offered / all, 100.0 * unmarked / all,
                    right, wrong, offered, unmarked);
    }
};

// A word with the letter its stress is known to fall on.
struct Marked {
    QString word;
    int letter;
};

// One way of marking stress, by its name in the figures.
struct Way {
    const char *name;
    stress::StressMarker marker;
};

// Each way's tally over the words (BENCH_WRONG=1 lists the wrong marks,
// BENCH_LEFT=1 the words left unmarked).
void printTallies(const std::vector<Way> &ways, const std::vector<Marked> &words)
{
    for (const Way &way : ways) {
        Tally tally;
        for (const Marked &m : words) {
            const stress::WordStress st = way.marker.stressOf(m.word);
            if (qEnvironmentVariableIsSet("BENCH_WRONG") && st.kind == stress::WordStress::Kind::Stressed && st.letter != m.letter)
                std::printf("    wrong: %s as %s\n", qPrintable(stress::StressMarker::markedAt(m.word, m.letter)),
                            qPrintable(stress::StressMarker::markedAt(m.word, st.letter)));
            if (qEnvironmentVariableIsSet("BENCH_LEFT") && st.kind != stress::WordStress::Kind::Stressed)
                std::printf("    left: %s (%d)\n", qPrintable(stress::StressMarker::markedAt(m.word, m.letter)), int(st.kind));
            tally.count(st, m.letter);
        }
        tally.print(way.name, words.size());
    }
}

// The words of festvox-ru's prompts with a "+" before their stressed vowel.
int stressedText(const QString &dictionaryPath, const QString &textPath)
{
    QFile file(textPath);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s (festvox-ru)\n", qPrintable(textPath));
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<Marked> marked;
    static const QRegularExpression pattern(QStringLiteral("[а-яёА-ЯЁ+]*\\+[а-яёА-ЯЁ+]*"));
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        const QString token = it.next().captured();
        if (token.count(u'+') != 1)
            continue;
        const int letter = int(token.indexOf(u'+'));
        const QString word = token.left(letter) + token.mid(letter + 1);
        if (letter >= word.size() || !text::isRussianVowelLetter(word[letter]) || word.contains(u'ё', Qt::CaseInsensitive))
            continue;
        marked.push_back({word.toLower(), letter});
    }
    const stress::StressDictionary dictionary = stress::StressDictionary::load(dictionaryPath);
    const std::unique_ptr<stress::FestivalLexicon> lexicon = festivalLexicon();
    const std::unique_ptr<spelling::Dictionary> hunspell = russianHunspell();
    const auto withBoth = paradigmsOf(&dictionary, lexicon.get());
    const auto withDictionary = paradigmsOf(&dictionary, nullptr);
    std::vector<Way> ways;
    ways.push_back({"the dictionary, then espeak-ng's rules checked on the dictionary form (before)",
                    stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()))});
    if (withDictionary)
        ways.push_back({"paradigms from the dictionary alone, then the rules",
                        stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()), withDictionary.get())});
    if (withBoth)
        ways.push_back({"paradigms from the dictionary and festvox-ru's lexicon, then the rules (now)",
                        stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()), withBoth.get())});
    std::printf("%zu words marked with \"+\" in %s (homographs, mostly: the voice's prompts mark what its lexicon cannot tell)\n",
                marked.size(), qPrintable(textPath));
    printTallies(ways, marked);
    return 0;
}

int heldOutForms(const QString &path)
{
    stress::StressDictionary dictionary = stress::StressDictionary::load(path);
    std::unique_ptr<stress::FestivalLexicon> lexicon = festivalLexicon();
    const auto morphology = morphology::Dictionary::shared();
    if (!lexicon || !morphology->isOpen()) {
        std::fprintf(stderr, "festvox-ru and the morphology are needed\n");
        return 1;
    }
    const std::unique_ptr<spelling::Dictionary> hunspell = russianHunspell();
    QStringList words = lexicon->words();
    std::sort(words.begin(), words.end());
    std::vector<Marked> kept;
    int forms = 0;
    for (const QString &word : std::as_const(words)) {
        const QList<int> letters = lexicon->stresses(word);
        const std::vector<morphology::Parse> readings = morphology->analyse(word);
        // An inflected form of a known word, not a lemma: what a guess by
        // its ending got wrong.
        const bool inflected = !readings.empty() && std::none_of(readings.begin(), readings.end(), [&](const auto &r) {
            return text::lookUpKey(r.lemma) == word;
        });
        if (!inflected || letters.size() != 1 || ++forms % 10 != 0)
            continue;
        kept.push_back({word, letters.front()});
    }
    for (const Marked &k : kept) {
        lexicon->remove(k.word);
        dictionary.remove(k.word);
    }
    const auto paradigms = paradigmsOf(&dictionary, lexicon.get());
    std::vector<Way> ways;
    ways.push_back({"the dictionary, then espeak-ng's rules checked on the dictionary form (before)",
                    stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()))});
    ways.push_back({"paradigms, then the rules checked (now)",
                    stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()), paradigms.get())});
    std::printf("%zu held-out inflected forms of festvox-ru's lexicon (every tenth of %d)\n", kept.size(), forms);
    printTallies(ways, kept);
    return 0;
}

int heldOut(const QString &path)
{
    stress::StressDictionary dictionary = stress::StressDictionary::load(path);
    const std::unique_ptr<spelling::Dictionary> hunspell = russianHunspell();
    QStringList words = dictionary.words();
    std::sort(words.begin(), words.end());
    std::vector<Marked> kept;
    for (qsizetype i = 0; i < words.size(); i += 10) {
        const QList<int> letters = dictionary.stresses(words[i]);
        if (letters.size() == 1)
            kept.push_back({words[i], letters.front()});
        dictionary.remove(words[i]);
    }
    // Out of the voice's lexicon too: what the paradigms infer from the
    // other forms.
    std::unique_ptr<stress::FestivalLexicon> lexicon = festivalLexicon();
    if (lexicon) {
        for (const Marked &k : kept)
            lexicon->remove(text::lookUpKey(k.word));
    }
    const auto paradigms = paradigmsOf(&dictionary, lexicon.get());
    std::vector<Way> ways;
    ways.push_back({"espeak-ng rules alone", stress::StressMarker(&dictionary, espeakRules())});
    ways.push_back({"rules checked on the dictionary form",
                    stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()))});
    if (paradigms)
        ways.push_back({"paradigms (the other forms of both sources), then the rules checked",
                        stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()), paradigms.get())});
    for (const Way &way : ways) {
        int right = 0, wrong = 0, unmarked = 0;
        for (const Marked &k : kept) {
            const stress::WordStress s = way.marker.stressOf(k.word);
            if (s.kind != stress::WordStress::Kind::Stressed)
                ++unmarked;
            else if (s.letter == k.letter)
                ++right;
            else
                ++wrong;
        }
        const double n = double(kept.size());
        std::printf("%s: %zu held-out words: right %.1f %%, wrong %.1f %%, unmarked %.1f %%\n", way.name, kept.size(),
                    100.0 * right / n, 100.0 * wrong / n, 100.0 * unmarked / n);
    }
    return 0;
}

QString prose(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return QString::fromUtf8(file.readAll());
}

void lookUpTimes()
{
    const QString index = lookup::findDictdFile(QStringLiteral("mueller7.index"));
    const QString data = lookup::findDictdFile(QStringLiteral("mueller7.dict.dz"));
    if (index.isEmpty() || data.isEmpty()) {
        std::printf("Look Up: mueller7-dict is not installed\n");
        return;
    }
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    const auto english = std::make_unique<spelling::Dictionary>(
        *spelling::findDictionary(spelling::Language::English, spelling::dictionaryFolders()));
    const std::unique_ptr<spelling::Dictionary> russian = russianHunspell();
    lookup::WordLookup dictionary(std::make_unique<lookup::DictdFile>(index, data), [&](const QString &word) {
        const bool cyrillic = word.front().script() == QChar::Script_Cyrillic;
        return cyrillic ? (russian ? russian->stems(word) : QStringList()) : english->stems(word);
    });
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    dictionary.lookUp(QStringLiteral("castle"));
    const double firstEnglishMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    dictionary.lookUp(QStringLiteral("замок"));
    const double firstRussianMs = double(timer.nsecsElapsed()) / 1e6;
    const QStringList words = {
        u"house"_qs, u"write"_qs, u"books"_qs, u"running"_qs, u"beautiful"_qs, u"government"_qs, u"take"_qs,
        u"дом"_qs,   u"пишу"_qs,  u"книгами"_qs, u"красивая"_qs, u"правительство"_qs, u"взять"_qs, u"qwzxv"_qs,
        u"хорошо"_qs, u"спасибо"_qs, u"love"_qs, u"любовь"_qs, u"ждать"_qs, u"работаю"_qs,
    };
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        for (const QString &word : words) {
            timer.restart();
            dictionary.lookUp(word);
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("Look Up: dictionaries loaded in %.0f ms (with Hunspell's English and Russian); first English answer "
                "%.1f ms, first Russian answer %.0f ms (builds the reverse index); after that median %.2f ms, worst "
                "%.2f ms over %zu answers; %ld KiB more resident\n",
                loadMs, firstEnglishMs, firstRussianMs, median(times), times.back(), times.size(),
                residentKiB() - before);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString path = lookup::findDictdFile(QStringLiteral("mueller7accent.dict.dz"));
    if (path.isEmpty()) {
        std::fprintf(stderr, "mueller7accent-dict is not installed\n");
        return 1;
    }
    if (args.value(0) == QLatin1String("--held-out"))
        return heldOut(path);
    if (args.value(0) == QLatin1String("--held-out-forms"))
        return heldOutForms(path);
    if (args.value(0) == QLatin1String("--stressed-text"))
        return stressedText(path, args.value(1, QStringLiteral("/usr/share/festival/voices/russian/msu_ru_nsh_clunits/etc/txt.done.data")));

    long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    const stress::StressDictionary dictionary = stress::StressDictionary::load(path);
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    const long dictionaryKiB = residentKiB() - before;
    before = residentKiB();
    timer.restart();
    const std::unique_ptr<spelling::Dictionary> hunspell = russianHunspell();
    stress::RuleStress::instance().isAvailable();
    const double rulesMs = double(timer.nsecsElapsed()) / 1e6;
    const long rulesKiB = residentKiB() - before;
    std::printf("stress dictionary: %lld forms, loaded in %.0f ms, %ld KiB more resident; Hunspell's Russian "
                "dictionary and espeak-ng's rules: %.0f ms, %ld KiB more\n",
                qlonglong(dictionary.size()), loadMs, dictionaryKiB, rulesMs, rulesKiB);
    // The voice's lexicon and the morphology, as Place Stress Marks has them.
    before = residentKiB();
    timer.restart();
    const std::unique_ptr<stress::FestivalLexicon> lexicon = festivalLexicon();
    const double lexiconMs = double(timer.nsecsElapsed()) / 1e6;
    const long lexiconKiB = residentKiB() - before;
    before = residentKiB();
    timer.restart();
    const auto paradigms = paradigmsOf(&dictionary, lexicon.get());
    std::printf("festvox-ru's lexicon: %lld forms, loaded in %.0f ms, %ld KiB more resident; the morphology: "
                "%.0f ms, %ld KiB more\n",
                qlonglong(lexicon ? lexicon->size() : 0), lexiconMs, lexiconKiB, double(timer.nsecsElapsed()) / 1e6,
                residentKiB() - before);
    const stress::StressMarker marker(&dictionary, espeakRules(), hunspellStems(hunspell.get()), paradigms.get());

    // 100,000 words of prose, the text repeated as needed.
    const QString text = prose(args.value(0, QStringLiteral("/usr/share/dasher/training_russian_RU.txt")));
    static const QRegularExpression wordPattern(QStringLiteral("\\S+\\s*"));
    QString sample;
    int words = 0;
    while (words < 100000) {
        for (auto it = wordPattern.globalMatch(text); it.hasNext() && words < 100000; ++words)
            sample += it.next().captured();
    }
    timer.restart();
    const QString marked = marker.placeMarks(sample);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("stress marks on %d words: %.0f words per second, a page of 300 words in %.1f ms; %lld marks placed\n",
                words, words / seconds, 300 / (words / seconds) * 1000,
                qlonglong(marked.count(QChar(text::stressMark))));
    lookUpTimes();
    return 0;
}
