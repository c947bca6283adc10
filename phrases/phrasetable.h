#pragma once

#include <QString>

#include <span>

namespace phrases {

struct PhraseGroup {
    const char *name;
    const char16_t *caption;

    QString objectName() const { return QString::fromLatin1(name); }
};

struct Phrase {
    const char *group; // name of the submenu it stands in
    const char *name;
    const char16_t *caption; // "English - Русский"
    const char16_t *russian; // what the item inserts: the caption's part after "- "

    QString objectName() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
    QString russianText() const { return QString::fromUtf16(russian); }
};

// The three submenus of "Common Phrases", in menu order.
std::span<const PhraseGroup> phraseGroups();
// The 33 phrases, in menu order.
std::span<const Phrase> phraseTable();

// The Russian phrase of a caption: everything after the first "- ".
// A caption without the separator gives an empty phrase. The table keeps
// the result as its own column; this rule checks that the two agree.
QString phraseFromCaption(QStringView caption);

} // namespace phrases
