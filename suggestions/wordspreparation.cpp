#include "wordspreparation.h"

#include "dictionaryfinder.h"
#include "formcache.h"
#include "keptout.h"
#include "text/lookupkey.h"
#include "modelfiles.h"
#include "residentmemory.h"
#include "speller.h"
#include "wordscanner.h"

namespace suggestions {

std::unique_ptr<WordModel> buildWordModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                          bool withDictionaryWords, QStringList *problems)
{
    auto model = std::make_unique<WordModel>();
    const std::vector<ModelSource> sources = findModelSources(dataFolders);
    for (const ModelSource &source : sources) {
        if (const QString problem = loadModelSource(*model, source); !problem.isEmpty() && problems)
            problems->append(problem);
    }
    // Only words the dictionaries know: a misspelling is never offered;
    // nor an obscenity.
    {
        spelling::Speller speller(dictionaryFolders);
        model->filter([&speller](const QString &word) {
            return !isKeptOut(text::lookUpKey(word)) && speller.isKnown(word, spelling::scriptOf(word));
        });
    }
    // Without the forms, the dictionaries' own words, as rare ones beside
    // the counted: a word no count knows is still offered once enough of it
    // is typed.
    if (withDictionaryWords && !sources.empty()) {
        for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English}) {
            if (const auto files = spelling::findDictionary(language, dictionaryFolders))
                addDictionaryWords(*model, files->words, files->affix);
        }
    }
    model->finish();
    residentmemory::releaseFreed(); // what building took goes back to the system
    return model;
}

std::unique_ptr<WordModel> preparedWordModel(const QStringList &dataFolders, const QStringList &dictionaryFolders,
                                             const QString &cacheFolder, QStringList *problems)
{
    return preparedModel(dataFolders, dictionaryFolders, cacheFolder,
                         [&] { return buildWordModel(dataFolders, dictionaryFolders, false, problems); });
}

} // namespace suggestions
