// The main window's word suggestions: the strip between the text area and
// the keys, its candidates for the word before the caret, taking one, the
// symbol keys, the user's words learned from typing, and the Latin hints
// the letter keys show in a physical Russian mode.

#include "mainwindow.h"

#include "clientarea.h"
#include "errorreport.h"
#include "keyhints.h"
#include "keptfolder.h"
#include "modelfiles.h"
#include "predictor.h"
#include "suggester.h"
#include "suggestionstrip.h"
#include "symbolkeys.h"
#include "textarea.h"
#include "wordcontext.h"

#include <QAction>
#include <QFileInfo>
#include <QLayout>

using shell::StateKey;

namespace {

// Enough of the text before the caret to know the word begun and the one before.
constexpr int contextLength = 200;

suggestions::WordContext contextAtCaret(const TextArea &text)
{
    const int caret = text.caretPosition();
    const int from = std::max(0, caret - contextLength);
    suggestions::WordContext context = suggestions::wordContextBefore(text.text({from, caret}));
    context.begunStart += from;
    return context;
}

} // namespace

void MainWindow::connectSuggestions()
{
    // The user's words live beside the word list; a window that remembers
    // nothing (tests) learns nothing either.
    const QString learned = m_state.path().isEmpty() ? QString() : suggestions::LearnedWords::defaultPath();
    m_suggester = new suggestions::Suggester(suggestions::defaultDataFolders(), learned, this);
    m_suggester->setLearning(m_settings.keepsTexts());
    connect(m_suggester, &suggestions::Suggester::modelsLoaded, this, &MainWindow::showCandidates);
    connect(m_textArea, &TextArea::caretMoved, this, [this] {
        if (m_textArea->caretPosition() != m_provisionalSpace)
            m_provisionalSpace = -1;
        showCandidates();
    });
    connect(m_textArea, &TextArea::changed, this, &MainWindow::learnTypedWord);
    // Ctrl+1 … Ctrl+5 take the first to fifth, wherever the focus is.
    QList<QKeySequence> keys;
    for (int i = 0; i < SuggestionStrip::candidateCount; ++i) {
        auto *take = new QAction(this);
        take->setObjectName(QStringLiteral("TakeSuggestion%1").arg(i + 1));
        take->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key(Qt::Key_1 + i)));
        take->setShortcutContext(Qt::WindowShortcut);
        take->setEnabled(false);
        connect(take, &QAction::triggered, this, [this, i] { ErrorReport::run([&] { takeCandidate(i); }); });
        addAction(take);
        m_takeCandidate.push_back(take);
        keys << take->shortcut();
    }
    m_textArea->setCommandShortcuts(m_textArea->commandShortcuts() + keys);
    showSwitch(Command::WordSuggestions);
}

void MainWindow::setWordSuggestions(bool on)
{
    if (on && !m_strip) {
        // Made the first time it is shown: a window without it starts as designed.
        m_strip = new SuggestionStrip(m_clientArea);
        m_clientArea->setStrip(m_strip);
        connect(m_strip, &SuggestionStrip::candidateChosen, this,
                [this](int index) { ErrorReport::run([&] { takeCandidate(index); }); });
        connect(m_strip, &SuggestionStrip::symbolChosen, this,
                [this](char16_t c) { ErrorReport::run([&] { typeSymbol(c); }); });
    }
    for (QAction *take : m_takeCandidate)
        take->setEnabled(on);
    m_suggester->setEnabled(on);
    if (m_clientArea->isStripShown() != on) {
        m_clientArea->setStripShown(on);
        if (!m_clientArea->isResizable()) {
            layout()->activate();
            fitToScreen();
        }
    }
    showCandidates();
}

void MainWindow::showCandidates()
{
    if (!m_suggester || !m_suggester->isEnabled() || !m_strip)
        return;
    const suggestions::WordContext context = contextAtCaret(*m_textArea);
    // Shown as they would go in: in the case the word was begun in, a
    // capital first under a pending Shift.
    QStringList shown;
    for (const QString &word : m_suggester->candidates(context)) {
        QString cased = suggestions::casedLike(word, context.begun, m_case.capsLockOn);
        if (m_case.shiftOn && context.begun.isEmpty() && !cased.isEmpty())
            cased[0] = cased[0].toUpper();
        shown << cased;
    }
    m_strip->showCandidates(shown);
}

void MainWindow::takeCandidate(int index)
{
    const QString word = m_strip ? m_strip->candidates().value(index) : QString();
    if (word.isEmpty() || !m_suggester->isEnabled())
        return;
    const suggestions::WordContext context = contextAtCaret(*m_textArea);
    const int caret = m_textArea->caretPosition();
    // The word begun gives way to the whole word and a space: one edit.
    m_textArea->replaceRangeAsOneEdit({int(context.begunStart), caret}, word + u' ');
    m_provisionalSpace = m_textArea->caretPosition();
    m_suggester->learn(word, context.previous);
    m_textArea->setFocus();
    if (m_case.shiftOn) { // used up as a letter key would
        m_case.characterWritten();
        showCaseCaptions();
    }
    showCandidates();
}

void MainWindow::typeSymbol(char16_t character)
{
    if (character != keyboard::stressMark) {
        typeCharacter(character);
        return;
    }
    // After the vowel before the caret, in the word begun; the caret stays.
    const suggestions::WordContext context = contextAtCaret(*m_textArea);
    const qsizetype at = keyboard::stressMarkPosition(context.begun);
    m_textArea->setFocus();
    if (at < 0 || !m_textArea->selection().isEmpty())
        return;
    const int caret = m_textArea->caretPosition();
    m_textArea->setSelStart(int(context.begunStart + at));
    m_textArea->setSelText(QString(QChar(keyboard::stressMark)), TextArea::HistoryStep::Typing);
    m_textArea->setSelStart(caret + 1);
}

void MainWindow::learnTypedWord(int position, int removed, int added)
{
    // Typing ends a word with a space, a mark or a line break: that word is
    // learned. Pasted text, an opened file or a restored one is not typing.
    Q_UNUSED(removed);
    if (!m_suggester || !m_suggester->isEnabled() || added < 1 || added > 2)
        return;
    const QString inserted = m_textArea->text({position, position + added});
    if (inserted.isEmpty() || suggestions::isWordCharacter(inserted.front()) || inserted.front() == u'-'
        || inserted.front() == u'\'' || (added == 2 && inserted != QLatin1String("\r\n")))
        return;
    const int from = std::max(0, position - contextLength);
    const suggestions::WordContext ended = suggestions::wordContextBefore(m_textArea->text({from, position}));
    if (!ended.begun.isEmpty())
        m_suggester->learn(ended.begun, ended.previous);
}

void MainWindow::showKeyHints()
{
    const keyboard::PhysicalLayout layout = physicalLayout();
    for (KeyButton *button : m_keys) {
        if (button && button->key().kind == keyboard::KeyKind::Letter)
            button->setHint(keyboard::latinHint(layout, button->key().character));
    }
}
