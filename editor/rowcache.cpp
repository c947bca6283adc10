#include "rowcache.h"

#include "textstore.h"

#include <QTextLayout>

#include <algorithm>

namespace {

// Layouts kept beyond those on screen before the others are dropped.
constexpr std::size_t keptLayouts = 512;

class StoreParagraph : public ParagraphText
{
public:
    StoreParagraph(const TextStore &store, int paragraph)
        : m_store(store)
        , m_start(store.paragraphStart(paragraph))
        , m_length(store.paragraphLength(paragraph))
    {
    }
    int length() const override { return m_length; }
    char16_t at(int position) const override { return m_store.at(m_start + position); }
    QString mid(int from, int count) const override
    {
        return m_store.text(m_start + from, m_start + std::min(m_length, from + count));
    }

private:
    const TextStore &m_store;
    int m_start;
    int m_length;
};

quint64 layoutKey(int paragraph, int startInParagraph)
{
    return (quint64(quint32(paragraph)) << 32) | quint32(startInParagraph);
}

} // namespace

RowCache::RowCache(const TextStore &store)
    : m_store(store)
{
    m_paragraphs.resize(std::size_t(store.paragraphCount()));
}

RowCache::~RowCache() = default;

void RowCache::reset()
{
    m_paragraphs.clear();
    m_paragraphs.resize(std::size_t(m_store.paragraphCount()));
    m_layouts.clear();
    m_preeditLayout.reset();
    m_screenTop = -1;
}

RowCache::Paragraph &RowCache::paragraph(int index)
{
    std::unique_ptr<Paragraph> &info = m_paragraphs[std::size_t(index)];
    if (!info) {
        info = std::make_unique<Paragraph>();
        info->direction = LineBreaker::directionOf(StoreParagraph(m_store, index));
    }
    return *info;
}

void RowCache::dropLayouts(int paragraph, int from, bool andAfter)
{
    // Rows that end before the place keep their text and their layout;
    // the row before may end elsewhere now, which its end tells.
    std::erase_if(m_layouts, [&](const auto &entry) {
        const int at = int(entry.first >> 32);
        return (at == paragraph && entry.second.end > from) || (andAfter && at > paragraph);
    });
    m_preeditLayout.reset();
    m_screenTop = -1;
}

void RowCache::textChanged(int from, int removed, int added, int removedBreaks, int addedBreaks)
{
    const int first = m_store.paragraphAt(from);
    if (from == 0 && added == m_store.size()) {
        reset(); // the whole text anew
        return;
    }
    const int start = m_store.paragraphStart(first);
    if (removedBreaks == 0 && addedBreaks == 0) {
        // What is known of the lines moves with the text.
        std::unique_ptr<Paragraph> &info = m_paragraphs[std::size_t(first)];
        int keptBefore = from;
        if (info) {
            const Qt::LayoutDirection before = info->direction;
            if (from - start < 4096)
                info->direction = LineBreaker::directionOf(StoreParagraph(m_store, first));
            if (info->direction != before) {
                info.reset();
                keptBefore = start; // every row of it is laid out the other way now
            } else {
                info->lines.edited(from - start, removed, added);
            }
        }
        dropLayouts(first, keptBefore, false);
        return;
    }
    m_paragraphs[std::size_t(first)].reset();
    m_paragraphs.erase(m_paragraphs.begin() + first + 1, m_paragraphs.begin() + first + removedBreaks + 1);
    std::vector<std::unique_ptr<Paragraph>> fresh(static_cast<std::size_t>(addedBreaks));
    m_paragraphs.insert(m_paragraphs.begin() + first + 1, std::make_move_iterator(fresh.begin()),
                        std::make_move_iterator(fresh.end()));
    dropLayouts(first, start, true);
}

RowCache::Row RowCache::rowAt(int position)
{
    position = std::clamp(position, 0, m_store.size());
    const int index = m_store.paragraphAt(position);
    const int start = m_store.paragraphStart(index);
    Paragraph &info = paragraph(index);
    const StoreParagraph text(m_store, index);
    const ParagraphLines::Line line = info.lines.lineAt(text, position - start, info.direction, m_breaker);
    if (info.lines.takeLinesMoved())
        dropLayouts(index, start, false); // the screen's rows too
    return {index, start + line.start, start + line.end, line.end == text.length()};
}

