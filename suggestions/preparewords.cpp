// Makes the word counts and the forms' indexes into a folder, as a start
// would make them into the cache, and what is read from the counts with the
// morphology (which kinds of word follow which, the pairs by lemma): run by
// the build, so the program it installs starts with them.
//   pellavine-prepare-words FOLDER

#include "dictionaryfinder.h"
#include "error.h"
#include "formcache.h"
#include "modelfiles.h"
#include "morphdictionary.h"
#include "wordspreparation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: pellavine-prepare-words FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The texts the build keeps beside what it prepares (pellavine/
    // subtitles-ru.txt) are counted as the program counts them: without
    // them the files would be named for other texts and never read.
    QStringList data = suggestions::defaultDataFolders();
    const QString share = QDir::cleanPath(folder + QStringLiteral("/.."));
    if (QDir(folder).dirName() == u"pellavine" && !data.contains(share))
        data << share;
    suggestions::setPreparedFolders({}); // made here, not found elsewhere
    // Made afresh at every build: files made from other texts (a package
    // added or taken away since) would be installed beside the right ones.
    for (const QString &name : QDir(folder).entryList({QStringLiteral("words-*.model"), QStringLiteral("forms-*.idx"),
                                                       QStringLiteral("kinds-*.kinds"), QStringLiteral("lemmas-*.lemmas")},
                                                      QDir::Files | QDir::System))
        QFile::remove(QDir(folder).filePath(name));
    const QStringList dictionaries = spelling::dictionaryFolders();
    QStringList problems;
    const auto model = suggestions::preparedWordModel(data, dictionaries, folder, &problems);
    for (const QString &problem : problems)
        std::fprintf(stderr, "pellavine-prepare-words: %s (left out)\n", qPrintable(problem));
    for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English})
        suggestions::preparedForms(language, data, dictionaries, folder, model.get());
    // Without the morphology (not built), the program reads none either.
    morphology::Dictionary grammar;
    if (!model->isEmpty() && grammar.open(morphology::Dictionary::defaultPath())) {
        try {
            suggestions::prepareWordClasses(folder, data, dictionaries, *model, grammar);
            suggestions::prepareLemmaPairs(folder, data, dictionaries, *model, grammar);
        } catch (const Error &error) {
            std::fprintf(stderr, "pellavine-prepare-words: %s\n", qPrintable(error.message()));
            return 1;
        }
    }
    if (const QString problem = suggestions::cacheProblem(); !problem.isEmpty()) {
        std::fprintf(stderr, "pellavine-prepare-words: %s\n", qPrintable(problem));
        return 1;
    }
    return 0;
}
