#include "predictor.h"
#include "text/capitals.h"
#include "text/lookupkey.h"

#include "agreement.h"
#include "grammarfit.h"
#include "morphdictionary.h"
#include "recentforms.h"
#include "wordclasses.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace suggestions {

namespace {

// Weights of the sources against the model's counts per ten million words:
// a word the user typed once outweighs all but the commonest, a pair the
// user typed outweighs any the model knows. Found by simulating a mouse
// user on Russian prose (bench_typing).
constexpr double learnedWordWeight = 10000;
constexpr double modelPairWeight = 1000;
constexpr double learnedPairWeight = 500000;
// The words that open a sentence or a clause, between words: a hint beside
// the commonest, not a pair's evidence.
constexpr double openingWeight = 100;
// Between words, a follower's own count weighs besides its pair's: of the
// many pairs the texts show once ("нужно держать", "нужно минимизировать")
// the commoner word first, and a common word that follows (и, в, не) before
// a rare one seen a few times more.
constexpr double followerCountWeight = 10;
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
// The fewer letters a word has left, the more it is worth showing now: a
// long word not shown yet is still offered after the next letter, a short
// one is typed to its end first. Its weight goes as the letters left to
// this power.
constexpr double lettersLeftPower = -0.4;

// How much the strip gains by showing a word with `left` letters left.
double worthShowing(qsizetype left)
{
    return std::pow(double(std::max<qsizetype>(left, 1)), lettersLeftPower);
}

} // namespace

