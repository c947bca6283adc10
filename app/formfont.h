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
