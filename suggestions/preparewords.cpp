// Makes the word counts and the forms' indexes into a folder, as a start
// would make them into the cache: run by the build, so the program it
// installs starts with them.
//   pellavine-prepare-words FOLDER

#include "dictionaryfinder.h"
#include "formcache.h"
#include "modelfiles.h"
#include "wordspreparation.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellavine-prepare-words FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    suggestions::setPreparedFolders({}); // made here, not found elsewhere
    const QStringList data = suggestions::defaultDataFolders();
    const QStringList dictionaries = spelling::dictionaryFolders();
    QStringList problems;
    const auto model = suggestions::preparedWordModel(data, dictionaries, folder, &problems);
    for (const QString &problem : problems)
        std::fprintf(stderr, "pellavine-prepare-words: %s (left out)\n", qPrintable(problem));
    for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English})
        suggestions::preparedForms(language, data, dictionaries, folder, model.get());
    if (const QString problem = suggestions::cacheProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "pellavine-prepare-words: %s\n", qPrintable(problem));
        return 1;
    }
    return 0;
}
