#include "spellchecker.h"

#include "backgroundpool.h"
#include "error.h"
#include "morphdictionary.h"
#include "residentmemory.h"

#include <QFutureWatcher>
#include <QtConcurrentRun>

#include <utility>

namespace spelling {

struct SpellChecker::Loaded {
    std::unique_ptr<Speller> speller;
    std::unique_ptr<UserWordList> wordList;
    QString wordListProblem;
};

struct SpellChecker::Forms {
    std::shared_ptr<const wordforms::FormIndex> russian;
    std::shared_ptr<const wordforms::FormIndex> english;
};

SpellChecker::SpellChecker(QObject *parent)
    : QObject(parent)
{
}

SpellChecker::~SpellChecker()
{
    // A load still running finishes on its own; its result is dropped.
    if (m_loading)
        m_loading->disconnect(this);
    if (m_loadingForms)
        m_loadingForms->disconnect(this);
}

void SpellChecker::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    emit wordsChanged();
    if (!on)
        return;
    const QStringList folders = dictionaryFolders();
    if (!m_speller && !m_loading)
        startLoading(folders);
    QStringList missing;
    for (Language language : {Language::Russian, Language::English}) {
        if (!findDictionary(language, folders))
            missing << missingDictionaryMessage(language, folders);
    }
    if (!missing.isEmpty())
        throw Error(missing.join(QStringLiteral(".\n\n")));
}

void SpellChecker::startLoading(const QStringList &folders)
{
    m_loading = new QFutureWatcher<std::shared_ptr<Loaded>>(this);
    connect(m_loading, &QFutureWatcherBase::finished, this, &SpellChecker::takeLoaded);
    const QString wordListPath = UserWordList::defaultPath();
    m_loading->setFuture(QtConcurrent::run(&backgroundPool(), [folders, wordListPath] {
        auto loaded = std::make_shared<Loaded>();
        loaded->speller = std::make_unique<Speller>(folders);
        loaded->wordList = std::make_unique<UserWordList>(wordListPath);
        loaded->wordListProblem = loaded->wordList->load();
        for (const QString &word : loaded->wordList->words())
            loaded->speller->accept(word);
        residentmemory::releaseFreed(); // what reading the dictionaries took on the way
        return loaded;
    }));
}

void SpellChecker::takeLoaded()
{
    if (!m_loading)
        return;
    QFutureWatcher<std::shared_ptr<Loaded>> *watcher = std::exchange(m_loading, nullptr);
    watcher->disconnect(this);
    const std::shared_ptr<Loaded> loaded = watcher->result();
    watcher->deleteLater();
    m_speller = std::move(loaded->speller);
    m_wordList = std::move(loaded->wordList);
    // The grammar that ranks corrections by the words around, opened on a
    // thread of its own before the first correction is asked for; once in,
    // it tells names and words the dictionary lacks, so the marks are
    // looked at again.
    if (!m_watchingMorphology) {
        m_watchingMorphology = true;
        auto *opening = new QFutureWatcher<std::shared_ptr<const morphology::Dictionary>>(this);
        connect(opening, &QFutureWatcherBase::finished, this, [this, opening] {
            opening->deleteLater();
            emit wordsChanged();
        });
        opening->setFuture(morphology::Dictionary::sharedOpening());
    }
    startLoadingForms();
    emit wordsChanged();
    QStringList problems = m_speller->problems();
    if (!loaded->wordListProblem.isEmpty())
        problems << loaded->wordListProblem;
    if (!problems.isEmpty())
        emit problemFound(problems.join(QStringLiteral(".\n\n")));
}

void SpellChecker::startLoadingForms()
{
    if (!m_formsSource)
        return;
    m_loadingForms = new QFutureWatcher<std::shared_ptr<Forms>>(this);
    connect(m_loadingForms, &QFutureWatcherBase::finished, this, &SpellChecker::takeForms);
    m_loadingForms->setFuture(QtConcurrent::run(&backgroundPool(), [source = m_formsSource] {
        auto forms = std::make_shared<Forms>();
        forms->russian = source(Language::Russian);
        forms->english = source(Language::English);
        return forms;
    }));
}

void SpellChecker::takeForms()
{
    if (!m_loadingForms)
        return;
    QFutureWatcher<std::shared_ptr<Forms>> *watcher = std::exchange(m_loadingForms, nullptr);
    watcher->disconnect(this);
    const std::shared_ptr<Forms> forms = watcher->result();
    watcher->deleteLater();
    m_speller->setFormIndex(Language::Russian, forms->russian);
    m_speller->setFormIndex(Language::English, forms->english);
    // What the forms tell of a word the dictionary lacks (a commoner word
    // a letter away) may change its mark.
    emit wordsChanged();
}

void SpellChecker::waitUntilLoaded(bool forms)
{
    if (m_loading) {
        m_loading->waitForFinished();
        takeLoaded();
    }
    if (forms && m_loadingForms) {
        m_loadingForms->waitForFinished();
        takeForms();
    }
    if (m_watchingMorphology && !morphology::Dictionary::sharedIfOpened()) {
        morphology::Dictionary::sharedOpening().waitForFinished();
        emit wordsChanged();
    }
}

bool SpellChecker::isKnown(QStringView word, WordScript script) const
{
    return !isActive() || m_speller->isKnown(word, script);
}

bool SpellChecker::isRightIn(QStringView text, const Word &word) const
{
    return !isActive() || m_speller->isRightIn(text, word);
}

QStringList SpellChecker::suggestions(QStringView word, WordScript script, const Neighbours &neighbours) const
{
    return isActive() ? m_speller->suggestions(word, script, 5, neighbours) : QStringList();
}

void SpellChecker::addToDictionary(const QString &word)
{
    if (!m_speller)
        return;
    m_speller->accept(word);
    // Words another window added meanwhile count as known from now on too.
    const auto acceptListed = [this] {
        for (const QString &listed : m_wordList->words())
            m_speller->accept(listed);
        emit wordsChanged();
    };
    try {
        m_wordList->add(word);
    } catch (...) {
        acceptListed();
        emit wordAdded(word);
        throw;
    }
    acceptListed();
    emit wordAdded(word);
}

void SpellChecker::ignore(const QString &word)
{
    if (!m_speller)
        return;
    m_speller->accept(word);
    emit wordsChanged();
}

} // namespace spelling
