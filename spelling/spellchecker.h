#pragma once

#include "speller.h"
#include "wordlist.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

template <typename T>
class QFutureWatcher;

namespace spelling {

// The window's spelling check: the switch, the dictionaries (loaded on a
// worker thread the first time the switch goes on, so the window never
// waits for them), the user's word list and the words ignored until the
// program ends.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    explicit SpellChecker(QObject *parent = nullptr);
    ~SpellChecker() override;

    // Where corrections find every form of a language's words; asked on a
    // worker thread once the dictionaries are in (the first time, making
    // the index takes seconds; until then the dictionaries' own search
    // corrects). Set before checking is first switched on.
    using FormsSource = std::function<std::shared_ptr<const wordforms::FormIndex>(Language)>;
    void setFormsSource(FormsSource source) { m_formsSource = std::move(source); }

    // Turns checking on or off. Turning it on throws Error naming each
    // dictionary that is missing; the languages that have one are checked.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // On, with the dictionaries loaded: words are being checked.
    bool isActive() const { return m_enabled && m_speller; }
    // Waits for the dictionaries if they are still loading (tests and
    // benchmarks), and for the word forms when `forms`.
    void waitUntilLoaded(bool forms = false);

    bool isKnown(QStringView word, WordScript script) const;
    // Whether the word at `word` of `text` is right where it stands (a
    // name in mid-sentence, a word the morphology vouches for: see
    // Speller::isRight), which is what a mark asks. `text` is the stretch
    // around it the caller read.
    bool isRightIn(QStringView text, const Word &word) const;
    // With the words around the marked one, those that fit them come first.
    QStringList suggestions(QStringView word, WordScript script, const Neighbours &neighbours = {}) const;

    // Known from now on and kept in the word list; throws Error when the
    // list cannot be written (the word stays known until the program ends).
    // Both need the dictionaries loaded, as the words they take come from
    // a marked word.
    void addToDictionary(const QString &word);
    // Known until the program ends.
    void ignore(const QString &word);

signals:
    // What counts as known has changed: dictionaries loaded, a word added.
    void wordsChanged();
    // The writer added the word to their word list.
    void wordAdded(const QString &word);
    // Something to tell the user that no command of theirs is waiting for.
    void problemFound(const QString &message);

private:
    struct Loaded;
    struct Forms;
    void startLoading(const QStringList &folders);
    void takeLoaded();
    void startLoadingForms();
    void takeForms();

    bool m_enabled = false;
    std::unique_ptr<Speller> m_speller;
    std::unique_ptr<UserWordList> m_wordList;
    QFutureWatcher<std::shared_ptr<Loaded>> *m_loading = nullptr;
    FormsSource m_formsSource;
    QFutureWatcher<std::shared_ptr<Forms>> *m_loadingForms = nullptr;
    bool m_watchingMorphology = false;
};

} // namespace spelling
