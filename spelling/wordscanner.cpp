#include "wordscanner.h"
#include "textunits.h"

#include <utility>

namespace spelling {

namespace {

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'\u2019';
}

bool isHyphen(QChar c)
{
    return c == u'-' || c == u'\u2010';
}

bool isAddress(QStringView chunk)
{
    return chunk.contains(u'@') || chunk.contains(u"://") || chunk.contains(u"www.", Qt::CaseInsensitive);
}

// Scans one stretch without spaces.
void scanChunk(QStringView text, qsizetype from, qsizetype to, std::vector<Word> &words)
{
    if (isAddress(text.mid(from, to - from)))
        return;
    qsizetype i = from;
    while (i < to) {
        // A word starts with a letter (or what makes it one to skip).
        if (!text[i].isLetterOrNumber() && text[i] != u'_') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool skip = false;
        int letters = 0;
        bool cyrillic = false, latin = false, other = false;
        while (i < to) {
            const QChar c = text[i];
            if (isTokenCharacter(c)) {
                if (c.isLetter()) {
                    ++letters;
                    const QChar::Script script = c.script();
                    cyrillic |= script == QChar::Script_Cyrillic;
                    latin |= script == QChar::Script_Latin;
                    other |= script != QChar::Script_Cyrillic && script != QChar::Script_Latin;
                } else if (c.isNumber() || c == u'_') {
                    skip = true;
                }
                ++i;
                continue;
            }
            // A hyphen or an apostrophe joins two letters.
            if ((isHyphen(c) || isApostrophe(c)) && i + 1 < to && text[i - 1].isLetterOrNumber()
                && text[i + 1].isLetterOrNumber()) {
                ++i;
                continue;
            }
            break;
        }
        if (skip || other || letters < 2)
            continue;
        const WordScript script = cyrillic && latin ? WordScript::Mixed
            : cyrillic                              ? WordScript::Cyrillic
                                                    : WordScript::Latin;
        words.push_back({start, i - start, script});
    }
}

} // namespace

std::vector<Word> wordsToCheck(QStringView text)
{
    std::vector<Word> words;
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size) {
        while (i < size && text[i].isSpace())
            ++i;
        const qsizetype start = i;
        while (i < size && !text[i].isSpace())
            ++i;
        if (i > start)
            scanChunk(text, start, i, words);
    }
    return words;
}

std::optional<Word> wordAt(QStringView text, qsizetype position)
{
    if (position < 0 || position >= text.size() || text[position].isSpace())
        return std::nullopt;
    qsizetype start = position, end = position;
    while (start > 0 && !text[start - 1].isSpace())
        --start;
    while (end < text.size() && !text[end].isSpace())
        ++end;
    std::vector<Word> words;
    scanChunk(text, start, end, words);
    for (const Word &word : words) {
        if (word.start <= position && position < word.end())
            return word;
    }
    return std::nullopt;
}

namespace {

std::pair<qsizetype, qsizetype> cyrillicAndLatin(QStringView word)
{
    qsizetype cyrillic = 0, latin = 0;
    for (QChar c : word) {
        cyrillic += c.script() == QChar::Script_Cyrillic;
        latin += c.script() == QChar::Script_Latin;
    }
    return {cyrillic, latin};
}

} // namespace

WordScript scriptOf(QStringView word)
{
    const auto [cyrillic, latin] = cyrillicAndLatin(word);
    return cyrillic && latin ? WordScript::Mixed : cyrillic ? WordScript::Cyrillic : WordScript::Latin;
}

WordScript mainScript(QStringView word)
{
    const auto [cyrillic, latin] = cyrillicAndLatin(word);
    return cyrillic && cyrillic >= latin ? WordScript::Cyrillic : WordScript::Latin;
}

QString normalizedWord(QStringView word)
{
    QString result;
    result.reserve(word.size());
    for (QChar c : word) {
        if (c == u'\u00AD' || c == u'\u0301' || c == u'\u0300')
            continue;
        result += c == u'\u2019' ? QChar(u'\'') : c;
    }
    return result;
}

} // namespace spelling
