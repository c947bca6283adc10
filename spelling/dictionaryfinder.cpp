/*
 * Finds the pair of Hunspell files for a language and words the message shown when there is none.
 * dictionaryFolders() gives the places in order of preference, and findDictionary() searches the
 * list it is handed, first for the preferred name and then for other regional ones. The message
 * takes the same list, so it should be given the folders that were searched.
 */
#include "dictionaryfinder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace spelling {

namespace {

// Indexed by the Language value in languageInfo(), so the rows must stand in the order of the
// enum: Russian at 0, English at 1.
constexpr LanguageInfo languages[] = {
    {Language::Russian, "Russian", "ru_RU", "ru", "hunspell-ru"},
    {Language::English, "English", "en_US", "en", "hunspell-en-us"},
};

// Both files must be there; one without the other counts as no dictionary.
std::optional<DictionaryFiles> filesIn(const QDir &folder, const QString &name)
{
    const QString affix = folder.filePath(name + QStringLiteral(".aff"));
    const QString words = folder.filePath(name + QStringLiteral(".dic"));
    if (QFileInfo(affix).isFile() && QFileInfo(words).isFile())
        return DictionaryFiles{affix, words};
    return std::nullopt;
}

} // namespace

const LanguageInfo &languageInfo(Language language)
{
    return languages[int(language)];
}

QStringList dictionaryFolders()
{
    QStringList folders;
    const QString fromEnvironment = qEnvironmentVariable("DICPATH");
    // Tests whether it is set, not whether it has text: set but empty, it gives an empty list and
    // turns the standard folders off.
    if (qEnvironmentVariableIsSet("DICPATH")) {
        for (const QString &folder : fromEnvironment.split(QDir::listSeparator(), Qt::SkipEmptyParts))
            folders << folder;
        return folders;
    }
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        folders << data + QStringLiteral("/hunspell");
        folders << data + QStringLiteral("/myspell");
    }
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // No system dictionaries there: the ones shipped beside the program.
    folders << QCoreApplication::applicationDirPath() + QStringLiteral("/dictionaries");
#else
    for (const char *system : {"/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts"}) {
        // The data folders often include /usr/share, whose hunspell folder is then already listed.
        if (!folders.contains(QLatin1String(system)))
            folders << QString::fromLatin1(system);
    }
#endif
    return folders;
}

std::optional<DictionaryFiles> findDictionary(Language language, const QStringList &folders)
{
    const LanguageInfo &info = languageInfo(language);
    // The preferred name is tried in every folder before any other is considered, so ru_RU in the
    // last folder wins over ru_UA in the first.
    for (const QString &folder : folders) {
        if (auto files = filesIn(QDir(folder), QString::fromLatin1(info.preferredFile)))
            return files;
    }
    const QString prefix = QString::fromLatin1(info.prefix) + u'_';
    for (const QString &folder : folders) {
        const QDir dir(folder);
        // Sorted by name so the choice does not depend on the file system: en_AU comes before
        // en_GB.
        const QStringList others = dir.entryList({prefix + QStringLiteral("*.dic")}, QDir::Files, QDir::Name);
        for (const QString &other : others) {
            // Cuts ".dic" off, so "en_GB.dic" gives "en_GB"; filesIn() then passes over a word
            // list that has no affix file.
            if (auto files = filesIn(dir, other.chopped(4)))
                return files;
        }
    }
    return std::nullopt;
}

QString missingDictionaryMessage(Language language, const QStringList &folders)
{
    const LanguageInfo &info = languageInfo(language);
    const QString where = folders.isEmpty() ? QStringLiteral("(no folder to look in)")
                                            : folders.join(QStringLiteral(", "));
    // The four values go in with one arg() call, which fills repeated places together and leaves a
    // "%1" inside a folder name as it is.
    return QStringLiteral("The %1 spelling dictionary (%2) is not installed, so %1 words are not checked. "
                          "It was looked for in: %3. Install the package %4, for example with "
                          "\"sudo apt install %4\"")
        .arg(QLatin1String(info.name), QLatin1String(info.preferredFile), where, QLatin1String(info.package));
}

} // namespace spelling
