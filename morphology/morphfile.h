#pragma once

// The morphology's file: OpenCorpora's dictionary as converted at build
// time (makemorphology.cpp), mapped and read in place (morphdictionary.h).
//   header: "PLVMRPH3", the CRC-32 of all that follows it, the number of
//   sections, then (offset, length) per section, each 4-byte aligned.
// The word graph's keys are the forms in Windows-1251, then 0x01, then two
// numbers (the paradigm and the form's place in it) of two bytes each, seven
// bits to a byte shifted up one with the low bit set, so no byte is zero.

#include <QtGlobal>

namespace morphology {

inline constexpr char fileMagic[8] = {'P', 'L', 'V', 'M', 'R', 'P', 'H', '3'};

enum class Section : quint32 {
    WordUnits,  // the word graph's units (uint32)
    WordGuide,  // its guide (two bytes per unit)
    Paradigms,  // uint16: their count, then per paradigm its length and the
                // suffix ids, tag ids and prefix ids of its forms
    Suffixes,   // string tables: uint32 count, uint32 end of each, UTF-8
    Prefixes,
    Tags,       // "NOUN,anim,masc sing,nomn"
    EndingUnits, // the endings' graph: an ending of up to five letters, 0x01,
    EndingGuide, // then how often, the paradigm and the place (as above)
    ProbabilityUnits, // how often the annotated corpus reads a form so: the
    ProbabilityGuide, // key "form:tag" in Windows-1251, the value a millionth
    Count
};

struct FileHeader {
    char magic[8];
    quint32 checksum;
    quint32 sections;
};

struct SectionPlace {
    quint32 offset;
    quint32 length;
};

} // namespace morphology
