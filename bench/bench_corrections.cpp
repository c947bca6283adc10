// How good and how quick spelling's corrections are on real misspellings.
//   bench_corrections PAIRS.tsv
// PAIRS.tsv: UTF-8 lines "wrong<TAB>right[<TAB>…]" (further fields, such
// as where the pair came from, are not read). Prints one line:
//   top-1 X %, top-5 Y %, median Z ms, p95 W ms, marked M %
// A pair counts at rank k when the wrong word is marked and one of the
// first k suggestions is the right one, case ignored; the times are those
// of one marked word's suggestions, as the context menu asks for them.

#include "dictionaryfinder.h"
#include "measure.h"
#include "speller.h"
#include "wordscanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_corrections PAIRS.tsv\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    spelling::Speller speller(spelling::dictionaryFolders());
    if (!speller.missingLanguages().isEmpty()) {
        std::fprintf(stderr, "a dictionary is missing (scripts/install-deps.sh)\n");
        return 1;
    }
    int pairs = 0, marked = 0, top1 = 0, top5 = 0;
    std::vector<double> times;
    while (!file.atEnd()) {
        const QStringList fields = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        if (fields.size() < 2 || fields[0].isEmpty() || fields[1].isEmpty())
            continue;
        ++pairs;
        const QString &wrong = fields[0];
        const spelling::WordScript script = spelling::mainScript(wrong);
        if (speller.isKnown(wrong, script))
            continue;
        ++marked;
        QElapsedTimer timer;
        timer.start();
        const QStringList suggestions = speller.suggestions(wrong, script, 5);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        for (qsizetype i = 0; i < suggestions.size(); ++i) {
            if (suggestions[i].compare(fields[1], Qt::CaseInsensitive) == 0) {
                top1 += i == 0 ? 1 : 0;
                ++top5;
                break;
            }
        }
    }
    if (pairs == 0) {
        std::fprintf(stderr, "no pairs in %s\n", argv[1]);
        return 1;
    }
    std::sort(times.begin(), times.end());
    const double p95 = times.empty() ? 0 : times[std::min(times.size() - 1, times.size() * 95 / 100)];
    std::printf("top-1 %.1f %%, top-5 %.1f %%, median %.1f ms, p95 %.1f ms, marked %.1f %%\n", 100.0 * top1 / pairs,
                100.0 * top5 / pairs, median(times), p95, 100.0 * marked / pairs);
    return 0;
}
