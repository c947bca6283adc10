#pragma once

#include "wordhelp.h"

#include <QObject>

#include <memory>

class QTimer;

namespace spelling {
class SpellChecker;
}
namespace suggestions {
class Suggester;
}

namespace pellavineibus {

// The window's own suggestions and spelling for the input method: the same
// models and dictionaries, loaded on worker threads after the start (a key
// typed meanwhile goes in at once, with the words known so far), and the
// same file of learned words under the same lock.
class PellavineWords : public QObject, public WordHelp
{
    Q_OBJECT

public:
    // `learnedPath`: the user's words (empty: none read or kept);
    // `learning`: whether words typed are learned (keeping texts is on).
    PellavineWords(const QString &learnedPath, bool learning, QObject *parent = nullptr);
    ~PellavineWords() override;

    // Starts loading the models and the dictionaries.
    void start();
    // Waits for the models (tests, benchmarks).
    void waitUntilLoaded();

    QStringList candidates(const suggestions::WordContext &context, int count) const override;
    void learn(const QString &word, const QString &previous, bool afterComma) override;
    bool spellingReady() const override;
    std::optional<QStringList> corrections(const QString &word, const spelling::Neighbours &around) const override;
    void save() override;
    void corrected(const QString &misspelt, const QString &correction) override;

    // Why the learned words' file is left alone, or empty.
    QString learnedWordsProblem() const;

signals:
    // Words or dictionaries arrived: what the lookup table shows may change.
    void changed();

private:
    suggestions::Suggester *m_suggester;
    spelling::SpellChecker *m_checker;
    QTimer *m_saving;
};

} // namespace pellavineibus
