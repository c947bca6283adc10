#include "paradigmstress.h"

#include "festivallexicon.h"
#include "nounpatterns.h"
#include "stressdictionary.h"
#include "text/characters.h"
#include "text/lookupkey.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>
#include <span>

namespace stress {

namespace {

using morphology::Parse;
using morphology::Tag;
using enum morphology::Grammeme;

// A stressed place in a form: the k-th vowel of the paradigm's common stem
// (k), or the k-th vowel of the form's own ending (fromEnding + k).
constexpr int fromEnding = 100;

enum class Kind { Noun, Adjective, Verb, Other };

Kind kindOf(const std::vector<Parse> &forms)
{
    const auto any = [&](morphology::Grammemes grammemes) {
        return std::any_of(forms.begin(), forms.end(), [&](const Parse &p) { return p.tag.hasAny(grammemes); });
    };
    if (any({Verb, Infinitive}))
        return Kind::Verb;
    if (any({Noun}))
        return Kind::Noun;
    if (any({FullAdjective, ShortAdjective, Comparative}))
        return Kind::Adjective;
    return Kind::Other;
}

// The forms whose stress goes together in Russian paradigms.
int groupOf(Kind kind, const Tag &tag, bool likeNominativePlural)
{
    switch (kind) {
    case Kind::Noun:
        if (!tag.has(Plural))
            return 0;
        // The nominative plural, and an accusative that is the same form.
        return tag.has(Nominative) || (tag.has(Accusative) && likeNominativePlural) ? 1 : 2;
    case Kind::Adjective:
        if (tag.has(ShortAdjective))
            return tag.has(Plural) ? 4 : tag.has(Feminine) ? 2 : tag.has(Neuter) ? 3 : 1;
        return tag.has(Comparative) ? 5 : 0;
    case Kind::Verb:
        if (tag.has(Infinitive))
            return 0;
        if (tag.has(FullParticiple))
            return 7;
        if (tag.has(ShortParticiple))
            return 8;
        if (tag.has(Gerund))
            return 9;
        if (tag.has(Past))
            return tag.has(Plural) || tag.has(Neuter) ? 3 : tag.has(Feminine) ? 2 : 1;
        if (tag.has(Imperative))
            return 6;
        return tag.has(FirstPerson) && tag.has(Singular) ? 4 : 5;
    case Kind::Other:
        break;
    }
    return 0;
}

// Where a group none of whose forms is known takes its stress from, in turn.
std::span<const int> fallbacksOf(Kind kind, int group)
{
    static constexpr int noun[][2] = {{1, 2}, {2, 0}, {1, 0}};
    static constexpr int adjective[][3] = {{-1, -1, -1}, {0, -1, -1}, {1, 0, -1}, {1, 0, -1}, {3, 1, 0}, {0, -1, -1}};
    static constexpr int verb[][3] = {{1, 3, 2}, {3, 0, 2}, {1, 3, 0}, {1, 0, 2}, {6, 0, -1},
                                      {4, 0, -1}, {4, 0, -1}, {-1, -1, -1}, {-1, -1, -1}, {-1, -1, -1}};
    const auto upToNone = [](std::span<const int> list) {
        return list.first(std::size_t(std::find(list.begin(), list.end(), -1) - list.begin()));
    };
    switch (kind) {
    case Kind::Noun:
        return noun[group];
    case Kind::Adjective:
        return upToNone(adjective[group]);
    case Kind::Verb:
        return upToNone(verb[group]);
    case Kind::Other:
        break;
    }
    return {};
}

bool isName(const Parse &p)
{
    return p.tag.hasAny({Surname, FirstName, Patronymic});
}

int vowelsIn(QStringView text)
{
    return int(std::count_if(text.begin(), text.end(), text::isRussianVowelLetter));
}

// The k-th vowel of `text` from `from`, or -1.
int nthVowel(QStringView text, qsizetype from, qsizetype to, int k)
{
    for (qsizetype i = from; i < to; ++i) {
        if (text::isRussianVowelLetter(text[i]) && k-- == 0)
            return int(i);
    }
    return -1;
}

using Votes = std::map<int, double>; // place -> weight

std::pair<int, double> best(const Votes &votes, double *second = nullptr)
{
    std::pair<int, double> top{-1, 0};
    double next = 0;
    for (const auto &[place, weight] : votes) {
        if (weight > top.second) {
            next = top.second;
            top = {place, weight};
        } else if (weight > next) {
            next = weight;
        }
    }
    if (second)
        *second = next;
    return top;
}

// The weight of a printed dictionary's evidence, which a form's other
// forms do not overrule (a voice's lexicon weighs less).
constexpr double strongSource = 2;

// Two answers are too close to choose between where the second has half
// the first's weight or more.
bool tooClose(double first, double second)
{
    return second > 0 && second * 2 >= first;
}

// The patterns' cell of each form of a noun, or none: the second genitive
// and locative ("чаю", "в лесу") and the vocative go their own way, and a
// genitive plural without an ending of its own ("сестёр", "земе́ль") may
// stress its stem whatever the pattern.
std::vector<std::optional<NounCell>> nounCellsOf(const std::vector<Parse> &forms, const std::vector<QString> &keys)
{
    std::vector<std::optional<NounCell>> cells(forms.size());
    QString nominativePlural;
    for (std::size_t i = 0; i < forms.size() && nominativePlural.isEmpty(); ++i) {
        if (forms[i].tag.hasAll({Plural, Nominative}))
            nominativePlural = keys[i];
    }
    const QString base = nominativePlural.chopped(std::min<qsizetype>(1, nominativePlural.size()));
    const auto ownEnding = [&](const QString &key) {
        return !base.isEmpty() && (key == base + u"ов"_qs || key == base + u"ев"_qs || key == base + u"ей"_qs);
    };
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const Tag &tag = forms[i].tag;
        if (tag.hasAny({SecondGenitive, SecondLocative, SecondAccusative, Vocative, Indeclinable})
            || !tag.hasAny(morphology::category::cases))
            continue;
        // Only the accusative in -у, -ю (гору, судью) and the instrumental
        // in -ью (грудью) have the primed patterns' stress of their own;
        // the others' is the singular's ("стол", столо́м).
        const QString &key = keys[i];
        if (!tag.has(Plural))
            cells[i] = tag.has(Accusative) && (key.endsWith(u'у') || key.endsWith(u'ю')) ? NounCell::AccusativeSingular
                : tag.has(Instrumental) && key.endsWith(u"ью"_qs)                          ? NounCell::InstrumentalSingular
                                                                                            : NounCell::Singular;
        else if (tag.has(Nominative) || (tag.has(Accusative) && key == nominativePlural))
            cells[i] = NounCell::NominativePlural;
        else if (!tag.hasAny({Genitive, Accusative}) || ownEnding(key))
            cells[i] = NounCell::ObliquePlural;
    }
    return cells;
}

// One paradigm of the dictionary with the places its forms' stresses are in.
struct Shape {
    std::vector<QString> keys;
    std::vector<int> yo; // the letter ё stands at in the form (its stress), or -1
    std::vector<int> groups;
    std::vector<bool> plain; // not an abbreviation ("чел") nor a variant kept for old texts
    // Each form's stem: the start it shares with the forms that begin as it
    // does (a suppletive paradigm has two: "человек", "люди").
    std::vector<int> stems;
    std::vector<int> stemVowels;
    Kind kind = Kind::Other;
    std::vector<std::optional<NounCell>> cells; // a noun's, for its patterns
    // A plural case in two forms (тра́кторы, трактора́): two patterns at once.
    bool pluralVariants = false;