std::optional<RowCache::Row> RowCache::nextRow(const Row &row)
{
    if (!row.lastOfParagraph)
        return rowAt(row.end);
    if (row.paragraph + 1 >= m_store.paragraphCount())
        return std::nullopt;
    return rowAt(m_store.paragraphStart(row.paragraph + 1));
}

std::optional<RowCache::Row> RowCache::previousRow(const Row &row)
{
    if (row.start > m_store.paragraphStart(row.paragraph))
        return rowAt(row.start - 1);
    if (row.paragraph == 0)
        return std::nullopt;
    return rowAt(m_store.paragraphEnd(row.paragraph - 1));
}

std::unique_ptr<QTextLayout> RowCache::makeLayout(const Row &row) const
{
    const QString text = LineBreaker::forLayout(m_store.text(row.start, row.end));
    auto layout = std::make_unique<QTextLayout>(text, m_breaker.font());
    // Drawn again at every caret blink: the shaped glyphs are kept, so a
    // row that is one long grapheme cluster is not shaped again each time.
    layout->setCacheEnabled(true);
    const Qt::LayoutDirection direction =
        m_paragraphs[std::size_t(row.paragraph)] ? m_paragraphs[std::size_t(row.paragraph)]->direction : Qt::LeftToRight;
    layout->setTextOption(m_breaker.option(direction, false));
    return layout;
}

namespace {

void layOutOneLine(QTextLayout &layout, qreal width)
{
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
}

} // namespace

QTextLayout *RowCache::layoutOf(const Row &row)
{
    paragraph(row.paragraph); // its direction known
    const quint64 key = layoutKey(row.paragraph, row.start - m_store.paragraphStart(row.paragraph));
    if (const auto found = m_layouts.find(key); found != m_layouts.end()) {
        if (found->second.end == row.end)
            return found->second.layout.get();
        m_layouts.erase(found); // the row ends elsewhere now
    }
    if (m_layouts.size() >= keptLayouts) {
        // Those on screen stay; the rest go.
        std::unordered_map<quint64, Layout> kept;
        for (const Row &shown : m_screen) {
            const quint64 shownKey = layoutKey(shown.paragraph, shown.start - m_store.paragraphStart(shown.paragraph));
            if (auto it = m_layouts.find(shownKey); it != m_layouts.end())
                kept.emplace(shownKey, std::move(it->second));
        }
        m_layouts = std::move(kept);
    }
    std::unique_ptr<QTextLayout> layout = makeLayout(row);
    layOutOneLine(*layout, m_breaker.width());
    QTextLayout *raw = layout.get();
    m_layouts.emplace(key, Layout{row.end, std::move(layout)});
    return raw;
}

QTextLayout *RowCache::layoutWithPreedit(const Row &row, int at, const QString &preedit)
{
    QString key = QString::number(row.start) + u' ' + QString::number(row.end) + u' ' + QString::number(at) + u' ' + preedit;
    if (m_preeditLayout && key == m_preeditKey)
        return m_preeditLayout.get();
    paragraph(row.paragraph);
    m_preeditLayout = makeLayout(row);
    m_preeditLayout->setPreeditArea(at, preedit);
    QTextLayout::FormatRange underline;
    underline.start = at;
    underline.length = int(preedit.size());
    underline.format.setFontUnderline(true);
    m_preeditLayout->setFormats({underline});
    layOutOneLine(*m_preeditLayout, m_breaker.width());
    m_preeditKey = std::move(key);
    return m_preeditLayout.get();
}

const std::vector<RowCache::Row> &RowCache::screen(int top, int count)
{
    if (top == m_screenTop && count == m_screenCount)
        return m_screen;
    // Finding the rows may move lines found before (far into a long
    // paragraph); then the rows are found again.
    m_screenTop = -1;
    for (int attempt = 0; attempt < 2 && m_screenTop != top; ++attempt) {
        m_screen.clear();
        m_screenTop = top;
        m_screenCount = count;
        std::optional<Row> row = rowAt(top);
        for (int i = 0; i < count && row; ++i) {
            m_screen.push_back(*row);
            row = nextRow(*row);
        }
    }
    m_screenTop = top;
    return m_screen;
}
