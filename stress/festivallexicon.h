#pragma once

#include <QByteArrayView>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QString>
#include <QStringView>

#include <vector>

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
    qsizetype size() const { return qsizetype(m_entries.size()); }
    void remove(QStringView word);
    QStringList words() const;

private:
    // The words one after another in UTF-8, each entry a place in them,
    // sorted by the words' bytes: a few bytes a word, not a hash's node.
    struct Entry {
        quint32 offset = 0;
        quint8 length = 0;
        quint8 first = 0;  // the stressed letter plus one
        quint8 second = 0; // a second one where entries differ, plus one; 0: none
        QByteArrayView in(const QByteArray &words) const { return QByteArrayView(words).sliced(offset, length); }
    };
    const Entry *find(QByteArrayView key) const;

    QByteArray m_words;
    std::vector<Entry> m_entries;
};

} // namespace stress
