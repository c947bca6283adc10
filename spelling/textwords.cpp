#include "textwords.h"

#include <algorithm>

namespace spelling {

namespace {

// How far a stretch may grow to reach a space.
constexpr int reach = 200;

struct Stretch {
    int start = 0;
    QString text;
};

Stretch stretchAround(const TextReader &textOf, int from, int to)
{
    from = std::max(0, from);
    to = std::max(from, to);
    const int readFrom = std::max(0, from - reach);
    const QString read = textOf(readFrom, to + reach);
    // Offsets in `read`; the text may end before `to + reach`.
    qsizetype first = std::min<qsizetype>(from - readFrom, read.size());
    qsizetype last = std::clamp<qsizetype>(to - readFrom, first, read.size());
    for (int steps = 0; first > 0 && steps < reach && !read.at(first - 1).isSpace(); ++steps)
        --first;
    for (int steps = 0; last < read.size() && steps < reach && !read.at(last).isSpace(); ++steps)
        ++last;
    return {readFrom + int(first), read.mid(first, last - first)};
}

FoundWord found(const Stretch &stretch, const Word &word)
{
    return {stretch.start + int(word.start), word.in(stretch.text).toString(), word.script};
}

} // namespace

std::vector<FoundWord> wordsBetween(const TextReader &textOf, int from, int to)
{
    const Stretch stretch = stretchAround(textOf, from, to);
    std::vector<FoundWord> words;
    for (const Word &word : wordsToCheck(stretch.text))
        words.push_back(found(stretch, word));
    return words;
}

std::optional<FoundWord> wordAt(const TextReader &textOf, int position)
{
    const Stretch stretch = stretchAround(textOf, position, position + 1);
    const std::optional<Word> word = spelling::wordAt(stretch.text, position - stretch.start);
    if (!word)
        return std::nullopt;
    return found(stretch, *word);
}

} // namespace spelling