    explicit Shape(const std::vector<Parse> &forms)
    {
        kind = kindOf(forms);
        for (const Parse &form : forms) {
            keys.push_back(text::lookUpKey(form.form));
            yo.push_back(int(form.form.toLower().indexOf(u'ё')));
            plain.push_back(!form.tag.hasAny({Abbreviation, Archaic, Misprint, Distorted}));
        }
        const std::size_t count = forms.size();
        stems.assign(count, 0);
        stemVowels.assign(count, 0);
        for (std::size_t i = 0; i < count; ++i) {
            const QString &key = keys[i];
            int stem = int(key.size());
            for (std::size_t j = 0; j < count; ++j) {
                if (!plain[j] || keys[j].left(2) != key.left(2))
                    continue;
                int common = 0;
                while (common < stem && common < keys[j].size() && keys[j][common] == key[common])
                    ++common;
                stem = common;
            }
            stems[i] = stem;
            stemVowels[i] = vowelsIn(QStringView(key).first(stem));
        }
        QList<QString> nominativePlural;
        for (std::size_t i = 0; i < count; ++i) {
            if (forms[i].tag.has(Plural) && forms[i].tag.has(Nominative))
                nominativePlural << keys[i];
        }
        for (std::size_t i = 0; i < count; ++i)
            groups.push_back(groupOf(kind, forms[i].tag, nominativePlural.contains(keys[i])));
        if (kind == Kind::Noun) {
            cells = nounCellsOf(forms, keys);
            for (std::size_t i = 0; i < count && !pluralVariants; ++i) {
                for (std::size_t j = i + 1; j < count && !pluralVariants; ++j) {
                    pluralVariants = plain[i] && plain[j] && cells[i] && cells[j] && keys[i] != keys[j]
                        && forms[i].tag.has(Plural) && forms[j].tag.has(Plural)
                        && forms[i].tag.grammaticalCase() == forms[j].tag.grammaticalCase();
                }
            }
        }
    }

