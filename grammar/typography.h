#pragma once

#include "finding.h"

#include <QStringView>

#include <span>
#include <vector>

namespace grammar {

// A typography rule of our own: checked offline, at once, in the same
// kind of mark and menu as the service's findings.
struct TypographyRule {
    const char *id;
    const char *message;
    bool russianOnly; // Russian typesetting, not English
};

std::span<const TypographyRule> typographyRules();

// What the rules find in one paragraph (no line breaks), Russian rules only
// where `russian`.
std::vector<Finding> checkTypography(QStringView paragraph, bool russian);

} // namespace grammar
