// The Language menu's costs: stress marks (loading, words per second on
// prose, memory) and Look Up (loading, answer times, memory), and how right
// the marks are on words the stress dictionary does not hold.
//   bench_language [PROSE.txt]  stress marks on 100,000 words of the prose
//                               (Dasher's Russian training text when none is
//                               named), then Look Up
//   bench_language --held-out   every tenth word of the dictionary taken
//                               out, then marked: right, wrong, unmarked

#include "dictionary.h"
#include "dictionaryfinder.h"
#include "dictdfile.h"
#include "measure.h"
#include "rulestress.h"
#include "stressdictionary.h"
#include "stressmarker.h"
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

int heldOut(const QString &path)
{
    stress::StressDictionary dictionary = stress::StressDictionary::load(path);
    const std::unique_ptr<spelling::Dictionary> hunspell = russianHunspell();
    QStringList words = dictionary.words();
    std::sort(words.begin(), words.end());
    struct Kept {
        QString word;
        int letter;
    };
    std::vector<Kept> kept;
    for (qsizetype i = 0; i < words.size(); i += 10) {
        const QList<int> letters = dictionary.stresses(words[i]);
        if (letters.size() == 1)
            kept.push_back({words[i], letters.front()});
        dictionary.remove(words[i]);
    }
    struct Way {
        const char *name;
        stress::StressMarker marker;
    };
    Way ways[] = {
        {"espeak-ng rules alone", stress::StressMarker(&dictionary, espeakRules())},
        {"rules checked on the dictionary form", stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()))},
    };
    for (const Way &way : ways) {
        int right = 0, wrong = 0, unmarked = 0;
        for (const Kept &k : kept) {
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
    const stress::StressMarker marker(&dictionary, espeakRules(), hunspellStems(hunspell.get()));
    std::printf("stress dictionary: %lld forms, loaded in %.0f ms, %ld KiB more resident; Hunspell's Russian "
                "dictionary and espeak-ng's rules: %.0f ms, %ld KiB more\n",
                qlonglong(dictionary.size()), loadMs, dictionaryKiB, rulesMs, rulesKiB);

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