    // The place of `letter` in form `i`; -1 where it says nothing of the
    // paradigm: a form of one vowel, or the last vowel of a stem before an
    // ending without one ("рук" is stressed so whether the word stresses
    // its stem or its endings).
    int placeOf(std::size_t i, int letter) const
    {
        const QString &key = keys[i];
        if (letter < 0 || letter >= key.size() || !text::isRussianVowelLetter(key[letter]) || vowelsIn(key) < 2)
            return -1;
        const int stem = stems[i];
        const int before = vowelsIn(QStringView(key).first(letter));
        const bool endingHasVowel = vowelsIn(QStringView(key).sliced(stem)) > 0;
        if (letter < stem && !endingHasVowel && before == stemVowels[i] - 1)
            return -1;
        return letter < stem ? before : fromEnding + before - stemVowels[i];
    }

    int letterOf(std::size_t i, int place) const
    {
        const QString &key = keys[i];
        const int stem = std::min<int>(stems[i], int(key.size()));
        int letter = place < fromEnding ? nthVowel(key, 0, stem, place) : nthVowel(key, stem, key.size(), place - fromEnding);
        // An ending without a vowel ("стол" among "стола́", "столо́м"): the
        // stem's last vowel.
        if (letter < 0 && place == fromEnding) {
            for (int at = stem - 1; at >= 0 && letter < 0; --at)
                letter = text::isRussianVowelLetter(key[at]) ? at : -1;
        }
        if (letter < 0 && vowelsIn(key) == 1)
            letter = nthVowel(key, 0, key.size(), 0);
        return letter;
    }
};

// A noun's prints of one cell each, as the stress patterns read them.
struct NounPrints {
    std::vector<QString> keys;
    std::vector<PrintedForm> prints;
    std::vector<PatternReading> readings;
};

bool isPlural(NounCell cell)
{
    return cell == NounCell::NominativePlural || cell == NounCell::ObliquePlural;
}

// The vowel on `side` the prints of `key`'s stem stress, those of
// `plural`'s number first (the stem's, or the ending's: "семена́", семена́м
// after a stem "сем"); -1 where none stresses that side, or two as much.
int placeOnSide(const NounPrints &nouns, const QHash<QString, Votes> &direct, const QString &key, bool plural, Side side)
{
    Votes own;
    Votes any;
    for (std::size_t v = 0; v < nouns.keys.size(); ++v) {
        // Only the forms of the key's own stem ("лю́ди" says nothing of "челове́к").
        if (nouns.readings[v].kind == PatternReading::Kind::Slip || nouns.keys[v].left(2) != key.left(2))
            continue;
        for (const auto &[p, weight] : direct.value(nouns.keys[v])) {
            if ((p < fromEnding) != (side == Side::Stem))
                continue;
            any[p] += weight;
            if (isPlural(nouns.prints[v].cell) == plural)
                own[p] += weight;
        }
    }
    double second = 0;
    const auto [place, weight] = best(own.empty() ? any : own, &second);
    return tooClose(weight, second) ? -1 : place;
}

// A noun's prints of one cell each (`direct`: by key, their places)
// read against the stress patterns: a source's slip is moved where its
// siblings' pattern puts it ("шарфы́" to ша́рфы, beside ша́рфах; the stem's
// vowel as the siblings stress it, the number's own first), in `votes` too;
// the keys whose print a pattern explains go to `standing`.
NounPrints readByNounPatterns(const Shape &shape, const QString &lemmaKey, QHash<QString, Votes> &direct,
                              const QHash<QString, double> &printed, std::map<int, std::map<QString, Votes>> &votes,
                              QSet<QString> &standing)
{
    NounPrints nouns;
    if (shape.kind != Kind::Noun || shape.pluralVariants)
        return nouns;
    std::vector<PrintedForm> &prints = nouns.prints;
    QStringList keys = direct.keys();
    keys.sort();
    for (const QString &key : std::as_const(keys)) {
        std::optional<NounCell> cell;
        bool oneCell = true;
        for (std::size_t i = 0; i < shape.keys.size() && oneCell; ++i) {
            if (!shape.plain[i] || shape.keys[i] != key)
                continue;
            std::optional<NounCell> own = shape.cells[i];
            // An accusative that is the nominative's or the genitive's form
            // goes with them.
            if (own == NounCell::AccusativeSingular && cell == NounCell::Singular)
                own = cell;
            if (cell == NounCell::AccusativeSingular && own == NounCell::Singular)
                cell = own;
            oneCell = own.has_value() && (!cell || *cell == *own);
            cell = own;
        }
        if (!oneCell || !cell)
            continue;
        unsigned sides = 0;
        for (const auto &[place, weight] : direct.value(key))
            sides |= unsigned(place < fromEnding ? Side::Stem : Side::Ending);
        nouns.keys.push_back(key);
        prints.push_back({*cell, sides, printed.value(key) >= strongSource, key == lemmaKey});
    }
    nouns.readings = readByPatterns(prints);
    const std::vector<PatternReading> &readings = nouns.readings;
    for (std::size_t u = 0; u < nouns.keys.size(); ++u) {
        const QString &key = nouns.keys[u];
        if (readings[u].kind == PatternReading::Kind::Fits)
            standing.insert(key);
        if (readings[u].kind != PatternReading::Kind::Slip)
            continue;
        int place = fromEnding;
        if (readings[u].side == Side::Stem) {
            place = placeOnSide(nouns, direct, key, isPlural(prints[u].cell), Side::Stem);
            if (place < 0)
                continue;
        }
        const auto moved = [place](const Votes &from) {
            double weight = 0;
            for (const auto &[p, w] : from)
                weight += w;
            return Votes{{place, weight}};
        };
        direct[key] = moved(direct.value(key));
        for (auto &[group, byKey] : votes) {
            if (const auto it = byKey.find(key); it != byKey.end())
                it->second = moved(it->second);
        }
    }
    return nouns;
}

} // namespace

