#pragma once

#include <optional>
#include <span>
#include <vector>

namespace stress {

// The cells of a Russian noun's paradigm whose stress Zaliznyak's patterns
// tell apart: the singular's cases, its accusative and instrumental (the
// primed patterns: гора́, го́ру; грудь, гру́дью), the nominative plural
// (and an accusative that is the same form), and the other plural cases.
enum class NounCell { Singular, AccusativeSingular, InstrumentalSingular, NominativePlural, ObliquePlural };

enum class Side : unsigned char { Stem = 1, Ending = 2 };

// One form of a noun as the sources print it: its cell, the sides its
// stress is printed on (either or both), whether the print is firm (a
// printed dictionary's, or ё), and whether it is the word's dictionary
// form, where a word's second stress shows (тво́рог beside творога́): never
// taken for a slip.
struct PrintedForm {
    NounCell cell = NounCell::Singular;
    unsigned sides = 0; // Side bits
    bool firm = false;
    bool lemma = false;
};

// How a printed form reads against the patterns its paradigm's other
// prints admit.
struct PatternReading {
    enum class Kind {
        Unsure, // a firm print, the lemma's, one printed both ways, or prints that admit no pattern of it
        Fits,   // some pattern its siblings admit stresses it so: its print stands
        Slip,   // none does: the source's slip, read on `side`
    };
    Kind kind = Kind::Unsure;
    Side side = Side::Stem;
};

// Each of `forms` read against the patterns (a, b, b′, c, d, d′, e, f, f′,
// f″): no pattern stresses the nominative plural on the ending and the
// other plural cases on the stem, nor one singular case apart from the
// others but the accusative or the instrumental. A form whose print fits
// no pattern its paradigm's other prints admit is that source's slip and
// takes the side those patterns give it ("шарфы́" beside ша́рфа, ша́рфах:
// ша́рфы). Where two prints are each other's only contradiction, a pattern
// far commoner than the other decides (fixed stress over moving), or
// neither is read.
std::vector<PatternReading> readByPatterns(std::span<const PrintedForm> forms);

// The side a cell none of `forms` prints is stressed on, by the patterns
// the prints admit once read (`readings`, readByPatterns()'s: a slip on
// the side it was moved to): the side they all give it, or that of
// patterns far commoner than those giving the other (шарф: ша́рфа, ша́рфах
// leave a and e, and a's ша́рфы; волки́, волко́в leave b alone: волка́м).
struct CellSide {
    enum class Kind {
        None,    // no pattern admits the prints: the patterns say nothing
        Settled, // `side`
        Open,    // the admitted patterns stress it either way, none far commoner (гора́, го́ры: гора́м or го́рам)
    };
    Kind kind = Kind::None;
    Side side = Side::Stem;
};
CellSide sideOfCell(NounCell cell, std::span<const PrintedForm> forms, std::span<const PatternReading> readings);

} // namespace stress
