#include "formcache.h"

#include "countedforms.h"
#include "error.h"
#include "modelfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <map>
#include <mutex>

namespace suggestions {

namespace {

// Changes whenever what goes into the index or its file changes.
constexpr char formatVersion[] = "forms 3";

QString cacheName(spelling::Language language, const spelling::DictionaryFiles &files,
                  const std::vector<ModelSource> &sources)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(formatVersion));
    QStringList inputs{files.affix, files.words};
    for (const ModelSource &source : sources)
        inputs << source.path;
    for (const QString &path : inputs) {
        const QFileInfo info(path);
        hash.addData(QStringLiteral("%1\n%2\n%3\n")
                         .arg(info.absoluteFilePath())
                         .arg(info.size())
                         .arg(info.lastModified().toMSecsSinceEpoch())
                         .toUtf8());
    }
    const QString prefix = language == spelling::Language::Russian ? QStringLiteral("forms-ru-") : QStringLiteral("forms-en-");
    return prefix + QString::fromLatin1(hash.result().toHex().left(16)) + QStringLiteral(".idx");
}

std::mutex preparing;
std::map<QString, std::weak_ptr<const wordforms::FormIndex>> opened;

} // namespace

QString defaultCacheFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    QString base = qEnvironmentVariable("XDG_CACHE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.cache");
    return base + QStringLiteral("/Pellavine");
#else
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
#endif
}

std::shared_ptr<const wordforms::FormIndex> preparedForms(spelling::Language language, const QStringList &dataFolders,
                                                          const QStringList &dictionaryFolders,
                                                          const QString &cacheFolder, const WordModel *counts)
{
    const std::optional<spelling::DictionaryFiles> files = spelling::findDictionary(language, dictionaryFolders);
    if (!files)
        return nullptr;
    const std::vector<ModelSource> sources = findModelSources(dataFolders);
    const QString name = cacheName(language, *files, sources);
    const QString path = QDir(cacheFolder).filePath(name);

    // One caller makes it; the others wait and share what it made.
    const std::lock_guard lock(preparing);
    if (auto shared = opened[path].lock())
        return shared;
    auto index = std::make_shared<wordforms::FormIndex>();
    if (!index->open(path)) {
        try {
            WordModel own;
            if (!counts) {
                for (const ModelSource &source : sources)
                    loadModelSource(own, source);
                counts = &own;
            }
            const wordforms::AffixExpander expander(files->affix, files->words);
            std::vector<wordforms::FormInput> forms = wordforms::countedForms(
                expander, [counts](const QString &form) { return counts->countOf(foldedWord(form)); });
            QDir().mkpath(cacheFolder);
            wordforms::FormIndex::write(path, std::move(forms));
        } catch (const Error &) {
            return nullptr; // corrections fall back on the dictionary's own
        }
        if (!index->open(path))
            return nullptr;
        // Indexes made from older packages go.
        const QString prefix = name.left(name.indexOf(u'-', 6) + 1);
        for (const QString &old : QDir(cacheFolder).entryList({prefix + QStringLiteral("*.idx")}, QDir::Files)) {
            if (old != name)
                QFile::remove(QDir(cacheFolder).filePath(old));
        }
    }
    opened[path] = index;
    return index;
}

} // namespace suggestions
