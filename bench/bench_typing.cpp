// A mouse user typing a text on the on-screen keyboard, with and without
// word suggestions: one click per key, Shift before a capital, a candidate
// taken with one click as soon as the intended word is among those shown,
// the strip's symbols for the marks the keyboard lacks. Prints clicks per
// character both ways, the share of clicks saved, the time to work out the
// candidates after a key, and the memory the models take. With --explain,
// why each letter typed was typed: the word meant not on the strip because
// no text has it, the grammar held it back, others outranked it, or it was
// not among the candidates at all (between words, or begun).
//   bench_typing [--strict-yo] [--explain] FILE   (UTF-8 text; line breaks are Enter)

#include "formcache.h"
#include "measure.h"
#include "modelfiles.h"
#include "suggester.h"
#include "typingwalk.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include "text/lookupkey.h"

#include <cstdio>
#include <map>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct Result {
    qsizetype characters = 0;
    qsizetype clicks = 0;
    QSet<QChar> untypeable;
    std::vector<double> updateMs;
    std::vector<double> updateCpuMs;
    qsizetype firstPlaces = 0;
    qsizetype unseenPlaces = 0;
    std::vector<std::pair<double, QString>> slowest;
    qsizetype phrasesShown = 0;
    qsizetype phrasesTaken = 0;
};

// Why letters were typed, by reason: how many, and the words they were typed in.
struct Misses {
    struct Reason {
        qsizetype letters = 0;
        QHash<QString, int> words;
    };
    std::map<QString, Reason> reasons;
    qsizetype letters = 0;

    void add(const QString &word, qsizetype typed, const suggestions::WordContext &context,
             const suggestions::Suggester &suggester)
    {
        const QString key = text::lookUpKey(word);
        const auto find = [&key](const QStringList &words) {
            for (qsizetype i = 0; i < words.size(); ++i) {
                if (text::lookUpKey(words[i]) == key)
                    return i;
            }
            return qsizetype(-1);
        };
        QString why;
        QStringList held;
        const qsizetype place = find(suggester.candidates(context, 100, &held));
        if (!suggester.isSeen(word))
            why = suggester.isAccepted(word) ? QStringLiteral("no text has it (a dictionary's form)")
                                             : QStringLiteral("no text has it, nor the dictionary");
        else if (place >= 0)
            why = place < 10 ? QStringLiteral("outranked (places 6-10)") : QStringLiteral("outranked (places 11-100)");
        else if (find(held) >= 0)
            why = QStringLiteral("held back (grammar, or a form seldom written)");
        else
            why = QStringLiteral("not among the candidates");
        if (place < 0 && suggester.isSeen(word) && find(held) < 0 && suggester.model()
            && suggester.model()->countOf(key) <= 0)
            why = QStringLiteral("not among the candidates (learned only)");
        why = (typed == 0 ? QStringLiteral("between words: ") : QStringLiteral("begun:         ")) + why;
        Reason &reason = reasons[why];
        ++reason.letters;
        ++reason.words[word.toLower()];
        ++letters;
    }

    void print(qsizetype clicks) const
    {
        std::printf("letters typed because the word was not on the strip: %lld (%.1f %% of the clicks)\n",
                    qlonglong(letters), 100.0 * double(letters) / double(clicks));
        for (const auto &[why, reason] : reasons) {
            std::vector<std::pair<int, QString>> words;
            for (auto it = reason.words.cbegin(); it != reason.words.cend(); ++it)
                words.emplace_back(it.value(), it.key());
            std::sort(words.begin(), words.end(), std::greater<>());
            QStringList most;
            for (std::size_t i = 0; i < std::min<std::size_t>(words.size(), 12); ++i)
                most << QStringLiteral("%1 %2").arg(words[i].second).arg(words[i].first);
            std::printf("  %s: %lld letters (%.1f %% of the clicks), %lld words; most: %s\n", qPrintable(why),
                        qlonglong(reason.letters), 100.0 * double(reason.letters) / double(clicks),
                        qlonglong(reason.words.size()), qPrintable(most.join(QStringLiteral(", "))));
        }
    }
};

// One click per press.
Result typeText(const QString &text, suggestions::Suggester *suggester, bool strictYo, Misses *misses = nullptr)
{
    Result result;
    typingwalk::Walk walk;
    walk.suggester = suggester;
    walk.strictYo = strictYo;
    if (misses && suggester) {
        walk.missed = [misses, suggester](const QString &word, qsizetype typed, const suggestions::WordContext &context) {
            misses->add(word, typed, context, *suggester);
        };
    }
    walk.press = [&](const typingwalk::Press &press) {
        ++result.clicks;
        if (press.kind == typingwalk::Press::Kind::Unavailable)
            result.untypeable.insert(press.character);
    };
    walk.run(text);
    result.characters = walk.characters;
    result.updateMs = std::move(walk.updateMs);
    result.updateCpuMs = std::move(walk.updateCpuMs);
    result.slowest = std::move(walk.slowest);
    result.firstPlaces = walk.firstPlaces;
    result.unseenPlaces = walk.unseenPlaces;
    result.phrasesShown = walk.phrasesShown;
    result.phrasesTaken = walk.phrasesTaken;

    return result;
}

