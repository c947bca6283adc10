#include "predictor.h"

#include "agreement.h"

#include <QHash>

#include <algorithm>

namespace suggestions {

namespace {

// Weights of the sources against the model's counts per ten million words:
// a word the user typed once outweighs all but the commonest, a pair the
// user typed outweighs any the model knows. Found by simulating a mouse
// user on Russian prose (bench_typing).
constexpr double learnedWordWeight = 10000;
constexpr double modelPairWeight = 1000;
constexpr double learnedPairWeight = 500000;
// Beginning with the letters typed: the model's commonest this many, then
// the ones the pairs and the user add.
constexpr int modelCandidates = 50;
// Forms of the words, the heaviest this many.
constexpr int formCandidates = 20;

QString simpleUpper(QStringView text)
{
    QString upper = text.toString();
    for (QChar &c : upper)
        c = c.toUpper();
    return upper;
}

} // namespace

QStringList predictWords(const WordModel *model, const LearnedWords *learned, const WordContext &context, int count,
                         const wordforms::FormIndex *forms)
{
    if (!context.offers)
        return {};
    const QString prefix = foldedWord(context.begun);
    const QString previous = foldedWord(context.previous);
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
                const QString key = foldedWord(form.text);
                if (!scores.contains(key))
                    add({form.text, key, 0}, wordforms::FormIndex::countOf(form.weight));
            }
        }
        if (!previous.isEmpty()) {
            // What usually follows the word before, among the words begun so.
            if (model) {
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
        if (!previous.isEmpty()) {
            if (model) {
                for (const ScoredWord &w : model->following(previous))
                    add(w, w.score * modelPairWeight);
            }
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
    std::vector<std::pair<QString, double>> ranked;
    ranked.reserve(std::size_t(scores.size()));
    for (auto it = scores.cbegin(); it != scores.cend(); ++it) {
        // Between words, only words of the script being written.
        if (prefix.isEmpty() && !it->first.isEmpty()
            && (it->first.front().script() == QChar::Script_Latin) != context.latin)
            continue;
        ranked.emplace_back(it->first, it->second * (previous.isEmpty() ? 1 : agreementFactor(previous, it.key())));
    }
    const auto better = [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    };
    const std::size_t shown = std::min(ranked.size(), std::size_t(count));
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(shown), ranked.end(), better);
    QStringList words;
    for (std::size_t i = 0; i < shown; ++i)
        words << ranked[i].first;
    return words;
}

QString casedLike(const QString &candidate, QStringView begun, bool capsLock)
{
    const qsizetype capitals = std::count_if(begun.begin(), begun.end(), [](QChar c) { return c.isUpper(); });
    if (capsLock || capitals >= 2)
        return simpleUpper(candidate);
    if (!begun.isEmpty() && begun.front().isUpper() && !candidate.isEmpty())
        return candidate.front().toUpper() + candidate.mid(1);
    return candidate;
}

} // namespace suggestions
