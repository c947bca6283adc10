#pragma once

// Where the lines of a paragraph start when it is wrapped at a width, as
// QTextLayout breaks it (at word boundaries, anywhere inside a word too
// long for a line), found a window of text at a time so that a paragraph
// of any length costs only what is looked at.
//
// A window starts at a known line start; its last lines are dropped unless
// it reaches the paragraph's end, since the text cut off after it could
// have changed where they end. So the starts found equal those of the
// whole paragraph laid out at once.

#include <QFont>
#include <QStringView>
#include <QTextOption>

#include <vector>

// A paragraph's text, read a piece at a time so that a long one is never copied whole.
class ParagraphText
{
public:
    virtual ~ParagraphText() = default;
    virtual int length() const = 0;
    virtual char16_t at(int position) const = 0;
    virtual QString mid(int from, int count) const = 0;
};

class StringParagraph : public ParagraphText
{
public:
    explicit StringParagraph(QStringView text) : m_text(text) {}
    int length() const override { return int(m_text.size()); }
    char16_t at(int position) const override { return m_text.at(position).unicode(); }
    QString mid(int from, int count) const override { return m_text.mid(from, count).toString(); }

private:
    QStringView m_text;
};

class LineBreaker
{
public:
    LineBreaker();

    void setFont(const QFont &font) { m_font = font; }
    const QFont &font() const { return m_font; }
    void setWidth(qreal width) { m_width = width; }
    qreal width() const { return m_width; }
    void setWindowSize(int characters) { m_window = characters; }

    // The option every layout of the paragraph uses, wrapping or not.
    QTextOption option(Qt::LayoutDirection direction, bool wrap) const;

    // Line starts after `from` (a line start) found in one window of the
    // paragraph's text; `reachedEnd` says whether the last one's line ends
    // the paragraph. At least one start or the end is always found.
    std::vector<int> startsAfter(const ParagraphText &paragraph, int from, Qt::LayoutDirection direction, bool *reachedEnd) const;

    // Every line start of the paragraph laid out whole, for comparison.
    std::vector<int> wholeParagraphStarts(QStringView paragraph, Qt::LayoutDirection direction) const;

    // Deep inside a grapheme cluster longer than any row (a letter with
    // thousands of combining marks), rows are cut on a grid of code units:
    // the start of the row holding `position` there, known without the
    // lines before it; -1 anywhere else.
    static int rowStartInHugeCluster(const ParagraphText &paragraph, int position);

    // The paragraph's direction, from its first strong character.
    static Qt::LayoutDirection directionOf(const ParagraphText &paragraph);
    // The text as the layout gets it: characters that QTextLayout would
    // take for breaks become U+FFFD, the width of a character.
    static QString forLayout(QStringView text);

private:
    QFont m_font;
    qreal m_width = 100;
    int m_window = 2048;
};