QString shownCharacters(const QSet<QChar> &characters)
{
    QString shown;
    for (QChar c : characters)
        shown += c == u'\t' ? QStringLiteral("\\t") : QString(c);
    return shown;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    const bool strictYo = arguments.contains(QStringLiteral("--strict-yo"));
    // Without every form of the words: as before they were indexed.
    const bool withoutForms = arguments.contains(QStringLiteral("--without-forms"));
    // Why letters were typed (the walk is slower: not for timing).
    const bool explain = arguments.contains(QStringLiteral("--explain"));
    const QStringList files = arguments.filter(QRegularExpression(QStringLiteral("^[^-]")));
    if (files.size() != 1) {
        std::fprintf(stderr, "usage: bench_typing [--strict-yo] [--without-forms] [--explain] FILE\n");
        return 2;
    }
    QFile file(files.front());
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(files.front()));
        return 1;
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));

    const long before = residentKiB();
    const long anonBefore = statusKiB("RssAnon:");
    // Learns in memory only.
    suggestions::Suggester suggester(suggestions::defaultDataFolders(), QString(),
                                     withoutForms ? QString() : suggestions::defaultCacheFolder());
    QElapsedTimer loading;
    loading.start();
    suggester.setEnabled(true);
    suggester.waitUntilLoaded();
    const double loadMs = double(loading.nsecsElapsed()) / 1e6;
#ifdef __GLIBC__
    malloc_trim(0); // what loading freed goes back, so what stays is the models
#endif
    const long after = residentKiB();
    const long anonAfter = statusKiB("RssAnon:");

    const Result plain = typeText(text, nullptr, strictYo);
    Misses misses;
    const Result suggested = typeText(text, &suggester, strictYo, explain ? &misses : nullptr);
    const double perCharPlain = double(plain.clicks) / double(plain.characters);
    const double perCharSuggested = double(suggested.clicks) / double(suggested.characters);
    std::printf("text: %s, %lld characters%s\n", qPrintable(files.front()), qlonglong(plain.characters),
                strictYo ? "; a candidate with ё is not taken for a word with е" : "");
    std::printf("models: %lld words, %lld pairs; loaded in %.0f ms on a worker thread; resident memory +%.1f MiB "
                "(+%.1f MiB of it the program's own, the rest mapped files)\n",
                qlonglong(suggester.model() ? suggester.model()->wordCount() : 0),
                qlonglong(suggester.model() ? suggester.model()->pairCount() : 0), loadMs,
                double(after - before) / 1024, double(anonAfter - anonBefore) / 1024);
    std::printf("clicks per character: %.3f without suggestions, %.3f with; %.1f %% of clicks saved\n", perCharPlain,
                perCharSuggested, 100.0 * (1.0 - perCharSuggested / perCharPlain));
    std::printf("clicks: %lld without suggestions, %lld with (%.2f %% saved)\n", qlonglong(plain.clicks),
                qlonglong(suggested.clicks), 100.0 * (1.0 - double(suggested.clicks) / double(plain.clicks)));
    std::vector<double> times = suggested.updateMs;
    std::sort(times.begin(), times.end());
    std::printf("candidates after a key: median %.3f ms, slowest %.3f ms (%zu updates)\n", median(times),
                times.empty() ? 0.0 : times.back(), times.size());
    std::vector<double> cpu = suggested.updateCpuMs;
    std::sort(cpu.begin(), cpu.end());
    std::printf("candidates after a key, the thread's own time: median %.3f ms, slowest %.3f ms\n", median(cpu),
                cpu.empty() ? 0.0 : cpu.back());
    QStringList slowest;
    for (const auto &[ms, where] : suggested.slowest)
        slowest << QStringLiteral("%1 ms at \"%2\"").arg(ms, 0, 'f', 2).arg(where.trimmed());
    std::printf("slowest keys, the thread's own time: %s\n", qPrintable(slowest.join(QStringLiteral(", "))));
    std::printf("strip words never seen: %.1f %% of the first three places\n",
                suggested.firstPlaces ? 100.0 * double(suggested.unseenPlaces) / double(suggested.firstPlaces) : 0.0);
    std::printf("phrases: offered after %lld keys, taken %lld times\n", qlonglong(suggested.phrasesShown),
                qlonglong(suggested.phrasesTaken));
    std::printf("characters no click types without the strip: %s\n", qPrintable(shownCharacters(plain.untypeable)));
    std::printf("characters no click types with the strip: %s\n",
                suggested.untypeable.isEmpty() ? "none" : qPrintable(shownCharacters(suggested.untypeable)));
    if (explain)
        misses.print(suggested.clicks);
    return 0;
}
