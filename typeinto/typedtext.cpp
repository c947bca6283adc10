#include "typedtext.h"

namespace typeinto {

namespace {

// How many characters of `text` the last Backspace before its end takes:
// a line break, a surrogate pair or a letter.
int lastUnit(const QString &text)
{
    if (text.endsWith(QLatin1String("\r\n")))
        return 2;
    if (text.size() >= 2 && text.back().isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate())
        return 2;
    return text.isEmpty() ? 0 : 1;
}

void add(std::vector<Stroke> &strokes, Stroke::Kind kind, int times = 1)
{
    if (times <= 0)
        return;
    if (!strokes.empty() && strokes.back().kind == kind && kind != Stroke::Kind::Characters) {
        strokes.back().times += times;
        return;
    }
    strokes.push_back(Stroke::key(kind, times));
}

} // namespace

std::vector<Stroke> TypedText::strokesOf(const QString &text)
{
    std::vector<Stroke> strokes;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            add(strokes, Stroke::Kind::Return);
        } else if (c == u'\t') {
            add(strokes, Stroke::Kind::Tab);
        } else if (!strokes.empty() && strokes.back().kind == Stroke::Kind::Characters) {
            strokes.back().characters += c;
        } else {
            strokes.push_back({Stroke::Kind::Characters, QString(c)});
        }
    }
    return strokes;
}

void TypedText::remove(int count)
{
    // What was there before this program typed is not known: the caret
    // still moves back.
    const int known = std::min(count, int(m_text.size()));
    m_text.chop(known);
    m_start -= count - known;
}

std::vector<Stroke> TypedText::type(QString text, int replaceBefore)
{
    // What stays as it was is not typed again: a word taken for the one
    // begun types only its rest.
    if (replaceBefore > 0 && replaceBefore <= m_text.size()) {
        const QString replaced = m_text.right(replaceBefore);
        qsizetype same = 0;
        while (same < replaced.size() && same < text.size() && replaced[same] == text[same])
            ++same;
        if (same > 0 && (replaced[same - 1].isHighSurrogate() || replaced[same - 1] == u'\r'))
            --same;
        replaceBefore -= int(same);
        text = text.mid(same);
    }
    std::vector<Stroke> strokes;
    // Backspace takes a line break or a pair of surrogates as one.
    int backspaces = 0;
    for (int left = replaceBefore; left > 0; ++backspaces) {
        const int unit = std::max(1, std::min(left, lastUnit(m_text)));
        remove(unit);
        left -= unit;
    }
    add(strokes, Stroke::Kind::Backspace, backspaces);
    for (Stroke &stroke : strokesOf(text))
        strokes.push_back(std::move(stroke));
    m_text += text;
    return strokes;
}

void TypedText::backspace()
{
    remove(std::max(1, lastUnit(m_text)));
}

std::vector<Stroke> TypedText::typeBack(const QString &text, int back)
{
    back = std::clamp(back, 0, int(m_text.size()));
    std::vector<Stroke> strokes;
    add(strokes, Stroke::Kind::Left, back);
    for (Stroke &stroke : strokesOf(text))
        strokes.push_back(std::move(stroke));
    add(strokes, Stroke::Kind::Right, back);
    m_text.insert(m_text.size() - back, text);
    return strokes;
}

void TypedText::forget()
{
    // A gap, so the positions before never match those after.
    m_start = caret() + 1;
    m_text.clear();
}

} // namespace typeinto
