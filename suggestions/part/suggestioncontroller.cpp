#include "suggestioncontroller.h"
#include "text/capitals.h"
#include "text/characters.h"
#include "text/stressmark.h"

#include "clientarea.h"
#include "commands.h"
#include "currentsettings.h"
#include "keepingsettings.h"
#include "learnedwords.h"
#include "featurecontext.h"
#include "otherwindow.h"
#include "statefile.h"
#include "error.h"
#include "errorreport.h"
#include "formcache.h"
#include "keyboardcontroller.h"
#include "modelfiles.h"
#include "morphologynotice.h"
#include "noticebar.h"
#include "predictor.h"
#include "suggester.h"
#include "suggestionstrip.h"
#include "symbolkeys.h"
#include "textarea.h"
#include "wordcontext.h"

#include <QAction>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace {

// Enough of the text before the caret to know the word begun and the one before.
constexpr int contextLength = 200;

// The context of the text that ends at `caret`.
suggestions::WordContext contextBefore(const QString &before, int caret)
{
    const QString near = before.right(contextLength);
    suggestions::WordContext context = suggestions::wordContextBefore(near);
    context.begunStart += caret - int(near.size());
    return context;
}

} // namespace

// The text area's, or what was typed into the window in front since its
// focus came.
suggestions::WordContext SuggestionController::contextAtCaret() const
{
    if (const OtherWindow *other = typingElsewhere(m_context))
        return contextBefore(other->textBefore(), other->caret());
    const int caret = m_text->caretPosition();
    const int from = std::max(0, caret - contextLength);
    return contextBefore(m_text->text({from, caret}), caret);
}

int SuggestionController::caret() const
{
    const OtherWindow *other = typingElsewhere(m_context);
    return other ? other->caret() : m_text->caretPosition();
}

namespace {

} // namespace

SuggestionController::SuggestionController(FeatureContext &context, KeyboardController *keyboard, ClientArea *clientArea)
    : QObject(context.window)
    , m_text(context.text)
    , m_commands(context.commands)
    , m_keyboard(keyboard)
    , m_clientArea(clientArea)
    , m_morphology(MorphologyNotice::of(context))
    , m_context(context)
{
    // The user's words live beside the word list.
    const QString learnedPath =
        context.state.path().isEmpty() ? QString() : suggestions::LearnedWords::defaultPath();
    m_suggester = new suggestions::Suggester(suggestions::defaultDataFolders(), learnedPath,
                                             suggestions::defaultCacheFolder(), this);
    m_suggester->setLearning(context.settings.get().isOn(keeping::setting::keepTexts));
    context.commands.addSwitch({.name = "WordSuggestions", .in = shell::groups::WindowSuggestions,
                                .caption = u"Word Suggestions", .checkable = true,
                                .remembered = shell::StateKey{"wordSuggestions"}},
                               {.apply = [this](bool on, bool) {
                                   setEnabled(on);
                                   return true;
                               }});
    QWidget *window = context.window;
    if (const QString problem = m_suggester->learnedWordsProblem(); !problem.isEmpty()) {
        // Told once, when the window is up.
        QTimer::singleShot(0, this, [problem] { ErrorReport::report(std::make_exception_ptr(Error(problem))); });
    }
    connect(m_suggester, &suggestions::Suggester::modelsLoaded, this, &SuggestionController::showCandidates);
    // What failed on the worker (no memory for the counts, a text unread)
    // goes to the error report, after the watcher's signal has returned.
    connect(
        m_suggester, &suggestions::Suggester::problemFound, this,
        [](const QString &problem) { ErrorReport::report(std::make_exception_ptr(Error(problem))); },
        Qt::QueuedConnection);
    // A first start without prepared files: the counts come first, and the
    // strip says the forms are on their way; where they cannot be kept, it
    // is said once.
    connect(m_suggester, &suggestions::Suggester::formsPreparingChanged, this, [this, notice = context.notice] {
        if (m_strip)
            m_strip->setNote(m_suggester->isPreparingForms() ? QStringLiteral("Preparing word forms\u2026") : QString());
        const QString problem = suggestions::cacheProblem();
        if (!m_suggester->isPreparingForms() && !problem.isEmpty() && !m_cacheProblemTold) {
            m_cacheProblemTold = true;
            notice->tell(QStringLiteral("Word forms cannot be kept in the cache folder (%1); they are made again at "
                                        "each start.")
                             .arg(problem));
        }
    });
    connect(m_text, &TextArea::caretMoved, this, &SuggestionController::showCandidates);
    if (context.otherWindow)
        connect(context.otherWindow, &OtherWindow::textChanged, this, &SuggestionController::showCandidates);
    // After the keyboard has followed the change: it knows what was typed.
    connect(m_text, &TextArea::changed, this, &SuggestionController::learnTypedWord);
    // Shown in the case they would go in.
    connect(m_keyboard, &KeyboardController::caseChanged, this, &SuggestionController::showCandidates);
    // Ctrl+1 … Ctrl+5 take the first to fifth, wherever the focus is.
    QList<QKeySequence> keys;
    for (int i = 0; i < SuggestionStrip::candidateCount; ++i) {
        auto *take = new QAction(window);
        take->setObjectName(QStringLiteral("TakeSuggestion%1").arg(i + 1));
        take->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key(Qt::Key_1 + i)));
        take->setShortcutContext(Qt::WindowShortcut);
        take->setEnabled(false);
        connect(take, &QAction::triggered, this, [this, i] { ErrorReport::run([&] { takeCandidate(i); }); });
        window->addAction(take);
        m_takeCandidate.push_back(take);
        keys << take->shortcut();
    }
    m_text->setCommandShortcuts(m_text->commandShortcuts() + keys);
}

