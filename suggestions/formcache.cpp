#include "formcache.h"
#include "text/lookupkey.h"

#include "countedforms.h"
#include "error.h"
#include "formindexwriter.h"
#include "kindsfile.h"
#include "lemmapairs.h"
#include "morphdictionary.h"
#include "modelfiles.h"
#include "residentmemory.h"
#include "privatefile.h"
#include "wordspreparation.h"
#include "xdgfolders.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <map>
#include <mutex>
#include <optional>

namespace suggestions {

namespace {

// Changes whenever what goes into the index or its file changes.
constexpr char formatVersion[] = "forms 8";

// A file name saying what it was made from: which files (their paths), then
// which versions of them (sizes and times) and the format's. Programs that
// read other files (another data folder) share the folder with this one,
// each with a file of its own.
struct CacheName {
    QString kind;  // the prefix and the paths: one set of files in any version
    QString name;
};

CacheName cacheName(const QString &prefix, const QStringList &inputs, const QString &suffix,
                    const QByteArray &more = QByteArray())
{
    QCryptographicHash paths(QCryptographicHash::Sha256);
    QCryptographicHash versions(QCryptographicHash::Sha256);
    versions.addData(QByteArrayView(formatVersion));
    versions.addData(more);
    for (const QString &path : inputs) {
        const QFileInfo info(path);
        // What the build made for us (pellavine/subtitles-ru.txt) by its
        // name: the same file in the build's folder and where it is
        // installed, so what the build prepared from it serves both.
        const bool own = info.absoluteDir().dirName() == u"pellavine";
        paths.addData(QStringLiteral("%1\n")
                          .arg(own ? QStringLiteral("pellavine/") + info.fileName() : info.absoluteFilePath())
                          .toUtf8());
        versions.addData(
            QStringLiteral("%1\n%2\n").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch()).toUtf8());
    }
    const QString kind = prefix + QString::fromLatin1(paths.result().toHex().left(16)) + u'-';
    return {kind, kind + QString::fromLatin1(versions.result().toHex().left(16)) + suffix};
}

QStringList sourcePaths(const std::vector<ModelSource> &sources)
{
    QStringList paths;
    for (const ModelSource &source : sources)
        paths << source.path;
    return paths;
}

// Files made from older versions of the same files go, and those named as
// before the paths had a name of their own. A file made from other files is
// another program's (one reading another data folder), which may be about
// to open it: it stays.
void removeOlder(const QString &folder, const QString &prefix, const CacheName &kept, const QString &suffix)
{
    const QRegularExpression unsplit(u'^' + QRegularExpression::escape(prefix) + u"[0-9a-f]{16}"_qs
                                     + QRegularExpression::escape(suffix) + u'$');
    for (const QString &old : QDir(folder).entryList({prefix + u'*' + suffix}, QDir::Files)) {
        if (old != kept.name && (old.startsWith(kept.kind) || unsplit.match(old).hasMatch()))
            QFile::remove(QDir(folder).filePath(old));
    }
}

// What the word counts are made from: the texts and the dictionaries.
QStringList modelInputs(const QStringList &dataFolders, const QStringList &dictionaryFolders)
{
    QStringList inputs = sourcePaths(findModelSources(dataFolders));
    for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English}) {
        if (const auto files = spelling::findDictionary(language, dictionaryFolders))
            inputs << files->affix << files->words;
    }
    return inputs;
}

// A file of what is read from the counts with the morphology (the kinds
// of word, the pairs by lemma): how it is named, and its version, which
// changes with what goes into it.
struct ReadWithMorphology {
    QString prefix;
    QString suffix;
    QByteArray version;
};

const ReadWithMorphology kindsFile{QStringLiteral("kinds-"), QStringLiteral(".kinds"), "kinds 1"};
const ReadWithMorphology lemmasFile{QStringLiteral("lemmas-"), QStringLiteral(".lemmas"), "lemmas 1"};

