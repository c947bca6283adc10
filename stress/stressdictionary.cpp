#include "stressdictionary.h"

#include "dictdfile.h"
#include "text/characters.h"
#include "text/words.h"

#include <algorithm>

namespace stress {

StressDictionary StressDictionary::fromMarkedText(QByteArrayView utf8)
{
    StressDictionary dictionary;
    const QString marked = QString::fromUtf8(utf8);
    // Its words as stress takes them: a hyphen parts a word into the pieces
    // it prints stressed each ("по-рУсски"), and a word glued to Latin
    // letters or digits is not a plain word.
    for (const text::Span &word : text::wordsIn(marked, text::WordPurpose::Stress))
        dictionary.add(word.in(marked));
    return dictionary;
}

StressDictionary StressDictionary::load(const QString &dataPath)
{
    return fromMarkedText(lookup::DictdFile::readArticles(dataPath));
}

void StressDictionary::add(QStringView token)
{
    if (token.size() < 2)
        return;
    int capitals = 0;
    int stressed = -1;
    int vowels = 0;
    for (qsizetype i = 0; i < token.size(); ++i) {
        const QChar c = token[i];
        if (c == u'ё' || c == u'Ё')
            return;
        if (text::isRussianVowelLetter(c))
            ++vowels;
        if (c.isUpper()) {
            ++capitals;
            if (i > 0 || capitals == 1)
                stressed = int(i);
        }
    }
    // One capital, or a capital first letter and one more.
    if (vowels < 2 || capitals == 0 || capitals > 2 || (capitals == 2 && !token[0].isUpper()))
        return;
    if (!text::isRussianVowelLetter(token[stressed]))
        return;
    // A capital first letter alone may only begin a sentence or a name:
    // it counts where nothing else shows the word's stress.
    const bool weak = capitals == 1 && stressed == 0;
    const QString word = token.toString().toLower();
    QList<Seen> &seen = m_words[word];
    for (Seen &s : seen) {
        if (s.letter == stressed && s.weak == weak) {
            ++s.count;
            return;
        }
    }
    seen.append({quint8(std::min(stressed, 255)), weak, 1});
}

QList<int> StressDictionary::stresses(QStringView word) const
{
    const auto it = m_words.constFind(word.toString());
    if (it == m_words.constEnd())
        return {};
    QList<Seen> seen = *it;
    if (std::any_of(seen.begin(), seen.end(), [](const Seen &s) { return !s.weak; }))
        seen.removeIf([](const Seen &s) { return s.weak; });
    std::stable_sort(seen.begin(), seen.end(), [](const Seen &a, const Seen &b) { return a.count > b.count; });
    // A stress printed once against ten or more of another is a misprint
    // ("намерЕние" 22 times, "намеренИе" once).
    const quint32 most = seen.front().count;
    seen.removeIf([most](const Seen &s) { return s.count == 1 && most >= 10; });
    QList<int> letters;
    for (const Seen &s : seen) {
        if (!letters.contains(s.letter))
            letters << s.letter;
    }
    return letters;
}

} // namespace stress
