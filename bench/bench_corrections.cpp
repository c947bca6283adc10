// How good and how quick spelling's corrections are on real misspellings.
//   bench_corrections PAIRS.tsv
// PAIRS.tsv: UTF-8 lines "wrong<TAB>right[<TAB>…]" (further fields, such
// as where the pair came from, are not read). Prints one line:
//   top-1 X %, top-5 Y %, median Z ms, p95 W ms, marked M %
// A pair counts at rank k when the wrong word is marked and one of the
// first k suggestions is the right one, case ignored; the times are those
// of one marked word's suggestions, as the context menu asks for them.
// A word is marked as a mark judges it standing alone (so at a sentence's
// start): known to the dictionaries or vouched for by the morphology; the
// last figure is the same with the word's first letter a capital.

#include "dictionaryfinder.h"
#include "formcache.h"
#include "modelfiles.h"
#include "measure.h"
#include "morphdictionary.h"
#include "speller.h"
#include "text/capitals.h"
#include "wordscanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    files.removeAll(QStringLiteral("--without-forms"));
    // Each pair missed, with what was offered, on standard error.
    const bool showMisses = files.removeAll(QStringLiteral("--misses")) > 0;
    if (files.size() != 1) {
        std::fprintf(stderr, "usage: bench_corrections [--without-forms] [--misses] PAIRS.tsv\n");
        return 2;
    }
    QFile file(files.front());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(files.front()));
        return 1;
    }
    spelling::Speller speller(spelling::dictionaryFolders());
    if (!app.arguments().contains(QStringLiteral("--without-forms"))) {
        QElapsedTimer preparing;
        preparing.start();
        for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English})
            speller.setFormIndex(language, suggestions::preparedForms(language, suggestions::defaultDataFolders(),
                                                                      spelling::dictionaryFolders(),
                                                                      suggestions::defaultCacheFolder()));
        std::fprintf(stderr, "word forms ready in %.0f ms\n", double(preparing.elapsed()));
    }
    if (!speller.missingLanguages().isEmpty()) {
        std::fprintf(stderr, "a dictionary is missing (scripts/install-deps.sh)\n");
        return 1;
    }
    // Spelling asks the program's morphology about words its dictionary lacks.
    morphology::Dictionary::shared();
    int pairs = 0, marked = 0, markedCapitalised = 0, top1 = 0, top5 = 0;
    std::vector<double> times;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        if (fields.size() < 2 || fields[0].isEmpty() || fields[1].isEmpty())
            continue;
        ++pairs;
        const QString &wrong = fields[0];
        const spelling::WordScript script = spelling::mainScript(wrong);
        // Judged as a mark judges a word, alone (as at a sentence's start,
        // where its capital says nothing), and with a capital there.
        const spelling::WordPlace alone;
        if (!speller.isRight(text::capitalized(wrong), script, alone))
            ++markedCapitalised;
        if (speller.isRight(wrong, script, alone)) {
            if (showMisses)
                std::fprintf(stderr, "%s -> %s: not marked\n", qPrintable(wrong), qPrintable(fields[1]));
            continue;
        }
        ++marked;
        QElapsedTimer timer;
        timer.start();
        const QStringList suggestions = speller.suggestions(wrong, script, 5);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        qsizetype rank = -1;
        for (qsizetype i = 0; i < suggestions.size() && rank < 0; ++i) {
            if (suggestions[i].compare(fields[1], Qt::CaseInsensitive) == 0)
                rank = i;
        }
        top1 += rank == 0 ? 1 : 0;
        top5 += rank >= 0 ? 1 : 0;
        if (showMisses && rank != 0)
            std::fprintf(stderr, "%s -> %s: %s\n", qPrintable(wrong), qPrintable(fields[1]),
                         qPrintable(suggestions.join(QStringLiteral(", "))));
    }
    if (pairs == 0) {
        std::fprintf(stderr, "no pairs in %s\n", qPrintable(files.front()));
        return 1;
    }
    std::sort(times.begin(), times.end());
    const double p95 = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 95 / 100)];
    std::printf("top-1 %.1f %%, top-5 %.1f %%, median %.1f ms, p95 %.1f ms, marked %.1f %%, with a capital at a sentence's "
                "start marked %.1f %%\n",
                100.0 * top1 / pairs, 100.0 * top5 / pairs, median(times), p95, 100.0 * marked / pairs,
                100.0 * markedCapitalised / pairs);
    return 0;
}
