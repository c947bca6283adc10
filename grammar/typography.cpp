/*
 * Finds typography slips in one paragraph with regular expressions and offers one replacement for
 * each. checkTypography walks the rule table and the pattern list side by side by index, skips
 * Russian-only rules when the text is not Russian, and turns each match into a Finding that covers
 * just the characters to replace. Every rule runs on the unchanged paragraph, so findings of
 * different rules can overlap.
 */
#include "typography.h"

#include <QRegularExpression>

#include <algorithm>

namespace grammar {

namespace {

// Each rule's pattern and what replaces a match; the table below and this
// one go in the same order.
struct Pattern {
    QRegularExpression expression;
    QString (*replacement)(const QRegularExpressionMatch &match);
};

// A new rule needs a row here and a pattern at the same index in patterns(), or matches get
// another rule's message and id.
constexpr TypographyRule rules[] = {
    {"TYPO_RUSSIAN_QUOTES", "Russian text takes \u00AB\u00BB quotes, not straight ones.", true},
    {"TYPO_DASH", "A dash between words, not a hyphen.", true},
    {"TYPO_TWO_SPACES", "Two spaces between words.", false},
    {"TYPO_SPACE_BEFORE_MARK", "No space before a punctuation mark.", false},
    {"TYPO_NUMERO", "The number sign: \u2116.", true},
    {"TYPO_ELLIPSIS", "Three dots as one character: \u2026.", false},
};

const std::vector<Pattern> &patterns()
{
    // Without this option \w and \b know only ASCII, and the space in "слово ," would go
    // unnoticed.
    constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    // Compiled on the first call and kept. The lookarounds test the neighbours without taking them
    // into the match: in "a   b" just the three spaces, offset 1 and length 3, are replaced, and
    // spaces that open the paragraph stay.
    static const std::vector<Pattern> list = {
        // "слово" with a Cyrillic letter inside straight quotes.
        {QRegularExpression(QStringLiteral("\"([^\"]*\\p{Cyrillic}[^\"]*)\""), unicode),
         [](const QRegularExpressionMatch &m) { return u'\u00AB' + m.captured(1) + u'\u00BB'; }},
        {QRegularExpression(QStringLiteral("(?<=\\S) - (?=\\S)"), unicode),
         [](const QRegularExpressionMatch &) { return QStringLiteral(" \u2014 "); }},
        {QRegularExpression(QStringLiteral("(?<=\\S) {2,}(?=\\S)"), unicode),
         [](const QRegularExpressionMatch &) { return QStringLiteral(" "); }},
        // Only before a mark that ends its word: " :)" and " .5" are left alone.
        {QRegularExpression(QStringLiteral("(?<=\\w) +(?=[,.;:!?](\\s|$))"), unicode),
         [](const QRegularExpressionMatch &) { return QString(); }},
        {QRegularExpression(QStringLiteral("\\bNo\\.?(?= ?\\d)"), unicode),
         [](const QRegularExpressionMatch &) { return QStringLiteral("\u2116"); }},
        {QRegularExpression(QStringLiteral("(?<!\\.)\\.\\.\\.(?!\\.)"), unicode),
         [](const QRegularExpressionMatch &) { return QStringLiteral("\u2026"); }},
    };
    return list;
}

} // namespace

std::span<const TypographyRule> typographyRules()
{
    return rules;
}

std::vector<Finding> checkTypography(QStringView paragraph, bool russian)
{
    std::vector<Finding> findings;
    const std::vector<Pattern> &list = patterns();
    const QString text = paragraph.toString();
    for (std::size_t r = 0; r < list.size(); ++r) {
        if (rules[r].russianOnly && !russian)
            continue;
        for (auto it = list[r].expression.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            Finding finding;
            finding.offset = int(match.capturedStart());
            finding.length = int(match.capturedLength());
            finding.message = QString::fromUtf8(rules[r].message);
            finding.replacements = {list[r].replacement(match)};
            finding.ruleId = QString::fromLatin1(rules[r].id);
            finding.local = true;
            findings.push_back(std::move(finding));
        }
    }
    // Matches come grouped by rule; sorting puts them in text order.
    std::sort(findings.begin(), findings.end(),
              [](const Finding &a, const Finding &b) { return a.offset < b.offset; });
    return findings;
}

} // namespace grammar
