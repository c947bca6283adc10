#include "wordclasses.h"

#include "morphdictionary.h"
#include "readings.h"
#include "wordmodel.h"

#include <algorithm>
#include <utility>

namespace suggestions {

namespace {

// A word's kind in one reading: its part of speech with its case; the
// small words that steer what comes next (prepositions, conjunctions,
// particles) each a kind of its own.
QString kindOf(const morphology::Parse &parse)
{
    using enum morphology::Grammeme;
    const std::optional<morphology::Grammeme> partOfSpeech = parse.tag.partOfSpeech();
    const QString name = partOfSpeech ? QString(morphology::codeOf(*partOfSpeech)) : QString();
    if (partOfSpeech == Preposition || partOfSpeech == Conjunction || partOfSpeech == Particle)
        return name + u' ' + parse.lemma;
    const std::optional<morphology::Grammeme> grammaticalCase = parse.tag.grammaticalCase();
    return grammaticalCase ? name + u' ' + morphology::codeOf(*grammaticalCase) : name;
}

// A kind seen after another this many times is believed as much as the
// kind's share overall (found by simulated typing; anything from 10 to
// 1,000 did about as well).
constexpr double smoothing = 50;
// A nudge, not a verdict: a kind the pairs never showed here is still
// offered (a small text's counts, a rare turn of phrase). Simulated typing
// did as well with the bounds as without.
constexpr double leastFactor = 0.3;
constexpr double mostFactor = 10;

} // namespace

WordClasses::WordClasses(const WordModel &model, const morphology::Dictionary &dictionary)
    : m_dictionary(dictionary)
{
    // Each word read once: the model's keys outlive the loop.
    QHash<QStringView, Kinds> read;
    const auto kinds = [&](QStringView key) -> const Kinds & {
        auto found = read.find(key);
        if (found == read.end())
            found = read.insert(key, kindsOf(key, [this](const QString &name) { return addKind(name); }));
        return *found;
    };
    model.forEachPair([&](QStringView first, QStringView second, double count) {
        const Kinds before = kinds(first); // a copy: the next lookup may move it
        for (const Share &b : kinds(second)) {
            for (const Share &a : before) {
                const double weight = count * a.share * b.share;
                m_counting[std::size_t(a.kind)][std::size_t(b.kind)] += weight;
                m_asFirst[std::size_t(a.kind)] += weight;
                m_asSecond[std::size_t(b.kind)] += weight;
                m_total += weight;
            }
        }
    });
    keepFollows(std::exchange(m_counting, {}));
    indexPlainKinds();
}

WordClasses::WordClasses(Counts counts, const morphology::Dictionary &dictionary)
    : m_dictionary(dictionary)
    , m_asFirst(std::move(counts.asFirst))
    , m_asSecond(std::move(counts.asSecond))
    , m_total(counts.total)
{
    for (int id = 0; id < int(counts.kinds.size()); ++id)
        m_kindIds.insert(counts.kinds.at(id), id);
    keepFollows(counts.follows);
    indexPlainKinds();
}

WordClasses::Counts WordClasses::counts() const
{
    Counts counts;
    counts.kinds.resize(m_kindIds.size());
    for (auto it = m_kindIds.cbegin(); it != m_kindIds.cend(); ++it)
        counts.kinds[it.value()] = it.key();
    for (int first = 0; first < int(m_asFirst.size()); ++first)
        counts.follows.push_back(followsOf(first));
    counts.asFirst = m_asFirst;
    counts.asSecond = m_asSecond;
    counts.total = m_total;
    return counts;
}

void WordClasses::keepFollows(const std::vector<std::vector<double>> &follows)
{
    m_firstFollowed.clear();
    m_followed.clear();
    for (const std::vector<double> &row : follows) {
        m_firstFollowed.push_back(quint32(m_followed.size()));
        for (std::size_t second = 0; second < row.size(); ++second) {
            if (row[second] != 0)
                m_followed.push_back({quint32(second), row[second]});
        }
    }
    m_firstFollowed.push_back(quint32(m_followed.size()));
    m_followed.shrink_to_fit();
}

std::vector<double> WordClasses::followsOf(int first) const
{
    std::vector<double> row(m_asSecond.size(), 0.0);
    for (quint32 i = m_firstFollowed[std::size_t(first)]; i < m_firstFollowed[std::size_t(first) + 1]; ++i)
        row[m_followed[i].kind] = m_followed[i].pairs;
    return row;
}

void WordClasses::indexPlainKinds()
{
    const std::size_t grammemes = std::size_t(morphology::Grammeme::Count) + 1;
    m_plainKinds.assign(grammemes * grammemes, -1);
    for (std::size_t pos = 0; pos < std::size_t(morphology::Grammeme::Count); ++pos) {
        const QString name = QString(morphology::codeOf(morphology::Grammeme(pos)));
        m_plainKinds[pos * grammemes] = m_kindIds.value(name, -1);
        for (std::size_t c = 0; c < std::size_t(morphology::Grammeme::Count); ++c)
            m_plainKinds[pos * grammemes + c + 1] =
                m_kindIds.value(name + u' ' + morphology::codeOf(morphology::Grammeme(c)), -1);
    }
}

int WordClasses::knownKindOf(const morphology::Parse &parse) const
{
    using enum morphology::Grammeme;
    const std::optional<morphology::Grammeme> partOfSpeech = parse.tag.partOfSpeech();
    if (!partOfSpeech || *partOfSpeech == Preposition || *partOfSpeech == Conjunction || *partOfSpeech == Particle)
        return m_kindIds.value(kindOf(parse), -1);
    const std::optional<morphology::Grammeme> grammaticalCase = parse.tag.grammaticalCase();
    const std::size_t grammemes = std::size_t(morphology::Grammeme::Count) + 1;
    return m_plainKinds[std::size_t(*partOfSpeech) * grammemes + (grammaticalCase ? std::size_t(*grammaticalCase) + 1 : 0)];
}

WordClasses::Kinds WordClasses::knownKindsOf(QStringView key, const std::vector<morphology::Parse> &readings) const
{
    if (key.isEmpty() || key.front().script() != QChar::Script_Cyrillic || readings.empty())
        return {};
    // As kindsOf() weighs them.
    const std::vector<double> shares = morphology::readingShares(readings);
    std::vector<std::pair<int, double>> weights;
    double total = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const int id = knownKindOf(readings[i]);
        if (id < 0)
            continue;
        const auto known = std::find_if(weights.begin(), weights.end(), [id](const auto &w) { return w.first == id; });
        if (known == weights.end())
            weights.emplace_back(id, shares[i]);
        else
            known->second += shares[i];
        total += shares[i];
    }
    Kinds kinds;
    for (const auto &[id, weight] : weights) {
        if (weight > 0)
            kinds.push_back({id, float(weight / total)});
    }
    return kinds;
}

