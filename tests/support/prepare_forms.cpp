// Makes the index of word forms the tests' windows use, once, before them:
// otherwise each window switching spelling on would make it on its own.

#include "dictionaryfinder.h"
#include "formcache.h"
#include "modelfiles.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English}) {
        const auto index = suggestions::preparedForms(language, suggestions::defaultDataFolders(),
                                                      spelling::dictionaryFolders(), suggestions::defaultCacheFolder());
        std::printf("%s: %lld forms\n", language == spelling::Language::Russian ? "Russian" : "English",
                    qlonglong(index ? index->size() : 0));
    }
    return 0;
}
