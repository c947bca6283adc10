#include "predictor.h"
#include "text/capitals.h"
#include "text/lookupkey.h"

#include "agreement.h"
#include "grammarfit.h"
#include "lemmapairs.h"
#include "morphdictionary.h"
#include "recentforms.h"
#include "predictioncache.h"
#include "wordclasses.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <cstdlib>
#include <string>

namespace suggestions {

namespace {

// Weights of the sources against the model's counts per ten million words:
// a word the user typed twice outweighs all but the commonest, a pair the
// user typed twice outweighs any the model knows. Found by simulating a mouse
// user on Russian prose (bench_typing).
constexpr double learnedWordWeight = 10000;
constexpr double modelPairWeight = 1000;
constexpr double learnedPairWeight = 500000;
// Typed once, a word or a pair may be a slip or a one-off: it waits below
// the words and pairs the counts know until it is typed again.
constexpr double onceLearnedWord = 0.01;
constexpr double onceLearnedPair = 0.01;
// The words that open a sentence or a clause, between words: a hint beside
// the commonest, not a pair's evidence.
constexpr double openingWeight = 100;
// Between words, a follower's own count weighs besides its pair's: of the
// many pairs the texts show once ("нужно держать", "нужно минимизировать")
// the commoner word first, and a common word that follows (и, в, не) before
// a rare one seen a few times more.
constexpr double followerCountWeight = 10;
// What follows the word before in any of its forms (its own pair too):
// as much again as its own pair (500 to 2,000 did about as well).
constexpr double lemmaPairWeight = 1000;
// A form of a word typed a moment ago, for each time its word was typed.
constexpr double recentFormWeight = 3000;
// Beginning with the letters typed: the model's commonest this many, then
// the ones the pairs and the user add.
constexpr int modelCandidates = 50;
// Forms of the words, the heaviest this many.
constexpr int formCandidates = 20;
// The likeliest this many bring their forms that fit the words before, at
// this share of their weight.
constexpr int fittingFormsOf = 8;
constexpr double fittingFormShare = 0.3;
// The likeliest this many are weighed by the kinds of word that follow.
constexpr int kindsWeighed = 40;
// At most this many candidates are weighed by grammar at all.
constexpr qsizetype mostWeighed = 150;
// The fewer letters a word has left, the more it is worth showing now: a
// long word not shown yet is still offered after the next letter, a short
// one is typed to its end first. Its weight goes as the letters left to
// this power.
constexpr double lettersLeftPower = -0.4;

double learnedWord(double typed)
{
    return typed > 1 ? typed * learnedWordWeight : onceLearnedWord;
}

double learnedPair(double typed)
{
    return typed > 1 ? typed * learnedPairWeight : onceLearnedPair;
}

// What letters and messages open with, offered first at a text's start
// when begun with a capital (or not begun): the counted texts are prose,
// which seldom opens so.
constexpr const char16_t *letterOpenings[] = {u"Здравствуйте", u"Привет", u"Пишу", u"Добрый день", u"Мой",
                                               u"Дорогой", u"Уважаемый", u"Спасибо"};
constexpr double letterOpeningWeight = 100000;
// A begun word opening a sentence: the words the texts open sentences
// with weigh this much per pair.
constexpr double begunOpeningWeight = 30;

// Where a candidate comes from, the surest first: a word the texts or the
// writer have, a form of a word typed a moment ago, a form a rule asked for
// of a likely word, any form of the dictionary's words.
enum class Source { Seen, Recent, Inflected, Form };

struct Candidate {
    QString shown;
    double score = 0;
    Source source = Source::Form;
    double continuation = -1; // the model's, where a source gave it; -1: not yet known
};

// A word no counted text and no learned list has weighs this share: of
// two words about as likely, the one people are seen to write first.
constexpr double unseenShare = 0.1;
// A pair the writer typed this often, and more often than the first word
// with all others together, makes a phrase (three or four did a little
// worse on the sayings: a phrase takes the fifth word's place).
constexpr double phraseTimes = 5;
constexpr double seenPlaces = 3;

// Of a word's forms no text has, this much is counted, all of them
// together, before its regular forms are offered: a common word.
constexpr double commonWordCount = 0.5;

// A form people write: a case of a noun or an adjective, a verb's tenses,
// its infinitive and imperative; not a participle or a gerund no text has,
// nor an archaic or distorted spelling ("рукою").
bool isRegular(const morphology::Parse &parse)
{
    using enum morphology::Grammeme;
    return !parse.tag.hasAny({FullParticiple, ShortParticiple, Gerund, Archaic, EndingOyu, Misprint,
                              Distorted, Abbreviation});
}

// Whether a form no text has is offered: a regular one of a word the
// writer typed a moment ago or the rules asked for, or of a common word.
bool isWrittenForm(const std::vector<morphology::Parse> &readings, Source source, double count = 1)
{
    const bool regular = std::any_of(readings.begin(), readings.end(), isRegular);
    return regular && (source != Source::Form || count >= commonWordCount);
}

// A word seen after many different words is likelier after a new one than
// its count alone says, one seen in a single turn of phrase less likely (as
// Kneser-Ney smoothing's continuation counts have it): its weight goes as
// its count of words before, against the average, to this power (0.1 did
// best on the sayings and our letters together; 0.2 and 0.3 gave the
// letters for the sayings, 0.5 did worse on both).
constexpr double continuationPower = 0.1;

// (continuation + 1) to the power, for the counts most words have: a
// power for each of 150 candidates at each key costs.
double continuationWeight(double continuation)
{
    static const std::array<double, 1024> powers = [] {
        std::array<double, 1024> table{};
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = std::pow(double(i + 1), continuationPower);
        return table;
    }();
    return continuation >= 0 && continuation < double(powers.size()) ? powers[std::size_t(continuation)]
                                                                      : std::pow(continuation + 1, continuationPower);
}

// How much the strip gains by showing a word with `left` letters left.
double worthShowing(qsizetype left)
{
    return std::pow(double(std::max<qsizetype>(left, 1)), lettersLeftPower);
}

} // namespace

QStringList predictWords(const WordModel *model, const LearnedWords *learned, const WordContext &context, int count,
                         const wordforms::FormIndex *forms, const morphology::Dictionary *grammar,
                         const RecentForms *recent, const WordClasses *kinds, PredictionCache *cache,
                         const LemmaPairs *lemmas, QStringList *heldBack)
{
    PredictionCache ownCache;
    if (!cache)
        cache = &ownCache;
    const bool readsGrammar = grammar && grammar->isOpen() && !context.latin;
    cache->begin(readsGrammar ? grammar : nullptr, forms, model);
    if (!context.offers)
        return {};
    const QString prefix = text::lookUpKey(context.begun);
    const QString previous = text::lookUpKey(context.previous);
    // The model pairs words with only spaces between; else the begun word
    // opens a sentence or a clause.
    const bool pairedWithPrevious = !previous.isEmpty() && !context.afterMark;
    // What the next word follows: the word before, or a sentence's or a clause's start.
    const QStringView follows = pairedWithPrevious ? QStringView(previous)
        : previous.isEmpty()                       ? sentenceOpening
                                                   : clauseOpening;
    QHash<QString, Candidate> scores; // by folded form
    const auto add = [&scores](const ScoredWord &w, double score, Source source = Source::Seen) {
        Candidate &entry = scores[w.key];
        if (entry.shown.isEmpty())
            entry.shown = w.word;
        entry.score += score;
        entry.source = std::min(entry.source, source);
        entry.continuation = std::max(entry.continuation, w.continuation);
    };
    const bool readsLemmas = readsGrammar && lemmas && model && pairedWithPrevious
        && previous.front().script() == QChar::Script_Cyrillic;
    // What follows the word before in its other forms: where only this
    // form has pairs, they are its own.
    const auto addLemmaFollowers = [&](QStringView begun) {
        if (!readsLemmas)
            return;
        const QString lemma = cache->lemmaKey(*grammar, previous);
        if (lemma.isEmpty())
            return;
        // Commonest first: between words the heaviest are enough.
        const std::optional<std::vector<ScoredWord>> followers =
            lemmas->following(lemma, begun, std::size_t(mostWeighed));
        if (followers) {
            for (const ScoredWord &w : *followers)
                add(w, w.score * lemmaPairWeight);
        } else if (begun.isEmpty()) {
            for (const ScoredWord &w : model->following(previous, lemmaPairWeight, 0, std::size_t(mostWeighed)))
                add(w, w.score);
        } else {
            for (const ScoredWord &w : model->following(previous, begun))
                add(w, w.score * lemmaPairWeight);
        }
    };
    if (!prefix.isEmpty()) {
        if (model) {
            for (const ScoredWord &w : cache->wordsStartingWith(*model, prefix, modelCandidates))
                add(w, w.score);
        }
        if (learned) {
            for (const ScoredWord &w : learned->startingWith(prefix))
                add(w, learnedWord(w.score));
        }
        if (forms) {
            // Every form of the words, by count: the ones the texts never
            // show ("пишу", "здравствуйте") by a share of their word's.
            for (const wordforms::IndexedForm &form : cache->formsStartingWith(*forms, context.begun, formCandidates)) {
                const QString key = text::lookUpKey(form.text);
                if (!scores.contains(key)) {
                    const WordModel::Known known = model ? model->knownOf(key) : WordModel::Known();
                    add({form.text, key, 0, 0, known.continuation}, wordforms::FormIndex::countOf(form.weight),
                        known.count > 0 ? Source::Seen : Source::Form);
                }
            }
        }
        if (recent) {
            // The forms of the words of this text, in any case.
            for (ScoredWord w : recent->startingWith(prefix)) {
                const WordModel::Known known = model ? model->knownOf(w.key) : WordModel::Known();
                w.continuation = known.continuation;
                add(w, w.score * recentFormWeight,
                    known.count > 0 || (learned && learned->knows(w.key)) ? Source::Seen : Source::Recent);
            }
        }
        const bool capitalBegun = context.begun.front().isUpper();
        if (model && context.sentenceStart && capitalBegun) {
            // What the texts open sentences with, begun so ("Пишу" before "Пищу").
            for (const ScoredWord &w : model->following(sentenceOpening, prefix))
                add(w, w.score * begunOpeningWeight);
        }
        if (context.textStart && capitalBegun) {
            for (const char16_t *opening : letterOpenings) {
                const QString word = QString::fromUtf16(opening);
                const QString key = text::lookUpKey(word);
                if (key.startsWith(prefix) && key != prefix)
                    add({word, key, 0}, letterOpeningWeight);
            }
        }
        if (!previous.isEmpty()) {
            // What usually follows the word before, among the words begun so.
            if (model && pairedWithPrevious) {
                for (const ScoredWord &w : model->following(previous, prefix))
                    add(w, w.score * modelPairWeight);
                addLemmaFollowers(prefix);
            }
            if (learned) {
                for (const ScoredWord &w : learned->following(previous)) {
                    if (w.key.startsWith(prefix))
                        add(w, learnedPair(w.score));
                }
            }
        }
    } else {
        if (context.textStart) {
            for (const char16_t *opening : letterOpenings) {
                const QString word = QString::fromUtf16(opening);
                add({word, text::lookUpKey(word), 0}, letterOpeningWeight);
            }
        }
        if (model) {
            // Only the heaviest can stay among the words weighed (after an
            // opening thousands follow): spelt and hashed, the rest would
            // cost the slowest keys their time.
            for (const ScoredWord &w : model->following(follows, pairedWithPrevious ? modelPairWeight : openingWeight,
                                                         followerCountWeight, std::size_t(2 * mostWeighed)))
                add(w, w.score);
            if (pairedWithPrevious)
                addLemmaFollowers(QString());
        }
        if (!previous.isEmpty()) {
            if (learned) {
                for (const ScoredWord &w : learned->following(previous))
                    add(w, learnedPair(w.score));
            }
        }
        // Filled with the commonest words of all (of both languages: enough
        // are left once the other script's go).
        if (model) {
            for (const ScoredWord &w : model->startingWith(QString(), count * 4))
                add(w, w.score);
        } else if (learned) {
            for (const ScoredWord &w : learned->startingWith(QString()))
                add(w, learnedWord(w.score));
        }
    }
    // Between words thousands may follow ("<s>"): the heaviest are enough,
    // and the grammar below reads each.
    if (scores.size() > mostWeighed) {
        std::vector<double> weights;
        weights.reserve(std::size_t(scores.size()));
        for (const Candidate &c : std::as_const(scores))
            weights.push_back(c.score);
        std::nth_element(weights.begin(), weights.begin() + (mostWeighed - 1), weights.end(), std::greater<>());
        const double least = weights[mostWeighed - 1];
        for (auto it = scores.begin(); it != scores.end();)
            it = it->score < least ? scores.erase(it) : std::next(it);
    }
    // Where the words before ask a form, the forms that fit of the likeliest
    // words join (their word's weight shared): "заказ" brings "заказа".
    // A sentence's first word, begun with its capital or not begun yet.
    const bool opening = context.sentenceStart && (context.begun.isEmpty() || context.begun.front().isUpper());
    const morphology::GrammarFit fit(readsGrammar ? grammar : nullptr, context.before, opening, true);
    const auto readingsOf = [&](const QString &key) -> const std::vector<morphology::Parse> & {
        static const std::vector<morphology::Parse> none;
        return readsGrammar && !key.isEmpty() && key.front().script() == QChar::Script_Cyrillic
            ? cache->readings(*grammar, key)
            : none;
    };
    if (fit.speaks() && !prefix.isEmpty()) {
        std::vector<std::pair<QString, double>> likeliest;
        for (auto it = scores.cbegin(); it != scores.cend(); ++it)
            likeliest.emplace_back(it.key(), it->score);
        const std::size_t inflected = std::min(likeliest.size(), std::size_t(fittingFormsOf));
        std::partial_sort(likeliest.begin(), likeliest.begin() + qsizetype(inflected), likeliest.end(),
                          [](const auto &a, const auto &b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
        for (std::size_t i = 0; i < inflected; ++i) {
            const QString shown = scores.value(likeliest[i].first).shown;
            for (const QString &form : fit.fittingForms(readingsOf(likeliest[i].first))) {
                const QString key = text::lookUpKey(form);
                if (!key.startsWith(prefix))
                    continue;
                const double weight = likeliest[i].second * fittingFormShare;
                // A form the texts show seldom ("можешь" beside "может")
                // takes the share of its word's weight too.
                if (const auto known = scores.find(key); known != scores.end()) {
                    known->score = std::max(known->score, weight);
                    continue;
                }
                // A name keeps its capital in every form.
                const WordModel::Known known = model ? model->knownOf(key) : WordModel::Known();
                add({shown.isEmpty() ? form : text::restoreCapitals(form, shown), key, 0, 0, known.continuation},
                    weight, known.count > 0 ? Source::Seen : Source::Inflected);
            }
        }
    }
    struct Ranked {
        QString shown;
        QString key;
        double score = 0;
        bool seen = true; // a word people are seen to write, not the one as typed
        // Looked up once: the kinds below weigh them again.
        const std::vector<morphology::Parse> *readings = nullptr;
    };
    // A word's continuation against the average word's.
    const double meanContinuationWeight = model ? std::pow(model->meanContinuation() + 1, continuationPower) : 1;
    std::vector<Ranked> ranked;
    // What the sentence rules out, or a form people do not write: shown
    // only where nothing else begins so.
    std::vector<Ranked> reserve;
    ranked.reserve(std::size_t(scores.size()));
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        // Between words, only words of the script being written.
        if (prefix.isEmpty() && !it->shown.isEmpty()
            && (it->shown.front().script() == QChar::Script_Latin) != context.latin)
            continue;
        // The word as typed comes last: taking it only adds the space. A
        // name's capital or a ё still goes in ("москва" -> "Москва", "все" -> "всё").
        const bool asTyped = it.key() == prefix && it->shown.compare(context.begun, Qt::CaseInsensitive) == 0
            && !(it->shown.front().isUpper() && !context.begun.front().isUpper());
        const std::vector<morphology::Parse> &readings = readingsOf(it.key());
        morphology::GrammarFit::Verdict verdict;
        if (fit.speaks())
            verdict = fit.judge(it.key(), readings);
        else if (!previous.isEmpty() && !readsGrammar)
            verdict.weight = agreementFactor(previous, it.key());
        const double worth = asTyped ? 0 : worthShowing(it.key().size() - prefix.size());
        const double continuation =
            it->continuation >= 0 ? it->continuation : model ? model->continuationOf(it.key()) : 0;
        Ranked candidate{it->shown, it.key(),
                         it->score * verdict.weight * worth * (it->source == Source::Seen ? 1 : unseenShare)
                             * (model ? continuationWeight(continuation) / meanContinuationWeight : 1),
                         it->source == Source::Seen && !asTyped, &readings};
        const bool written = it->source == Source::Seen || readings.empty() || isWrittenForm(readings, it->source, it->score);
        if ((verdict.ruledOut || !written) && !(asTyped && it.key() == prefix))
            reserve.push_back(std::move(candidate));
        else
            ranked.push_back(std::move(candidate));
    }
    const auto better = [](const Ranked &a, const Ranked &b) {
        return a.score != b.score ? a.score > b.score : a.shown < b.shown;
    };
    if (heldBack && !ranked.empty()) {
        std::sort(reserve.begin(), reserve.end(), better);
        for (const Ranked &held : reserve)
            *heldBack << held.shown;
    }
    if (ranked.empty())
        ranked = std::move(reserve);
    // The kinds of word that follow weigh the likeliest: reading a word's
    // grammar costs, and a long list of the user's words would slow each key.
    if (const WordClasses::Next next = readsGrammar && kinds ? kinds->after(follows) : WordClasses::Next();
        next.speaks() && !ranked.empty()) {
        const std::size_t weighed = std::min(ranked.size(), std::size_t(kindsWeighed));
        std::nth_element(ranked.begin(), ranked.begin() + qsizetype(weighed) - 1, ranked.end(), better);
        for (std::size_t i = 0; i < weighed; ++i)
            ranked[i].score *= next.factor(ranked[i].key, *ranked[i].readings);
    }
    const std::size_t shown = std::min(ranked.size(), std::size_t(count));
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(shown), ranked.end(), better);
    // The first places go to words people are seen to write while any
    // begins so: a form no text has ("приглашаем") comes after them.
    std::vector<Ranked> top(ranked.begin(), ranked.begin() + qsizetype(shown));
    const std::size_t first = std::min(shown, std::size_t(seenPlaces));
    if (std::any_of(top.begin(), top.begin() + qsizetype(first), [](const Ranked &r) { return !r.seen; })) {
        std::vector<Ranked> seen;
        std::vector<Ranked> others;
        for (Ranked &r : top)
            (r.seen ? seen : others).push_back(std::move(r));
        if (seen.size() < first) {
            // The likeliest seen ones further down.
            std::vector<Ranked *> further;
            for (auto it = ranked.begin() + qsizetype(shown); it != ranked.end(); ++it) {
                if (it->seen)
                    further.push_back(&*it);
            }
            const std::size_t wanted = std::min(further.size(), first - seen.size());
            std::partial_sort(further.begin(), further.begin() + qsizetype(wanted), further.end(),
                              [&](const Ranked *a, const Ranked *b) { return better(*a, *b); });
            for (std::size_t i = 0; i < wanted; ++i)
                seen.push_back(*further[i]);
        }
        top.clear();
        const std::size_t firstSeen = std::min(seen.size(), first);
        top.insert(top.end(), seen.begin(), seen.begin() + qsizetype(firstSeen));
        // The rest as they ranked.
        std::vector<Ranked> rest(seen.begin() + qsizetype(firstSeen), seen.end());
        rest.insert(rest.end(), others.begin(), others.end());
        std::stable_sort(rest.begin(), rest.end(), better);
        for (Ranked &r : rest) {
            if (top.size() >= shown)
                break;
            top.push_back(std::move(r));
        }
    }
    QStringList words;
    for (const Ranked &r : top)
        words << r.shown;
    // The writer's own phrases, first: the likeliest word with the one or
    // two the writer has followed it with often, and more often than with
    // all others together ("спасибо за", "с уважением"), with the comma
    // the writer typed between ("Здравствуйте, уважаемый").
    if (learned && !top.empty()) {
        QString phrase = top.front().shown;
        QString last = top.front().key;
        for (int more = 0; more < 2; ++more) {
            double total = 0;
            std::optional<ScoredWord> best;
            for (const ScoredWord &w : learned->following(last)) {
                total += w.score;
                if (!best || w.score > best->score || (w.score == best->score && w.key < best->key))
                    best = w;
            }
            if (!best || best->score < phraseTimes || best->score * 2 <= total)
                break;
            // With the comma the writer mostly typed between the two.
            phrase += (learned->pairAfterComma(last, best->key) * 2 > best->score ? QStringLiteral(", ") : QStringLiteral(" "))
                + best->word;
            last = best->key;
        }
        if (phrase.size() > top.front().shown.size()) {
            words.prepend(phrase);
            if (words.size() > count)
                words.removeLast();
        }
    }
    return words;
}

QString casedLike(const QString &candidate, QStringView begun, bool capsLock)
{
    return capsLock ? text::toCapitals(candidate) : text::restoreCapitals(candidate, begun);
}

QString shownLike(const QString &candidate, const WordContext &context, bool capsLock)
{
    QString shown = casedLike(candidate, context.begun, capsLock);
    if (context.sentenceStart && context.begun.isEmpty())
        return text::capitalized(shown);
    return shown;
}

} // namespace suggestions
