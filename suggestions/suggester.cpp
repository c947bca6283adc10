#include "suggester.h"
#include "text/lookupkey.h"

#include "dictionaryfinder.h"
#include "formcache.h"
#include "modelfiles.h"
#include "backgroundpool.h"
#include "wordspreparation.h"
#include "morphdictionary.h"
#include "predictor.h"
#include "speller.h"
#include "text/sentences.h"
#include "wordscanner.h"

#include <QFutureWatcher>
#include <QtConcurrentRun>

namespace suggestions {

namespace {

// Learned words are written after this many new ones, and at every ending.
constexpr int saveEvery = 20;

} // namespace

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
    if (m_readingKinds)
        m_readingKinds->disconnect(this);
    if (m_preparingForms)
        m_preparingForms->disconnect(this);
    m_learned.save();
}

void Suggester::setEnabled(bool on)
{
    m_enabled = on;
    if (!on || m_model || m_loading)
        return;
    // The counts first (read back in a fraction of a second, or made),
    // then the forms' indexes, which join when ready.
    m_loading = new QFutureWatcher<std::shared_ptr<WordModel>>(this);
    connect(m_loading, &QFutureWatcherBase::finished, this, &Suggester::takeModel);
    m_loading->setFuture(QtConcurrent::run(&backgroundPool(), [folders = m_dataFolders, cacheFolder = m_cacheFolder] {
        const QStringList dictionaries = spelling::dictionaryFolders();
        std::shared_ptr<WordModel> model = cacheFolder.isEmpty()
            ? buildWordModel(folders, dictionaries, true)
            : preparedWordModel(folders, dictionaries, cacheFolder);
        return model;
    }));
}

void Suggester::takeModel()
{
    if (!m_loading)
        return;
    QFutureWatcher<std::shared_ptr<WordModel>> *watcher = std::exchange(m_loading, nullptr);
    watcher->disconnect(this);
    m_model = watcher->result();
    watcher->deleteLater();
    emit modelsLoaded();
    // The morphology is opened here, off the window's thread, and asked
    // for only once it is in.
    m_readingKinds = new QFutureWatcher<Kinds>(this);
    connect(m_readingKinds, &QFutureWatcherBase::finished, this, &Suggester::takeKinds);
    m_readingKinds->setFuture(QtConcurrent::run(&backgroundPool(), [model = m_model] {
        Kinds read;
        read.grammar = morphology::Dictionary::shared();
        if (read.grammar->isOpen() && model && !model->isEmpty())
            read.kinds = std::make_shared<const WordClasses>(*model, *read.grammar);
        return read;
    }));
    if (m_cacheFolder.isEmpty() || findModelSources(m_dataFolders).empty())
        return;
    m_preparingForms = new QFutureWatcher<Forms>(this);
    connect(m_preparingForms, &QFutureWatcherBase::finished, this, &Suggester::takeForms);
    m_preparingForms->setFuture(QtConcurrent::run(
        &backgroundPool(), [folders = m_dataFolders, cacheFolder = m_cacheFolder, model = m_model] {
            const QStringList dictionaries = spelling::dictionaryFolders();
            Forms forms;
            forms.russian = preparedForms(spelling::Language::Russian, folders, dictionaries, cacheFolder, model.get());
            forms.english = preparedForms(spelling::Language::English, folders, dictionaries, cacheFolder, model.get());
            return forms;
        }));
    emit formsPreparingChanged();
}

void Suggester::takeForms()
{
    if (!m_preparingForms)
        return;
    QFutureWatcher<Forms> *watcher = std::exchange(m_preparingForms, nullptr);
    watcher->disconnect(this);
    const Forms forms = watcher->result();
    m_russianForms = forms.russian;
    m_englishForms = forms.english;
    watcher->deleteLater();
    emit formsPreparingChanged();
    emit modelsLoaded();
}

void Suggester::takeKinds()
{
    if (!m_readingKinds)
        return;
    QFutureWatcher<Kinds> *watcher = std::exchange(m_readingKinds, nullptr);
    watcher->disconnect(this);
    const Kinds read = watcher->result();
    m_grammar = read.grammar;
    m_kinds = read.kinds;
    watcher->deleteLater();
    emit modelsLoaded(); // the words shown may change
}

void Suggester::waitUntilLoaded()
{
    if (m_loading) {
        m_loading->waitForFinished();
        takeModel();
    }
    if (m_readingKinds) {
        m_readingKinds->waitForFinished();
        takeKinds();
    }
    if (m_preparingForms) {
        m_preparingForms->waitForFinished();
        takeForms();
    }
}

QStringList Suggester::candidates(const WordContext &context, int count) const
{
    const bool latin = context.begun.isEmpty() ? context.latin : context.begun.front().script() == QChar::Script_Latin;
    const wordforms::FormIndex *forms = latin ? m_englishForms.get() : m_russianForms.get();
    // A few more than shown: what is dropped below makes room.
    const QStringList predicted =
        predictWords(m_model.get(), m_learning ? &m_learned : nullptr, context, count + 3, forms, grammar(),
                     m_learning ? &m_recent : nullptr, m_kinds.get());
    QStringList result;
    for (const QString &word : predicted) {
        // Abbreviations ("км", "АН") only once the writer has typed them.
        if (text::looksLikeRussianAbbreviation(word) && !m_learned.knows(word))
            continue;
        // Where a word is written with ё and without it ("всё", "все"), both
        // are words: both are offered, without ё first, as most texts write it.
        // Not where the one without is only ё left out ("днём", "днем").
        if (word.contains(u'ё', Qt::CaseInsensitive) && forms) {
            QString withoutYo = word;
            withoutYo.replace(u'ё', u'е').replace(u'Ё', u'Е');
            const auto found = forms->find(withoutYo);
            if (found && found->text.compare(withoutYo, Qt::CaseInsensitive) == 0 && !result.contains(withoutYo)
                && isWordWithoutYo(withoutYo))
                result << withoutYo;
        }
        if (!result.contains(word))
            result << word;
    }
    return result.mid(0, count);
}

bool Suggester::isWordWithoutYo(const QString &word) const
{
    // The morphology writes ё wherever a word has it: a form it writes
    // without is a word of its own ("все" beside "всё", "чем" beside "чём").
    const morphology::Dictionary *dictionary = grammar();
    if (!dictionary || !dictionary->isOpen())
        return true;
    const std::vector<morphology::Parse> parses = dictionary->analyse(word);
    return parses.empty() || std::any_of(parses.begin(), parses.end(), [&](const morphology::Parse &p) {
               return p.form.compare(word, Qt::CaseInsensitive) == 0;
           });
}

const morphology::Dictionary *Suggester::grammar() const
{
    // Opened on the worker thread once the counts are in (mapped), and kept
    // for the program; none until then.
    return m_grammar && m_grammar->isOpen() ? m_grammar.get() : nullptr;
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
        const QString usual = m_model ? m_model->shownForm(text::lookUpKey(word)) : QString();
        if (usual.isEmpty() || !usual.front().isUpper())
            kept[0] = word.front().toLower();
    }
    m_learned.learn(kept, previous, sentenceStart);
    if (const morphology::Dictionary *dictionary = grammar(); dictionary && dictionary->isOpen())
        m_recent.add(kept, *dictionary);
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
    m_recent.clear();
}

} // namespace suggestions
