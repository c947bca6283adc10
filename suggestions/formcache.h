#pragma once

#include "dictionaryfinder.h"
#include "formindex.h"
#include "lemmapairs.h"
#include "wordclasses.h"
#include "wordmodel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace suggestions {

// Where prepared files go: $XDG_CACHE_HOME/Pellavine (~/.cache/Pellavine).
QString defaultCacheFolder();

// Where the build or the package put what it prepared (share/pellavine
// beside the program, then the system's data folders): looked in before
// the cache, so even a first start finds them made.
QStringList preparedFolders();
// Tests: other folders, or none.
void setPreparedFolders(const QStringList &folders);

// Why the last file could not be kept in the cache folder (a read-only or
// full disk, a folder at its name), or empty; it is made again next time.
QString cacheProblem();

// Every form of a language's Hunspell dictionary with counts from the model
// texts, as an index file in `cacheFolder` named after what it was made
// from (the dictionary's and the texts' paths, sizes and times), so a
// changed package makes a new one. Made there when missing (seconds: run
// it off the window's thread), opened in place otherwise; one index is
// shared by every caller. `counts`: the texts already counted, or null to
// count them here when the index must be made. Null when the language has
// no dictionary or the index can be neither read nor made.
std::shared_ptr<const wordforms::FormIndex> preparedForms(spelling::Language language, const QStringList &dataFolders,
                                                          const QStringList &dictionaryFolders,
                                                          const QString &cacheFolder,
                                                          const WordModel *counts = nullptr);

// The word counts, filtered and packed, from a file in `cacheFolder` named
// after what they were made from; made by `build` (seconds) and kept there
// when the file is missing, out of date or damaged.
std::unique_ptr<WordModel> preparedModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                         const QString &cacheFolder,
                                         const std::function<std::unique_ptr<WordModel>()> &build);

// Which kinds of word follow which in `model`'s pairs, read with
// `dictionary` (which must outlive them): as the build or the package
// prepared them from the same texts, dictionaries and morphology, or read
// from the pairs here (a fraction of a second: off the window's thread).
// Never kept in the cache: what the code reads them as may change with it.
std::shared_ptr<const WordClasses> preparedWordClasses(const QStringList &dataFolders,
                                                       const QStringList &dictionaryFolders, const WordModel &model,
                                                       const morphology::Dictionary &dictionary);

// The build's step: reads them from the pairs and keeps them in `folder`,
// afresh each time for the same reason. Throws Error.
void prepareWordClasses(const QString &folder, const QStringList &dataFolders, const QStringList &dictionaryFolders,
                        const WordModel &model, const morphology::Dictionary &dictionary);

// What follows each word in any of its forms (LemmaPairs), likewise: as
// prepared for the same files, or read from the pairs here. `model` and
// `dictionary` must outlive it.
std::shared_ptr<const LemmaPairs> preparedLemmaPairs(const QStringList &dataFolders,
                                                     const QStringList &dictionaryFolders, const WordModel &model,
                                                     const morphology::Dictionary &dictionary);
void prepareLemmaPairs(const QString &folder, const QStringList &dataFolders, const QStringList &dictionaryFolders,
                       const WordModel &model, const morphology::Dictionary &dictionary);

} // namespace suggestions
