// A mouse user typing a text on the on-screen keyboard, with and without
// word suggestions: one click per key, Shift before a capital, a candidate
// taken with one click as soon as the intended word is among those shown,
// the strip's symbols for the marks the keyboard lacks. Prints clicks per
// character both ways, the share of clicks saved, the time to work out the
// candidates after a key, and the memory the models take.
//   bench_typing [--strict-yo] FILE   (UTF-8 text; line breaks are Enter)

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

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

struct Result {
    qsizetype characters = 0;
    qsizetype clicks = 0;
    QSet<QChar> untypeable;
    std::vector<double> updateMs;
    qsizetype firstPlaces = 0;
    qsizetype unseenPlaces = 0;
};

// One click per press.
Result typeText(const QString &text, suggestions::Suggester *suggester, bool strictYo)
{
    Result result;
    typingwalk::Walk walk;
    walk.suggester = suggester;
    walk.strictYo = strictYo;
    walk.press = [&](const typingwalk::Press &press) {
        ++result.clicks;
        if (press.kind == typingwalk::Press::Kind::Unavailable)
            result.untypeable.insert(press.character);
    };
    walk.run(text);
    result.characters = walk.characters;
    result.updateMs = std::move(walk.updateMs);
    result.firstPlaces = walk.firstPlaces;
    result.unseenPlaces = walk.unseenPlaces;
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
    const QStringList files = arguments.filter(QRegularExpression(QStringLiteral("^[^-]")));
    if (files.size() != 1) {
        std::fprintf(stderr, "usage: bench_typing [--strict-yo] [--without-forms] FILE\n");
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
    const Result suggested = typeText(text, &suggester, strictYo);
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
    std::vector<double> times = suggested.updateMs;
    std::sort(times.begin(), times.end());
    std::printf("candidates after a key: median %.3f ms, slowest %.3f ms (%zu updates)\n", median(times),
                times.empty() ? 0.0 : times.back(), times.size());
    std::printf("strip words never seen: %.1f %% of the first three places\n",
                suggested.firstPlaces ? 100.0 * double(suggested.unseenPlaces) / double(suggested.firstPlaces) : 0.0);
    std::printf("characters no click types without the strip: %s\n", qPrintable(shownCharacters(plain.untypeable)));
    std::printf("characters no click types with the strip: %s\n",
                suggested.untypeable.isEmpty() ? "none" : qPrintable(shownCharacters(suggested.untypeable)));
    return 0;
}
