#include "suggester.h"
#include "text/lookupkey.h"

#include "dictionaryfinder.h"
#include "error.h"
#include "formcache.h"
#include "modelfiles.h"
#include "backgroundpool.h"
#include "wordspreparation.h"
#include "morphdictionary.h"
#include "predictor.h"
#include "residentmemory.h"
#include "speller.h"
#include "text/sentences.h"
#include "wordlist.h"
#include "wordscanner.h"

#include <QFutureWatcher>
#include <QUnhandledException>
#include <QtConcurrentRun>

namespace suggestions {

namespace {

// Learned words are written after this many new ones, and at every ending.
constexpr int saveEvery = 20;

// What a worker threw, in words.
QString failureOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        return QStringLiteral("there is not enough memory for them");
    } catch (const Error &failure) {
        return failure.shownMessage();
    } catch (const std::exception &failure) {
        return QString::fromLocal8Bit(failure.what());
    } catch (...) {
        return QStringLiteral("an unknown failure");
    }
}

} // namespace

Suggester::Suggester(QStringList dataFolders, const QString &learnedPath, const QString &cacheFolder, QObject *parent)
    : QObject(parent)
    , m_dataFolders(std::move(dataFolders))
    , m_cacheFolder(cacheFolder)
    , m_learned(learnedPath)
{
    m_learned.load();
    // The writer's own words are words to learn; read only where the
    // learned words are kept (a window), never in a benchmark's walk.
    if (!learnedPath.isEmpty()) {
        spelling::UserWordList own;
        own.load();
        for (const QString &word : own.words())
            m_ownWords.insert(text::lookUpKey(word));
    }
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
    m_loading = new QFutureWatcher<Loaded>(this);
    connect(m_loading, &QFutureWatcherBase::finished, this, &Suggester::takeModel);
    m_loading->setFuture(QtConcurrent::run(
        &backgroundPool(), [folders = m_dataFolders, cacheFolder = m_cacheFolder, maker = m_modelMaker] {
            Loaded loaded;
            if (maker) {
                loaded.model = maker();
                return loaded;
            }
            const QStringList dictionaries = spelling::dictionaryFolders();
            loaded.model = cacheFolder.isEmpty()
                ? buildWordModel(folders, dictionaries, true, &loaded.problems)
                : preparedWordModel(folders, dictionaries, cacheFolder, &loaded.problems);
            residentmemory::releaseFreed(); // the file read whole to be parsed
            return loaded;
        }));
}

template <typename T>
std::optional<T> Suggester::resultOf(QFutureWatcher<T> &watcher)
{
    // What the worker threw comes back here, in the window's event loop,
    // where it would end the program: it is told instead.
    std::exception_ptr error;
    try {
        return watcher.result();
    } catch (const QUnhandledException &unhandled) {
        error = unhandled.exception() ? unhandled.exception() : std::current_exception();
    } catch (...) {
        error = std::current_exception();
    }
    emit problemFound(
        QStringLiteral("Word suggestions could not be prepared: %1. They are made again at the next start.")
            .arg(failureOf(error)));
    return std::nullopt;
}

