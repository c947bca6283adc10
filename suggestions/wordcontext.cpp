#include "wordcontext.h"
#include "text/characters.h"
#include "text/sentences.h"
#include "text/words.h"

#include <algorithm>

namespace suggestions {

namespace {

bool opensSomething(QChar c)
{
    return c == u'(' || c == u'«' || c == u'„' || c == u'“' || c == u'"' || c == u'\'' || c == u'[' || c == u'\u2014'
        || c == u'\u2013' || c == u'-';
}

// The start of the word (as dictionaries list it: "по-ру", "моло́к") that
// ends at `end`, or `end` when none does.
qsizetype wordStart(QStringView text, qsizetype end)
{
    if (end == 0)
        return end;
    const text::Span word = text::wordAt(text.first(end), end - 1, text::WordPurpose::LookUp);
    return word.isEmpty() ? end : word.start;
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
    context.before = text::wordsBefore(text, at);
    context.sentenceStart = text::opensSentence(text, at);
    context.textStart = std::all_of(text.begin(), text.begin() + at, [](QChar c) { return c.isSpace(); });
    if (context.begun.isEmpty() && at > 0) {
        const QChar before = text[at - 1];
        context.offers = before.isSpace() || opensSomething(before);
    }
    // Back over what separates the words, stopping at a sentence's end.
    int marks = 0;
    while (at > 0 && !text::isLetterOrMark(text[at - 1])) {
        if (text::isSentenceMark(text[at - 1]) || text::isBreak(text[at - 1]))
            return context;
        if (!text[at - 1].isSpace()) {
            context.afterMark = true;
            context.afterComma = ++marks == 1 && text[at - 1] == u',';
        }
        --at;
    }
    const qsizetype previousStart = wordStart(text, at);
    context.previous = text.sliced(previousStart, at - previousStart).toString();
    return context;
}

} // namespace suggestions
