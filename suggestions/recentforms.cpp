#include "recentforms.h"
#include "text/lookupkey.h"

#include "morphdictionary.h"

#include <algorithm>

namespace suggestions {

namespace {

// Beyond this many forms a word is a verb with its participles: its
// nearest forms are enough.
constexpr std::size_t mostForms = 60;

} // namespace

void RecentForms::add(const QString &word, const morphology::Dictionary &dictionary)
{
    const std::vector<morphology::Parse> parses = dictionary.analyse(word);
    if (parses.empty())
        return;
    // The forms of the first reading's word: the likeliest.
    std::vector<morphology::Parse> paradigm = dictionary.paradigm(parses.front());
    if (paradigm.size() > mostForms)
        paradigm.resize(mostForms);
    QStringList folded;
    for (const morphology::Parse &form : paradigm) {
        if (form.tag.hasAny({morphology::Grammeme::Abbreviation, morphology::Grammeme::Archaic}))
            continue;
        const QString key = text::lookUpKey(form.form);
        if (folded.contains(key))
            continue;
        folded << key;
        Form &known = m_forms[key];
        if (known.shown.isEmpty())
            known.shown = form.form;
    }
    take(folded, 1);
    m_typed.push_back(folded);
    if (int(m_typed.size()) > m_most) {
        take(m_typed.front(), -1);
        m_typed.pop_front();
    }
}

void RecentForms::take(const QStringList &forms, int by)
{
    for (const QString &key : forms) {
        const auto found = m_forms.find(key);
        if (found == m_forms.end())
            continue;
        found->uses += by;
        if (found->uses <= 0)
            m_forms.erase(found);
    }
}

void RecentForms::clear()
{
    m_typed.clear();
    m_forms.clear();
}

std::vector<ScoredWord> RecentForms::startingWith(QStringView foldedPrefix, int limit) const
{
    std::vector<ScoredWord> found;
    for (auto it = m_forms.lowerBound(foldedPrefix.toString()); it != m_forms.cend() && it.key().startsWith(foldedPrefix);
         ++it)
        found.push_back({it->shown, it.key(), double(it->uses)});
    // Under one letter there may be thousands: the most used, then the shortest.
    if (found.size() > std::size_t(limit)) {
        std::partial_sort(found.begin(), found.begin() + limit, found.end(), [](const ScoredWord &a, const ScoredWord &b) {
            return a.score != b.score ? a.score > b.score : a.key.size() < b.key.size();
        });
        found.resize(std::size_t(limit));
    }
    return found;
}

} // namespace suggestions
