#include "grammarchecker.h"

#include "grammarclient.h"
#include "languagetool.h"
#include "text/characters.h"
#include "text/sentences.h"
#include "russianrules.h"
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
    for (Layer layer : {Layer::Findings, Layer::Checked, Layer::Pending})
        m_access.setMarks(layer, {});
    m_found.clear();
    m_checked.clear();
    m_sent.clear();
    m_waiting.clear();
    m_client->clear();
    m_pause.stop();
    m_view.stop();
    if (on)
        checkVisible();
}

void GrammarChecker::setMorphology(std::shared_ptr<const morphology::Dictionary> dictionary)
{
    const bool joins = dictionary && dictionary != m_morphology;
    m_morphology = std::move(dictionary);
    if (!joins || !m_enabled)
        return;
    // Come once the check is on (it opens off the window's thread): its
    // rules read what was checked without it; nothing is sent again.
    QList<MarkedRange> findings = marks(Layer::Findings);
    const qsizetype before = findings.size();
    for (const MarkedRange &mark : marks(Layer::Checked)) {
        // A stretch edited since is checked again after the pause anyway.
        const QString text = m_checked.value(mark.data);
        if (text.isEmpty() || languageFor(text) != QLatin1String("ru-RU")
            || m_access.text(mark.range.start, mark.range.end) != text)
            continue;
        for (const Finding &finding : checkRussianGrammar(text, *m_morphology)) {
            if (!m_ignored.contains(finding.ruleId))
                findings.append({{mark.range.start + finding.offset, mark.range.start + finding.end()}, remember(finding)});
        }
    }
    if (findings.size() != before)
        setFindings(findings);
}

void GrammarChecker::setSending(bool on)
{
    m_sending = on;
}

void GrammarChecker::setIgnoredRules(const QStringList &rules)
{
    m_ignored = QSet<QString>(rules.begin(), rules.end());
    m_client->setDisabledRules(rules);
    QList<MarkedRange> kept = marks(Layer::Findings);
    const qsizetype before = kept.size();
    kept.removeIf([this](const MarkedRange &mark) { return m_ignored.contains(m_found.value(mark.data).ruleId); });
    if (kept.size() != before)
        setFindings(kept);
}

QList<GrammarChecker::Placed> GrammarChecker::findings() const
{
    QList<Placed> placed;
    for (const MarkedRange &mark : marks(Layer::Findings))
        placed.append({mark.range, m_found.value(mark.data)});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed &a, const Placed &b) { return a.range.start < b.range.start; });
    return placed;
}

std::optional<GrammarChecker::Placed> GrammarChecker::findingAt(int position) const
{
    for (const Placed &placed : findings()) {
        if (placed.range.contains(position) || (placed.range.isEmpty() && placed.range.start == position))
            return placed;
    }
    return std::nullopt;
}

int GrammarChecker::remember(const Finding &finding)
{
    const int mark = m_nextMark++;
    m_found.insert(mark, finding);
    return mark;
}

void GrammarChecker::setFindings(const QList<MarkedRange> &findings)
{
    // What no mark holds any more (edited away, replaced) is forgotten.
    QSet<int> held;
    for (const MarkedRange &mark : findings)
        held.insert(mark.data);
    m_found.removeIf([&held](const auto &entry) { return !held.contains(entry.key()); });
    // The same marks again would only repaint the view.
    if (findings != marks(Layer::Findings))
        m_access.setMarks(Layer::Findings, findings);
}

void GrammarChecker::recheck()
{
    if (!m_enabled)
        return;
    m_access.setMarks(Layer::Checked, {});
    m_checked.clear();
    checkVisible();
}

void GrammarChecker::textChanged()
{
    if (m_enabled)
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
            unitStart = std::max(start, text::sentenceStart(around, unitStart, start));
            if (unitEnd > unitStart && !(text::isSentenceMark(around[unitEnd - 1]) && unitEnd < end && around[unitEnd].isSpace()))
                unitEnd = text::sentenceEnd(around, unitEnd, end);
        }
        if (unitEnd > unitStart)
            checkUnit(from + int(unitStart), around.mid(unitStart, unitEnd - unitStart));
        start = end + 2;
    }
    sendWaiting();
}

