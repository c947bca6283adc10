#include "readings.h"

#include <algorithm>

namespace morphology {

using enum Grammeme;

std::vector<Parse> readingsAsWritten(std::vector<Parse> parses, Placement placement)
{
    const bool named = std::any_of(parses.begin(), parses.end(),
                                   [](const Parse &p) { return p.tag.hasAny({Noun, FullAdjective}); });
    if (named)
        std::erase_if(parses, [](const Parse &p) { return p.tag.has(Imperative); });
    if (!placement.capital)
        std::erase_if(parses, [](const Parse &p) { return p.tag.hasAny({Surname, FirstName, Patronymic}); });
    if (placement.capital && !placement.afterMark) {
        std::vector<Parse> names;
        for (const Parse &parse : parses) {
            if (parse.tag.hasAny({PlaceName, FirstName, Surname, Organisation}))
                names.push_back(parse);
        }
        if (!names.empty())
            parses = std::move(names);
    }
    return parses;
}

const Parse &likeliest(const std::vector<Parse> &parses)
{
    return *std::max_element(parses.begin(), parses.end(),
                             [](const Parse &a, const Parse &b) { return a.probability < b.probability; });
}

std::vector<double> readingShares(const std::vector<Parse> &parses)
{
    const bool weighed = std::any_of(parses.begin(), parses.end(), [](const Parse &p) { return p.probability > 0; });
    std::vector<double> shares;
    shares.reserve(parses.size());
    double total = 0;
    for (const Parse &parse : parses) {
        shares.push_back(weighed ? parse.probability : 1);
        total += shares.back();
    }
    for (double &share : shares)
        share = total > 0 ? share / total : 0;
    return shares;
}

std::vector<WordReading> likeliestWords(const std::vector<Parse> &parses, std::span<const Grammeme> partsOfSpeech,
                                        Ties ties)
{
    const auto kindOf = [&](const Parse &p) {
        return std::size_t(std::find_if(partsOfSpeech.begin(), partsOfSpeech.end(),
                                        [&](Grammeme g) { return p.tag.has(g); })
                           - partsOfSpeech.begin());
    };
    std::vector<WordReading> words;
    for (const Parse &p : parses) {
        if (kindOf(p) == partsOfSpeech.size())
            continue;
        const auto same = std::find_if(words.begin(), words.end(), [&](const WordReading &w) {
            return w.reading->lemma == p.lemma && kindOf(*w.reading) == kindOf(p) && w.reading->paradigm == p.paradigm;
        });
        if (same == words.end())
            words.push_back({&p, p.probability});
        else
            same->share += p.probability;
    }
    std::stable_sort(words.begin(), words.end(), [&](const WordReading &a, const WordReading &b) {
        if (a.share != b.share)
            return a.share > b.share;
        return ties == Ties::ByPartOfSpeech && kindOf(*a.reading) < kindOf(*b.reading);
    });
    return words;
}

} // namespace morphology
