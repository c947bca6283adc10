#pragma once

#include <QFont>

// "Tahoma" at the given size, the font both windows ask for. Where Tahoma is
// missing, faces of similar width stand in so the captions fit their keys.
inline QFont formFont(int pointSize = 8)
{
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed")});
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(pointSize);
    return font;
}

// The form font for the text area, which shows whatever the user writes:
// fallback faces allowed, said outright, or the window's own font (which
// forbids them, for the keys' captions) would pass it on.
inline QFont textAreaFont(int pointSize = 8)
{
    QFont font = formFont(pointSize);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}
