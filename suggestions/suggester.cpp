#include "suggester.h"

#include "dictionaryfinder.h"
#include "formcache.h"
#include "modelfiles.h"
#include "predictor.h"
#include "speller.h"
#include "wordscanner.h"

#include <QFutureWatcher>
#include <QtConcurrentRun>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace suggestions {

namespace {

// Learned words are written after this many new ones, and at every ending.
constexpr int saveEvery = 20;

} // namespace

struct Suggester::Loaded {
    std::unique_ptr<WordModel> model;
    std::shared_ptr<const wordforms::FormIndex> russianForms;
    std::shared_ptr<const wordforms::FormIndex> englishForms;
};

Suggester::Suggester(QStringList dataFolders, const QString &learnedPath, const QString &cacheFolder, QObject *parent)
    : QObject(parent)
    , m_dataFolders(std::move(dataFolders))
    , m_cacheFolder(cacheFolder)
    , m_learned(learnedPath)
{
    m_learned.load();
}

Suggester::~Suggester()
{
    // A load still running finishes on its own; its result is dropped.
    if (m_loading)
        m_loading->disconnect(this);
    m_learned.save();
}

void Suggester::setEnabled(bool on)
{
    m_enabled = on;
    if (!on || m_model || m_loading)
        return;
    m_loading = new QFutureWatcher<std::shared_ptr<Loaded>>(this);
    connect(m_loading, &QFutureWatcherBase::finished, this, &Suggester::takeLoaded);
    m_loading->setFuture(QtConcurrent::run([folders = m_dataFolders, cacheFolder = m_cacheFolder] {
        auto loaded = std::make_shared<Loaded>();
        const QStringList dictionaries = spelling::dictionaryFolders();
        if (cacheFolder.isEmpty()) {
            loaded->model = buildModel(folders, dictionaries, cacheFolder, nullptr);
            return loaded;
        }
        // Read back as made before (a fraction of a second); made and kept
        // the first time, or when a package changed.
        loaded->model = preparedModel(folders, dictionaries, cacheFolder, [&] {
            return buildModel(folders, dictionaries, cacheFolder, loaded.get());
        });
        if (!findModelSources(folders).empty()) {
            for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English}) {
                auto &forms = language == spelling::Language::Russian ? loaded->russianForms : loaded->englishForms;
                if (!forms)
                    forms = preparedForms(language, folders, dictionaries, cacheFolder, loaded->model.get());
            }
        }
        return loaded;
    }));
}

std::unique_ptr<WordModel> Suggester::buildModel(const QStringList &folders, const QStringList &dictionaries,
                                                 const QString &cacheFolder, Loaded *loaded)
{
    auto model = std::make_unique<WordModel>();
    const std::vector<ModelSource> sources = findModelSources(folders);
    for (const ModelSource &source : sources)
        loadModelSource(*model, source);
    // Every form of the words, counted by the texts before they are
    // filtered (made once, then read in place).
    if (loaded && !cacheFolder.isEmpty() && !sources.empty()) {
        loaded->russianForms =
            preparedForms(spelling::Language::Russian, folders, dictionaries, cacheFolder, model.get());
        loaded->englishForms =
            preparedForms(spelling::Language::English, folders, dictionaries, cacheFolder, model.get());
    }
    // Only words the dictionaries know: a misspelling is never offered.
    {
        spelling::Speller speller(dictionaries); // gone before the dictionaries' words come in
        model->filter([&speller](const QString &word) { return speller.isKnown(word, spelling::scriptOf(word)); });
    }
    // Without the forms, the dictionaries' own words, as rare ones beside
    // the counted: a word no count knows is still offered once enough of it
    // is typed.
    for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English}) {
        const auto files = spelling::findDictionary(language, dictionaries);
        if (files && !sources.empty() && cacheFolder.isEmpty())
            addDictionaryWords(*model, files->words, files->affix);
    }
    model->finish();
#ifdef __GLIBC__
    malloc_trim(0); // what building took goes back to the system
#endif
    return model;
}

void Suggester::takeLoaded()
{
    if (!m_loading)
        return;
    QFutureWatcher<std::shared_ptr<Loaded>> *watcher = std::exchange(m_loading, nullptr);
    watcher->disconnect(this);
    const std::shared_ptr<Loaded> loaded = watcher->result();
    m_model = std::move(loaded->model);
    m_russianForms = loaded->russianForms;
    m_englishForms = loaded->englishForms;
    watcher->deleteLater();
    emit modelsLoaded();
}

void Suggester::waitUntilLoaded()
{
    if (m_loading) {
        m_loading->waitForFinished();
        takeLoaded();
    }
}

QStringList Suggester::candidates(const WordContext &context, int count) const
{
    const bool latin = context.begun.isEmpty() ? context.latin : context.begun.front().script() == QChar::Script_Latin;
    return predictWords(m_model.get(), m_learning ? &m_learned : nullptr, context, count,
                        latin ? m_englishForms.get() : m_russianForms.get());
}

void Suggester::learn(const QString &word, const QString &previous)
{
    if (!m_learning || word.isEmpty())
        return;
    // A capital at a sentence's start says nothing of the word: it is
    // learned in lower case, unless the words known write it only with a
    // capital (a name).
    const bool sentenceStart = previous.isEmpty();
    QString kept = word;
    if (sentenceStart && word.front().isUpper() && word.size() > 1 && word.mid(1) == word.mid(1).toLower()) {
        const QString usual = m_model ? m_model->shownForm(foldedWord(word)) : QString();
        if (usual.isEmpty() || !usual.front().isUpper())
            kept[0] = word.front().toLower();
    }
    m_learned.learn(kept, previous, sentenceStart);
    if (++m_unsaved >= saveEvery)
        saveLearned();
}

void Suggester::setLearning(bool on)
{
    m_learning = on;
}

void Suggester::saveLearned()
{
    m_unsaved = 0;
    if (m_learning)
        m_learned.save();
}

void Suggester::forgetLearned()
{
    m_unsaved = 0;
    m_learned.forget();
}

} // namespace suggestions
