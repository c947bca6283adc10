#include "festivallexicon.h"

#include "error.h"
#include "regularfile.h"
#include "text/characters.h"
#include "text/lookupkey.h"

#include <QFile>
#include <QStandardPaths>

namespace stress {

FestivalLexicon FestivalLexicon::fromText(QByteArrayView utf8)
{
    FestivalLexicon lexicon;
    lexicon.m_words.reserve(200'000);
    // One entry a line: ("word" kind (vowel)) with, at times, a flag after.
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
        const qsizetype open = line.indexOf('(', quote + 1);
        const qsizetype close = line.indexOf(')', open + 1);
        if (quote < 0 || open < 0 || close < 0)
            continue;
        bool ok = false;
        const int vowel = line.sliced(open + 1, close - open - 1).trimmed().toInt(&ok);
        if (!ok)
            continue;
        const QString word = QString::fromUtf8(line.sliced(2, quote - 2));
        const QString kind = QString::fromUtf8(line.sliced(quote + 1, open - quote - 1).trimmed());
        lexicon.add(word, kind, vowel);
    }
    return lexicon;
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

void FestivalLexicon::add(QStringView word, QStringView kind, int vowel)
{
    if (kind == u"surname" || kind == u"name" || kind == u"sname" || vowel < 1)
        return;
    // Plain words only: a hyphenated one is stressed piece by piece.
    int vowels = 0;
    int letter = -1;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!text::isRussianLetter(word[i]))
            return;
        if (text::isRussianVowelLetter(word[i]) && ++vowels == vowel)
            letter = int(i);
    }
    if (vowels < 2 || letter < 0 || letter > 255)
        return;
    Stress &stress = m_words[text::lookUpKey(word)];
    const quint8 stored = quint8(letter + 1);
    if (stress.first == 0)
        stress.first = stored;
    else if (stress.first != stored && stress.second == 0)
        stress.second = stored;
}

QList<int> FestivalLexicon::stresses(QStringView word) const
{
    const auto it = m_words.constFind(word.toString());
    if (it == m_words.constEnd())
        return {};
    QList<int> letters{int(it->first) - 1};
    if (it->second != 0)
        letters << it->second - 1;
    return letters;
}

} // namespace stress
