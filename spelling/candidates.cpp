#include "candidates.h"

#include "formindex.h"
#include "learnerdistance.h"
#include "physicallayout.h"
#include "slips.h"
#include "wordscanner.h"

#include "text/capitals.h"
#include "text/characters.h"

#include <algorithm>

namespace spelling {

namespace {

// Two words for one are less likely than one by this much weight.
constexpr int splitPenalty = 12;
// A letter held down, however long.
constexpr double heldLetterCost = 0.3;
// A space or a hyphen left out: half an edit.
constexpr double splitDistance = 0.5;
// Both halves at least this common (about 100 in ten million words).
constexpr int splitLeast = 20;

QString withSubstitution(QStringView word, qsizetype at, char16_t replacement)
{
    QString result = word.toString();
    const bool upper = result.at(at).isUpper();
    result[at] = upper ? QChar(replacement).toUpper() : QChar(replacement);
    return result;
}

// The word with every run of three or more of a letter cut to `most`.
QString withoutRepeats(const QString &word, int most)
{
    QString result;
    for (qsizetype i = 0; i < word.size(); ++i) {
        qsizetype run = i;
        while (run < word.size() && word.at(run).toLower() == word.at(i).toLower())
            ++run;
        result += word.mid(i, run - i >= 3 ? most : run - i);
        i = run - 1;
    }
    return result;
}

// Words of one letter that stand alone.
bool isOneLetterWord(QStringView word)
{
    static const QString words = QStringLiteral("авикосуяai");
    return word.size() == 1 && words.contains(word.front().toLower());
}

// Whether two Russian words are written with a hyphen between them: a
// particle after ("кто-то", "где-нибудь"), по- before an adverb in -ому/-ему
// ("по-моему"), из-за and из-под.
bool joinedByHyphen(QStringView left, QStringView right)
{
    static const QStringList particles{u"то"_qs, u"либо"_qs, u"нибудь"_qs, u"таки"_qs, u"ка"_qs};
    if (particles.contains(right.toString().toLower()))
        return true;
    const QString first = left.toString().toLower();
    const QString second = right.toString().toLower();
    return (first == u"по" && (second.endsWith(u"ому") || second.endsWith(u"ему") || second.endsWith(u"ски")))
        || (first == u"из" && (second == u"за" || second == u"под"))
        || first == u"кое" || first == u"вице" || first == u"экс";
}

} // namespace

QStringList slipsUndone(QStringView word)
{
    QStringList result;
    QList<qsizetype> places;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!slipsFor(word[i]).isEmpty())
            places << i;
    }
    for (qsizetype p = 0; p < places.size(); ++p) {
        for (char16_t first : slipsFor(word[places[p]])) {
            const QString once = withSubstitution(word, places[p], first);
            result << once;
            for (qsizetype q = p + 1; q < places.size() && places.size() <= 8; ++q) {
                for (char16_t second : slipsFor(word[places[q]]))
                    result << withSubstitution(once, places[q], second);
            }
        }
    }
    static const QString signs = QStringLiteral("ьъ");
    for (qsizetype i = 1; i < word.size(); ++i) {
        const QChar c = word[i].toLower();
        if (c == word[i - 1].toLower())
            result << word.toString().remove(i, 1);
        else if (c.isLetter() && !text::isRussianVowelLetter(c) && !signs.contains(c))
            result << word.toString().insert(i, word[i]);
        if (signs.contains(c))
            result << word.toString().remove(i, 1);
        else if (i + 1 < word.size() && !text::isRussianVowelLetter(word[i - 1]) && !signs.contains(word[i - 1].toLower()))
            result << word.toString().insert(i, QChar(u'ь'));
    }
    result.removeDuplicates();
    return result;
}

