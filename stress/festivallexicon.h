#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

namespace stress {

// The stressed word forms of festvox-ru's Russian voice (msu_ru_nsh): its
// lexicon lists about 180,000 forms, each with the vowel its stress falls
// on ("("шарфах" n (1))": the first). Names and surnames are left out: a
// word of the text is seldom one.
class FestivalLexicon
{
public:
    FestivalLexicon() = default;
    static FestivalLexicon fromText(QByteArrayView utf8);
    // Throws Error when the file cannot be read.
    static FestivalLexicon load(const QString &path);
    // The lexicon as festvox-ru installs it, or an empty string.
    static QString installedPath();

    // The letter indexes of the stressed vowel of `word` (its look-up key:
    // lower case, ё as е), one per stress the lexicon gives; empty for a
    // word it does not list.
    QList<int> stresses(QStringView word) const;
    qsizetype size() const { return m_words.size(); }
    void remove(QStringView word) { m_words.remove(word.toString()); }
    QStringList words() const { return m_words.keys(); }

private:
    void add(QStringView word, QStringView kind, int vowel);

    // Per word, the stressed letter and a second one where entries differ,
    // each plus one (0: none).
    struct Stress {
        quint8 first = 0;
        quint8 second = 0;
    };
    QHash<QString, Stress> m_words;
};

} // namespace stress
