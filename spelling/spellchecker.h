#pragma once

#include "speller.h"
#include "wordlist.h"

#include <QObject>
#include <QStringList>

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

    // Turns checking on or off. Turning it on throws Error naming each
    // dictionary that is missing; the languages that have one are checked.
    void setEnabled(bool on);
    bool isEnabled() const { return m_enabled; }
    // On, with the dictionaries loaded: words are being checked.
    bool isActive() const { return m_enabled && m_speller; }
    // Waits for the dictionaries if they are still loading (tests and
    // benchmarks).
    void waitUntilLoaded();

    bool isKnown(QStringView word, WordScript script) const;
    QStringList suggestions(QStringView word, WordScript script) const;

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
    // Something to tell the user that no command of theirs is waiting for.
    void problemFound(const QString &message);

private:
    struct Loaded;
    void startLoading(const QStringList &folders);
    void takeLoaded();

    bool m_enabled = false;
    std::unique_ptr<Speller> m_speller;
    std::unique_ptr<UserWordList> m_wordList;
    QFutureWatcher<std::shared_ptr<Loaded>> *m_loading = nullptr;
};

} // namespace spelling
