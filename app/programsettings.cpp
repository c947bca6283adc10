#include "programsettings.h"

#include "grammarsettings.h"
#include "handsfreesettings.h"
#include "keepingsettings.h"
#include "translationsettings.h"

#include <vector>

settings::Fields programSettings()
{
    static const std::vector<const settings::Field *> all = [] {
        std::vector<const settings::Field *> fields;
        for (const settings::Fields feature : {settings::Fields(translate::setting::all), settings::Fields(keeping::setting::all),
                                               settings::Fields(grammar::setting::all),
                                               settings::Fields(handsfree::setting::all)})
            fields.insert(fields.end(), feature.begin(), feature.end());
        return fields;
    }();
    return all;
}
