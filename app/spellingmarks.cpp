/*
 * Turns events into delayed checks and checks into red underlines. Edits, scrolling, resizing and
 * changes in the checker's words all go through schedule(), which arms one shared timer. When it
 * fires, recheckNow() collects the unknown words near the screen and the caret and replaces the
 * whole set of marks. With the checker off the same path runs once more to clear marks still
 * showing.
 */
#include "spellingmarks.h"

#include "documentwords.h"
#include "spellchecker.h"
#include "textarea.h"

#include <QEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>

#include <algorithm>
#include <vector>

namespace {

// Characters checked beyond the screen on each side, so a short scroll
// shows marks at once.
constexpr int margin = 2000;
// Typing batches: a word is judged once the hand pauses.
constexpr int editDelayMs = 120;

QTextCharFormat markFormat()
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

} // namespace

SpellingMarks::SpellingMarks(TextArea *textArea, SpellChecker *checker)
    : QObject(textArea)
    , m_textArea(textArea)
    , m_checker(checker)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SpellingMarks::recheckNow);
    connect(textArea->document(), &QTextDocument::contentsChange, this, [this] { schedule(editDelayMs); });
    connect(textArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { schedule(0); });
    connect(textArea->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { schedule(0); });
    connect(checker, &SpellChecker::wordsChanged, this, [this] { schedule(0); });
    // The viewport is watched, not the text area, because its rectangle is what recheckNow()
    // measures.
    textArea->viewport()->installEventFilter(this);
}

bool SpellingMarks::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        schedule(0);
    return QObject::eventFilter(watched, event);
}

// The text area's extra selections are the marks and nothing else.
bool SpellingMarks::hasMarks() const
{
    return !m_textArea->extraSelections().isEmpty();
}

void SpellingMarks::schedule(int delayMs)
{
    // An inactive checker still gets a pass while marks remain, or they would stay on the text.
    if (!m_checker->isActive() && !hasMarks())
        return;
    // A waiting check can be brought forward but not put off. A scroll (0 ms) overtakes a waiting
    // edit, while a new edit (120 ms) leaves a timer with 50 ms to go alone.
    if (!m_timer.isActive() || delayMs < m_timer.remainingTime())
        m_timer.start(delayMs);
}

void SpellingMarks::recheckNow()
{
    // A direct call also covers the check that was waiting, so that one is dropped.
    m_timer.stop();
    QList<QTextEdit::ExtraSelection> marks;
    if (m_checker->isActive()) {
        QTextDocument *document = m_textArea->document();
        // The count includes the final paragraph separator: "abc" counts 4, and the last caret
        // position is 3.
        const int end = document->characterCount() - 1;
        const QRect screen = m_textArea->viewport()->rect();
        const int top = m_textArea->cursorForPosition(screen.topLeft()).position();
        const int bottom = m_textArea->cursorForPosition(screen.bottomRight()).position();
        const int caret = m_textArea->textCursor().position();
        const std::pair<int, int> onScreen{std::max(0, top - margin), std::min(end, bottom + margin)};
        // A second range is cut where the first begins or ends. With the screen range starting at
        // 3000, a caret at 2500 adds 500 to 3000, not 500 to 4500.
        std::vector<std::pair<int, int>> ranges{onScreen};
        // The paragraph being edited, when it is off screen.
        if (caret < onScreen.first)
            ranges.emplace_back(std::max(0, caret - margin), std::min(onScreen.first, caret + margin));
        else if (caret > onScreen.second)
            ranges.emplace_back(std::max(onScreen.second, caret - margin), std::min(end, caret + margin));
        const QTextCharFormat format = markFormat();
        // Start positions already marked, so a word found from both ranges is underlined once.
        QSet<int> marked;
        for (const auto &[from, to] : ranges) {
            const DocumentWords words(document, from, to);
            for (const DocumentWords::Found &found : words.words()) {
                if (marked.contains(found.start) || m_checker->isKnown(found.text, found.script))
                    continue;
                marked.insert(found.start);
                QTextCursor cursor(document);
                cursor.setPosition(found.start);
                cursor.setPosition(found.start + int(found.text.size()), QTextCursor::KeepAnchor);
                marks.append({cursor, format});
            }
        }
    }
    // An empty list goes on only if there are old marks for it to clear.
    if (marks.isEmpty() && !hasMarks())
        return;
    m_textArea->setExtraSelections(marks);
}
