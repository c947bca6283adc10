#pragma once

#include "dictionaryfinder.h"

#include <QStringConverter>
#include <QStringList>

#include <memory>
#include <mutex>

class Hunspell;

namespace spelling {

// Deletes a Hunspell while no other is made or deleted: the library counts
// its users of a shared table without a lock, so two threads doing so at
// once leak or free it twice.
struct HunspellDeleter {
    void operator()(Hunspell *hunspell) const;
};

// One Hunspell dictionary, spoken to in QString whatever encoding its
// files use; one thread at a time speaks to it. (Hunspell rather than
// Nuspell: its suggestions come in about half the time on the Russian
// dictionary, and the context menu waits for them.)
class Dictionary
{
public:
    // Throws Error when the files cannot be read or use an encoding this
    // program cannot convert to.
    explicit Dictionary(const DictionaryFiles &files);
    ~Dictionary();
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    bool knows(const QString &word) const;
    // The library's suggestions, in its order.
    QStringList suggest(const QString &word) const;
    // The dictionary forms a word is a form of ("пишу" gives "писать"),
    // the word itself when it is one; empty for a word it does not know.
    QStringList stems(const QString &word) const;

private:
    std::string encode(const QString &word) const;
    QStringList decoded(const std::vector<std::string> &words) const;

    std::unique_ptr<Hunspell, HunspellDeleter> m_hunspell;
    mutable std::mutex m_inUse;
    bool m_utf8 = true;
    mutable QStringEncoder m_encoder;
    mutable QStringDecoder m_decoder;
};

// The installed dictionary of a language as found in `folders`, loaded once
// for everything in the program that asks while one holds it; null when
// none is installed. Throws Error as Dictionary's constructor does.
std::shared_ptr<Dictionary> sharedDictionary(Language language, const QStringList &folders);

// The installed dictionary of a language for a feature that only narrows
// its answers with it (stress marks, Look Up): asked for the first time it
// is needed, from the standard folders, and held from then on. Null where
// none is installed or it cannot be read.
class InstalledDictionary
{
public:
    explicit InstalledDictionary(Language language)
        : m_language(language)
    {
    }
    Dictionary *get();

private:
    Language m_language;
    bool m_tried = false;
    std::shared_ptr<Dictionary> m_dictionary;
};

} // namespace spelling
