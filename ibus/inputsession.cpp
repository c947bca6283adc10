#include "inputsession.h"

#include "predictor.h"
#include "text/characters.h"
#include "text/words.h"
#include "wordhelp.h"

#include <algorithm>

namespace pellavineibus {

using keyboard::PhysicalLayout;
using keyboard::TypedEdit;

namespace {

// As many words as the window's strip shows, taken by the same numbers.
constexpr int shownCandidates = 5;
// Enough text before the caret for the word begun and the three before it.
constexpr int contextLength = 200;
// The text before the caret kept; older text is dropped.
constexpr int keptLength = 400;
// States of the text kept while the client's word on it may lag behind.
constexpr std::size_t keptStates = 32;
// The keys that may complete a transliteration's combination.
constexpr char16_t combiningKeys[] = u"abcdefghijklmnopqrstuvwxyz'#";

// Whether the client's text before the caret can be the text we know:
// more of it, the paragraph it is in (a text view tells only that), or its
// end where the client's text is longer than we keep (`clipped`).
bool agree(QStringView mine, QStringView told, bool clipped)
{
    if (told.size() >= mine.size())
        return told.endsWith(mine);
    return mine.endsWith(told) && (clipped || text::isBreak(mine[mine.size() - told.size() - 1]));
}

// The word before the caret past spaces only, as the suggestions take a
// word (text::WordPurpose::LookUp): [start, end) in `before`.
std::pair<qsizetype, qsizetype> lastWord(QStringView before)
{
    qsizetype end = before.size();
    while (end > 0 && before[end - 1] == u' ')
        --end;
    if (end == 0)
        return {end, end};
    const text::Span word = text::wordAt(before.first(end), end - 1, text::WordPurpose::LookUp);
    return {word.isEmpty() ? end : word.start, end};
}

} // namespace

InputSession::InputSession(PhysicalLayout layout, WordHelp *words)
    : m_layout(layout)
    , m_words(words)
{
    m_session.caseState().reset();
    m_session.physical().setLayout(layout);
}

keyboard::TypingPlace InputSession::place() const
{
    const int at = caret();
    const QChar before = !m_preedit.isEmpty() ? m_preedit.back() : !m_text.isEmpty() ? m_text.back() : QChar();
    return {at, at, before};
}

bool InputSession::learns() const
{
    // A terminal's password prompt shows nothing of what is typed, and a
    // shell's text looks like any other: a terminal teaches nothing. Nor
    // does a client that never says what is in its field, as nothing then
    // shows that what was typed was shown (Qt tells it without saying it can).
    return (m_field.surroundingText || m_everTold) && !m_field.hidden && !m_field.terminal && !m_field.isPrivate;
}

void InputSession::setField(const FieldKind &field)
{
    m_field = field;
    if (field.hidden)
        closeTable();
}

void InputSession::closeTable()
{
    m_lookup = Lookup::None;
    m_candidates.clear();
    m_label.clear();
}

void InputSession::commit(const QString &text, Reply &reply)
{
    if (text.isEmpty())
        return;
    if (!reply.steps.empty() && reply.steps.back().commit.size() + text.size() < 4096 && reply.steps.back().deleteBefore == 0)
        reply.steps.back().commit += text;
    else
        reply.steps.push_back({0, text});
    m_states.push_back(m_text);
    m_text += text;
    m_unconfirmed += text;
    m_textKnown = true;
    trim();
}

void InputSession::deleteBefore(int count, Reply &reply)
{
    if (count <= 0)
        return;
    reply.steps.push_back({count, QString()});
    m_states.push_back(m_text);
    m_text.chop(count);
    const int fromConfirmed = count - int(m_unconfirmed.size());
    m_unconfirmed.chop(count);
    if (fromConfirmed > 0)
        m_told.chop(fromConfirmed);
}

void InputSession::trim()
{
    if (m_text.size() > 2 * keptLength) {
        const qsizetype dropped = m_text.size() - keptLength;
        m_text.remove(0, dropped);
        m_origin += int(dropped);
    }
    if (m_states.size() > keptStates)
        m_states.erase(m_states.begin(), m_states.begin() + qsizetype(m_states.size() - keptStates));
}

int InputSession::pendingLength() const
{
    const keyboard::TypingPlace here = place();
    // A taken word's own space: a closing mark or Enter may still take its place.
    keyboard::TypingSession probe = m_session;
    if (probe.physicalKey({}, true, here))
        return 1;
    if (m_layout != PhysicalLayout::Transliteration)
        return 0;
    int longest = 0;
    for (const char16_t c : combiningKeys) {
        if (!c)
            break;
        keyboard::TypingSession next = m_session;
        const std::optional<TypedEdit> edit = next.physicalKey({QString(QChar(c)), 0, false, false}, false, here);
        if (edit && edit->kind == TypedEdit::Kind::Typing)
            longest = std::max(longest, edit->replaceBefore);
    }
    return longest;
}

void InputSession::apply(const TypedEdit &edit, Reply &reply)
{
    const int at = caret();
    QString text = edit.text;
    const int fromPreedit = std::min(edit.replaceBefore, int(m_preedit.size()));
    m_preedit.chop(fromPreedit);
    if (const int fromClient = edit.replaceBefore - fromPreedit; fromClient > 0) {
        // What stays as it was is neither deleted nor written again
        // ("пр" taken as "привет" writes "ивет").
        const QString removed = m_text.right(fromClient);
        qsizetype same = 0;
        if (removed.size() == fromClient) {
            while (same < removed.size() && same < text.size() && removed[same] == text[same])
                ++same;
        }
        deleteBefore(fromClient - int(same), reply);
        text.remove(0, same);
    }
    m_preedit += text;
    m_session.textChanged(at - edit.replaceBefore, edit.replaceBefore, int(edit.text.size()), true);
    m_session.caretMoved(caret());
    const int pending = std::min(pendingLength(), int(m_preedit.size()));
    const QString settled = m_preedit.left(m_preedit.size() - pending);
    m_preedit.remove(0, settled.size());
    commit(settled, reply);
}

void InputSession::settleAll(Reply &reply)
{
    const QString settled = std::exchange(m_preedit, QString());
    commit(settled, reply);
}

void InputSession::passedOn(const QString &typed)
{
    // The program types it itself.
    const int at = caret();
    m_states.push_back(m_text);
    m_text += typed;
    m_unconfirmed += typed;
    m_textKnown = true;
    trim();
    m_session.textChanged(at, 0, int(typed.size()), true);
    m_session.caretMoved(caret());
}

void InputSession::forgetText()
{
    m_session.endCombination();
    m_session.textChanged(0, 0, 0, false);
    // Positions far from any before: no automatic space or combination
    // carries over.
    m_origin = caret() + keptLength * 4;
    m_text.clear();
    m_told.clear();
    m_unconfirmed.clear();
    m_states.clear();
    m_textKnown = false;
    m_session.caretMoved(caret());
}

void InputSession::reset()
{
    // The client commits what is shown in the preedit (its mode says so).
    m_preedit.clear();
    closeTable();
    m_dismissed = false;
    forgetText();
}

void InputSession::surroundingText(const QString &text, int cursor, int anchor)
{
    const int end = std::clamp(std::min(cursor, anchor), 0, int(text.size()));
    const QString told = text.left(end).right(keptLength);
    const bool clipped = end > keptLength;
    m_everTold = true;
    m_textKnown = true;
    if (agree(m_text, told, clipped)) {
        if (told.size() > m_text.size()) {
            m_origin -= int(told.size() - m_text.size());
            m_text = told;
        }
        m_told = told;
        m_unconfirmed.clear();
        m_states.clear();
        return;
    }
    // Told before our last edits reached it: ours stands.
    for (auto state = m_states.crbegin(); state != m_states.crend(); ++state) {
        if (agree(*state, told, clipped)) {
            m_told = told;
            if (m_text.startsWith(*state)) {
                // What was typed since goes after what the client has.
                m_unconfirmed = m_text.mid(state->size());
                if (told.size() > state->size()) {
                    m_origin -= int(told.size() - state->size());
                    m_text = told + m_unconfirmed;
                }
            } else {
                m_unconfirmed.clear();
                m_told.clear(); // nothing typed since can show as echoed
            }
            return;
        }
    }
    // Changed by something other than typing here: the client's text stands.
    forgetText();
    m_text = told;
    m_told = told;
    m_textKnown = true;
}

Reply InputSession::key(const KeyEvent &key)
{
    if (key.release || key.modifierOnly)
        return finish(Reply(), false);
    m_capsLock = key.capsLock;
    const bool plain = !key.control && !key.alt;
    Reply reply;
    const bool mayTake = key.named == KeyEvent::Named::Tab
        || (key.text.size() == 1 && key.text.front() >= u'1' && key.text.front() <= u'9');
    if (m_wordsDue && m_lookup != Lookup::Corrections && mayTake) {
        // A key came before the words after the last one: they are found
        // now, for a number or Tab to take from what the writer sees next.
        findCandidates();
    }

    if (!m_candidates.isEmpty()) {
        int index = -1;
        const char16_t first = key.text.size() == 1 ? key.text.front().unicode() : 0;
        const int digit = first >= u'1' && first <= u'9' && !key.keypad && !key.shift ? int(first - u'1') : -1;
        if (key.named == KeyEvent::Named::Tab && plain && !key.shift)
            index = 0;
        else if (digit >= 0 && key.control && !key.alt)
            index = digit;
        else if (digit >= 0 && plain && (m_lookup == Lookup::Corrections || m_begun))
            index = digit;
        if (index >= 0 && index < m_candidates.size()) {
            takeCandidate(index, reply);
            reply.handled = true;
            return finish(reply);
        }
        if (key.named == KeyEvent::Named::Escape && plain && !key.shift) {
            m_dismissed = true;
            closeTable();
            reply.handled = true;
            return finish(reply, false);
        }
    }
    if (m_lookup == Lookup::Corrections)
        closeTable();

    if (plain && !key.shift && key.named == KeyEvent::Named::F7) {
        if (correct(reply)) {
            reply.handled = true;
            return finish(reply, false);
        }
    }
    if (plain && !key.shift && key.named == KeyEvent::Named::Pause) {
        if (repairLayout(reply)) {
            reply.handled = true;
            return finish(reply);
        }
    }
    if (key.named == KeyEvent::Named::BackSpace && plain) {
        m_dismissed = false;
        const int at = caret();
        if (!m_preedit.isEmpty()) {
            // A letter still composed, or a taken word's space: gone here.
            m_preedit.chop(1);
            m_session.textChanged(at - 1, 1, 0, true);
            m_session.caretMoved(caret());
            settleAll(reply);
            reply.handled = true;
            return finish(reply);
        }
        if (!m_text.isEmpty()) {
            // The program deletes the character before the caret.
            m_states.push_back(m_text);
            m_text.chop(1);
            if (m_unconfirmed.isEmpty())
                m_told.chop(1);
            else
                m_unconfirmed.chop(1);
            m_session.textChanged(at - 1, 1, 0, true);
            m_session.caretMoved(caret());
        }
        return finish(reply);
    }
    if (key.named == KeyEvent::Named::Return && plain) {
        wordEnded();
        keyboard::PhysicalKeyPress press;
        if (m_session.physicalKey(press, true, place())) {
            // The line break takes the place of a taken word's space.
            const int at = caret();
            if (m_preedit.endsWith(u' '))
                m_preedit.chop(1);
            else
                deleteBefore(1, reply);
            m_session.textChanged(at - 1, 1, 0, true);
        }
        settleAll(reply);
        passedOn(QStringLiteral("\n"));
        return finish(reply); // the program takes Enter as its own
    }
    if (!plain || key.named != KeyEvent::Named::None || key.text.isEmpty() || key.keypad) {
        // A shortcut, or a key that moves the caret or edits: what is
        // composed goes in first, and the text around is told again.
        settleAll(reply);
        if (key.keypad && plain && !key.text.isEmpty())
            passedOn(key.text);
        else if (key.named != KeyEvent::Named::Escape)
            forgetText();
        return finish(reply);
    }

    m_dismissed = false;
    const keyboard::PhysicalKeyPress press{key.text, key.x11Keycode, key.shift, false};
    const std::optional<TypedEdit> edit = m_session.physicalKey(press, false, place());
    const QString typed = edit ? edit->text : key.text;
    if (!typed.isEmpty() && !text::isLetterOrMark(typed.front()) && !typed.front().isNumber()
        && !text::isHyphen(typed.front()) && !text::isApostrophe(typed.front()))
        wordEnded();
    if (edit) {
        apply(*edit, reply);
        reply.handled = true;
    } else {
        settleAll(reply);
        passedOn(key.text);
    }
    return finish(reply);
}

Reply InputSession::candidateClicked(int index)
{
    Reply reply;
    if (index < 0 || index >= m_candidates.size())
        return finish(reply, false);
    takeCandidate(index, reply);
    return finish(reply);
}

Reply InputSession::refreshed()
{
    if (m_lookup != Lookup::Corrections)
        findCandidates();
    return finish(Reply(), false);
}

void InputSession::takeCandidate(int index, Reply &reply)
{
    const QString word = m_candidates.value(index);
    if (m_lookup == Lookup::Corrections) {
        // The word gives way to its correction; the spaces after it stay.
        const QString before = textBefore();
        const qsizetype start = before.size() - m_correctedLength;
        const auto [wordStart, wordEnd] = lastWord(before);
        settleAll(reply);
        if (wordStart == start && wordEnd > start) {
            apply({TypedEdit::Kind::OneEdit, word + before.mid(wordEnd), m_correctedLength, 0}, reply);
            if (m_words)
                m_words->corrected(before.mid(wordStart, wordEnd - wordStart), word);
        }
        closeTable();
        return;
    }
    const QString before = textBefore().right(contextLength);
    const suggestions::WordContext context = suggestions::wordContextBefore(before);
    const int begun = int(before.size() - context.begunStart);
    apply(m_session.wordTaken(word, begun, place()), reply);
    if (m_words && learns())
        m_words->learn(word, context.previous, context.afterComma);
}

void InputSession::wordEnded()
{
    // As the window learns: a word each of whose letters was typed here,
    // not a piece of a longer token ("Tr0ub4dor"), and shown by the client.
    if (!m_words || !learns())
        return;
    const QString before = textBefore().right(contextLength);
    const suggestions::WordContext ended = suggestions::wordContextBefore(before);
    if (ended.begun.isEmpty())
        return;
    const int end = caret();
    const int start = end - int(ended.begun.size());
    if (!m_session.wasTyped(start, end))
        return;
    if (ended.begunStart > 0 && before.at(ended.begunStart - 1).isLetterOrNumber())
        return;
    if (!echoedByClient(ended.begun))
        return;
    m_words->learn(ended.begun, ended.previous, ended.afterComma);
}

bool InputSession::echoedByClient(const QString &word) const
{
    // A password typed where the field shows nothing (a terminal's prompt)
    // never reaches the text the client tells: the client must have shown
    // at least the word's first letters itself.
    if (!m_everTold || !word.endsWith(m_preedit))
        return false;
    const QString committed = word.chopped(m_preedit.size());
    return !committed.isEmpty() && m_unconfirmed.size() < committed.size()
        && (m_told + m_unconfirmed).endsWith(committed);
}

bool InputSession::correct(Reply &reply)
{
    if (!m_words)
        return false;
    const QString before = textBefore().right(contextLength);
    const auto [start, end] = lastWord(before);
    if (start == end)
        return false;
    const QString word = before.mid(start, end - start);
    settleAll(reply);
    m_lookup = Lookup::Corrections;
    m_correctedLength = int(before.size() - start);
    if (!m_words->spellingReady()) {
        m_candidates.clear();
        m_label = QStringLiteral("The dictionaries are still loading");
        return true;
    }
    const spelling::Neighbours around{text::wordsBefore(before, start), QString()};
    const std::optional<QStringList> corrections = m_words->corrections(word, around);
    m_candidates = corrections ? corrections->mid(0, shownCandidates) : QStringList();
    if (!corrections)
        m_label = QStringLiteral("\u00AB%1\u00BB: no misspelling found").arg(word);
    else if (m_candidates.isEmpty())
        m_label = QStringLiteral("\u00AB%1\u00BB: no corrections").arg(word);
    else
        m_label = QStringLiteral("Corrections of \u00AB%1\u00BB").arg(word);
    return true;
}

bool InputSession::repairLayout(Reply &reply)
{
    settleAll(reply);
    const QString before = textBefore();
    const auto [start, end] = keyboard::wordBeforeCaret(before);
    if (start == end)
        return false;
    const QString fixed = keyboard::fixKeyboardLayout(QStringView(before).sliced(start, end - start));
    if (fixed != before.mid(start, end - start))
        apply({TypedEdit::Kind::OneEdit, fixed + before.mid(end), int(before.size() - start), 0}, reply);
    return true;
}

void InputSession::findCandidates()
{
    m_wordsDue = false;
    closeTable();
    m_begun = false;
    if (!m_words || m_field.hidden || m_dismissed)
        return;
    const QString before = textBefore().right(contextLength);
    const suggestions::WordContext context = suggestions::wordContextBefore(before);
    // Nothing known before the caret and nothing begun: no guess.
    if (!m_textKnown && context.begun.isEmpty())
        return;
    m_begun = !context.begun.isEmpty();
    for (const QString &word : m_words->candidates(context, shownCandidates))
        m_candidates << suggestions::shownLike(word, context, m_capsLock);
    if (!m_candidates.isEmpty())
        m_lookup = Lookup::Words;
}

Reply InputSession::finish(Reply reply, bool findWords)
{
    if (findWords && m_lookup != Lookup::Corrections) {
        if (m_wordsAfterKeys) {
            m_wordsDue = true;
            reply.wordsDue = true;
        } else {
            findCandidates();
        }
    }
    reply.preedit = m_preedit;
    reply.candidates = m_candidates;
    reply.label = m_label;
    return reply;
}

} // namespace pellavineibus
