// Stress marks: what loading the dictionary costs, how fast marks are
// placed on prose, and how right the marks are on words the dictionary
// does not hold.
//   bench_stress [PROSE.txt]   load time and memory, words per second on
//                              100,000 words of the prose (Dasher's Russian
//                              training text when none is named)
//   bench_stress --held-out    every tenth word of the dictionary taken
//                              out, then marked: right, wrong, unmarked

#include "dictionary.h"
#include "dictionaryfinder.h"
#include "dictdfile.h"
#include "measure.h"
#include "rulestress.h"
#include "stressdictionary.h"
#include "stressmarker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace {

// Null when no Russian Hunspell dictionary is found. Both modes go on without it: hunspellStems
// turns the null into an empty Stems.
std::unique_ptr<spelling::Dictionary> russianHunspell()
{
    const auto files = spelling::findDictionary(spelling::Language::Russian, spelling::dictionaryFolders());
    return files ? std::make_unique<spelling::Dictionary>(*files) : nullptr;
}

// The lambda captures nothing and asks for the shared RuleStress instance at each call, so the
// result can be kept and copied freely.
stress::StressMarker::Rules espeakRules()
{
    return [](QStringView word) { return stress::RuleStress::instance().stressOf(word); };
}

// The returned function keeps the bare pointer and owns nothing, so the Dictionary must outlive
// every marker given these stems. Both callers see to it by holding the unique_ptr in a local
// declared before the markers.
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
    // Sorted so that the same words are held out on each run, whatever order words() gives them
    // in.
    std::sort(words.begin(), words.end());
    struct Kept {
        QString word;
        int letter;
    };
    std::vector<Kept> kept;
    // Takes the words at 0, 10, 20 and so on. One with several stresses, or none, is removed as
    // well but not scored, since there is no single letter to compare with. The stresses are read
    // before the removal, while the dictionary still knows the answer.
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
    // Both markers are given the same dictionary, and only after the removals, so the two rows are
    // scored on equal terms. Without Hunspell the second one gets empty Stems.
    Way ways[] = {
        {"espeak-ng rules alone", stress::StressMarker(&dictionary, espeakRules())},
        {"rules checked on the dictionary form", stress::StressMarker(&dictionary, espeakRules(), hunspellStems(hunspell.get()))},
    };
    for (const Way &way : ways) {
        int right = 0, wrong = 0, unmarked = 0;
        for (const Kept &k : kept) {
            const stress::WordStress s = way.marker.stressOf(k.word);
            // Any kind other than Stressed counts as unmarked, so the three counts add up to
            // kept.size() and the shares to 100 %.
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

// Ends the whole program with status 1 when the file cannot be opened, so the caller has no
// failure to handle.
QString prose(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return QString::fromUtf8(file.readAll());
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
    // value(0) gives an empty string when there are no arguments, so a plain run falls through to
    // the timing below.
    if (args.value(0) == QLatin1String("--held-out"))
        return heldOut(path);

    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    const stress::StressDictionary dictionary = stress::StressDictionary::load(path);
    const std::unique_ptr<spelling::Dictionary> hunspell = russianHunspell();
    const double loadMs = double(timer.nsecsElapsed()) / 1e6;
    // The answer is dropped. The call stands after loadMs is taken and before the marking is
    // timed, so its cost is in neither time, though it does count in the memory printed below.
    stress::RuleStress::instance().isAvailable();
    const stress::StressMarker marker(&dictionary, espeakRules(), hunspellStems(hunspell.get()));
    std::printf("dictionary: %lld forms, loaded in %.0f ms (with Hunspell's Russian dictionary), %ld KiB more resident\n",
                qlonglong(dictionary.size()), loadMs, residentKiB() - before);

    // 100,000 words of prose, the text repeated as needed.
    const QString text = prose(args.value(0, QStringLiteral("/usr/share/dasher/training_russian_RU.txt")));
    // Each match is a word together with the white space after it, so the joined pieces keep the
    // spacing and line breaks of the prose.
    static const QRegularExpression wordPattern(QStringLiteral("\\S+\\s*"));
    QString sample;
    int words = 0;
    // The outer loop starts the text again when it runs out, and the inner test stops at exactly
    // 100,000. A text of 30,000 words is taken three times whole, then once for its first 10,000.
    while (words < 100000) {
        for (auto it = wordPattern.globalMatch(text); it.hasNext() && words < 100000; ++words)
            sample += it.next().captured();
    }
    timer.restart();
    const QString marked = marker.placeMarks(sample);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const long after = residentKiB();
    // At 2 seconds for the sample this gives 50,000 words per second, and 6 ms for a page of 300
    // words.
    std::printf("marks on %d words: %.0f words per second, a page of 300 words in %.1f ms; %lld marks; %ld KiB resident in all\n",
                words, words / seconds, 300 / (words / seconds) * 1000, qlonglong(marked.count(stress::stressMark)), after);
    return 0;
}
