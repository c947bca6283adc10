#pragma once

#include "finding.h"

#include <QStringView>

#include <vector>

namespace morphology {
class Dictionary;
}

namespace grammar {

// Russian grammar checked on this computer with the morphology: an
// adjective or pronoun that does not agree with its noun, the case after a
// preposition or a number, a verb's person, number or gender against its
// subject, -тся and -ться by what stands before. Each finding's first
// replacement is the right form of the word (made by the morphology).
// Precision first: a word the dictionary reads more than one way where it
// matters is left alone.
std::vector<Finding> checkRussianGrammar(QStringView paragraph, const morphology::Dictionary &dictionary);

} // namespace grammar
