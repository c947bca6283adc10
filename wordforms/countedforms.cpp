#include "countedforms.h"

namespace wordforms {

std::vector<FormInput> countedForms(const AffixExpander &expander,
                                    const std::function<double(const QString &)> &seenCount)
{
    std::vector<FormInput> result;
    std::vector<double> counts;
    expander.expandByWord([&](const std::vector<QString> &forms) {
        counts.clear();
        double total = 0;
        for (const QString &form : forms) {
            counts.push_back(seenCount(form));
            total += counts.back();
        }
        for (std::size_t i = 0; i < forms.size(); ++i)
            result.push_back({forms[i], counts[i] > 0 ? counts[i] : total * unseenFormShare});
    });
    return result;
}

} // namespace wordforms