void Suggester::takeModel()
{
    if (!m_loading)
        return;
    QFutureWatcher<Loaded> *watcher = std::exchange(m_loading, nullptr);
    watcher->disconnect(this);
    watcher->deleteLater();
    const std::optional<Loaded> loaded = resultOf(*watcher);
    if (!loaded) {
        // Without the counts there is nothing to suggest; switched on
        // again, they are made again.
        emit modelsLoaded();
        return;
    }
    m_model = loaded->model;
    if (!loaded->problems.isEmpty())
        emit problemFound(QStringLiteral("Some texts could not be counted for word suggestions:\n\n%1")
                              .arg(loaded->problems.join(u'\n')));
    emit modelsLoaded();
    // The morphology is opened here, off the window's thread, and asked
    // for only once it is in.
    m_readingKinds = new QFutureWatcher<Kinds>(this);
    connect(m_readingKinds, &QFutureWatcherBase::finished, this, &Suggester::takeKinds);
    m_readingKinds->setFuture(QtConcurrent::run(&backgroundPool(), [folders = m_dataFolders, model = m_model] {
        Kinds read;
        read.grammar = morphology::Dictionary::shared();
        if (read.grammar->isOpen() && model && !model->isEmpty()) {
            // As the build prepared them, when it did from the same files.
            read.kinds = preparedWordClasses(folders, spelling::dictionaryFolders(), *model, *read.grammar);
            read.lemmas = preparedLemmaPairs(folders, spelling::dictionaryFolders(), *model, *read.grammar);
        }
        residentmemory::releaseFreed();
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
    watcher->deleteLater();
    const Forms forms = resultOf(*watcher).value_or(Forms());
    m_russianForms = forms.russian;
    m_englishForms = forms.english;
    // What could not be judged before is judged now.
    for (const Typed &typed : std::exchange(m_unjudged, {}))
        learn(typed.word, typed.previous, typed.afterComma);
    emit formsPreparingChanged();
    emit modelsLoaded();
}

void Suggester::takeKinds()
{
    if (!m_readingKinds)
        return;
    QFutureWatcher<Kinds> *watcher = std::exchange(m_readingKinds, nullptr);
    watcher->disconnect(this);
    watcher->deleteLater();
    const Kinds read = resultOf(*watcher).value_or(Kinds());
    m_grammar = read.grammar;
    m_kinds = read.kinds;
    m_lemmas = read.lemmas;
    emit modelsLoaded(); // the words shown may change
}

void Suggester::waitUntilLoaded()
{
    // Waiting throws what the worker threw; taking the result tells it.
    const auto wait = [](QFutureWatcherBase &watcher) {
        try {
            watcher.waitForFinished();
        } catch (...) {
        }
    };
    if (m_loading) {
        wait(*m_loading);
        takeModel();
    }
    if (m_readingKinds) {
        wait(*m_readingKinds);
        takeKinds();
    }
    if (m_preparingForms) {
        wait(*m_preparingForms);
        takeForms();
    }
}

QStringList Suggester::candidates(const WordContext &context, int count, QStringList *heldBack) const
{
    const bool latin = context.begun.isEmpty() ? context.latin : context.begun.front().script() == QChar::Script_Latin;
    const wordforms::FormIndex *forms = latin ? m_englishForms.get() : m_russianForms.get();
    // A few more than shown: what is dropped below makes room.
    const QStringList predicted =
        predictWords(m_model.get(), m_learning ? &m_learned : nullptr, context, count + 3, forms, grammar(),
                     m_learning ? &m_recent : nullptr, m_kinds.get(), &m_cache, m_lemmas.get(), heldBack);
    QStringList result;
    for (const QString &word : predicted) {
        // A word learned before misspellings were kept out (an older file,
        // another program's) is not offered either.
        if (m_learned.knows(word) && !isAccepted(word))
            continue;
        // Abbreviations ("км", "АН") only once the writer has typed them.
        if (text::looksLikeRussianAbbreviation(word) && !m_learned.knows(word))
            continue;
        // Where a word is written with ё and without it ("всё", "все"), both
        // are words: both are offered, without ё first, as most texts write it.
        // Not where the one without is only ё left out ("днём", "днем").
        if (word.contains(u'ё', Qt::CaseInsensitive) && forms) {
            const QString withoutYo = text::withoutYo(word);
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

bool Suggester::isAccepted(const QString &word) const
{
    if (word.isEmpty())
        return false;
    const QString folded = text::lookUpKey(word);
    if (m_ownWords.contains(folded))
        return true;
    const bool latin = spelling::mainScript(word) == spelling::WordScript::Latin;
    if (const wordforms::FormIndex *forms = latin ? m_englishForms.get() : m_russianForms.get()) {
        // As the dictionary writes it: "москва" is no word, "Москва" and "МОСКВА" are.
        const std::optional<wordforms::IndexedForm> found = forms->find(word);
        return found && (!found->text.front().isUpper() || word.front().isUpper());
    }
    if (!latin) {
        if (const morphology::Dictionary *dictionary = grammar())
            return !dictionary->analyse(word).empty();
    }
    // The counts hold only words the dictionaries know.
    return m_model && m_model->countOf(folded) > 0;
}

bool Suggester::isSeen(const QString &word) const
{
    return (m_model && m_model->countOf(text::lookUpKey(word)) > 0) || m_learned.knows(word);
}

void Suggester::learnAddedWord(const QString &word)
{
    const QString folded = text::lookUpKey(word);
    if (folded.isEmpty())
        return;
    m_ownWords.insert(folded);
    if (m_learning && !m_learned.knows(word))
        m_learned.learn(word, QString());
}

void Suggester::unlearnMisspelling(const QString &misspelt, const QString &correction)
{
    Q_UNUSED(correction);
    if (misspelt.isEmpty() || m_ownWords.contains(text::lookUpKey(misspelt)))
        return;
    m_learned.unlearn(misspelt);
    m_unjudged.erase(std::remove_if(m_unjudged.begin(), m_unjudged.end(),
                                    [&](const auto &typed) {
                                        return text::lookUpKey(typed.word) == text::lookUpKey(misspelt);
                                    }),
                     m_unjudged.end());
    saveLearned();
}

void Suggester::learn(const QString &word, const QString &previous, bool afterComma)
{
    if (!m_learning || word.isEmpty())
        return;
    // A phrase taken: its words typed one after another, a comma after
    // one kept between it and the next ("то, что").
    if (word.contains(u' ')) {
        QString before = previous;
        bool comma = afterComma;
        for (QString each : word.split(u' ', Qt::SkipEmptyParts)) {
            const bool endsInComma = each.endsWith(u',');
            if (endsInComma)
                each.chop(1);
            learn(each, before, comma);
            before = each;
            comma = endsInComma;
        }
        return;
    }
    // Nothing can judge it yet (the forms' index on its way, no morphology
    // or counts): it waits for the index.
    const bool latin = spelling::mainScript(word) == spelling::WordScript::Latin;
    const bool judgeable = (latin ? m_englishForms : m_russianForms) || !m_preparingForms;
    if (!judgeable && !m_ownWords.contains(text::lookUpKey(word))) {
        if (m_unjudged.size() < 1000)
            m_unjudged.push_back({word, previous, afterComma});
        return;
    }
    if (!isAccepted(word))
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
    m_learned.learn(kept, previous, sentenceStart, afterComma);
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
