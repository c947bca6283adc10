#include "paragraphlines.h"

#include "linebreaker.h"

#include <QChar>

#include <algorithm>

namespace {

// Further than this past a run's last known start, a new run is begun
// rather than lines followed all the way.
constexpr int farAhead = 8192;
// How far before the place asked for such a run begins.
constexpr int lookBack = 512;
// Lines before an edit that could end elsewhere after it.
constexpr int uncertainBefore = 2;

bool covers(const std::vector<int> &starts, bool complete, int position)
{
    return position >= starts.front() && (complete || position < starts.back());
}

} // namespace

std::vector<int> ParagraphLines::startsFromTheBeginning() const
{
    if (m_runs.empty() || m_runs.front().starts.front() != 0)
        return {0};
    return m_runs.front().starts;
}

void ParagraphLines::joinNext(size_t index)
{
    // Where the run has grown into the next one: one start in common joins
    // them; passing the next one's starts drops those.
    while (index + 1 < m_runs.size()) {
        Run &run = m_runs[index];
        Run &next = m_runs[index + 1];
        const int reached = run.starts.back();
        if (next.starts.front() > reached && !run.complete)
            return;
        const auto common = std::lower_bound(run.starts.begin(), run.starts.end(), next.starts.front());
        if (common != run.starts.end() && *common == next.starts.front()) {
            run.starts.erase(common, run.starts.end());
            run.starts.insert(run.starts.end(), next.starts.begin(), next.starts.end());
            run.complete = next.complete;
            m_runs.erase(m_runs.begin() + index + 1);
            continue;
        }
        // No common start: the next run's starts up to here are dropped.
        m_linesMoved = true;
        const auto past = std::upper_bound(next.starts.begin(), next.starts.end(), reached);
        if (run.complete || past == next.starts.end()) {
            m_runs.erase(m_runs.begin() + index + 1);
            continue;
        }
        next.starts.erase(next.starts.begin(), past);
        return;
    }
}

void ParagraphLines::extend(size_t index, const ParagraphText &paragraph, Qt::LayoutDirection direction,
                            const LineBreaker &breaker)
{
    Run &run = m_runs[index];
    bool reachedEnd = false;
    const std::vector<int> more = breaker.startsAfter(paragraph, run.starts.back(), direction, &reachedEnd);
    run.starts.insert(run.starts.end(), more.begin(), more.end());
    run.complete = reachedEnd;
    joinNext(index);
}

size_t ParagraphLines::runFor(const ParagraphText &paragraph, int position)
{
    if (m_runs.empty())
        m_runs.push_back({{0}, false});
    // The last run that begins at or before the position; the first begins at 0.
    size_t index = 0;
    while (index + 1 < m_runs.size() && m_runs[index + 1].starts.front() <= position)
        ++index;
    const Run &run = m_runs[index];
    if (covers(run.starts, run.complete, position) || position - run.starts.back() <= farAhead)
        return index;
    // A new run from a word start a little before the position, or inside
    // a huge cluster from the row start the cut of its rows gives.
    int start = std::max(run.starts.back() + 1, position - lookBack);
    bool wordStart = false;
    for (int i = start; i < position; ++i) {
        if (QChar::isSpace(paragraph.at(i))) {
            start = i + 1;
            wordStart = true;
            break;
        }
    }
    if (!wordStart) {
        if (const int rowStart = LineBreaker::rowStartInHugeCluster(paragraph, position); rowStart > run.starts.back())
            start = rowStart;
    }
    if (start < paragraph.length() && QChar::isLowSurrogate(paragraph.at(start)))
        ++start;
    m_runs.insert(m_runs.begin() + index + 1, Run{{start}, false});
    return index + 1;
}

ParagraphLines::Line ParagraphLines::lineAt(const ParagraphText &paragraph, int position, Qt::LayoutDirection direction,
                                            const LineBreaker &breaker)
{
    const int length = paragraph.length();
    position = std::clamp(position, 0, length);
    const size_t index = runFor(paragraph, position);
    while (!covers(m_runs[index].starts, m_runs[index].complete, position))
        extend(index, paragraph, direction, breaker);
    const Run &run = m_runs[index];
    const auto after = std::upper_bound(run.starts.begin(), run.starts.end(), position);
    const int start = *(after - 1);
    return {start, after == run.starts.end() ? length : *after};
}

void ParagraphLines::edited(int from, int removed, int added)
{
    const int editEnd = from + removed;
    const int delta = added - removed;
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + 1);
    for (Run &run : m_runs) {
        std::vector<int> &starts = run.starts;
        // Starts at or before the edit; the last lines among them may end differently now.
        const int before = int(std::upper_bound(starts.begin(), starts.end(), from) - starts.begin());
        const int keep = before == 0 ? 0 : std::max(1, before - uncertainBefore);
        const auto tail = std::upper_bound(starts.begin(), starts.end(), editEnd);
        if (tail != starts.end()) {
            Run moved{std::vector<int>(tail, starts.end()), run.complete};
            for (int &start : moved.starts)
                start += delta;
            if (keep > 0)
                runs.push_back(Run{std::vector<int>(starts.begin(), starts.begin() + keep), false});
            runs.push_back(std::move(moved));
        } else if (keep > 0) {
            starts.resize(keep);
            runs.push_back(Run{std::move(starts), false});
        }
    }
    if (runs.empty() || runs.front().starts.front() != 0)
        runs.insert(runs.begin(), Run{{0}, false});
    m_runs = std::move(runs);
}
