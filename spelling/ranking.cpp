#include "ranking.h"

#include "physicallayout.h"
#include "wordscanner.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <utility>
#include <vector>

namespace spelling {

namespace {

// Latin letters that look like Cyrillic ones.
// How much being common outweighs being near: the commonest word gains this
// many edits over one never seen.
constexpr double commonness = 2.0;
// A word in the other script: the whole word typed in the wrong layout.
constexpr double otherScriptPenalty = 0.5;

constexpr std::pair<char16_t, char16_t> lookAlikes[] = {
    {u'a', u'а'}, {u'e', u'е'}, {u'o', u'о'}, {u'p', u'р'}, {u'c', u'с'}, {u'y', u'у'},
    {u'x', u'х'}, {u'k', u'к'}, {u'm', u'м'}, {u't', u'т'}, {u'b', u'в'}, {u'h', u'н'},
};

constexpr std::pair<char16_t, char16_t> vowelSlips[] = {
    {u'о', u'а'}, {u'е', u'и'}, {u'я', u'е'}, {u'я', u'и'}, {u'о', u'ё'},
};

constexpr std::pair<char16_t, char16_t> lesserSlips[] = {
    {u'и', u'ы'}, {u'э', u'е'}, {u'б', u'п'}, {u'в', u'ф'}, {u'г', u'к'},
    {u'д', u'т'}, {u'ж', u'ш'}, {u'з', u'с'}, {u'ь', u'ъ'},
};

template <std::size_t N>
bool isPair(const std::pair<char16_t, char16_t> (&pairs)[N], char16_t a, char16_t b)
{
    return std::any_of(std::begin(pairs), std::end(pairs), [&](const auto &pair) {
        return (pair.first == a && pair.second == b) || (pair.first == b && pair.second == a);
    });
}

// Whether a Latin and a Cyrillic letter share a key in any layout we know,
// or a look.
bool otherLayoutPair(char16_t a, char16_t b)
{
    if (isPair(lookAlikes, a, b))
        return true;
    const keyboard::PositionRow *row = keyboard::rowForUsCharacter(a);
    const char16_t other = row ? b : a;
    if (!row)
        row = keyboard::rowForUsCharacter(b);
    return row && other
        && (other == row->jcuken.plain || other == row->phoneticYawert.plain || other == row->phoneticWindows.plain);
}

char16_t lower(QChar c)
{
    return c.toLower().unicode();
}

double substitution(QChar typed, QChar wanted)
{
    if (typed == wanted)
        return 0;
    const char16_t a = lower(typed), b = lower(wanted);
    if (a == b)
        return 0.01;
    if ((a == u'е' && b == u'ё') || (a == u'ё' && b == u'е'))
        return 0.05;
    if (otherLayoutPair(a, b))
        return 0.1;
    if (isPair(vowelSlips, a, b))
        return 0.3;
    if (isPair(lesserSlips, a, b))
        return 0.5;
    return 1;
}

// Adding or dropping `c` next to `neighbour`: a doubled letter or a soft
// sign is a small slip.
double insertion(QChar c, QChar neighbour)
{
    const char16_t l = lower(c);
    if (l == lower(neighbour) || l == u'ь' || l == u'ъ')
        return 0.5;
    return 1;
}

QString withSubstitution(QStringView word, qsizetype at, char16_t replacement)
{
    QString result = word.toString();
    const bool upper = result.at(at).isUpper();
    result[at] = upper ? QChar(replacement).toUpper() : QChar(replacement);
    return result;
}

// The other letters a learner may have meant at this place.
QList<char16_t> slipsFor(QChar c)
{
    QList<char16_t> result;
    const char16_t l = lower(c);
    if (l == u'е')
        result << u'ё';
    for (const auto &[a, b] : vowelSlips) {
        if (a == l)
            result << b;
        else if (b == l)
            result << a;
    }
    return result;
}

} // namespace

double learnerDistance(QStringView typed, QStringView candidate)
{
    const qsizetype n = typed.size(), m = candidate.size();
    std::vector<std::vector<double>> d(std::size_t(n + 1), std::vector<double>(std::size_t(m + 1), 0));
    auto at = [&](qsizetype i, qsizetype j) -> double & { return d[std::size_t(i)][std::size_t(j)]; };
    for (qsizetype i = 1; i <= n; ++i)
        at(i, 0) = at(i - 1, 0) + insertion(typed[i - 1], i > 1 ? typed[i - 2] : QChar());
    for (qsizetype j = 1; j <= m; ++j)
        at(0, j) = at(0, j - 1) + insertion(candidate[j - 1], j > 1 ? candidate[j - 2] : QChar());
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const QChar t = typed[i - 1], c = candidate[j - 1];
            double best = at(i - 1, j - 1) + substitution(t, c);
            best = std::min(best, at(i - 1, j) + insertion(t, j > 0 ? candidate[j - 1] : QChar()));
            best = std::min(best, at(i, j - 1) + insertion(c, i > 0 ? typed[i - 1] : QChar()));
            if (i > 1 && j > 1 && lower(t) == lower(candidate[j - 2]) && lower(typed[i - 2]) == lower(c))
                best = std::min(best, at(i - 2, j - 2) + 0.7);
            at(i, j) = best;
        }
    }
    return at(n, m);
}