int WordClasses::addKind(const QString &name)
{
    const auto found = m_kindIds.constFind(name);
    if (found != m_kindIds.cend())
        return *found;
    const int id = int(m_kindIds.size());
    m_kindIds.insert(name, id);
    for (std::vector<double> &row : m_counting)
        row.push_back(0);
    m_counting.emplace_back(std::size_t(id + 1), 0.0);
    m_asFirst.push_back(0);
    m_asSecond.push_back(0);
    return id;
}

template <typename IdOf>
WordClasses::Kinds WordClasses::kindsOf(QStringView key, IdOf idOf) const
{
    // Each kind by how often the annotated texts read the word so; alike
    // where they do not say.
    std::vector<std::pair<int, double>> weights;
    const auto take = [&](const QString &name, double weight) {
        const int id = idOf(name);
        if (id < 0)
            return;
        const auto known = std::find_if(weights.begin(), weights.end(), [id](const auto &w) { return w.first == id; });
        if (known == weights.end())
            weights.emplace_back(id, weight);
        else
            known->second += weight;
    };
    if (isOpening(key)) {
        take(key.toString(), 1);
    } else if (!key.isEmpty() && key.front().script() == QChar::Script_Cyrillic) {
        const std::vector<morphology::Parse> parses = m_dictionary.analyse(key);
        const std::vector<double> shares = morphology::readingShares(parses);
        for (std::size_t i = 0; i < parses.size(); ++i)
            take(kindOf(parses[i]), shares[i]);
    }
    double total = 0;
    for (const auto &[id, weight] : weights)
        total += weight;
    Kinds kinds;
    for (const auto &[id, weight] : weights) {
        if (weight > 0)
            kinds.push_back({id, float(weight / total)});
    }
    return kinds;
}

WordClasses::Next WordClasses::after(QStringView previous) const
{
    Next next;
    next.m_classes = this;
    const Kinds before = kindsOf(previous, [this](const QString &name) { return m_kindIds.value(name, -1); });
    if (before.empty() || m_total <= 0)
        return next;
    std::vector<std::vector<double>> follows;
    for (const Share &a : before)
        follows.push_back(followsOf(a.kind));
    next.m_likelier.assign(m_asSecond.size(), 0);
    for (std::size_t b = 0; b < m_asSecond.size(); ++b) {
        const double overall = m_asSecond[b] / m_total;
        if (overall <= 0)
            continue;
        double given = 0;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const Share &a = before[i];
            given += a.share * (follows[i][b] + smoothing * overall) / (m_asFirst[std::size_t(a.kind)] + smoothing);
        }
        next.m_likelier[b] = given / overall;
    }
    return next;
}

double WordClasses::Next::factor(QStringView candidate) const
{
    if (m_likelier.empty())
        return 1;
    return factor(candidate, m_classes->m_dictionary.analyse(candidate));
}

double WordClasses::Next::factor(QStringView candidate, const std::vector<morphology::Parse> &readings) const
{
    if (m_likelier.empty())
        return 1;
    double factor = 0;
    for (const Share &b : m_classes->knownKindsOf(candidate, readings))
        factor += b.share * m_likelier[std::size_t(b.kind)];
    return factor > 0 ? std::clamp(factor, leastFactor, mostFactor) : 1;
}

} // namespace suggestions