QStringList yoSpellings(const QString &word)
{
    QList<qsizetype> places;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word.at(i) == u'е' || word.at(i) == u'Е')
            places << i;
    }
    QStringList result;
    if (places.isEmpty())
        return result;
    auto yo = [](QChar c) { return c == u'е' ? QChar(u'ё') : QChar(u'Ё'); };
    if (places.size() > 4) {
        for (qsizetype place : places) {
            QString variant = word;
            variant[place] = yo(word.at(place));
            result << variant;
        }
        return result;
    }
    for (unsigned mask = 1; mask < (1u << places.size()); ++mask) {
        QString variant = word;
        for (qsizetype bit = 0; bit < places.size(); ++bit) {
            if (mask & (1u << bit))
                variant[places[bit]] = yo(word.at(places[bit]));
        }
        result << variant;
    }
    return result;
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
                if (lowered(c) == (toCyrillic ? l : cy))
                    byLook[i] = c.isUpper() ? QChar(toCyrillic ? cy : l).toUpper() : QChar(toCyrillic ? cy : l);
            }
            byKey[i] = keyboard::fixKeyboardLayout(typed.mid(i, 1)).at(0);
            // Phonetic layouts put р on R, н on N and so on.
            const keyboard::PositionRow *row = toCyrillic ? keyboard::rowForUsCharacter(lowered(c)) : nullptr;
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
        // Letters not heard: честно, поздно, солнце, здравствуйте, сердце.
        {u"сн", u"стн", false}, {u"зн", u"здн", false},  {u"онц", u"олнц", false}, {u"ств", u"вств", false},
        {u"рц", u"рдц", false},
        // Spelling rules: чу, щу, ча, ща, жи, ши whatever is heard.
        {u"чю", u"чу", false, 0.2}, {u"щю", u"щу", false, 0.2}, {u"чя", u"ча", false, 0.2},
        {u"щя", u"ща", false, 0.2}, {u"жы", u"жи", false, 0.2}, {u"шы", u"ши", false, 0.2},
        // A double с before н is seldom heard: классный, русский.
        {u"сн", u"ссн", false}, {u"ск", u"сск", false},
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
    // The hard sign after a prefix, before е, ё, ю, я: подъезд, объявление, съесть.
    static constexpr QStringView prefixes[] = {u"под", u"об", u"от", u"раз", u"из", u"над", u"без", u"пред",
                                               u"с", u"в", u"вз", u"меж", u"сверх", u"суб", u"ад", u"кон", u"ин"};
    for (QStringView prefix : prefixes) {
        if (lowered.size() > prefix.size() + 1 && lowered.startsWith(prefix)
            && QStringView(u"еёюя").contains(lowered[prefix.size()])) {
            QString variant = typed.toString();
            variant.insert(prefix.size(), u'ъ');
            result.push_back({variant, -1, 0.2});
        }
    }
    return result;
}

std::vector<Correction> heldLetterCorrections(const wordforms::FormIndex &forms, const QString &typed)
{
    std::vector<Correction> result;
    const QString once = withoutRepeats(typed, 1);
    if (once == typed)
        return result;
    for (const QString &shorter : {once, withoutRepeats(typed, 2)}) {
        forms.near(shorter, 1, [&](const wordforms::IndexedForm &form, int) {
            const double distance = learnerDistance(shorter, form.text) + heldLetterCost;
            result.push_back({text::restoreCapitals(form.text, typed), form.weight, distance});
        });
    }
    return result;
}

std::vector<Correction> splitWords(const wordforms::FormIndex &forms, const QString &typed)
{
    std::vector<Correction> result;
    for (qsizetype at = 1; at < typed.size(); ++at) {
        const QStringView first = QStringView(typed).left(at);
        const QStringView second = QStringView(typed).sliced(at);
        if ((first.size() == 1 && !isOneLetterWord(first)) || (second.size() == 1 && !isOneLetterWord(second)))
            continue;
        const auto left = forms.find(first);
        if (!left)
            continue;
        const auto right = forms.find(second);
        if (!right)
            continue;
        // Rare halves are mostly the dictionary's odd words ("es", "ожила").
        if (std::min(left->weight, right->weight) < splitLeast)
            continue;
        const QChar between = joinedByHyphen(first, second) ? u'-' : u' ';
        // Shaped as typed as a whole: "КТОТО" gives "КТО-ТО".
        result.push_back({text::restoreCapitals(left->text + between + right->text, typed),
                          std::max(0, std::min(left->weight, right->weight) - splitPenalty), splitDistance});
    }
    return result;
}

} // namespace spelling
