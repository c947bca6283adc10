#pragma once

#include "wordscanner.h"

#include <QString>

#include <optional>
#include <vector>

class QTextDocument;

// The checkable words of a stretch of a document, with their document
// positions. The stretch grows to the spaces around it, so no word or
// address is cut in two.
class DocumentWords
{
public:
    struct Found {
        int start = 0;
        QString text;
        spelling::WordScript script = spelling::WordScript::Latin;

        int end() const { return start + int(text.size()); }
    };

    DocumentWords(QTextDocument *document, int from, int to);

    const std::vector<Found> &words() const { return m_words; }

    // The checkable word holding the character at `position`.
    static std::optional<Found> wordAt(QTextDocument *document, int position);

private:
    std::vector<Found> m_words;
};
