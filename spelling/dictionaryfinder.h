#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace spelling {

enum class Language { Russian, English };

// What the user needs to know about a language's dictionary.
struct LanguageInfo {
    Language language;
    const char *name; // "Russian"
    const char *preferredFile; // "ru_RU", without .aff/.dic
    const char *prefix; // other dictionaries of the language start with it
    const char *package; // the Debian package holding it
};

const LanguageInfo &languageInfo(Language language);

struct DictionaryFiles {
    QString affix;
    QString words;
};

// Where dictionaries are looked for, in order. DICPATH (folders separated
// by ":", ";" on Windows, as Hunspell reads it) replaces the standard list
// when set; the standard list is the "hunspell" and "myspell" folders of
// the data folders, then /usr/share/hunspell and /usr/share/myspell, or on
// Windows and macOS the "dictionaries" folder beside the program.
QStringList dictionaryFolders();

// The language's preferred dictionary, or else the first of its others
// ("ru_UA", "en_GB"), in the first folder that has one.
std::optional<DictionaryFiles> findDictionary(Language language, const QStringList &folders);

// Says which dictionary is missing, where it was looked for and how to
// install it.
QString missingDictionaryMessage(Language language, const QStringList &folders);

} // namespace spelling
