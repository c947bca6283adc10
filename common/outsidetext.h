#pragma once

#include <QString>

// What comes from outside (a service, a dictionary, another program) is
// made safe before it reaches the text or the screen.

// The bidirectional embedding, override, isolate and mark characters,
// which would reorder what is shown ("evil" showing as "live").
inline bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F
        || c == 0x061C;
}

// Text as it may go into the text or an article: C0 and C1 control
// characters other than tab, CR and LF removed, and the bidirectional
// controls.
inline QString withoutControls(QString text)
{
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        const bool control = u < 0x20 || (u >= 0x7F && u <= 0x9F);
        return (control && u != u'\t' && u != u'\r' && u != u'\n') || isBidiControl(u);
    });
    return text;
}

// Words of another program's fit to show in a message: control and format
// characters (bidirectional controls among them) removed, trimmed, and at
// most `most` characters, "…" marking a cut.
inline QString shownOutsideText(QString text, qsizetype most = 200)
{
    text.removeIf([](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format || isBidiControl(c.unicode());
    });
    text = text.trimmed();
    if (text.size() > most) {
        text.truncate(most);
        if (text.back().isHighSurrogate())
            text.chop(1);
        text = text.trimmed() + u'\u2026';
    }
    return text;
}