void SuggestionController::setEnabled(bool on)
{
    if (on && !m_strip) {
        // Made the first time it is shown: a window without it starts as designed.
        m_strip = new SuggestionStrip(m_clientArea);
        m_clientArea->setStrip(m_strip, [strip = m_strip] {
            // The words shown, then the symbols.
            ClientArea::ButtonRows rows(2);
            for (QPushButton *button : strip->candidateButtons()) {
                if (button->isEnabled())
                    rows[0].push_back(button);
            }
            for (QPushButton *button : strip->symbolButtons())
                rows[1].push_back(button);
            return rows;
        });
        connect(m_strip, &SuggestionStrip::candidatesShown, m_clientArea, &ClientArea::stripRowsChanged);
        connect(m_strip, &SuggestionStrip::candidateChosen, this,
                [this](int index) { ErrorReport::run([&] { takeCandidate(index); }); });
        m_strip->setNote(m_suggester->isPreparingForms() ? QStringLiteral("Preparing word forms\u2026") : QString());
        connect(m_strip, &SuggestionStrip::symbolChosen, this,
                [this](char16_t c) { ErrorReport::run([&] { typeSymbol(c); }); });
    }
    for (QAction *take : m_takeCandidate)
        take->setEnabled(on);
    m_on = on;
    m_clientArea->setStripShown(on);
    // At a start the counts and the morphology are read once the window is
    // up: it comes up sharing the processor with nothing of ours.
    m_commands.whenWindowUp([this] { offerIfOn(); });
}

void SuggestionController::offerIfOn()
{
    m_suggester->setEnabled(m_on);
    // The suggester opens the morphology itself, off the window's thread;
    // where it is refused, the bar says so.
    if (m_on)
        m_morphology.whenOpened(this);
    showCandidates();
}

void SuggestionController::showCandidates()
{
    if (!m_suggester || !m_suggester->isEnabled() || !m_strip)
        return;
    const suggestions::WordContext context = contextAtCaret();
    // Shown as they would go in: in the case the word was begun in, a
    // capital first at a sentence's start or under a pending Shift.
    QStringList shown;
    for (const QString &word : m_suggester->candidates(context)) {
        QString cased = suggestions::shownLike(word, context, m_keyboard->caseState().capsLockOn);
        if (m_keyboard->caseState().shiftOn && context.begun.isEmpty())
            cased = text::capitalized(cased);
        shown << cased;
    }
    m_strip->showCandidates(shown);
}

void SuggestionController::takeCandidate(int index)
{
    const QString word = m_strip ? m_strip->candidates().value(index) : QString();
    if (word.isEmpty() || !m_suggester->isEnabled())
        return;
    OtherWindow *other = typingElsewhere(m_context);
    if (other && !other->ready())
        return;
    const suggestions::WordContext context = contextAtCaret();
    // The word begun gives way to the whole word and a space: one edit.
    m_keyboard->takeWord(word, caret() - int(context.begunStart));
    // Another program's field may be a password's: nothing learned there.
    if (!other)
        m_suggester->learn(word, context.previous, context.afterComma);
    m_text->setFocus();
    showCandidates();
}

void SuggestionController::typeSymbol(char16_t character)
{
    if (character != text::stressMark) {
        m_keyboard->typeCharacter(character);
        return;
    }
    // After the vowel before the caret, in the word begun; the caret stays.
    OtherWindow *other = typingElsewhere(m_context);
    if (other && !other->ready())
        return;
    const suggestions::WordContext context = contextAtCaret();
    const qsizetype at = keyboard::stressMarkPosition(context.begun);
    if (other) {
        if (at >= 0)
            other->typeBack(QString(QChar(text::stressMark)), int(context.begun.size() - at));
        return;
    }
    m_text->setFocus();
    if (at < 0 || !m_text->selection().isEmpty())
        return;
    const int caret = m_text->caretPosition();
    m_text->setSelStart(int(context.begunStart + at));
    m_text->setSelText(QString(QChar(text::stressMark)), TextArea::HistoryStep::Typing);
    m_text->setSelStart(caret + 1);
}

void SuggestionController::learnTypedWord(int position, int removed, int added)
{
    // Typing ends a word with a space, a mark or a line break: that word is
    // learned when each of its letters was typed here. Pasted text, an
    // opened file or a restored one is not typing.
    Q_UNUSED(removed);
    if (!m_suggester || !m_suggester->isEnabled() || added < 1 || added > 2 || !m_text->isTypingChange())
        return;
    const QString inserted = m_text->text({position, position + added});
    if (inserted.isEmpty() || text::isLetterOrMark(inserted.front()) || inserted.front().isNumber()
        || text::isHyphen(inserted.front()) || text::isApostrophe(inserted.front())
        || (added == 2 && inserted != QLatin1String("\r\n")))
        return;
    const int from = std::max(0, position - contextLength);
    const QString before = m_text->text({from, position});
    const suggestions::WordContext ended = suggestions::wordContextBefore(before);
    if (ended.begun.isEmpty())
        return;
    const int wordStart = position - int(ended.begun.size());
    if (!m_keyboard->session().wasTyped(wordStart, position))
        return;
    // A piece of a longer token ("Tr0ub4dor", "abc123"): a password or a
    // code, not a word.
    const QChar joined = wordStart > from ? before.at(wordStart - from - 1) : QChar();
    if (joined.isLetterOrNumber())
        return;
    m_suggester->learn(ended.begun, ended.previous, ended.afterComma);
}