// Named by what it is read from and by the morphology: the morphology by
// its content, the same built or installed.
CacheName readWithMorphologyName(const ReadWithMorphology &file, const QStringList &dataFolders,
                                 const QStringList &dictionaryFolders, const morphology::Dictionary &dictionary)
{
    return cacheName(file.prefix, modelInputs(dataFolders, dictionaryFolders), file.suffix,
                     file.version + ' ' + QByteArray::number(dictionary.checksum(), 16));
}

void makeCacheFolder(const QString &folder)
{
    if (!privatefile::makeFolder(folder))
        throw Error(QStringLiteral("The folder \"%1\" cannot be made.").arg(folder));
}

// The build's step for such a file: `save` writes it to the path given,
// and older versions go.
void keepReadWithMorphology(const QString &folder, const ReadWithMorphology &file, const QStringList &dataFolders,
                            const QStringList &dictionaryFolders, const morphology::Dictionary &dictionary,
                            const std::function<void(const QString &)> &save)
{
    const CacheName named = readWithMorphologyName(file, dataFolders, dictionaryFolders, dictionary);
    makeCacheFolder(folder);
    save(QDir(folder).filePath(named.name));
    removeOlder(folder, file.prefix, named, file.suffix);
}

// Guards opened and lastCacheProblem. It is not recursive, so code that holds it must not call
// keepProblem or cacheProblem.
std::mutex preparing;
// Keyed by the path in the cache folder, even for an index opened from a prepared folder. The
// pointers are weak: an index closes when its last user lets go, and the next request opens it
// again.
std::map<QString, std::weak_ptr<const wordforms::FormIndex>> opened;
// Unset means the usual folders; set to an empty list means none are looked in.
std::optional<QStringList> chosenPreparedFolders;
QString lastCacheProblem;

void keepProblem(const QString &problem)
{
    const std::lock_guard lock(preparing);
    lastCacheProblem = problem;
}

} // namespace

QString defaultCacheFolder()
{
    return cacheFolder();
}

QStringList preparedFolders()
{
    if (chosenPreparedFolders)
        return *chosenPreparedFolders;
    QStringList folders;
    // applicationDirPath() needs a QCoreApplication; without one only the system's data folders
    // are given.
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/pellavine");
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/pellavine");
    return folders;
}

void setPreparedFolders(const QStringList &folders)
{
    chosenPreparedFolders = folders;
}

QString cacheProblem()
{
    const std::lock_guard lock(preparing);
    return lastCacheProblem;
}

std::shared_ptr<const wordforms::FormIndex> preparedForms(spelling::Language language, const QStringList &dataFolders,
                                                          const QStringList &dictionaryFolders,
                                                          const QString &cacheFolder, const WordModel *counts)
{
    const std::optional<spelling::DictionaryFiles> files = spelling::findDictionary(language, dictionaryFolders);
    if (!files)
        return nullptr;
    const std::vector<ModelSource> sources = findModelSources(dataFolders);
    const QString prefix =
        language == spelling::Language::Russian ? QStringLiteral("forms-ru-") : QStringLiteral("forms-en-");
    const CacheName named =
        cacheName(prefix, QStringList{files->affix, files->words} + sourcePaths(sources), u".idx"_qs);
    const QString &name = named.name;
    const QString path = QDir(cacheFolder).filePath(name);

    // One caller makes it; the others wait and share what it made.
    std::unique_lock lock(preparing);
    if (auto shared = opened[path].lock())
        return shared;
    auto index = std::make_shared<wordforms::FormIndex>();
    // Prepared by the build or the package, when made from the same files.
    for (const QString &folder : preparedFolders()) {
        if (index->open(QDir(folder).filePath(name))) {
            opened[path] = index;
            return index;
        }
    }
    if (!index->open(path)) {
        try {
            std::unique_ptr<WordModel> own;
            if (!counts) {
                // The counts as prepared beside it (or made and kept now),
                // not the texts counted again.
                lock.unlock();
                own = preparedWordModel(dataFolders, dictionaryFolders, cacheFolder);
                lock.lock();
                counts = own.get();
            }
            const wordforms::AffixExpander expander(files->affix, files->words);
            wordforms::FormList forms = wordforms::countedForms(
                expander, [counts](const QString &form) { return counts->countOf(text::lookUpKey(form)); });
            own.reset();
            makeCacheFolder(cacheFolder);
            wordforms::writeFormIndex(path, std::move(forms));
        } catch (const Error &error) {
            lastCacheProblem = error.shownMessage();
            return nullptr; // corrections fall back on the dictionary's own
        }
        residentmemory::releaseFreed(); // what making it took goes back to the system
        if (!index->open(path))
            return nullptr;
        removeOlder(cacheFolder, prefix, named, u".idx"_qs);
    }
    opened[path] = index;
    return index;
}

