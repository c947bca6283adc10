#pragma once

#include "formindex.h"
#include "learnedwords.h"
#include "lemmapairs.h"
#include "predictioncache.h"
#include "recentforms.h"
#include "wordclasses.h"
#include "wordcontext.h"
#include "wordmodel.h"

#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <memory>

template <typename T>
class QFutureWatcher;

namespace morphology {
class Dictionary;
}

namespace suggestions {

// The window's word suggestions: the models, loaded on a worker thread the
// first time suggestions are switched on and filtered by the spelling
// dictionaries, so a misspelling is never offered; and the user's own
// words, learned from typing while keeping texts is allowed.
class Suggester : public QObject
{
    Q_OBJECT

public:
    // `dataFolders`: where the models are looked for; `learnedPath`: the
    // user's words (empty: nothing is learned or kept); `cacheFolder`: where
    // every form of the words is indexed (empty: not used).
    Suggester(QStringList dataFolders, const QString &learnedPath, const QString &cacheFolder = QString(),
              QObject *parent = nullptr);
    ~Suggester() override;

    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // Waits for the models if they are still loading (tests, benchmarks).
    void waitUntilLoaded();
    bool hasModel() const { return m_model && !m_model->isEmpty(); }
    bool isPreparingForms() const { return m_preparingForms != nullptr; }
    const WordModel *model() const { return m_model.get(); }

    // `heldBack`: what the grammar or the forms people write kept back (predictWords()).
    QStringList candidates(const WordContext &context, int count = 5, QStringList *heldBack = nullptr) const;

    // A word typed to its end after `previous`, `afterComma` when a comma
    // stood between (words with spaces between, a comma after one or not:
    // each after the one before); learned only while learning,
    // and only a word the spelling dictionaries accept or the writer's own
    // word list has: never a misspelling, nor letters typed in the wrong
    // layout. Until the forms' index is in, the morphology or the counts
    // decide; a word none of them can judge yet waits for the index.
    void learn(const QString &word, const QString &previous, bool afterComma = false);
    // Whether `word`, in the case written, is a word to learn and offer.
    bool isAccepted(const QString &word) const;
    // Whether a counted text or the learned words have the word (any case).
    bool isSeen(const QString &word) const;
    void setLearning(bool on);
    // Keeps what was learned on disk (at endings and now and then).
    void saveLearned();
    void forgetLearned();
    // Why the learned words' file is left alone (too large, unreadable), or empty.
    QString learnedWordsProblem() const { return m_learned.problem(); }

    // Tests: what makes the counts instead of the data packages (one that
    // throws, as building does without the memory).
    using ModelMaker = std::function<std::unique_ptr<WordModel>()>;
    void setModelMaker(ModelMaker maker) { m_modelMaker = std::move(maker); }

public slots:
    // The writer added the word to their word list: accepted, and learned
    // as typed once.
    void learnAddedWord(const QString &word);
    // The writer replaced the word by a correction from the spelling menu:
    // unlearned with its pairs, never offered again.
    void unlearnMisspelling(const QString &misspelt, const QString &correction = QString());

signals:
    // The models are loaded, or what joins them later: candidates may change.
    void modelsLoaded();
    // The forms' indexes are being made (a first start without prepared
    // files), or are ready: isPreparingForms() says which.
    void formsPreparingChanged();
    // Making the counts, the kinds of word or the forms failed (no memory,
    // a source unread or cut at its bound): what to tell. Suggestions go on
    // with what there is.
    void problemFound(const QString &problem);

private:
    struct Loaded {
        std::shared_ptr<WordModel> model;
        QStringList problems; // of the sources counted
    };
    struct Forms {
        std::shared_ptr<const wordforms::FormIndex> russian;
        std::shared_ptr<const wordforms::FormIndex> english;
    };
    // The morphology, opened on the worker thread, and the kinds of word
    // read with it.
    struct Kinds {
        std::shared_ptr<const morphology::Dictionary> grammar;
        std::shared_ptr<const WordClasses> kinds;
        std::shared_ptr<const LemmaPairs> lemmas;
    };
    const morphology::Dictionary *grammar() const;
    template <typename T>
    std::optional<T> resultOf(QFutureWatcher<T> &watcher);
    bool isWordWithoutYo(const QString &word) const;
    void takeModel();
    void takeForms();
    void takeKinds();

    QStringList m_dataFolders;
    QString m_cacheFolder;
    LearnedWords m_learned;
    // The writer's word list (spelling's), folded, read with the learned words.
    QSet<QString> m_ownWords;
    // Words typed to their end before anything could judge them: learned
    // once the forms' index is in, if it accepts them.
    struct Typed {
        QString word;
        QString previous;
        bool afterComma = false;
    };
    std::vector<Typed> m_unjudged;
    RecentForms m_recent;
    std::shared_ptr<WordModel> m_model;
    std::shared_ptr<const wordforms::FormIndex> m_russianForms;
    std::shared_ptr<const wordforms::FormIndex> m_englishForms;
    QFutureWatcher<Loaded> *m_loading = nullptr;
    ModelMaker m_modelMaker;
    QFutureWatcher<Forms> *m_preparingForms = nullptr;
    // Which kinds of word follow which, read from the model's pairs once it is in.
    std::shared_ptr<const WordClasses> m_kinds;
    // The pairs added up by the first word's lemma, read with the kinds.
    std::shared_ptr<const LemmaPairs> m_lemmas;
    std::shared_ptr<const morphology::Dictionary> m_grammar;
    QFutureWatcher<Kinds> *m_readingKinds = nullptr;
    // What the next key's candidates ask again.
    mutable PredictionCache m_cache;
    bool m_enabled = false;
    bool m_learning = true;
    int m_unsaved = 0;
};

} // namespace suggestions
