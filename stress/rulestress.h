#pragma once

#include <QStringView>

#include <optional>

namespace stress {

// Stress as espeak-ng's Russian pronunciation rules place it: the letter
// index of the stressed vowel, or nothing when the engine is missing, the
// word is not Russian letters, or the engine's sounds cannot be matched to
// the word's vowels one for one. Not for two threads at once; the first
// call loads the engine's data.
class RuleStress
{
public:
    static RuleStress &instance();
    bool isAvailable();
    std::optional<int> stressOf(QStringView word);

private:
    RuleStress() = default;
    int m_state = 0; // 0 not tried, 1 ready, -1 missing
};

// The letter index of the stressed vowel in `word`, from espeak-ng's
// phonemes for it (ASCII names separated by "_", "'" before the stressed
// one): the n-th vowel sound is the n-th vowel letter.
std::optional<int> stressFromPhonemes(QStringView word, const QString &phonemes);

} // namespace stress
