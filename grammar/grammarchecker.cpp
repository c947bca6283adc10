#include "grammarchecker.h"

#include "grammarclient.h"
#include "languagetool.h"
#include "textunits.h"
#include "typography.h"

#include <algorithm>

namespace grammar {

namespace {

// A paragraph longer than this is checked only around what is on screen.
constexpr int longParagraph = mostCharactersPerRequest;
// How far around the screen text is looked at for paragraph ends.
constexpr int reach = 2 * longParagraph;

} // namespace

GrammarChecker::GrammarChecker(GrammarClient *client, Access access, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_access(std::move(access))
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(1000);
    connect(&m_pause, &QTimer::timeout, this, &GrammarChecker::checkVisible);
    m_view.setSingleShot(true);
    m_view.setInterval(150);
    connect(&m_view, &QTimer::timeout, this, &GrammarChecker::checkVisible);
    connect(m_client, &GrammarClient::checked, this, &GrammarChecker::received);
}

void GrammarChecker::setEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_findings.clear();
    m_checked.clear();
    m_sent.clear();
    m_waiting.clear();
    m_client->clear();
    m_pause.stop();
    m_view.stop();
    publish();
    if (on)
        checkVisible();
}

void GrammarChecker::setIgnoredRules(const QStringList &rules)
{
    m_ignored = QSet<QString>(rules.begin(), rules.end());
    m_client->setDisabledRules(rules);
    const qsizetype before = m_findings.size();
    m_findings.removeIf([this](const Placed &p) { return m_ignored.contains(p.finding.ruleId); });
    if (m_findings.size() != before)
        publish();
}

std::optional<GrammarChecker::Placed> GrammarChecker::findingAt(int position) const
{
    for (const Placed &placed : m_findings) {
        if (placed.range.contains(position) || (placed.range.isEmpty() && placed.range.start == position))
            return placed;
    }
    return std::nullopt;
}

bool GrammarChecker::intersectsEdit(TextRange range, int position, int removed)
{
    // Touching the edit counts: typing at a finding's end changes its word.
    return range.start <= position + removed && range.end >= position;
}

void GrammarChecker::textChanged(int position, int removed, int added)
{
    if (!m_enabled)
        return;
    const int shift = added - removed;
    bool changed = false;
    for (qsizetype i = m_findings.size() - 1; i >= 0; --i) {
        TextRange &range = m_findings[i].range;
        if (range.end < position)
            continue;
        if (intersectsEdit(range, position, removed)) {
            m_findings.removeAt(i);
            changed = true;
        } else {
            range.start += shift;
            range.end += shift;
            changed = changed || shift != 0;
        }
    }
    QMap<int, QString> checked;
    for (auto it = m_checked.cbegin(); it != m_checked.cend(); ++it) {
        const TextRange range{it.key(), it.key() + int(it.value().size())};
        if (range.end < position)
            checked.insert(it.key(), it.value());
        else if (range.start > position + removed)
            checked.insert(it.key() + shift, it.value());
        // else: edited, checked again after the pause
    }
    m_checked = checked;
    for (QList<Sent> &pieces : m_sent) {
        for (Sent &sent : pieces) {
            if (sent.start > position + removed)
                sent.start += shift;
        }
    }
    if (changed)
        publish();
    m_pause.start();
}

void GrammarChecker::viewChanged()
{
    if (m_enabled && !m_view.isActive())
        m_view.start();
}

void GrammarChecker::checkVisible()
{
    if (!m_enabled)
        return;
    const TextRange visible = m_access.visibleRange();
    const int length = m_access.length();
    const int from = std::max(0, visible.start - reach);
    const int to = std::min(length, visible.end + reach);
    const QString around = m_access.text(from, to);
    const int screenStart = visible.start - from;
    const int screenEnd = visible.end - from;
    // Paragraphs touching the screen.
    qsizetype start = around.lastIndexOf(QLatin1String("\r\n"), std::max(0, screenStart - 1));
    start = start < 0 ? 0 : start + 2;
    while (start <= screenEnd && start <= around.size()) {
        qsizetype end = around.indexOf(QLatin1String("\r\n"), start);
        const bool cut = end < 0 && to < length; // runs past what was read
        if (end < 0)
            end = around.size();
        qsizetype unitStart = start;
        qsizetype unitEnd = end;
        if (end - start > longParagraph || cut || (start == 0 && from > 0)) {
            // Only the screen's stretch of a long paragraph, whole sentences.
            unitStart = std::max<qsizetype>(start, screenStart - 2000);
            unitEnd = std::min<qsizetype>(end, screenEnd + 2000);
            while (unitStart > start && !(around[unitStart - 1].isSpace() && unitStart >= 2 && endsSentence(around[unitStart - 2])))
                --unitStart;
            while (unitEnd < end && !(endsSentence(around[unitEnd - 1]) && around[unitEnd].isSpace()))
                ++unitEnd;
        }
        if (unitEnd > unitStart)
            checkUnit(from + int(unitStart), around.mid(unitStart, unitEnd - unitStart));
        start = end + 2;
    }
    sendWaiting();
}

