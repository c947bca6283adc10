#pragma once

#include "physicallayout.h"
#include "typingsession.h"
#include "wordcontext.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pellavineibus {

class WordHelp;

// A key as the input method framework reports it, without its types.
struct KeyEvent {
    enum class Named { None, BackSpace, Return, Tab, Escape, Pause, F7, Other };
    QString text;        // the character the system's layout gives, if any
    int x11Keycode = 0;  // the evdev code + 8
    Named named = Named::None;
    bool release = false;
    bool shift = false;
    bool control = false;
    bool alt = false;    // Alt, Super, Meta, Hyper: keys of shortcuts
    bool keypad = false;
    bool capsLock = false;
    bool modifierOnly = false; // Shift, Ctrl, Caps Lock… pressed by themselves
};

// What the client's input field is for, and what it can do.
struct FieldKind {
    bool surroundingText = false; // it tells the text around the caret
    bool hidden = false;          // a password or a PIN: nothing shown, nothing learned
    bool terminal = false;        // a terminal: what is typed may be a password prompt's
    bool isPrivate = false;       // it asked the input method to learn nothing
};

// What the input method does for one event, in order: deletions before the
// caret and text committed; then the state shown (the letters still being
// composed, the lookup table). `handled`: the key is used up; otherwise it
// goes on to the program as it was.
struct Reply {
    struct Step {
        int deleteBefore = 0; // characters before the caret, removed first
        QString commit;
    };
    std::vector<Step> steps;
    bool handled = false;
    QString preedit;
    QStringList candidates;
    QString label; // beside the lookup table: what its words are for
    // The words are found after the key (refreshed()), so no key waits for
    // the predictor; until then the table shows what it showed.
    bool wordsDue = false;
};

// One input context's typing, apart from IBus: the window's typing session
// (transliteration's combinations, the automatic space a taken word brings
// and the marks that go before it) on a model of the client's text before
// the caret, built from the surrounding text the client gives and what
// was typed here; the letters that may still change (a transliteration's
// "с" before an "h", a taken word's space before a mark) are shown in the
// preedit and committed once settled. Suggestions fill the lookup table
// (1–5 while a word is begun, Ctrl+1 … Ctrl+5 or Tab at any time take one);
// F7 offers the corrections of an unknown word before the caret, Pause
// turns the word before the caret into the other layout.
class InputSession
{
public:
    explicit InputSession(keyboard::PhysicalLayout layout, WordHelp *words = nullptr);

    keyboard::PhysicalLayout layout() const { return m_layout; }
    void setWords(WordHelp *words) { m_words = words; }

    Reply key(const KeyEvent &key);
    // A candidate clicked in the lookup table.
    Reply candidateClicked(int index);
    // The client's text around the caret (cursor and anchor in characters).
    void surroundingText(const QString &text, int cursor, int anchor);
    void setField(const FieldKind &field);
    const FieldKind &field() const { return m_field; }
    // The caret moved elsewhere, focus came or went, the client reset us:
    // nothing composed is kept (the client commits the preedit itself) and
    // the text before the caret is unknown until it is told again.
    void reset();
    // The words or the dictionaries came, or a key left them due: the
    // lookup table again.
    Reply refreshed();
    // Words found with each key's reply (tests) or after it (the engine).
    void setWordsAfterKeys(bool after) { m_wordsAfterKeys = after; }

    // Whether words typed here may be learned now (tests, the engine's log).
    bool learns() const;
    // The text before the caret as the session sees it, composed letters too.
    QString textBefore() const { return m_text + m_preedit; }

private:
    enum class Lookup { None, Words, Corrections };

    keyboard::TypingPlace place() const;
    int caret() const { return m_origin + int(m_text.size() + m_preedit.size()); }
    // Makes an edit of the typing session's (replacing what is before the
    // caret) and settles what may no longer change.
    void apply(const keyboard::TypedEdit &edit, Reply &reply);
    void commit(const QString &text, Reply &reply);
    void deleteBefore(int count, Reply &reply);
    // Commits every composed letter.
    void settleAll(Reply &reply);
    // How many of the last characters may still change with the next key.
    int pendingLength() const;
    // Text the program types by itself for a key passed on.
    void passedOn(const QString &typed);
    void forgetText();
    void wordEnded();
    bool echoedByClient(const QString &word) const;
    // The state to show after an event; the lookup table's words found
    // again where `findWords`.
    Reply finish(Reply reply, bool findWords = true);
    // The lookup table shows nothing, and says nothing beside it.
    void closeTable();
    void findCandidates();
    void takeCandidate(int index, Reply &reply);
    bool correct(Reply &reply);
    bool repairLayout(Reply &reply);
    void trim();

    keyboard::PhysicalLayout m_layout;
    WordHelp *m_words;
    keyboard::TypingSession m_session;
    FieldKind m_field;

    // The client's text before the caret as far as known (never the
    // preedit), starting at m_origin in the session's positions.
    QString m_text;
    int m_origin = 0;
    QString m_preedit;
    // The client's own last word on it, and what was typed since.
    QString m_told;
    bool m_everTold = false;
    bool m_textKnown = false; // told or typed since the text was last unknown
    QString m_unconfirmed;
    // The text as it was before each of our last edits, to tell a late word
    // of the client's from a change it made itself.
    std::vector<QString> m_states;

    Lookup m_lookup = Lookup::None;
    QStringList m_candidates;
    QString m_label;
    bool m_dismissed = false; // Escape closed the table until the next key that types
    int m_correctedLength = 0; // Corrections: the word's characters before the caret
    bool m_begun = false;      // Words: a word is begun, so 1–5 take one
    bool m_capsLock = false;
    bool m_wordsAfterKeys = false;
    bool m_wordsDue = false; // the table shows the words of an earlier state
};

} // namespace pellavineibus
