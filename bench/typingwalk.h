#pragma once

// How a writer types a text on the on-screen keyboard, press by press: a
// key per character (Shift first for a capital), a word taken from the
// strip as soon as it is among the words shown, the strip's symbols for the
// marks the keys lack, Backspace where a taken word's space was not wanted
// (a closing mark goes before it and Enter takes its place, as typed).
// The benchmarks put a price on each press: a click, or a scan to it.

#include "keytable.h"
#include "predictor.h"
#include "suggester.h"
#include "symbolkeys.h"
#include "text/capitals.h"
#include "text/characters.h"
#include "text/words.h"
#include "wordcontext.h"

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <time.h>
#include <vector>

namespace typingwalk {

struct Press {
    enum class Kind { Key, Candidate, Symbol, Unavailable } kind;
    const keyboard::Key *key = nullptr; // Key
    int index = -1;                     // Candidate: its place on the strip; Symbol: its place in the row
    int candidatesShown = 0;            // the words on the strip when it is pressed
    QChar character;                    // Unavailable: what no press types
};

// The key that types `c` by itself (a letter in lower case), or nullptr.
inline const keyboard::Key *keyTyping(QChar c)
{
    if (c == u'\n')
        return &keyboard::key(keyboard::KeyId::Enter);
    if (c == u'\t')
        return &keyboard::key(keyboard::KeyId::Tab);
    if (const keyboard::Key *letter = keyboard::letterKey(c.toLower().unicode()))
        return letter;
    for (const keyboard::Key &key : keyboard::keyTable()) {
        const bool types = key.kind == keyboard::KeyKind::Character || key.kind == keyboard::KeyKind::DirectCharacter;
        if (types && key.character == c.unicode())
            return &key;
    }
    return nullptr;
}

inline int symbolIndex(QChar c)
{
    const auto symbols = keyboard::symbolKeys();
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (symbols[i].character == c.unicode())
            return int(i);
    }
    return -1;
}

// Russian prints е for ё as often as not: a candidate with ё is the word a
// text without ё means, and the other way round, unless `strictYo`.
inline bool sameWord(const QString &candidate, const QString &intended, bool strictYo)
{
    if (strictYo || candidate.size() != intended.size())
        return candidate == intended;
    const auto plain = [](QChar c) { return c == u'ё' ? QChar(u'е') : c == u'Ё' ? QChar(u'Е') : c; };
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        if (plain(candidate[i]) != plain(intended[i]))
            return false;
    }
    return true;
}

inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Walk {
    suggestions::Suggester *suggester = nullptr; // none: no strip
    bool strictYo = false;
    std::function<void(const Press &)> press;
    // Each time the word the text goes on with is not on the strip: the
    // word, the letters of it typed so far, the context (why it was missed
    // is asked there).
    std::function<void(const QString &word, qsizetype typed, const suggestions::WordContext &context)> missed;
    std::vector<double> updateMs; // the time to work out the words after each key
    // The same on the thread's own clock: what a busy machine's other work
    // leaves out.
    std::vector<double> updateCpuMs;
    // The slowest keys on the thread's own clock: their time and the
    // context (the word before and the one begun).
    std::vector<std::pair<double, QString>> slowest;

    qsizetype characters = 0;
    int shown = 0; // words on the strip now
    // The strip's first three places shown, and those of them showing a
    // word no counted text and no learned list has.
    qsizetype firstPlaces = 0;
    qsizetype unseenPlaces = 0;
    // Keys after which the strip offered a phrase, and phrases taken.
    qsizetype phrasesShown = 0;
    qsizetype phrasesTaken = 0;

    void pressKey(const keyboard::Key &key) { press({Press::Kind::Key, &key, -1, shown, {}}); }

    // A character by its key, or the strip's symbol; Shift first for a capital.
    void typeCharacter(QChar c)
    {
        if (const keyboard::Key *key = keyTyping(c)) {
            if (c.isUpper())
                pressKey(keyboard::key(keyboard::KeyId::LeftShift));
            pressKey(*key);
        } else if (const int symbol = symbolIndex(c); suggester && symbol >= 0) {
            press({Press::Kind::Symbol, nullptr, symbol, shown, {}});
        } else {
            press({Press::Kind::Unavailable, nullptr, -1, shown, c});
        }
    }

    QStringList candidatesNow(const suggestions::WordContext &context)
    {
        QElapsedTimer clock;
        const double cpuBefore = threadCpuMs();
        clock.start();
        const QStringList words = suggester->candidates(context);
        updateMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        const double ms = threadCpuMs() - cpuBefore;
        updateCpuMs.push_back(ms);
        constexpr std::size_t slowestKept = 8;
        if (slowest.size() < slowestKept || ms > slowest.back().first) {
            const QString where = (context.afterMark ? QStringLiteral(", ") : QStringLiteral(" ")) + context.previous
                + u'|' + context.begun;
            slowest.insert(std::upper_bound(slowest.begin(), slowest.end(), ms,
                                            [](double t, const auto &s) { return t > s.first; }),
                           {ms, where});
            if (slowest.size() > slowestKept)
                slowest.pop_back();
        }
        shown = int(std::min<qsizetype>(words.size(), 5));
        if (std::any_of(words.begin(), words.begin() + shown, [](const QString &w) { return w.contains(u' '); }))
            ++phrasesShown;
        for (qsizetype place = 0; place < std::min<qsizetype>(words.size(), 3); ++place) {
            ++firstPlaces;
            // A phrase is seen when each of its words is.
            for (QString word : words[place].split(u' ')) {
                if (word.endsWith(u','))
                    word.chop(1);
                if (!suggester->isSeen(word)) {
                    ++unseenPlaces;
                    break;
                }
            }
        }
        return words;
    }

    // Whether the candidate (a word, or words with spaces between) is what
    // the text goes on with from `at`, a word ending where it ends.
    bool goesOn(const QString &text, qsizetype at, const QString &candidate) const
    {
        if (at + candidate.size() > text.size())
            return false;
        if (at + candidate.size() < text.size() && text::isLetterOrMark(text[at + candidate.size()]))
            return false;
        return sameWord(candidate, text.mid(at, candidate.size()), strictYo);
    }

    void run(const QString &text)
    {
        QString typed;
        bool provisionalSpace = false; // a taken word's own space ends what is typed
        qsizetype i = 0;
        while (i < text.size()) {
            const QChar c = text[i];
            // A word: letters, typed one by one until a candidate is the word.
            if (suggester && c.isLetter()) {
                // As the suggestions take a word.
                qsizetype end = std::max(i + 1, text::wordAt(text, i, text::WordPurpose::LookUp).end);
                const QString word = text.mid(i, end - i);
                bool taken = false;
                for (qsizetype n = 0; n <= word.size() && !taken; ++n) {
                    const suggestions::WordContext context = suggestions::wordContextBefore(typed);
                    const QStringList words = candidatesNow(context);
                    for (int place = 0; place < shown; ++place) {
                        QString cased = suggestions::shownLike(words[place], context, false);
                        // A capital not typed yet: Shift first, which the candidate uses up.
                        const bool shift = n == 0 && word.front().isUpper() && !cased.isEmpty() && !cased.front().isUpper();
                        if (shift)
                            cased = text::capitalized(cased);
                        if (sameWord(cased, word, strictYo)
                            || (cased.contains(u' ') && goesOn(text, i, cased))) {
                            if (shift)
                                pressKey(keyboard::key(keyboard::KeyId::LeftShift));
                            press({Press::Kind::Candidate, nullptr, place, shown, {}});
                            if (cased.contains(u' '))
                                ++phrasesTaken;
                            typed.chop(n);
                            // A phrase: its words learned as typed one after
                            // another (the suggester parts them).
                            const QString takenText = text.mid(i, cased.size());
                            suggester->learn(takenText, context.previous, context.afterComma);
                            typed += takenText + u' ';
                            end = i + takenText.size();
                            taken = true;
                            break;
                        }
                    }
                    if (!taken && n < word.size()) {
                        if (missed)
                            missed(word, n, context);
                        typeCharacter(word[n]);
                        typed += word[n];
                    }
                }
                if (!taken) { // typed to its end: the next key learns it
                    const suggestions::WordContext context = suggestions::wordContextBefore(typed);
                    suggester->learn(context.begun, context.previous, context.afterComma);
                }
                provisionalSpace = taken;
                characters += end - i;
                i = end;
                continue;
            }
            // Anything else, one key each; after a taken word its space may
            // already be there, or move behind a closing mark.
            if (provisionalSpace) {
                provisionalSpace = false;
                if (c == u' ') {
                    ++characters;
                    ++i;
                    continue;
                }
                if (c == u'\n') { // Enter takes the space's place
                    typed.chop(1);
                    typeCharacter(c);
                    typed += c;
                    ++characters;
                    ++i;
                    continue;
                }
                if (keyboard::closesAWord(c.unicode())) {
                    typed.chop(1);
                    typed += c + QStringLiteral(" ");
                    typeCharacter(c);
                    ++characters;
                    ++i;
                    provisionalSpace = true;
                    continue;
                }
                pressKey(keyboard::key(keyboard::KeyId::Backspace)); // the space was not wanted here
                typed.chop(1);
            }
            typeCharacter(c);
            typed += c;
            ++characters;
            ++i;
            // Only the context matters; keep what is typed short.
            if (typed.size() > 4000)
                typed = typed.right(400);
        }
    }
};

} // namespace typingwalk