void GrammarChecker::sendWaiting()
{
    QList<Sent> batch;
    QString text;
    const auto send = [&] {
        if (batch.isEmpty())
            return;
        const quint64 tag = m_nextTag++;
        m_sent.insert(tag, batch);
        m_client->check(tag, text);
        batch.clear();
        text.clear();
    };
    for (Sent &piece : m_waiting) {
        if (!text.isEmpty() && text.size() + 2 + piece.text.size() > mostCharactersPerRequest)
            send();
        if (!text.isEmpty())
            text += QLatin1String("\n\n");
        piece.inRequest = int(text.size());
        text += piece.text;
        batch << piece;
    }
    send();
    m_waiting.clear();
}

void GrammarChecker::checkUnit(int start, const QString &text)
{
    if (const auto last = m_checked.constFind(start); last != m_checked.cend() && *last == text)
        return;
    m_checked.insert(start, text);
    // What was found here before goes; the typography rules answer now.
    const TextRange unit{start, start + int(text.size())};
    m_findings.removeIf([unit](const Placed &p) { return p.range.intersects(unit) || p.range.start == unit.start; });
    const bool russian = languageFor(text) == QLatin1String("ru-RU");
    for (const Finding &finding : checkTypography(text, russian)) {
        if (!m_ignored.contains(finding.ruleId))
            m_findings.append({{start + finding.offset, start + finding.end()}, finding});
    }
    publish();
    const QList<int> pieces = pieceStarts(text);
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const int pieceStart = pieces[i];
        const int pieceEnd = i + 1 < pieces.size() ? pieces[i + 1] : int(text.size());
        const QString piece = text.mid(pieceStart, pieceEnd - pieceStart);
        if (piece.trimmed().isEmpty())
            continue;
        m_waiting.append({start + pieceStart, piece});
    }
}

void GrammarChecker::received(quint64 tag, const QList<Finding> &findings)
{
    const auto it = m_sent.constFind(tag);
    if (it == m_sent.constEnd())
        return;
    const QList<Sent> pieces = *it;
    m_sent.erase(it);
    if (!m_enabled)
        return;
    for (const Sent &sent : pieces) {
        // Still the text that was sent, where it was sent from?
        if (m_access.text(sent.start, sent.start + int(sent.text.size())) != sent.text)
            continue;
        for (const Finding &finding : findings) {
            // Findings across the blank line between two pieces belong to neither.
            if (finding.offset < sent.inRequest || finding.end() > sent.inRequest + sent.text.size())
                continue;
            if (m_ignored.contains(finding.ruleId))
                continue;
            const int offset = sent.start + finding.offset - sent.inRequest;
            const TextRange range{offset, offset + finding.length};
            const bool known = std::any_of(m_findings.cbegin(), m_findings.cend(),
                                           [range](const Placed &p) { return p.range == range; });
            if (!known)
                m_findings.append({range, finding});
        }
    }
    std::sort(m_findings.begin(), m_findings.end(),
              [](const Placed &a, const Placed &b) { return a.range.start < b.range.start; });
    publish();
}

void GrammarChecker::publish()
{
    QList<TextRange> marks;
    marks.reserve(m_findings.size());
    for (const Placed &placed : std::as_const(m_findings))
        marks << placed.range;
    // The same marks again would only repaint the view.
    if (marks == m_published)
        return;
    m_published = marks;
    emit marksChanged(marks);
}

} // namespace grammar