void GrammarChecker::sendWaiting()
{
    // Each request in one language: the pieces go by theirs, so a paragraph
    // in English beside Russian ones is checked as English.
    QList<MarkedRange> pending = marks(Layer::Pending);
    QMap<QString, QList<Sent>> byLanguage;
    for (const Sent &piece : std::as_const(m_waiting))
        byLanguage[languageFor(piece.text)].append(piece);
    for (QList<Sent> &pieces : byLanguage) {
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
        for (Sent &piece : pieces) {
            if (!text.isEmpty() && text.size() + 2 + piece.text.size() > mostCharactersPerRequest)
                send();
            if (!text.isEmpty())
                text += QLatin1String("\n\n");
            piece.inRequest = int(text.size());
            piece.mark = m_nextMark++;
            pending.append({{piece.start, piece.start + int(piece.text.size())}, piece.mark});
            text += piece.text;
            batch << piece;
        }
        send();
    }
    m_waiting.clear();
    m_access.setMarks(Layer::Pending, pending);
}

void GrammarChecker::checkUnit(int start, const QString &text)
{
    const TextRange unit{start, start + int(text.size())};
    QList<MarkedRange> checked = marks(Layer::Checked);
    for (const MarkedRange &mark : std::as_const(checked)) {
        if (mark.range == unit && m_checked.value(mark.data) == text)
            return;
    }
    checked.removeIf([unit](const MarkedRange &mark) { return mark.range.intersects(unit) || mark.range.start == unit.start; });
    const int mark = m_nextMark++;
    checked.append({unit, mark});
    m_checked.insert(mark, text);
    QSet<int> held;
    for (const MarkedRange &m : std::as_const(checked))
        held.insert(m.data);
    m_checked.removeIf([&held](const auto &entry) { return !held.contains(entry.key()); });
    m_access.setMarks(Layer::Checked, checked);

    // What was found here before goes; the typography rules answer now.
    QList<MarkedRange> findings = marks(Layer::Findings);
    findings.removeIf([unit](const MarkedRange &m) { return m.range.intersects(unit) || m.range.start == unit.start; });
    const bool russian = languageFor(text) == QLatin1String("ru-RU");
    std::vector<Finding> local = checkTypography(text, russian);
    if (russian && m_morphology) {
        for (const Finding &finding : checkRussianGrammar(text, *m_morphology))
            local.push_back(finding);
    }
    for (const Finding &finding : local) {
        if (!m_ignored.contains(finding.ruleId))
            findings.append({{start + finding.offset, start + finding.end()}, remember(finding)});
    }
    setFindings(findings);
    if (!m_sending)
        return;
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
    QList<MarkedRange> pending = marks(Layer::Pending);
    QList<MarkedRange> placed = marks(Layer::Findings);
    for (const Sent &sent : pieces) {
        // Still the text that was sent? An edit took its mark away.
        const auto mark = std::find_if(pending.cbegin(), pending.cend(),
                                       [&sent](const MarkedRange &m) { return m.data == sent.mark; });
        if (mark == pending.cend())
            continue;
        const int start = mark->range.start;
        pending.erase(mark);
        if (m_access.text(start, start + int(sent.text.size())) != sent.text)
            continue;
        for (const Finding &finding : findings) {
            // Findings across the blank line between two pieces belong to neither.
            if (finding.offset < sent.inRequest || finding.end() > sent.inRequest + sent.text.size())
                continue;
            if (m_ignored.contains(finding.ruleId))
                continue;
            const int offset = start + finding.offset - sent.inRequest;
            const TextRange range{offset, offset + finding.length};
            const bool known = std::any_of(placed.cbegin(), placed.cend(),
                                           [range](const MarkedRange &m) { return m.range == range; });
            if (!known)
                placed.append({range, remember(finding)});
        }
    }
    m_access.setMarks(Layer::Pending, pending);
    setFindings(placed);
}

} // namespace grammar
