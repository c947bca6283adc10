// A mouse user typing a text on the on-screen keyboard, with and without
// word suggestions: one click per key, Shift before a capital, a candidate
// taken with one click as soon as the intended word is among those shown,
// the strip's symbols for the marks the keyboard lacks. Prints clicks per
// character both ways, the share of clicks saved, the time to work out the
// candidates after a key, and the memory the models take.
//   bench_typing [--strict-yo] FILE   (UTF-8 text; line breaks are Enter)

#include "formcache.h"
#include "textunits.h"
#include "measure.h"
#include "modelfiles.h"
#include "predictor.h"
#include "suggester.h"
#include "symbolkeys.h"
#include "wordcontext.h"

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

// What one click of the keyboard (not the strip) can type.
bool onKeyboard(QChar c)
{
    static const QString keys = QStringLiteral("0123456789-,.?! \n");
    const char16_t u = c.toLower().unicode();
    return (u >= 0x0430 && u <= 0x044F) || u == u'ё' || keys.contains(c);
}

bool onStrip(QChar c)
{
    for (const keyboard::SymbolKey &symbol : keyboard::symbolKeys()) {
        if (symbol.character == c.unicode())
            return true;
    }
    return false;
}

// Russian prints е for ё as often as not: a candidate with ё is the word a
// text without ё means, and the other way round. Optionally strict.
bool strictYo = false;

bool sameWord(const QString &candidate, const QString &intended)
{
    if (strictYo || candidate.size() != intended.size())
        return candidate == intended;
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        const QChar a = candidate[i] == u'ё' ? u'е' : candidate[i] == u'Ё' ? u'Е' : candidate[i];
        const QChar b = intended[i] == u'ё' ? u'е' : intended[i] == u'Ё' ? u'Е' : intended[i];
        if (a != b)
            return false;
    }
    return true;
}

// Clicks for one character typed by keys: Shift first for a capital.
int keyClicks(QChar c)
{
    return c.isUpper() ? 2 : 1;
}

struct Result {
    qsizetype characters = 0;
    qsizetype clicks = 0;
    QSet<QChar> untypeable;
    std::vector<double> updateMs;
};

Result typeText(const QString &text, suggestions::Suggester *suggester)
{
    Result result;
    QString typed;
    bool provisionalSpace = false; // a taken word's own space ends what is typed
    qsizetype i = 0;
    const auto candidatesNow = [&](const suggestions::WordContext &context) {
        QElapsedTimer clock;
        clock.start();
        const QStringList words = suggester->candidates(context);
        result.updateMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        return words;
    };
    while (i < text.size()) {
        const QChar c = text[i];
        // A word: letters, typed one by one until a candidate is the word.
        if (suggester && c.isLetter()) {
            qsizetype end = i;
            while (end < text.size() && (isLetterOrMark(text[end])
                                         || ((text[end] == u'-' || text[end] == u'\'') && end + 1 < text.size()
                                             && text[end + 1].isLetter())))
                ++end;
            const QString word = text.mid(i, end - i);
            bool taken = false;
            for (qsizetype n = 0; n <= word.size() && !taken; ++n) {
                const suggestions::WordContext context = suggestions::wordContextBefore(typed);
                for (const QString &candidate : candidatesNow(context)) {
                    QString cased = suggestions::casedLike(candidate, context.begun, false);
                    // A capital not typed yet: Shift first, which the candidate uses up.
                    const bool shift = n == 0 && word.front().isUpper();
                    if (shift && !cased.isEmpty())
                        cased[0] = cased[0].toUpper();
                    if (sameWord(cased, word)) {
                        result.clicks += 1 + (shift ? 1 : 0);
                        typed.chop(n);
                        typed += word + u' ';
                        suggester->learn(word, context.previous);
                        taken = true;
                        break;
                    }
                }
                if (!taken && n < word.size()) {
                    result.clicks += onKeyboard(word[n]) ? keyClicks(word[n]) : 1;
                    if (!onKeyboard(word[n]) && !onStrip(word[n]))
                        result.untypeable.insert(word[n]);
                    typed += word[n];
                }
            }
            if (!taken) { // typed to its end: the next key learns it
                const suggestions::WordContext context = suggestions::wordContextBefore(typed);
                suggester->learn(context.begun, context.previous);
            }
            provisionalSpace = taken;
            result.characters += word.size();
            i = end;
            continue;
        }
        // Anything else, one key each; after a taken word its space may
        // already be there, or move behind a closing mark.
        if (provisionalSpace) {
            provisionalSpace = false;
            if (c == u' ') {
                ++result.characters;
                ++i;
                continue;
            }
            if (keyboard::closesAWord(c.unicode())) {
                typed.chop(1);
                typed += c + QStringLiteral(" ");
                result.clicks += 1;
                result.characters += 1;
                ++i;
                provisionalSpace = true;
                continue;
            }
            result.clicks += 1; // Backspace: the space was not wanted here
            typed.chop(1);
        }
        const bool typeable = onKeyboard(c) || (suggester && onStrip(c));
        if (!typeable)
            result.untypeable.insert(c);
        result.clicks += onKeyboard(c) ? keyClicks(c) : 1;
        typed += c;
        ++result.characters;
        ++i;
        // Only the context matters; keep what is typed short.
        if (typed.size() > 4000)
            typed = typed.right(400);
    }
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
    strictYo = arguments.contains(QStringLiteral("--strict-yo"));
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

    const Result plain = typeText(text, nullptr);
    const Result suggested = typeText(text, &suggester);
    const double perCharPlain = double(plain.clicks) / double(plain.characters);
    const double perCharSuggested = double(suggested.clicks) / double(suggested.characters);
    std::printf("text: %s, %lld characters%s\n", qPrintable(files.front()), qlonglong(plain.characters),
                strictYo ? "; a candidate with ё is not taken for a word with е" : "");
    std::printf("models: %lld words, %lld pairs; loaded in %.0f ms on a worker thread; resident memory +%.1f MiB\n",
                qlonglong(suggester.model() ? suggester.model()->wordCount() : 0),
                qlonglong(suggester.model() ? suggester.model()->pairCount() : 0), loadMs,
                double(after - before) / 1024);
    std::printf("clicks per character: %.3f without suggestions, %.3f with; %.1f %% of clicks saved\n", perCharPlain,
                perCharSuggested, 100.0 * (1.0 - perCharSuggested / perCharPlain));
    std::vector<double> times = suggested.updateMs;
    std::sort(times.begin(), times.end());
    std::printf("candidates after a key: median %.3f ms, slowest %.3f ms (%zu updates)\n", median(times),
                times.empty() ? 0.0 : times.back(), times.size());
    std::printf("characters no click types without the strip: %s\n", qPrintable(shownCharacters(plain.untypeable)));
    std::printf("characters no click types with the strip: %s\n",
                suggested.untypeable.isEmpty() ? "none" : qPrintable(shownCharacters(suggested.untypeable)));
    return 0;
}
