#pragma once

#include "wordmodel.h"

#include <QMap>
#include <QString>

#include <deque>
#include <vector>

namespace morphology {
class Dictionary;
}

namespace suggestions {

// The words of the last few hundred typed, with every form of each: a text
// about a thing comes back to it in other cases ("религия", then
// "религии", "религиям"). Kept for the session only, in memory.
class RecentForms
{
public:
    explicit RecentForms(int words = 300)
        : m_most(words)
    {
    }

    // A word typed to its end; its forms from the morphology.
    void add(const QString &word, const morphology::Dictionary &dictionary);
    void clear();
    // The forms beginning with `foldedPrefix`, each scored by how many of
    // the recent words were of its word; at most `limit`, the most used.
    std::vector<ScoredWord> startingWith(QStringView foldedPrefix, int limit = 30) const;

private:
    struct Form {
        QString shown;
        int uses = 0;
    };
    void take(const QStringList &forms, int by);

    int m_most;
    std::deque<QStringList> m_typed; // each word typed: the folded forms of its word
    QMap<QString, Form> m_forms;     // folded form -> shown form, uses
};

} // namespace suggestions