ParadigmStress::ParadigmStress(std::shared_ptr<const morphology::Dictionary> dictionary, Known known)
    : m_dictionary(std::move(dictionary))
    , m_known(std::move(known))
{
}

ParadigmStress::Known ParadigmStress::knownFrom(const StressDictionary *dictionary, const FestivalLexicon *lexicon)
{
    return [dictionary, lexicon](const QString &key) {
        QList<Evidence> known;
        if (dictionary) {
            for (int letter : dictionary->stresses(key))
                known.append({letter, 2});
        }
        if (lexicon) {
            for (int letter : lexicon->stresses(key))
                known.append({letter, 1});
        }
        return known;
    };
}

std::vector<StressedParadigm> ParadigmStress::wordsOf(const Parse &reading, const std::vector<Parse> &forms) const
{
    if (forms.empty())
        return {};
    const QString cacheKey = reading.lemma + u'\t' + QString::number(reading.paradigm);
    if (const auto it = m_words.constFind(cacheKey); it != m_words.constEnd())
        return *it;
    const Shape shape(forms);
    const std::size_t count = forms.size();

    // Each form's key once, with the groups its readings in this word fall
    // in and how much of the key each has: evidence of "стали" counts for
    // the verb's past as much as the annotated texts read it so.
    struct Key {
        QString key;
        std::size_t cell; // its first form
        std::map<int, double> shares; // group -> share
        QList<Evidence> evidence;
    };
    std::vector<Key> keys;
    QHash<QString, std::size_t> keyIndex;
    for (std::size_t i = 0; i < count; ++i) {
        if (!shape.plain[i] || keyIndex.contains(shape.keys[i]))
            continue;
        keyIndex.insert(shape.keys[i], keys.size());
        Key key{shape.keys[i], i, {}, m_known(shape.keys[i])};
        if (shape.yo[i] >= 0)
            key.evidence.append({shape.yo[i], 3});
        keys.push_back(std::move(key));
    }
    for (Key &key : keys) {
        const std::vector<Parse> found = m_dictionary->analyse(key.key);
        // What a source prints for the form is the common word's: a name
        // the form can also be ("волков": Волко́в) takes no share of it, nor
        // does the noun's other paradigm of the same lemma (волк animate and
        // inanimate), whose form it is as much.
        std::vector<Parse> readings = found;
        if (!std::all_of(readings.begin(), readings.end(), isName))
            std::erase_if(readings, isName);
        if (reading.tag.has(Noun)) {
            std::erase_if(readings, [&](const Parse &r) {
                return r.lemma == reading.lemma && r.paradigm != reading.paradigm && r.tag.has(Noun);
            });
        }
        const bool weighed = std::any_of(readings.begin(), readings.end(), [](const Parse &p) { return p.probability > 0; });
        double total = 0;
        for (const Parse &r : readings)
            total += weighed ? r.probability : 1;
        // A form of two words that the texts do not tell apart ("писало" of
        // писа́ть and пи́сать) says nothing of either.
        const bool otherWords = std::any_of(readings.begin(), readings.end(), [&](const Parse &r) {
            return r.lemma != reading.lemma || r.paradigm != reading.paradigm;
        });
        if (!weighed && otherWords)
            continue;
        for (const Parse &r : readings) {
            if (r.lemma != reading.lemma || r.paradigm != reading.paradigm || r.place < 0 || std::size_t(r.place) >= count
                || shape.keys[std::size_t(r.place)] != key.key)
                continue;
            key.shares[shape.groups[std::size_t(r.place)]] += (weighed ? r.probability : 1) / std::max(total, 1e-9);
        }
        if (key.shares.empty() && found.empty()) { // not found again as itself: its cells alike
            std::vector<int> groups;
            for (std::size_t i = 0; i < count; ++i) {
                if (shape.keys[i] == key.key && shape.plain[i] && std::find(groups.begin(), groups.end(), shape.groups[i]) == groups.end())
                    groups.push_back(shape.groups[i]);
            }
            for (int group : groups)
                key.shares[group] = 1.0 / double(groups.size());
        }
    }

    // A lemma the sources stress two ways is two words.
    const QString lemmaKey = text::lookUpKey(reading.lemma);
    std::size_t lemmaCell = 0;
    while (lemmaCell < count && (shape.keys[lemmaCell] != lemmaKey || !shape.plain[lemmaCell]))
        ++lemmaCell;
    std::vector<std::pair<int, double>> lemmaPlaces; // place, weight
    if (lemmaCell < count && shape.yo[lemmaCell] < 0) {
        for (const Evidence &e : keys[keyIndex.value(lemmaKey)].evidence) {
            const int place = shape.placeOf(lemmaCell, e.letter);
            if (place < 0)
                continue;
            const auto seen = std::find_if(lemmaPlaces.begin(), lemmaPlaces.end(), [&](const auto &p) { return p.first == place; });
            if (seen == lemmaPlaces.end())
                lemmaPlaces.emplace_back(place, e.weight);
            else
                seen->second += e.weight;
        }
    }
    const bool twoWords = lemmaPlaces.size() > 1;
    // What a word stressed at `place` in its lemma has by default: the
    // same place on the stem, or the ending.
    const auto defaultOf = [](int place) { return place < fromEnding ? place : fromEnding; };

    std::vector<StressedParadigm> words;
    const std::size_t wordCount = twoWords ? lemmaPlaces.size() : 1;
    for (std::size_t w = 0; w < wordCount; ++w) {
        const int forced = twoWords ? lemmaPlaces[w].first : -1;
        // Votes by group and key; the keys with no other reading, directly.
        std::map<int, std::map<QString, Votes>> votes;
        QHash<QString, Votes> direct;
        QHash<QString, double> printed; // the heaviest single source of a key's direct votes
        bool anything = false;
        for (const Key &key : keys) {
            const bool alone = key.shares.size() == 1 && key.shares.begin()->second >= 0.75;
            double mostDirect = 0;
            for (const Evidence &e : key.evidence) {
                const int place = shape.placeOf(key.cell, e.letter);
                if (place < 0)
                    continue;
                if (twoWords) {
                    // Evidence one of the words explains by default is that word's.
                    const bool someWord = std::any_of(lemmaPlaces.begin(), lemmaPlaces.end(),
                                                      [&](const auto &p) { return defaultOf(p.first) == place; });
                    if (someWord && defaultOf(forced) != place)
                        continue;
                }
                anything = true;
                for (const auto &[group, share] : key.shares) {
                    if (share > 1.0 / 3)
                        votes[group][key.key][place] += e.weight * share;
                }
                if (alone) {
                    direct[key.key][place] += e.weight;
                    mostDirect = std::max(mostDirect, e.weight);
                }
            }
            if (mostDirect > 0)
                printed.insert(key.key, mostDirect);
        }
        if (!anything)
            continue;
        QSet<QString> standing;
        const NounPrints nouns = readByNounPatterns(shape, lemmaKey, direct, printed, votes, standing);
        // Whether any source prints `key`, for this word.
        const auto printedAtAll = [&](const QString &key) {
            return direct.contains(key) || std::any_of(votes.begin(), votes.end(), [&](const auto &byGroup) {
                       return byGroup.second.count(key) > 0;
                   });
        };
        if (twoWords)
            votes[shape.groups[lemmaCell]][lemmaKey][forced] += 10;
        // A group's votes but one key's; for nouns what the other plural
        // implies (a stressed stem in the oblique plural is one in the
        // nominative too, an ending in the nominative is one in all).
        // Only the forms of the cell's own stem count: the places of
        // "лю́ди" say nothing of "челове́к".
        const auto groupVotes = [&](int group, const QString &except, const QString &cluster) {
            Votes sum;
            const auto add = [&](int from, bool stem, bool ending) {
                const auto it = votes.find(from);
                if (it == votes.end())
                    return;
                for (const auto &[key, byPlace] : it->second) {
                    if (key == except || key.left(2) != cluster)
                        continue;
                    for (const auto &[place, weight] : byPlace) {
                        if ((place < fromEnding && stem) || (place >= fromEnding && ending))
                            sum[place] += weight;
                    }
                }
            };
            add(group, true, true);
            if (shape.kind == Kind::Noun && group == 1)
                add(2, true, false);
            if (shape.kind == Kind::Noun && group == 2)
                add(1, false, true);
            return sum;
        };
        // A form of several groups ("дела": the genitive singular and the
        // nominative plural) counts only where its stress is not another
        // group's own: the genitive's де́ла is not the plural's.
        for (const Key &key : keys) {
            if (key.shares.size() < 2)
                continue;
            const QString cluster = key.key.left(2);
            std::map<int, int> ownBest; // group -> the best place of its other forms
            for (const auto &[group, share] : key.shares)
                ownBest[group] = best(groupVotes(group, key.key, cluster)).first;
            for (const auto &[group, share] : key.shares) {
                auto byGroup = votes.find(group);
                if (byGroup == votes.end())
                    continue;
                auto byKey = byGroup->second.find(key.key);
                if (byKey == byGroup->second.end())
                    continue;
                std::erase_if(byKey->second, [&, group = group](const auto &entry) {
                    const int place = entry.first;
                    if (ownBest[group] == place)
                        return false;
                    return std::any_of(ownBest.begin(), ownBest.end(),
                                       [&](const auto &other) { return other.first != group && other.second == place; });
                });
            }
        }
        StressedParadigm word;
        word.weight = twoWords ? lemmaPlaces[w].second : 1;
        word.forms.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            CellStress &cell = word.forms[i];
            const QString &key = shape.keys[i];
            if (!shape.plain[i])
                continue;
            if (shape.yo[i] >= 0) {
                cell.letter = shape.yo[i];
                cell.evidence = 2;
                continue;
            }
            if (twoWords && key == lemmaKey && shape.groups[i] == shape.groups[lemmaCell]) {
                cell.letter = shape.letterOf(i, forced);
                cell.evidence = 2;
                continue;
            }
            QList<int> disputed;
            int place = -1;
            const int group = shape.groups[i];
            // A noun's form no source prints, where the stress patterns its
            // printed forms admit stress its cell one way (ша́рфы beside
            // ша́рфа, ша́рфах), or leave it open: the writer's.
            CellSide side;
            const std::optional<NounCell> nounCell = shape.kind == Kind::Noun ? shape.cells[i] : std::nullopt;
            if (nounCell && !printedAtAll(key)
                && std::none_of(nouns.prints.begin(), nouns.prints.end(), [&](const PrintedForm &f) { return f.cell == *nounCell; }))
                side = sideOfCell(*nounCell, nouns.prints, nouns.readings);
            int stemPlace = -1;
            int endingPlace = -1;
            if (side.kind != CellSide::Kind::None) {
                stemPlace = placeOnSide(nouns, direct, key, isPlural(*nounCell), Side::Stem);
                // A stem of one vowel before an -ью no print shows stressed
                // ("жердь": жерди́, же́рдью).
                if (stemPlace < 0 && *nounCell == NounCell::InstrumentalSingular && shape.stemVowels[i] == 1)
                    stemPlace = 0;
                endingPlace = placeOnSide(nouns, direct, key, isPlural(*nounCell), Side::Ending);
                if (endingPlace < 0)
                    endingPlace = fromEnding;
            }
            if (side.kind == CellSide::Kind::Settled && side.side == Side::Ending) {
                place = endingPlace;
                cell.evidence = 1;
            } else if (side.kind == CellSide::Kind::Settled && stemPlace >= 0) {
                place = stemPlace;
                cell.evidence = 1;
            } else if (side.kind == CellSide::Kind::Open && stemPlace >= 0) {
                disputed << stemPlace << endingPlace;
                cell.open = true;
                cell.evidence = 1;
            } else if (const auto it = direct.constFind(key); it != direct.constEnd()) {
                double second = 0;
                const auto [own, weight] = best(*it, &second);
                const auto [fromGroup, groupWeight] = best(groupVotes(group, key, key.left(2)));
                if (tooClose(weight, second)) {
                    for (const auto &[p, wgt] : *it)
                        disputed << p;
                } else if (fromGroup >= 0 && fromGroup != own && groupWeight >= weight
                           && printed.value(key) < strongSource && !standing.contains(key)) {
                    // Printed by a lexicon alone against the rest of its
                    // forms: not chosen here. A dictionary's print stands,
                    // and so does one a stress pattern of the noun's other
                    // prints explains (го́ру beside гора́, горы́).
                    disputed << own << fromGroup;
                } else {
                    place = own;
                }
                cell.evidence = 2;
            } else {
                Votes sum = groupVotes(group, QString(), key.left(2));
                double second = 0;
                auto [top, weight] = best(sum, &second);
                if (top >= 0 && tooClose(weight, second)) {
                    for (const auto &[p, wgt] : sum) {
                        if (tooClose(weight, wgt))
                            disputed << p;
                    }
                } else if (top >= 0) {
                    place = top;
                    // The form's own key among them: printed, though for
                    // more forms than this one.
                    const auto inGroup = votes.find(group);
                    cell.evidence = inGroup != votes.end() && inGroup->second.count(key) ? 2 : 1;
                } else {
                    for (int other : fallbacksOf(shape.kind, group)) {
                        if (place >= 0)
                            break;
                        place = best(groupVotes(other, QString(), key.left(2))).first;
                    }
                    if (place < 0) { // the whole paradigm's (measured: better than the rules)
                        Votes all;
                        for (const auto &[g, byKey] : votes) {
                            for (const auto &[k, byPlace] : byKey) {
                                if (k.left(2) != key.left(2))
                                    continue;
                                for (const auto &[p, wgt] : byPlace)
                                    all[p] += wgt;
                            }
                        }
                        place = best(all).first;
                    }
                }
            }
            if (place >= 0) {
                cell.letter = shape.letterOf(i, place);
            } else {
                for (int p : std::as_const(disputed)) {
                    const int letter = shape.letterOf(i, p);
                    if (letter >= 0 && !cell.disputed.contains(letter))
                        cell.disputed << letter;
                }
                if (cell.disputed.size() == 1) // the places were one letter after all
                    cell.letter = cell.disputed.takeFirst();
            }
        }
        word.lemmaLetter = lemmaCell < count ? word.forms[lemmaCell].letter : -1;
        words.push_back(std::move(word));
    }
    std::stable_sort(words.begin(), words.end(), [](const auto &a, const auto &b) { return a.weight > b.weight; });
    m_words.insert(cacheKey, words);
    return words;
}

