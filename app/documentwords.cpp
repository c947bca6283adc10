#include "documentwords.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// How far a stretch may grow to reach a space; longer runs without one are
// not prose, and a word cut there is not checked.
constexpr int reach = 200;

struct Stretch {
    int start = 0;
    QString text;
};

Stretch stretchAround(QTextDocument *document, int from, int to)
{
    const int last = document->characterCount() - 1;
    from = qBound(0, from, last);
    to = qBound(from, to, last);
    for (int steps = 0; from > 0 && steps < reach && !document->characterAt(from - 1).isSpace(); ++steps)
        --from;
    for (int steps = 0; to < last && steps < reach && !document->characterAt(to).isSpace(); ++steps)
        ++to;
    QTextCursor cursor(document);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return {from, cursor.selectedText()};
}

} // namespace

DocumentWords::DocumentWords(QTextDocument *document, int from, int to)
{
    const Stretch stretch = stretchAround(document, from, to);
    for (const spelling::Word &word : spelling::wordsToCheck(stretch.text))
        m_words.push_back({stretch.start + int(word.start), word.in(stretch.text).toString(), word.script});
}

std::optional<DocumentWords::Found> DocumentWords::wordAt(QTextDocument *document, int position)
{
    const Stretch stretch = stretchAround(document, position, position + 1);
    const std::optional<spelling::Word> word = spelling::wordAt(stretch.text, position - stretch.start);
    if (!word)
        return std::nullopt;
    return Found{stretch.start + int(word->start), word->in(stretch.text).toString(), word->script};
}
