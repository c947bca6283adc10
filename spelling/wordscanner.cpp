#include "wordscanner.h"
#include "text/stressmark.h"
#include "text/words.h"

#include <utility>

namespace spelling {

namespace {

bool isAddress(QStringView chunk)
{
    return chunk.contains(u'@') || chunk.contains(u"://") || chunk.contains(u"www.", Qt::CaseInsensitive);
}

// A word as spelling takes it (text::WordPurpose::Spelling), if it is one
// to check: no digits or "_", two letters or more, Cyrillic or Latin ones.
std::optional<Word> checkable(QStringView text, text::Span span)
{
    int letters = 0;
    bool cyrillic = false, latin = false;
    for (QChar c : span.in(text)) {
        if (c.isNumber() || c == u'_')
            return std::nullopt;
        if (!c.isLetter())
            continue;
        ++letters;
        const QChar::Script script = c.script();
        if (script != QChar::Script_Cyrillic && script != QChar::Script_Latin)
            return std::nullopt;
        cyrillic |= script == QChar::Script_Cyrillic;
        latin |= script == QChar::Script_Latin;
    }
    if (letters < 2)
        return std::nullopt;
    const WordScript script = cyrillic && latin ? WordScript::Mixed
        : cyrillic                              ? WordScript::Cyrillic
                                                : WordScript::Latin;
    return Word{span.start, span.length(), script};
}

// Scans one stretch without spaces.
void scanChunk(QStringView text, qsizetype from, qsizetype to, std::vector<Word> &words)
{
    const QStringView chunk = text.sliced(from, to - from);
    if (isAddress(chunk))
        return;
    for (const text::Span &span : text::wordsIn(chunk, text::WordPurpose::Spelling)) {
        if (std::optional<Word> word = checkable(chunk, span)) {
            word->start += from;
            words.push_back(*word);
        }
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
        if (c == u'\u00AD' || text::isStressMark(c))
            continue;
        result += c == u'\u2019' ? QChar(u'\'') : c;
    }
    return result;
}

} // namespace spelling
