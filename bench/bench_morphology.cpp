// The morphology: how soon it is ready, what it keeps in memory, and how
// many words a second it analyses (each word of a text, as a checker would).
//   bench_morphology TEXT   (UTF-8)

#include "measure.h"
#include "morphdictionary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_morphology TEXT\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    QStringList words;
    static const QRegularExpression word(QStringLiteral("[а-яёА-ЯЁ]+(-[а-яёА-ЯЁ]+)*"));
    const QString text = QString::fromUtf8(file.readAll());
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured();

    const long before = residentKiB();
    QElapsedTimer clock;
    clock.start();
    morphology::Dictionary dictionary;
    if (!dictionary.open(morphology::Dictionary::defaultPath())) {
        std::fprintf(stderr, "no morphology at %s\n", qPrintable(morphology::Dictionary::defaultPath()));
        return 1;
    }
    const double openMs = double(clock.nsecsElapsed()) / 1e6;

    qsizetype known = 0;
    qsizetype readings = 0;
    clock.restart();
    for (const QString &w : std::as_const(words)) {
        const auto parses = dictionary.analyse(w);
        known += parses.empty() ? 0 : 1;
        readings += qsizetype(parses.size());
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    const long after = residentKiB();
    std::printf("ready in %.1f ms (mapped and checked); resident memory +%.1f MiB after analysing\n", openMs,
                double(after - before) / 1024);
    std::printf("%lld words analysed: %.0f words a second; %.1f %% known, %.2f readings a known word\n",
                qlonglong(words.size()), double(words.size()) / seconds, 100.0 * double(known) / double(words.size()),
                double(readings) / double(std::max<qsizetype>(known, 1)));
    return 0;
}
