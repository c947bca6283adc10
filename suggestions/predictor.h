#pragma once

#include "formindex.h"
#include "learnedwords.h"
#include "wordcontext.h"
#include "wordmodel.h"

#include <QStringList>

namespace morphology {
class Dictionary;
}

namespace suggestions {

class LemmaPairs;
class PredictionCache;
class RecentForms;
class WordClasses;

// Up to `count` words for a context, likeliest first: words beginning with
// the letters typed (the model's counts, the pair with the word before,
// the user's own words and pairs weighing most, then every form of the
// language's words by its count, or its word's), or after a space the
// words likeliest to follow; the words' grammar weighs them by what the
// words before ask and by the kinds of word that usually follow, and what
// follows the word before in any of its forms (`lemmas`) joins. What the
// words before rule out by grammar, and forms no text has that people
// seldom write (a rare participle, "рукою"), are offered only where
// nothing else begins so; the first three places go to words people are
// seen to write while any begins so, and a phrase the writer often types
// comes first as one ("спасибо за"). Any source may be missing; `cache` keeps what
// the next key asks again (one per caller); `heldBack`, when given, gets
// what was kept back so, likeliest first (benchmarks ask why a word was
// missed).
QStringList predictWords(const WordModel *model, const LearnedWords *learned, const WordContext &context,
                         int count = 5, const wordforms::FormIndex *forms = nullptr,
                         const morphology::Dictionary *grammar = nullptr, const RecentForms *recent = nullptr,
                         const WordClasses *kinds = nullptr, PredictionCache *cache = nullptr,
                         const LemmaPairs *lemmas = nullptr, QStringList *heldBack = nullptr);

// A candidate in the case the word was begun in: all capitals under Caps
// Lock, else the begun letters' capitals restored (text::restoreCapitals:
// "ПР" gives "ПРИВЕТ", "Пр" and "ПРи" "Привет", "мо" leaves "Москва").
QString casedLike(const QString &candidate, QStringView begun, bool capsLock);

// A candidate as the strip shows it and it goes in: as casedLike(), with a
// capital between words at a sentence's start.
QString shownLike(const QString &candidate, const WordContext &context, bool capsLock);

} // namespace suggestions
