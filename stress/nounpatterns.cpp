#include "nounpatterns.h"

#include <algorithm>

namespace stress {

namespace {

constexpr unsigned S = unsigned(Side::Stem);
constexpr unsigned E = unsigned(Side::Ending);

struct Pattern {
    // The side of each NounCell, in its order.
    unsigned sides[5];
    // Of the noun paradigms whose printed forms (the stressed dictionary's
    // and festvox-ru's lexicon's) fit this pattern alone, how many: fixed
    // stress is far the commonest.
    int seen;
};

constexpr Pattern patterns[] = {
    {{S, S, S, S, S}, 4544}, // a: мото́р, мото́ры
    {{E, E, E, E, E}, 312},  // b: стола́, столы́
    {{E, E, S, E, E}, 6},    // b′: рожь, ро́жью
    {{S, S, S, E, E}, 76},   // c: го́рода, города́
    {{E, E, E, S, S}, 50},   // d: окно́, о́кна
    {{E, S, E, S, S}, 7},    // d′: стена́, сте́ну, сте́ны, сте́нам
    {{S, S, S, S, E}, 45},   // e: во́лки, волко́в
    {{E, E, E, S, E}, 20},   // f: губа́, гу́бы, губа́м
    {{E, S, E, S, E}, 9},    // f′: гора́, го́ру, го́ры, гора́м
    {{E, E, S, S, E}, 16},   // f″: грудь, гру́дью
};

// Where two patterns explain the prints as well, or those a form's
// siblings admit stress it either way, one way decides only if seen this
// many times as often.
constexpr int muchCommoner = 10;

bool fits(const Pattern &pattern, const PrintedForm &form)
{
    return (pattern.sides[int(form.cell)] & form.sides) != 0;
}

bool oneSide(const PrintedForm &form)
{
    return form.sides == S || form.sides == E;
}

PatternReading slip(const PrintedForm &form)
{
    return {PatternReading::Kind::Slip, form.sides == S ? Side::Ending : Side::Stem};
}

} // namespace

std::vector<PatternReading> readByPatterns(std::span<const PrintedForm> forms)
{
    std::vector<PatternReading> readings(forms.size());
    // The patterns every firm print fits.
    std::vector<const Pattern *> possible;
    for (const Pattern &pattern : patterns) {
        if (std::all_of(forms.begin(), forms.end(), [&](const PrintedForm &f) { return !f.firm || fits(pattern, f); }))
            possible.push_back(&pattern);
    }
    if (possible.empty())
        return readings;
    // Each form against the patterns its siblings' prints admit.
    std::vector<std::size_t> suspects;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (forms[i].firm || !oneSide(forms[i]))
            continue;
        bool admitted = false;
        bool fitsOne = false;
        for (const Pattern *pattern : possible) {
            bool siblingsFit = true;
            for (std::size_t j = 0; j < forms.size() && siblingsFit; ++j)
                siblingsFit = j == i || fits(*pattern, forms[j]);
            if (!siblingsFit)
                continue;
            admitted = true;
            fitsOne = fitsOne || fits(*pattern, forms[i]);
        }
        if (admitted && fitsOne)
            readings[i].kind = PatternReading::Kind::Fits;
        else if (admitted && !forms[i].lemma)
            suspects.push_back(i);
    }
    if (suspects.size() == 1)
        readings[suspects.front()] = slip(forms[suspects.front()]);
    if (suspects.size() < 2)
        return readings;
    // Prints that contradict one another ("шарфы́" and "ша́рфах": a with the
    // first a slip, c with the second): of the patterns fewest prints
    // contradict, one far commoner than those that read them otherwise.
    std::vector<std::pair<const Pattern *, int>> costs;
    int fewest = int(forms.size()) + 1;
    for (const Pattern *pattern : possible) {
        const int cost = int(std::count_if(forms.begin(), forms.end(), [&](const PrintedForm &f) { return !fits(*pattern, f); }));
        costs.emplace_back(pattern, cost);
        fewest = std::min(fewest, cost);
    }
    std::erase_if(costs, [&](const auto &c) { return c.second != fewest; });
    std::stable_sort(costs.begin(), costs.end(), [](const auto &a, const auto &b) { return a.first->seen > b.first->seen; });
    const Pattern *chosen = costs.front().first;
    const auto agrees = [&](const Pattern *other) {
        return std::all_of(suspects.begin(), suspects.end(),
                           [&](std::size_t i) { return fits(*other, forms[i]) == fits(*chosen, forms[i]); });
    };
    for (std::size_t k = 1; k < costs.size(); ++k) {
        if (!agrees(costs[k].first) && chosen->seen < muchCommoner * costs[k].first->seen)
            return readings;
    }
    for (std::size_t i : suspects)
        readings[i] = fits(*chosen, forms[i]) ? PatternReading{PatternReading::Kind::Fits, {}} : slip(forms[i]);
    return readings;
}

CellSide sideOfCell(NounCell cell, std::span<const PrintedForm> forms, std::span<const PatternReading> readings)
{
    int stem = 0;
    int ending = 0;
    for (const Pattern &pattern : patterns) {
        bool admitted = true;
        for (std::size_t i = 0; i < forms.size() && admitted; ++i) {
            PrintedForm read = forms[i];
            if (i < readings.size() && readings[i].kind == PatternReading::Kind::Slip)
                read.sides = unsigned(readings[i].side);
            admitted = fits(pattern, read);
        }
        if (admitted)
            (pattern.sides[int(cell)] == S ? stem : ending) += pattern.seen;
    }
    if (stem == 0 && ending == 0)
        return {};
    // The instrumental's -ью takes no stress (гру́дью, ро́жью beside груди́,
    // ржи): b′ and f″ are what b and f are for such a noun.
    if (cell == NounCell::InstrumentalSingular)
        return {CellSide::Kind::Settled, Side::Stem};
    if (ending == 0 || stem >= muchCommoner * ending)
        return {CellSide::Kind::Settled, Side::Stem};
    if (stem == 0 || ending >= muchCommoner * stem)
        return {CellSide::Kind::Settled, Side::Ending};
    return {CellSide::Kind::Open, Side::Stem};
}

} // namespace stress
