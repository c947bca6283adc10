#include "festivallexicon.h"

#include "error.h"
#include "regularfile.h"
#include "text/characters.h"
#include "text/lookupkey.h"

#include <QFile>
#include <QStandardPaths>

#include <algorithm>

namespace stress {

namespace {

// One entry read: its key's place among the keys read, and its stressed letter.
struct Read {
    quint32 offset;
    quint8 length;
    quint8 letter;
};

// The stressed letter of `word` by its vowel (1 for the first); -1 where
// the entry is not for a plain word of two vowels or more.
int letterOf(QStringView word, int vowel)
{
    int vowels = 0;
    int letter = -1;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!text::isRussianLetter(word[i]))
            return -1; // a hyphenated word is stressed piece by piece
        if (text::isRussianVowelLetter(word[i]) && ++vowels == vowel)
            letter = int(i);
    }
    return vowels < 2 || letter > 254 ? -1 : letter;
}

} // namespace

FestivalLexicon FestivalLexicon::fromText(QByteArrayView utf8)
{
    // One entry a line: ("word" kind (vowel)) with, at times, a flag after.
    // The keys go one after another into one buffer as they are read: no
    // allocation a word.
    QByteArray keys;
    keys.reserve(utf8.size() / 2);
    std::vector<Read> read;
    read.reserve(200'000);
    qsizetype at = 0;
    while (at < utf8.size()) {
        qsizetype end = utf8.indexOf('\n', at);
        if (end < 0)
            end = utf8.size();
        const QByteArrayView line = utf8.sliced(at, end - at);
        at = end + 1;
        if (!line.startsWith("(\""))
            continue;
        const qsizetype quote = line.indexOf('"', 2);
        const qsizetype open = quote < 0 ? -1 : line.indexOf('(', quote + 1);
        const qsizetype close = open < 0 ? -1 : line.indexOf(')', open + 1);
        if (close < 0)
            continue;
        bool ok = false;
        const int vowel = line.sliced(open + 1, close - open - 1).trimmed().toInt(&ok);
        const QByteArrayView kind = line.sliced(quote + 1, open - quote - 1).trimmed();
        // Names and surnames are left out: a word of the text is seldom one.
        if (!ok || vowel < 1 || kind == "surname" || kind == "name" || kind == "sname")
            continue;
        const QString word = QString::fromUtf8(line.sliced(2, quote - 2));
        const int letter = letterOf(word, vowel);
        const QByteArray key = text::lookUpKey(word).toUtf8();
        if (letter < 0 || key.size() > 255)
            continue;
        read.push_back({quint32(keys.size()), quint8(key.size()), quint8(letter)});
        keys += key;
    }
    const auto keyOf = [&keys](const auto &entry) { return QByteArrayView(keys).sliced(entry.offset, entry.length); };
    std::stable_sort(read.begin(), read.end(), [&](const Read &a, const Read &b) { return keyOf(a) < keyOf(b); });
    FestivalLexicon lexicon;
    lexicon.m_entries.reserve(read.size());
    lexicon.m_words.reserve(keys.size());
    for (const Read &entry : read) {
        if (!lexicon.m_entries.empty() && lexicon.m_entries.back().in(lexicon.m_words) == keyOf(entry)) {
            Entry &same = lexicon.m_entries.back();
            if (same.first != entry.letter + 1 && same.second == 0)
                same.second = quint8(entry.letter + 1);
            continue;
        }
        lexicon.m_entries.push_back({quint32(lexicon.m_words.size()), entry.length, quint8(entry.letter + 1), 0});
        lexicon.m_words += keyOf(entry);
    }
    lexicon.m_entries.shrink_to_fit();
    lexicon.m_words.squeeze();
    return lexicon;
}

const FestivalLexicon::Entry *FestivalLexicon::find(QByteArrayView key) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                                     [this](const Entry &e, QByteArrayView k) { return e.in(m_words) < k; });
    return it != m_entries.end() && it->in(m_words) == key ? &*it : nullptr;
}

FestivalLexicon FestivalLexicon::load(const QString &path)
{
    QFile file;
    QString why;
    if (!openRegularFile(file, path, &why))
        throw Error(QStringLiteral("Cannot read %1: %2").arg(path, why));
    return fromText(file.readAll());
}

QString FestivalLexicon::installedPath()
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("festival/voices/russian/msu_ru_nsh_clunits/dict/msu_ru_nsh_dict.scm"));
}

QList<int> FestivalLexicon::stresses(QStringView word) const
{
    const Entry *entry = find(word.toUtf8());
    if (!entry)
        return {};
    QList<int> letters{int(entry->first) - 1};
    if (entry->second != 0)
        letters << int(entry->second) - 1;
    return letters;
}

void FestivalLexicon::remove(QStringView word)
{
    if (const Entry *entry = find(word.toUtf8()))
        m_entries.erase(m_entries.begin() + (entry - m_entries.data()));
}

QStringList FestivalLexicon::words() const
{
    QStringList words;
    words.reserve(qsizetype(m_entries.size()));
    for (const Entry &entry : m_entries)
        words << QString::fromUtf8(entry.in(m_words));
    return words;
}

} // namespace stress
