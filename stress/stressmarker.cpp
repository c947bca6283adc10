#include "stressmarker.h"

#include "paradigmstress.h"
#include "stressdictionary.h"
#include "text/characters.h"
#include "text/stressmark.h"
#include "text/words.h"

#include <algorithm>

namespace stress {

namespace {

// No Russian word is longer ("рентгеноэлектрокардиографического" has 33
// letters); a longer run of letters is not one to stress.
constexpr qsizetype longestWord = 50;

} // namespace

StressMarker::StressMarker(const StressDictionary *dictionary, Rules rules, Stems stems, const ParadigmStress *paradigms)
    : m_dictionary(dictionary)
    , m_paradigms(paradigms)
    , m_rules(std::move(rules))
    , m_stems(std::move(stems))
{
}

WordStress StressMarker::stressOf(QStringView word) const
{
    const QString lower = word.toString().toLower();
    int vowels = 0;
    for (QChar c : lower) {
        if (c == u'ё')
            return {WordStress::Kind::WithYo, -1, {}};
        vowels += text::isRussianVowelLetter(c) ? 1 : 0;
    }
    if (vowels == 0 || lower.size() > longestWord)
        return {WordStress::Kind::Unknown, -1, {}};
    if (vowels == 1)
        return {WordStress::Kind::OneVowel, -1, {}};
    if (m_paradigms) {
        using Kind = ParadigmStress::FormStress::Kind;
        const ParadigmStress::FormStress form = m_paradigms->stressOf(lower);
        switch (form.kind) {
        case Kind::Stressed:
            return {WordStress::Kind::Stressed, form.letters.front(), {}};
        case Kind::Several:
            return {WordStress::Kind::Homograph, -1, form.letters};
        case Kind::Disputed:
            return {WordStress::Kind::Disputed, -1, form.letters};
        case Kind::Open:
            return {WordStress::Kind::Open, -1, form.letters};
        case Kind::Unknown:
            break; // as the dictionary and the rules have it
        }
    }
    if (m_dictionary) {
        const QList<int> known = m_dictionary->stresses(lower);
        if (known.size() == 1)
            return {WordStress::Kind::Stressed, known.front(), {}};
        if (known.size() > 1)
            return {WordStress::Kind::Homograph, -1, known};
    }
    if (const std::optional<int> letter = ruleStress(word, lower))
        return {WordStress::Kind::Stressed, *letter, {}};
    return {WordStress::Kind::Unknown, -1, {}};
}

std::optional<int> StressMarker::ruleStress(QStringView word, const QString &lower) const
{
    if (!m_rules)
        return std::nullopt;
    if (!m_stems)
        return m_rules(lower);
    // Rules stress any string of letters; they are asked only about words
    // the spelling dictionary knows, and trusted on a form only where they
    // stress its dictionary forms as the stress dictionary does.
    // As written: a name is known only with its capital.
    const QStringList stems = m_stems(word);
    if (stems.isEmpty())
        return std::nullopt;
    for (const QString &stem : stems) {
        const QString stemLower = stem.toLower();
        if (stemLower == lower || !m_dictionary)
            continue;
        const QList<int> known = m_dictionary->stresses(stemLower);
        if (known.size() != 1)
            continue;
        const std::optional<int> stemGuess = m_rules(stemLower);
        if (!stemGuess || *stemGuess != known.front())
            return std::nullopt;
    }
    return m_rules(lower);
}

QString StressMarker::placeMarks(QStringView text, Unmarked *unmarked) const
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype done = 0;
    // Words glued to Latin letters or digits are none to stress: they stay
    // as they are, with everything between the words.
    for (const text::Span &span : text::wordsIn(text, text::WordPurpose::Stress)) {
        out += text.sliced(done, span.start - done);
        done = span.end;
        const QStringView word = span.in(text);
        const bool marked = std::any_of(word.begin(), word.end(), text::isStressMark);
        const WordStress stress = marked ? WordStress{WordStress::Kind::OneVowel, -1, {}} : stressOf(word);
        if (stress.kind == WordStress::Kind::Stressed)
            out += markedAt(word, stress.letter);
        else
            out += word;
        if (unmarked && stress.isLeftToWriter()) {
            auto &named = stress.kind == WordStress::Kind::Homograph ? unmarked->homographs
                : stress.kind == WordStress::Kind::Disputed          ? unmarked->disputed
                                                                      : unmarked->open;
            const QString lower = word.toString().toLower();
            const bool known = std::any_of(named.cbegin(), named.cend(),
                                           [&lower](const auto &h) { return h.first.toLower() == lower; });
            if (!known) {
                QStringList forms;
                for (int letter : stress.alternatives)
                    forms << markedAt(word, letter);
                named.append({word.toString(), forms});
            }
        } else if (unmarked && stress.kind == WordStress::Kind::Unknown) {
            const QString shown = word.toString();
            if (!unmarked->unknown.contains(shown, Qt::CaseInsensitive))
                unmarked->unknown << shown;
        }
    }
    out += text.sliced(done);
    return out;
}

QString StressMarker::removeMarks(QStringView text)
{
    return text::withoutStressMarks(text);
}

QString StressMarker::markedAt(QStringView word, int letter)
{
    QString out = word.toString();
    out.insert(letter + 1, QChar(text::stressMark));
    return out;
}

} // namespace stress
