/*
 * Words are taken one at a time, their forms read twice: the first pass looks up and sums the
 * counts, since the second needs the whole total to give unseen forms their share.
 */
#include "countedforms.h"

namespace wordforms {

FormList countedForms(const AffixExpander &expander, const std::function<double(const QString &)> &seenCount)
{
    FormList result;
    std::vector<double> counts;
    expander.expandByWord([&](const std::vector<QString> &forms) {
        counts.clear();
        double total = 0;
        for (const QString &form : forms) {
            counts.push_back(seenCount(form));
            total += counts.back();
        }
        // Seen counts 50, 0 and 150 add up to 200, so the middle form gets 200 * 0.02 = 4.
        for (std::size_t i = 0; i < forms.size(); ++i)
            result.add(forms[i], counts[i] > 0 ? counts[i] : total * unseenFormShare);
    });
    return result;
}

} // namespace wordforms
