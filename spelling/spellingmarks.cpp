#include "spellingmarks.h"

#include "spellchecker.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace spelling {

namespace {

// Characters checked beyond the screen on each side, so a short scroll
// shows marks at once.
constexpr int margin = 2000;
// Typing batches: a word is judged once the hand pauses.
constexpr int editDelayMs = 120;
// The text read around what is checked, for where each word stands.
constexpr int context = 400;

} // namespace

SpellingMarks::SpellingMarks(SpellChecker *checker, View view, QObject *parent)
    : QObject(parent)
    , m_checker(checker)
    , m_view(std::move(view))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SpellingMarks::recheckNow);
    connect(checker, &SpellChecker::wordsChanged, this, &SpellingMarks::viewChanged);
}

void SpellingMarks::textChanged()
{
    schedule(editDelayMs);
}

void SpellingMarks::viewChanged()
{
    schedule(0);
}

void SpellingMarks::schedule(int delayMs)
{
    if (!m_checker->isActive() && m_view.marks().isEmpty())
        return;
    if (!m_timer.isActive() || delayMs < m_timer.remainingTime())
        m_timer.start(delayMs);
}

void SpellingMarks::recheckNow()
{
    m_timer.stop();
    QList<TextRange> marks;
    if (m_checker->isActive()) {
        const int end = m_view.length();
        const TextRange visible = m_view.visibleRange();
        const int caret = m_view.caret();
        const TextRange onScreen{std::max(0, visible.start - margin), std::min(end, visible.end + margin)};
        std::vector<TextRange> ranges{onScreen};
        // The paragraph being edited, when it is off screen.
        if (caret < onScreen.start)
            ranges.push_back({std::max(0, caret - margin), std::min(onScreen.start, caret + margin)});
        else if (caret > onScreen.end)
            ranges.push_back({std::max(onScreen.end, caret - margin), std::min(end, caret + margin)});
        QSet<int> marked;
        for (const TextRange &range : ranges) {
            // The words with the text around them: whether a capital is a
            // sentence's, whether a name stands elsewhere in mid-sentence.
            const int from = std::max(0, range.start - context);
            const QString around = m_view.text(from, std::min(end, range.end + context));
            for (const FoundWord &found : wordsBetween(m_view.text, range.start, range.end)) {
                if (marked.contains(found.start) || m_checker->isKnown(found.text, found.script))
                    continue;
                const Word inAround{found.start - from, found.text.size(), found.script};
                if (inAround.start >= 0 && inAround.end() <= around.size()
                    && QStringView(around).mid(inAround.start, inAround.length) == found.text
                    && m_checker->isRightIn(around, inAround))
                    continue;
                marked.insert(found.start);
                marks.append({found.start, found.end()});
            }
        }
    }
    if (marks.isEmpty() && m_view.marks().isEmpty())
        return;
    m_view.setMarks(marks);
}

} // namespace spelling
