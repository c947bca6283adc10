#include "pellavinewords.h"

#include "dictionaryfinder.h"
#include "error.h"
#include "formcache.h"
#include "modelfiles.h"
#include "spellchecker.h"
#include "suggester.h"
#include "wordscanner.h"

#include <QDebug>
#include <QTimer>

namespace pellavineibus {

namespace {

constexpr int savingPause = 2000; // ms

} // namespace

PellavineWords::PellavineWords(const QString &learnedPath, bool learning, QObject *parent)
    : QObject(parent)
    , m_suggester(new suggestions::Suggester(suggestions::defaultDataFolders(), learnedPath,
                                             suggestions::defaultCacheFolder(), this))
    , m_checker(new spelling::SpellChecker(this))
    , m_saving(new QTimer(this))
{
    // Words learned are kept on disk a moment after the typing pauses, so
    // the window sees them and none is lost if the session ends abruptly.
    m_saving->setSingleShot(true);
    m_saving->setInterval(savingPause);
    connect(m_saving, &QTimer::timeout, this, &PellavineWords::save);
    m_suggester->setLearning(learning);
    // Corrections from every form of the words, as the window's.
    m_checker->setFormsSource([](spelling::Language language) {
        return suggestions::preparedForms(language, suggestions::defaultDataFolders(), spelling::dictionaryFolders(),
                                          suggestions::defaultCacheFolder());
    });
    connect(m_suggester, &suggestions::Suggester::modelsLoaded, this, &PellavineWords::changed);
    connect(m_checker, &spelling::SpellChecker::wordsChanged, this, &PellavineWords::changed);
    connect(m_checker, &spelling::SpellChecker::problemFound, this,
            [](const QString &message) { qWarning().noquote() << message; });
}

PellavineWords::~PellavineWords() = default;

void PellavineWords::start()
{
    m_suggester->setEnabled(true);
    try {
        m_checker->setEnabled(true);
    } catch (const Error &error) {
        // A language without its dictionary is not corrected; the other is.
        qWarning().noquote() << error.what();
    }
}

void PellavineWords::waitUntilLoaded()
{
    m_suggester->waitUntilLoaded();
    m_checker->waitUntilLoaded(true);
}

QStringList PellavineWords::candidates(const suggestions::WordContext &context, int count) const
{
    return m_suggester->candidates(context, count);
}

void PellavineWords::learn(const QString &word, const QString &previous, bool afterComma)
{
    m_suggester->learn(word, previous, afterComma);
    m_saving->start();
}

bool PellavineWords::spellingReady() const
{
    return m_checker->isActive();
}

std::optional<QStringList> PellavineWords::corrections(const QString &word, const spelling::Neighbours &around) const
{
    if (!m_checker->isActive())
        return std::nullopt;
    const spelling::WordScript script = spelling::scriptOf(word);
    if (m_checker->isKnown(word, script))
        return std::nullopt;
    return m_checker->suggestions(word, script, around);
}

void PellavineWords::save()
{
    m_saving->stop();
    m_suggester->saveLearned();
}

void PellavineWords::corrected(const QString &misspelt, const QString &correction)
{
    m_suggester->unlearnMisspelling(misspelt, correction);
}

QString PellavineWords::learnedWordsProblem() const
{
    return m_suggester->learnedWordsProblem();
}

} // namespace pellavineibus
