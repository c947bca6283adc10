#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace wordforms {

// Every form a Hunspell dictionary accepts that its stems and affix rules
// make: each stem, each suffix and prefix its flags allow, and a prefix
// with a suffix where both rules say they combine. Read here rather than
// with unmunch, which does not follow conditions in UTF-8 dictionaries
// ("здравствуйте", "пишу" go missing). Compounds and continuation classes
// (a second suffix) are not made; Russian and English dictionaries in
// Debian have none that make plain words.
class AffixExpander
{
public:
    // Throws Error when either file cannot be read, uses an encoding
    // QStringDecoder cannot read, or flags other than single characters.
    AffixExpander(const QString &affixPath, const QString &wordsPath);

    // Calls `form` once for each form made, stems included (a form may come
    // more than once, from two stems or two rules).
    void expand(const std::function<void(const QString &)> &form) const;
    // Calls `word` once for each stem with the forms made from it, the stem
    // first: the forms of one word.
    void expandByWord(const std::function<void(const std::vector<QString> &)> &word) const;
    // Every form once, sorted.
    std::vector<QString> allForms() const;

private:
    struct Rule {
        QString strip;
        QString add;
        // One set of characters per position, from the word's end for a
        // suffix, from its start for a prefix; `negated` sets match any other.
        struct Set {
            QString chars;
            bool negated = false;
            bool any = false;
        };
        std::vector<Set> condition;
        bool suffix = true;
        bool cross = false;
    };
    struct Flag {
        std::vector<Rule> rules;
    };
    struct Stem {
        QString word;
        QString flags;
    };

    void parseAffixes(const QStringList &lines);
    static bool matches(const Rule &rule, QStringView word);
    static QString applied(const Rule &rule, const QString &word);

    QHash<QChar, Flag> m_flags;
    QHash<QChar, bool> m_cross; // the flag's rules combine with the other kind
    std::vector<Stem> m_stems;
};

} // namespace wordforms
