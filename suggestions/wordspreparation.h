#pragma once

#include "wordmodel.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace suggestions {

// The word counts from the texts of the data packages, only words the
// dictionaries know, with the dictionaries' own words as rare ones where
// `withDictionaryWords` (when no forms' index will stand beside them).
// Seconds: off the window's thread.
std::unique_ptr<WordModel> buildWordModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                          bool withDictionaryWords);

// The same, read from where it was prepared (the build's or the package's
// folder, else the cache folder), or built and kept in the cache folder.
std::unique_ptr<WordModel> preparedWordModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                             const QString &cacheFolder);

} // namespace suggestions
