#pragma once

#include <QString>
#include <QStringList>

namespace grammar {

// One thing a check found in a piece of text: where (UTF-16 offsets into
// the text checked), what, and what might replace it.
struct Finding {
    int offset = 0;
    int length = 0;
    QString message;
    QStringList replacements; // the first one first, at most five
    QString ruleId;           // "UPPERCASE_SENTENCE_START", or a typography rule's id
    bool local = false;       // from the typography rules, not the service

    int end() const { return offset + length; }
    friend bool operator==(const Finding &, const Finding &) = default;
};

} // namespace grammar
