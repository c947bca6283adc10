#include "markkind.h"

#include "textdocument.h"

MarkKind::MarkKind(TextDocument &document, const TextStore &store, int id)
    : m_document(document)
    , m_store(store)
    , m_id(id)
{
}

const MarkLook &MarkKind::look() const
{
    return m_document.markLook(m_id);
}

void MarkKind::set(const QList<MarkedRange> &marks)
{
    QList<TextDocument::Mark> positions;
    positions.reserve(marks.size());
    for (const MarkedRange &mark : marks)
        positions.append({m_store.positionOf(mark.range.start), m_store.positionOf(mark.range.end), m_id, mark.data});
    // Nothing to draw again when there was nothing and is nothing.
    if (positions.isEmpty() && !m_document.hasMarks(m_id))
        return;
    m_document.setMarks(m_id, positions);
}

void MarkKind::setRanges(const QList<TextRange> &ranges)
{
    QList<MarkedRange> marks;
    marks.reserve(ranges.size());
    for (const TextRange &range : ranges)
        marks.append({range});
    set(marks);
}

QList<MarkedRange> MarkKind::marks() const
{
    QList<MarkedRange> marks;
    for (const TextDocument::Mark &mark : m_document.marks(m_id))
        marks.append({{m_store.offsetOf(mark.start), m_store.offsetOf(mark.end)}, mark.data});
    return marks;
}

QList<TextRange> MarkKind::ranges() const
{
    QList<TextRange> ranges;
    for (const TextDocument::Mark &mark : m_document.marks(m_id))
        ranges.append({m_store.offsetOf(mark.start), m_store.offsetOf(mark.end)});
    return ranges;
}