std::unique_ptr<WordModel> preparedModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                         const QString &cacheFolder,
                                         const std::function<std::unique_ptr<WordModel>()> &build)
{
    const QString prefix = QStringLiteral("words-");
    const CacheName named = cacheName(prefix, modelInputs(dataFolders, dictionaryFolders), u".model"_qs);
    const QString &name = named.name;
    const QString path = QDir(cacheFolder).filePath(name);
    auto model = std::make_unique<WordModel>();
    for (const QString &folder : preparedFolders()) {
        if (model->load(QDir(folder).filePath(name)))
            return model;
    }
    if (model->load(path))
        return model;
    model = build();
    try {
        makeCacheFolder(cacheFolder);
        model->save(path);
        removeOlder(cacheFolder, prefix, named, u".model"_qs);
    } catch (const Error &error) {
        // Made again next time.
        keepProblem(error.shownMessage());
    }
    return model;
}

std::shared_ptr<const WordClasses> preparedWordClasses(const QStringList &dataFolders,
                                                       const QStringList &dictionaryFolders, const WordModel &model,
                                                       const morphology::Dictionary &dictionary)
{
    const QString name = readWithMorphologyName(kindsFile, dataFolders, dictionaryFolders, dictionary).name;
    for (const QString &folder : preparedFolders()) {
        if (std::optional<WordClasses::Counts> counts = loadWordKinds(QDir(folder).filePath(name)))
            return std::make_shared<const WordClasses>(std::move(*counts), dictionary);
    }
    return std::make_shared<const WordClasses>(model, dictionary);
}

void prepareWordClasses(const QString &folder, const QStringList &dataFolders, const QStringList &dictionaryFolders,
                        const WordModel &model, const morphology::Dictionary &dictionary)
{
    keepReadWithMorphology(folder, kindsFile, dataFolders, dictionaryFolders, dictionary, [&](const QString &path) {
        saveWordKinds(path, WordClasses(model, dictionary).counts());
    });
}

std::shared_ptr<const LemmaPairs> preparedLemmaPairs(const QStringList &dataFolders,
                                                     const QStringList &dictionaryFolders, const WordModel &model,
                                                     const morphology::Dictionary &dictionary)
{
    const QString name = readWithMorphologyName(lemmasFile, dataFolders, dictionaryFolders, dictionary).name;
    for (const QString &folder : preparedFolders()) {
        if (std::shared_ptr<const LemmaPairs> pairs = LemmaPairs::load(QDir(folder).filePath(name), model))
            return pairs;
    }
    return std::make_shared<const LemmaPairs>(model, dictionary);
}

void prepareLemmaPairs(const QString &folder, const QStringList &dataFolders, const QStringList &dictionaryFolders,
                       const WordModel &model, const morphology::Dictionary &dictionary)
{
    keepReadWithMorphology(folder, lemmasFile, dataFolders, dictionaryFolders, dictionary,
                           [&](const QString &path) { LemmaPairs(model, dictionary).save(path); });
}

} // namespace suggestions
