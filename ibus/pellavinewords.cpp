#include "pellavinewords.h"

#include "dictionaryfinder.h"
#include "error.h"
#include "formcache.h"
#include "modelfiles.h"
#include "spellchecker.h"
#include "suggester.h"
#include "wordscanner.h"

#include <QDebug>

namespace pellavineibus {

PellavineWords::PellavineWords(const QString &learnedPath, bool learning, QObject *parent)
    : QObject(parent)
    , m_suggester(new suggestions::Suggester(suggestions::defaultDataFolders(), learnedPath,
                                             suggestions::defaultCacheFolder(), this))
    , m_checker(new spelling::SpellChecker(this))
{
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

void PellavineWords::learn(const QString &word, const QString &previous)
{
    m_suggester->learn(word, previous);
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
    m_suggester->saveLearned();
}

QString PellavineWords::learnedWordsProblem() const
{
    return m_suggester->learnedWordsProblem();
}

} // namespace pellavineibus
