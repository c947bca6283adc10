#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace suggestions {

// What the caret stands after: the letters of a word typed so far, and the
// word before it in the same sentence.
struct WordContext {
    qsizetype begunStart = 0; // where the begun word starts, in the text given
    QString begun;            // the letters typed so far; empty between words
    QString previous;         // empty at the start of a sentence
    // Something other than spaces stands between the previous word and the
    // begun one (a comma, a dash, a colon, a bracket): a clause opens.
    bool afterMark = false;
    // That something is one comma: a writer's phrase may keep it ("то, что").
    bool afterComma = false;
    // Up to three words or figures right before the begun word, with only
    // spaces between (lower case, nearest last): what grammar reads.
    QStringList before;
    // Whether anything may be offered: in a word, or after a space, a line
    // break, an opening bracket or quote, or at the very start. Not right
    // after a digit or a closing mark.
    bool offers = true;
    // The script the words around are in: Latin when the last word before
    // the caret is, else Cyrillic (this is a keyboard for Russian).
    bool latin = false;
    // At a sentence's start (text::opensSentence: after . ! ? … or a line
    // break that follows one, or at the text's start; not after "т. е." or
    // an initial): a word offered between words goes in with its capital.
    bool sentenceStart = false;
    // Nothing but spaces and line breaks before the begun word: a letter's
    // or a message's first word.
    bool textStart = false;
};

// From the text before the caret (a few hundred characters are enough).
WordContext wordContextBefore(QStringView beforeCaret);


} // namespace suggestions
