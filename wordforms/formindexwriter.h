#pragma once

#include "formindex.h"

#include <QString>

#include <vector>

namespace wordforms {

// Writes the forms (any order; a form in two cases is kept in the one
// lower case allows, with the larger count) as an index to `path`,
// replacing it whole, never through a link at the name. Throws Error.
void writeFormIndex(const QString &path, std::vector<FormInput> forms);

} // namespace wordforms