QStringList learnerCandidates(QStringView typed)
{
    QStringList result;
    // Vowel and ё slips, one or two of them; long words get single ones.
    QList<qsizetype> places;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (!slipsFor(typed[i]).isEmpty())
            places << i;
    }
    for (qsizetype p = 0; p < places.size(); ++p) {
        for (char16_t first : slipsFor(typed[places[p]])) {
            const QString once = withSubstitution(typed, places[p], first);
            result << once;
            if (places.size() > 8)
                continue;
            for (qsizetype q = p + 1; q < places.size(); ++q) {
                for (char16_t second : slipsFor(typed[places[q]]))
                    result << withSubstitution(once, places[q], second);
            }
        }
    }
    // The whole word typed in the other layout, and stray letters of the
    // other script turned into the word's own by look or by key.
    result << keyboard::fixKeyboardLayout(typed);
    if (scriptOf(typed) == WordScript::Mixed) {
        const bool toCyrillic = mainScript(typed) == WordScript::Cyrillic;
        QString byLook = typed.toString(), byKey = typed.toString(), byPhonetic = typed.toString();
        for (qsizetype i = 0; i < typed.size(); ++i) {
            const QChar c = typed[i];
            if (c.script() != (toCyrillic ? QChar::Script_Latin : QChar::Script_Cyrillic))
                continue;
            for (const auto &[l, cy] : lookAlikes) {
                if (lower(c) == (toCyrillic ? l : cy))
                    byLook[i] = c.isUpper() ? QChar(toCyrillic ? cy : l).toUpper() : QChar(toCyrillic ? cy : l);
            }
            byKey[i] = keyboard::fixKeyboardLayout(typed.mid(i, 1)).at(0);
            // Phonetic layouts put р on R, н on N and so on.
            const keyboard::PositionRow *row = toCyrillic ? keyboard::rowForUsCharacter(lower(c)) : nullptr;
            if (row && row->phoneticYawert.plain) {
                const QChar mapped(row->phoneticYawert.plain);
                byPhonetic[i] = c.isUpper() ? mapped.toUpper() : mapped;
            }
        }
        result << byLook << byKey << byPhonetic;
    }
    result.removeDuplicates();
    result.removeAll(typed.toString());
    return result;
}

std::vector<Correction> soundRewrites(QStringView typed)
{
    struct Rewrite {
        QStringView from;
        QStringView to;
        bool atEnd;
        double cost = 0.3;
    };
    static constexpr Rewrite rewrites[] = {
        {u"тся", u"ться", true, 0.2}, {u"ться", u"тся", true, 0.2},
        {u"цца", u"тся", true},  {u"цца", u"ться", true}, {u"ццо", u"тся", true}, {u"ццо", u"ться", true},
        {u"ца", u"тся", true},   {u"ца", u"ться", true},  {u"тса", u"тся", true}, {u"тса", u"ться", true},
        {u"щщ", u"жч", false},  {u"щщ", u"сч", false},   {u"щ", u"сч", false},    {u"щ", u"зч", false},
    };
    std::vector<Correction> result;
    const QString lowered = typed.toString().toLower();
    for (const Rewrite &rewrite : rewrites) {
        if (rewrite.atEnd) {
            if (lowered.endsWith(rewrite.from)) {
                const QString stem = typed.left(typed.size() - rewrite.from.size()).toString();
                result.push_back({stem + rewrite.to.toString(), -1, rewrite.cost});
            }
            continue;
        }
        for (qsizetype at = lowered.indexOf(rewrite.from); at >= 0; at = lowered.indexOf(rewrite.from, at + 1)) {
            QString variant = typed.toString();
            variant.replace(at, rewrite.from.size(), rewrite.to.toString());
            result.push_back({variant, -1, rewrite.cost});
        }
    }
    return result;
}

QStringList rankCorrections(QStringView typed, const std::vector<Correction> &corrections, int count)
{
    // Each word once, at its best: found near and by a rule, the rule's cost.
    std::vector<std::pair<double, QString>> ranked;
    QHash<QString, std::size_t> placeOf;
    const bool typedYo = typed.contains(u'ё', Qt::CaseInsensitive);
    const WordScript typedScript = mainScript(typed);
    for (const Correction &correction : corrections) {
        if (correction.word == typed || correction.word.isEmpty())
            continue;
        const int weight = std::max(correction.weight, 0);
        const double distance =
            correction.distance >= 0 ? correction.distance : learnerDistance(typed, correction.word);
        double score = distance - commonness * weight / 63.0;
        // Written without ё, the word is offered so first, then with it.
        if (!typedYo && correction.word.contains(u'ё', Qt::CaseInsensitive))
            score += 0.06;
        // The whole word in the other layout is likelier when nothing near is.
        if (scriptOf(correction.word) != typedScript)
            score += otherScriptPenalty;
        const auto known = placeOf.constFind(correction.word);
        if (known == placeOf.cend()) {
            placeOf.insert(correction.word, ranked.size());
            ranked.emplace_back(score, correction.word);
        } else if (score < ranked[*known].first) {
            ranked[*known].first = score;
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList result;
    for (const auto &[score, word] : ranked) {
        if (result.size() == count)
            break;
        result << word;
    }
    return result;
}

} // namespace spelling
