#include "wordcontext.h"
#include "textunits.h"

namespace suggestions {

namespace {

bool opensSomething(QChar c)
{
    return c == u'(' || c == u'«' || c == u'„' || c == u'“' || c == u'"' || c == u'\'' || c == u'[' || c == u'\u2014'
        || c == u'\u2013' || c == u'-';
}

// The start of the word that ends at `end`, or `end` when none does.
qsizetype wordStart(QStringView text, qsizetype end)
{
    qsizetype start = end;
    while (start > 0) {
        const QChar c = text[start - 1];
        if (isLetterOrMark(c)) {
            --start;
        } else if ((c == u'-' || c == u'\'') && start > 1 && start < end && text[start - 2].isLetter()) {
            --start;
        } else {
            break;
        }
    }
    // A word starts with a letter.
    while (start < end && !text[start].isLetter())
        ++start;
    return start;
}

// Whether the separators before `at` (letters none) end a sentence: a
// sentence's mark, a line break after one, or nothing at all; not the dot
// of "т. е." or a line break inside a sentence.
bool startsSentence(QStringView text, qsizetype at)
{
    bool lineBreak = false;
    while (at > 0) {
        const QChar c = text[at - 1];
        if (endsSentence(c)) {
            const bool abbreviation = c == u'.' && at >= 2 && text[at - 2].isLower()
                && (at == 2 || !text[at - 3].isLetter());
            return !abbreviation;
        }
        if (isLetterOrMark(c) || c.isDigit())
            return false;
        if (isBreak(c))
            lineBreak = true;
        else if (lineBreak && !c.isSpace())
            return false;
        --at;
    }
    return true;
}

} // namespace

WordContext wordContextBefore(QStringView text)
{
    WordContext context;
    const qsizetype end = text.size();
    for (qsizetype i = end; i > 0; --i) {
        if (text[i - 1].isLetter()) {
            context.latin = text[i - 1].script() == QChar::Script_Latin;
            break;
        }
    }
    context.begunStart = wordStart(text, end);
    context.begun = text.sliced(context.begunStart).toString();
    qsizetype at = context.begunStart;
    context.before = wordsBefore(text, at);
    context.sentenceStart = startsSentence(text, at);
    if (context.begun.isEmpty() && at > 0) {
        const QChar before = text[at - 1];
        context.offers = before.isSpace() || opensSomething(before);
    }
    // Back over what separates the words, stopping at a sentence's end.
    while (at > 0 && !isLetterOrMark(text[at - 1])) {
        if (endsSentenceOrLine(text[at - 1]))
            return context;
        if (!text[at - 1].isSpace())
            context.afterMark = true;
        --at;
    }
    const qsizetype previousStart = wordStart(text, at);
    context.previous = text.sliced(previousStart, at - previousStart).toString();
    return context;
}

} // namespace suggestions
