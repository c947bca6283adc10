#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace spelling {

// Which dictionary a word goes to. A word mixing Cyrillic and Latin letters
// is a slip between layouts and is never right.
enum class WordScript { Cyrillic, Latin, Mixed };

struct Word {
    qsizetype start = 0;
    qsizetype length = 0;
    WordScript script = WordScript::Latin;

    qsizetype end() const { return start + length; }
    QStringView in(QStringView text) const { return text.mid(start, length); }
};

// The words of `text` worth checking, in order. A word is what editing
// takes as one (text::WordPurpose::Spelling: "по-русски", "don't", the
// word a double click selects). Skipped: words with digits or "_", single
// letters, words in other scripts, and whole addresses (a stretch without
// spaces holding "@", "://" or "www.").
std::vector<Word> wordsToCheck(QStringView text);

// The checkable word holding the character at `position`, if any.
std::optional<Word> wordAt(QStringView text, qsizetype position);

// The script of a word's letters: Mixed when it has both Cyrillic and
// Latin ones; a word with neither counts as Latin.
WordScript scriptOf(QStringView word);
// The script most of its letters are in, Cyrillic on a tie.
WordScript mainScript(QStringView word);

// The word as the dictionaries spell it: soft hyphens and stress marks
// dropped, the typographic apostrophe as "'".
QString normalizedWord(QStringView word);

} // namespace spelling
