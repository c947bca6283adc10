#include "text/characters.h"
#include "rulestress.h"

#include "espeaklibrary.h"
#include "stressdictionary.h"

#include <QString>

namespace stress {

namespace {

bool isVowelSound(QStringView phoneme)
{
    // "@-" is the short glide espeak-ng puts between two consonants
    // ("зд@-р"), not a vowel of the word.
    if (phoneme == u"@-")
        return false;
    for (QChar c : phoneme) {
        if (QStringView(u"aeiouyAEIOUV@8").contains(c))
            return true;
    }
    return false;
}

} // namespace

std::optional<int> stressFromPhonemes(QStringView word, const QString &phonemes)
{
    int vowelSounds = 0;
    int stressedSound = -1;
    for (QStringView phoneme : QStringView(phonemes).split(u'_', Qt::SkipEmptyParts)) {
        bool primary = false;
        while (!phoneme.isEmpty() && (phoneme.front() == u'\'' || phoneme.front() == u',')) {
            primary = primary || phoneme.front() == u'\'';
            phoneme = phoneme.sliced(1);
        }
        if (!isVowelSound(phoneme))
            continue;
        if (primary) {
            if (stressedSound >= 0)
                return std::nullopt; // two stresses: a compound the engine split
            stressedSound = vowelSounds;
        }
        ++vowelSounds;
    }
    int vowel = 0;
    int letter = -1;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!text::isRussianVowelLetter(word[i]))
            continue;
        if (vowel == stressedSound)
            letter = int(i);
        ++vowel;
    }
    if (stressedSound < 0 || vowel != vowelSounds)
        return std::nullopt;
    return letter;
}

RuleStress &RuleStress::instance()
{
    static RuleStress engine;
    return engine;
}

bool RuleStress::isAvailable()
{
    if (m_state == 0) {
        const EspeakLibrary *espeak = EspeakLibrary::get();
        // Without the flag a missing data folder ends the program.
        const int rate = espeak ? espeak->initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT) : 0;
        m_state = rate > 0 && espeak->setVoiceByName("ru") == EE_OK ? 1 : -1;
    }
    return m_state == 1;
}

std::optional<int> RuleStress::stressOf(QStringView word)
{
    if (word.isEmpty() || !isAvailable())
        return std::nullopt;
    for (QChar c : word) {
        if (!((c >= u'а' && c <= u'я') || c == u'ё'))
            return std::nullopt;
    }
    const QByteArray utf8 = word.toUtf8();
    const void *text = utf8.constData();
    QString phonemes;
    // One word may come back in pieces; the whole is what counts.
    while (text) {
        const char *piece = EspeakLibrary::get()->textToPhonemes(&text, espeakCHARS_UTF8, int('_') << 8);
        if (!piece)
            break;
        if (!phonemes.isEmpty())
            phonemes += u'_';
        phonemes += QString::fromUtf8(piece);
    }
    return stressFromPhonemes(word, phonemes);
}

} // namespace stress
