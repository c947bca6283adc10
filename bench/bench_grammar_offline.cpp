// Grammar on this computer: the morphology's rules on pairs of a learner's
// sentence and its correction, and on correct prose for false marks.
//   bench_grammar_offline PAIRS.tsv [PROSE.txt]
// PAIRS.tsv: "wrong<TAB>right" a line. Found: a mark overlaps the words
// that differ; fixed: the marks' first replacements give the right
// sentence. False marks: marks on the prose (one paragraph a line), per
// 1,000 words.

#include "measure.h"
#include "morphdictionary.h"
#include "russianrules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

namespace {

QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Where two sentences differ: from the first differing character to the
// last, widened to whole words.
std::pair<int, int> difference(const QString &wrong, const QString &right)
{
    int start = 0;
    while (start < wrong.size() && start < right.size() && wrong[start] == right[start])
        ++start;
    int endWrong = int(wrong.size());
    int endRight = int(right.size());
    while (endWrong > start && endRight > start && wrong[endWrong - 1] == right[endRight - 1]) {
        --endWrong;
        --endRight;
    }
    while (start > 0 && wrong[start - 1].isLetter())
        --start;
    while (endWrong < wrong.size() && wrong[endWrong].isLetter())
        ++endWrong;
    return {start, std::max(endWrong, start + 1)};
}

QString applied(QString text, const std::vector<grammar::Finding> &findings)
{
    for (auto it = findings.rbegin(); it != findings.rend(); ++it)
        text.replace(it->offset, it->length, it->replacements.value(0));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: bench_grammar_offline PAIRS.tsv [PROSE.txt]\n");
        return 2;
    }
    morphology::Dictionary dictionary;
    if (!dictionary.open(morphology::Dictionary::defaultPath())) {
        std::fprintf(stderr, "no morphology at %s\n", qPrintable(morphology::Dictionary::defaultPath()));
        return 1;
    }
    const bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");
    int pairs = 0;
    int found = 0;
    int fixed = 0;
    std::vector<double> times;
    for (const QString &line : linesOf(QString::fromLocal8Bit(argv[1]))) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 2)
            continue;
        ++pairs;
        QElapsedTimer clock;
        clock.start();
        const std::vector<grammar::Finding> findings = grammar::checkRussianGrammar(fields[0], dictionary);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        const auto [from, to] = difference(fields[0], fields[1]);
        const bool hit = std::any_of(findings.begin(), findings.end(),
                                     [from = from, to = to](const grammar::Finding &f) { return f.offset < to && f.end() > from; });
        const bool right = applied(fields[0], findings) == fields[1];
        found += hit ? 1 : 0;
        fixed += right ? 1 : 0;
        if (verbose && !right)
            std::printf("  %s %s -> %s\n", hit ? "found" : "missed", qPrintable(fields[0]),
                        qPrintable(applied(fields[0], findings)));
    }
    double perThousand = 0;
    if (argc == 3) {
        qsizetype words = 0;
        qsizetype marks = 0;
        static const QRegularExpression word(QStringLiteral("[\\p{L}\\d]+"));
        for (const QString &paragraph : linesOf(QString::fromLocal8Bit(argv[2]))) {
            for (auto it = word.globalMatch(paragraph); it.hasNext(); it.next())
                ++words;
            const std::vector<grammar::Finding> findings = grammar::checkRussianGrammar(paragraph, dictionary);
            marks += qsizetype(findings.size());
            if (verbose) {
                for (const grammar::Finding &f : findings)
                    std::printf("  false? …%s… [%s -> %s] %s\n", qPrintable(paragraph.mid(std::max(0, f.offset - 40), f.length + 60)),
                                qPrintable(paragraph.mid(f.offset, f.length)), qPrintable(f.replacements.value(0)), qPrintable(f.ruleId));
            }
        }
        perThousand = words ? 1000.0 * double(marks) / double(words) : 0;
    }
    std::printf("found %.1f %%, fixed %.1f %%, false marks per 1,000 words %.2f, median %.3f ms per sentence\n",
                pairs ? 100.0 * found / pairs : 0.0, pairs ? 100.0 * fixed / pairs : 0.0, perThousand, median(times));
    return 0;
}
