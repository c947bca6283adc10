#pragma once

#include <QString>

#include <span>

namespace phrases {

struct PhraseGroup {
    const char *name;
    const char16_t *caption;
};

struct Phrase {
    const char *group; // name of the submenu it stands in
    const char *name;
    const char16_t *caption; // "English - Русский"

    QString objectName() const { return QString::fromLatin1(name); }
    QString captionText() const { return QString::fromUtf16(caption); }
};

// The three submenus of "Common Phrases", in menu order.
std::span<const PhraseGroup> phraseGroups();
// The 33 phrases, in menu order.
std::span<const Phrase> phraseTable();

// The Russian phrase of a caption: everything after the first "- ".
// A caption without the separator gives an empty phrase.
QString phraseFromCaption(QStringView caption);

} // namespace phrases
