#pragma once

#include "ranking.h"
#include "wordcontext.h"

#include <QStringList>

#include <optional>

namespace pellavineibus {

// What the input method asks of the words it knows: the window's
// suggestions (the same predictor, the same learned words) and its spelling.
class WordHelp
{
public:
    virtual ~WordHelp() = default;

    // Up to `count` words for the context, as the predictor ranks them.
    virtual QStringList candidates(const suggestions::WordContext &context, int count) const = 0;
    // A word typed to its end after `previous` (empty at a sentence's
    // start); `afterComma`: one comma stood between them ("то, что").
    virtual void learn(const QString &word, const QString &previous, bool afterComma) = 0;
    // Whether the dictionaries are loaded, so corrections() can tell.
    virtual bool spellingReady() const = 0;
    // The corrections of a word the dictionaries do not know, closest first;
    // nothing when it is known.
    virtual std::optional<QStringList> corrections(const QString &word, const spelling::Neighbours &around) const = 0;
    // Keeps what was learned on disk.
    virtual void save() = 0;
    // The word was replaced by one of its corrections: a misspelling, not
    // to be offered again.
    virtual void corrected(const QString &misspelt, const QString &correction)
    {
        Q_UNUSED(misspelt);
        Q_UNUSED(correction);
    }
};

} // namespace pellavineibus
