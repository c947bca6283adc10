#pragma once

#include "wordmodel.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace suggestions {

// The word counts from the texts of the data packages, only words the
// dictionaries know, with the dictionaries' own words as rare ones where
// `withDictionaryWords` (when no forms' index will stand beside them).
// Seconds: off the window's thread. What went wrong with a source (not
// read, cut at its bound) is added to `problems`; the others still count.
std::unique_ptr<WordModel> buildWordModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                          bool withDictionaryWords, QStringList *problems = nullptr);

// The same, read from where it was prepared (the build's or the package's
// folder, else the cache folder), or built and kept in the cache folder.
std::unique_ptr<WordModel> preparedWordModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                             const QString &cacheFolder, QStringList *problems = nullptr);

} // namespace suggestions