ParadigmStress::FormStress ParadigmStress::stressOf(const QString &lower) const
{
    if (const auto it = m_forms.constFind(lower); it != m_forms.constEnd())
        return *it;
    FormStress result;
    std::vector<Parse> parses = m_dictionary->analyse(lower);
    // A name only where the form is nothing else; a word the annotated
    // texts seldom mean by the form (under one time in ten: "пи́сать" for
    // "писать", "писала") left out.
    constexpr double rareWord = 0.1;
    if (!std::all_of(parses.begin(), parses.end(), isName))
        std::erase_if(parses, isName);
    double total = 0;
    QHash<QString, double> byWord; // each word's share of the form, all its readings together
    for (const Parse &p : parses) {
        total += p.probability;
        byWord[p.lemma + u'\t' + QString::number(p.paradigm)] += p.probability;
    }
    // Where the texts do not say how often the form is each word, how often
    // they mean each word by its lemma ("писала": писа́ть far more than
    // пи́сать).
    if (total == 0 && byWord.size() > 1) {
        for (auto it = byWord.begin(); it != byWord.end(); ++it) {
            const QString lemma = it.key().section(u'\t', 0, 0);
            const int paradigm = it.key().section(u'\t', 1).toInt();
            for (const Parse &p : m_dictionary->analyse(lemma)) {
                if (p.lemma == lemma && p.paradigm == paradigm)
                    *it += p.probability;
            }
            total += *it;
        }
    }
    if (total > 0) {
        std::erase_if(parses, [&](const Parse &p) {
            return byWord.value(p.lemma + u'\t' + QString::number(p.paradigm)) / total < rareWord;
        });
    }
    std::map<int, double> letters; // letter -> weight
    // Per word the form can be, how its stress is known at best, and the
    // stresses it gives.
    QHash<QString, int> wordEvidence;
    QHash<QString, QList<int>> wordLetters;
    QList<int> disputed;
    QList<int> open;
    QHash<QString, std::vector<Parse>> paradigms;
    for (const Parse &parse : parses) {
        const QString word = parse.lemma + u'\t' + QString::number(parse.paradigm);
        auto it = paradigms.find(word);
        if (it == paradigms.end())
            it = paradigms.insert(word, m_dictionary->paradigm(parse));
        const std::vector<Parse> &forms = *it;
        if (parse.place < 0 || std::size_t(parse.place) >= forms.size())
            continue;
        for (const StressedParadigm &stressed : wordsOf(parse, forms)) {
            const CellStress &cell = stressed.forms[std::size_t(parse.place)];
            if (cell.letter >= 0) {
                wordEvidence[word] = std::max(wordEvidence.value(word), cell.evidence);
                wordLetters[word] << cell.letter;
            }
            if (cell.letter >= 0)
                letters[cell.letter] += (parse.probability > 0 ? parse.probability : std::max(byWord.value(word), 1e-3))
                    * stressed.weight;
            for (int letter : cell.disputed) {
                QList<int> &named = cell.open ? open : disputed;
                if (!named.contains(letter))
                    named << letter;
            }
        }
    }
    // A word whose stress here only its paradigm's further forms suggest
    // gives way to one a source prints the form for ("холодно": the
    // adverb's хо́лодно, not the short form guessed from холо́дный).
    int best = 0;
    for (const int known : std::as_const(wordEvidence))
        best = std::max(best, known);
    if (best == 2) {
        QList<int> kept;
        for (auto it = wordEvidence.cbegin(); it != wordEvidence.cend(); ++it) {
            if (*it == best)
                kept << wordLetters.value(it.key());
        }
        std::erase_if(letters, [&](const auto &entry) { return !kept.contains(entry.first); });
    }
    std::vector<std::pair<int, double>> ranked(letters.begin(), letters.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (const auto &[letter, weight] : ranked)
        result.letters << letter;
    if (!disputed.isEmpty() || !open.isEmpty()) {
        result.kind = disputed.isEmpty() ? FormStress::Kind::Open : FormStress::Kind::Disputed;
        for (int letter : disputed + open) {
            if (!result.letters.contains(letter))
                result.letters << letter;
        }
    } else if (result.letters.size() == 1) {
        result.kind = FormStress::Kind::Stressed;
    } else if (result.letters.size() > 1) {
        result.kind = FormStress::Kind::Several;
    }
    m_forms.insert(lower, result);
    return result;
}

} // namespace stress
