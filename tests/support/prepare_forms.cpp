// Makes the word counts and the index of word forms the tests' windows
// use, once, before them, in the tests' cache folder: otherwise each window
// switching spelling or suggestions on would make them on its own. Made in
// the cache (not read from the build's share/pellavine), so a sanitizer
// build that names this cache finds them too.

#include "dictionaryfinder.h"
#include "formcache.h"
#include "modelfiles.h"
#include "wordspreparation.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    suggestions::setPreparedFolders({});
    const QStringList data = suggestions::defaultDataFolders();
    const QStringList dictionaries = spelling::dictionaryFolders();
    const auto model = suggestions::preparedWordModel(data, dictionaries, suggestions::defaultCacheFolder());
    for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English}) {
        const auto index =
            suggestions::preparedForms(language, data, dictionaries, suggestions::defaultCacheFolder(), model.get());
        std::printf("%s: %lld forms\n", language == spelling::Language::Russian ? "Russian" : "English",
                    qlonglong(index ? index->size() : 0));
    }
    return 0;
}
