#pragma once

// Word suggestions at work on the text area: the strip between the text
// area and the keys, its candidates for the word before the caret, taking
// one (a click, Ctrl+1 … Ctrl+5), the symbol keys, and the user's words
// learned from typing.

#include <QObject>

#include <vector>

struct FeatureContext;
class ClientArea;
class Commands;
class KeyboardController;
class MorphologyNotice;
class QAction;
class QWidget;
class SuggestionStrip;
class TextArea;
namespace suggestions {
class Suggester;
struct WordContext;
}

class SuggestionController : public QObject
{
    Q_OBJECT

public:
    // Declares Window > Word Suggestions; the window takes the Ctrl+1 …
    // Ctrl+5 actions. A window that remembers nothing learns nothing either.
    SuggestionController(FeatureContext &context, KeyboardController *keyboard, ClientArea *clientArea);

    suggestions::Suggester *suggester() const { return m_suggester; }
    // The switch: the strip shown (made the first time) and candidates offered.
    void setEnabled(bool on);
    void showCandidates();

private:
    suggestions::WordContext contextAtCaret() const;
    int caret() const;
    void takeCandidate(int index);
    void typeSymbol(char16_t character);
    void learnTypedWord(int position, int removed, int added);
    void offerIfOn();

    TextArea *m_text;
    Commands &m_commands;
    KeyboardController *m_keyboard;
    ClientArea *m_clientArea;
    MorphologyNotice &m_morphology; // says where agreement's morphology is missing
    suggestions::Suggester *m_suggester = nullptr;
    SuggestionStrip *m_strip = nullptr;
    std::vector<QAction *> m_takeCandidate; // Ctrl+1 … Ctrl+5
    bool m_cacheProblemTold = false;
    bool m_on = false;
    FeatureContext &m_context;
};