QStringList predictWords(const WordModel *model, const LearnedWords *learned, const WordContext &context, int count,
                         const wordforms::FormIndex *forms, const morphology::Dictionary *grammar,
                         const RecentForms *recent, const WordClasses *kinds)
{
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
    QHash<QString, std::pair<QString, double>> scores; // folded -> shown, score
    const auto add = [&scores](const ScoredWord &w, double score) {
        auto &entry = scores[w.key];
        if (entry.first.isEmpty())
            entry.first = w.word;
        entry.second += score;
    };
    if (!prefix.isEmpty()) {
        if (model) {
            for (const ScoredWord &w : model->startingWith(prefix, modelCandidates))
                add(w, w.score);
        }
        if (learned) {
            for (const ScoredWord &w : learned->startingWith(prefix))
                add(w, w.score * learnedWordWeight);
        }
        if (forms) {
            // Every form of the words, by count: the ones the texts never
            // show ("пишу", "здравствуйте") by a share of their word's.
            for (const wordforms::IndexedForm &form : forms->startingWith(context.begun, formCandidates)) {
                const QString key = text::lookUpKey(form.text);
                if (!scores.contains(key))
                    add({form.text, key, 0}, wordforms::FormIndex::countOf(form.weight));
            }
        }
        if (recent) {
            // The forms of the words of this text, in any case.
            for (const ScoredWord &w : recent->startingWith(prefix))
                add(w, w.score * recentFormWeight);
        }
        if (!previous.isEmpty()) {
            // What usually follows the word before, among the words begun so.
            if (model && pairedWithPrevious) {
                for (const ScoredWord &w : model->following(previous)) {
                    if (w.key.startsWith(prefix))
                        add(w, w.score * modelPairWeight);
                }
            }
            if (learned) {
                for (const ScoredWord &w : learned->following(previous)) {
                    if (w.key.startsWith(prefix))
                        add(w, w.score * learnedPairWeight);
                }
            }
        }
    } else {
        if (model) {
            for (const ScoredWord &w : model->following(follows))
                add(w, w.score * (pairedWithPrevious ? modelPairWeight : openingWeight)
                           + w.wordCount * followerCountWeight);
        }
        if (!previous.isEmpty()) {
            if (learned) {
                for (const ScoredWord &w : learned->following(previous))
                    add(w, w.score * learnedPairWeight);
            }
        }
        // Filled with the commonest words of all (of both languages: enough
        // are left once the other script's go).
        if (model) {
            for (const ScoredWord &w : model->startingWith(QString(), count * 4))
                add(w, w.score);
        } else if (learned) {
            for (const ScoredWord &w : learned->startingWith(QString()))
                add(w, w.score * learnedWordWeight);
        }
    }
    // Where the words before ask a form, the forms that fit of the likeliest
    // words join (their word's weight shared): "заказ" brings "заказа".
    const bool readsGrammar = grammar && grammar->isOpen() && !context.latin;
    // A sentence's first word, begun with its capital or not begun yet.
    const bool opening = context.sentenceStart && (context.begun.isEmpty() || context.begun.front().isUpper());
    const morphology::GrammarFit fit(readsGrammar ? grammar : nullptr, context.before, opening);
    if (fit.speaks() && !prefix.isEmpty()) {
        std::vector<std::pair<QString, double>> likeliest;
        for (auto it = scores.cbegin(); it != scores.cend(); ++it)
            likeliest.emplace_back(it.key(), it->second);
        const std::size_t inflected = std::min(likeliest.size(), std::size_t(fittingFormsOf));
        std::partial_sort(likeliest.begin(), likeliest.begin() + qsizetype(inflected), likeliest.end(),
                          [](const auto &a, const auto &b) { return a.second > b.second; });
        for (std::size_t i = 0; i < inflected; ++i) {
            const QString shown = scores.value(likeliest[i].first).first;
            for (const QString &form : fit.fittingForms(likeliest[i].first)) {
                const QString key = text::lookUpKey(form);
                if (!key.startsWith(prefix))
                    continue;
                const double weight = likeliest[i].second * fittingFormShare;
                // A form the texts show seldom ("можешь" beside "может")
                // takes the share of its word's weight too.
                if (const auto known = scores.find(key); known != scores.end()) {
                    known->second = std::max(known->second, weight);
                    continue;
                }
                // A name keeps its capital in every form.
                add({shown.isEmpty() ? form : text::restoreCapitals(form, shown), key, 0}, weight);
            }
        }
    }
    struct Ranked {
        QString shown;
        QString key;
        double score = 0;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(std::size_t(scores.size()));
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        // Between words, only words of the script being written.
        if (prefix.isEmpty() && !it->first.isEmpty()
            && (it->first.front().script() == QChar::Script_Latin) != context.latin)
            continue;
        const double agreement = fit.speaks() ? fit.factor(it.key())
            : (previous.isEmpty() || readsGrammar) ? 1
                                                   : agreementFactor(previous, it.key());
        // The word as typed comes last: taking it only adds the space. A
        // name's capital or a ё still goes in ("москва" -> "Москва", "все" -> "всё").
        const bool asTyped = it.key() == prefix && it->first.compare(context.begun, Qt::CaseInsensitive) == 0
            && !(it->first.front().isUpper() && !context.begun.front().isUpper());
        const double worth = asTyped ? 0 : worthShowing(it.key().size() - prefix.size());
        ranked.push_back({it->first, it.key(), it->second * agreement * worth});
    }
    const auto better = [](const Ranked &a, const Ranked &b) {
        return a.score != b.score ? a.score > b.score : a.shown < b.shown;
    };
    // The kinds of word that follow weigh the likeliest: reading a word's
    // grammar costs, and a long list of the user's words would slow each key.
    if (const WordClasses::Next next = readsGrammar && kinds ? kinds->after(follows) : WordClasses::Next();
        next.speaks() && !ranked.empty()) {
        const std::size_t weighed = std::min(ranked.size(), std::size_t(kindsWeighed));
        std::nth_element(ranked.begin(), ranked.begin() + qsizetype(weighed) - 1, ranked.end(), better);
        for (std::size_t i = 0; i < weighed; ++i)
            ranked[i].score *= next.factor(ranked[i].key);
    }
    const std::size_t shown = std::min(ranked.size(), std::size_t(count));
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(shown), ranked.end(), better);
    QStringList words;
    for (std::size_t i = 0; i < shown; ++i)
        words << ranked[i].shown;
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
