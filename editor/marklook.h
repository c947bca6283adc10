#pragma once

// How the text area draws one kind of mark (as KTextEditor gives a moving
// range an attribute): a wavy line of a colour under the characters it
// covers, or nothing at all, for the stretches a feature keeps only for
// itself (those it has checked, those awaiting an answer).

#include <QColor>

struct MarkLook {
    enum class Line { None, Wave };
    Line line = Line::None;
    QColor color;

    static MarkLook wave(const QColor &color) { return {Line::Wave, color}; }
    static MarkLook unseen() { return {}; }
};
