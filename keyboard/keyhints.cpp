#include "keyhints.h"

#include "transliteration.h"

#include <QHash>

namespace keyboard {

namespace {

// The shortest Latin letters that type each Cyrillic letter: each letter
// tried alone, then each pair, then each three (transliterateToCyrillic is
// the same table typing uses).
const QHash<char16_t, QString> &transliterationHints()
{
    static const QHash<char16_t, QString> hints = [] {
        QHash<char16_t, QString> found;
        const QString keys = QStringLiteral("abcdefghijklmnopqrstuvwxyz'#");
        QStringList tries;
        for (QChar a : keys)
            tries << QString(a);
        for (int length = 1; length <= 3; ++length) {
            QStringList longer;
            for (const QString &latin : tries) {
                const QString typed = transliterateToCyrillic(latin);
                if (typed.size() == 1 && !found.contains(typed.at(0).unicode()))
                    found.insert(typed.at(0).unicode(), latin);
                for (QChar next : keys)
                    longer << latin + next;
            }
            tries = longer;
        }
        return found;
    }();
    return hints;
}

} // namespace

QString latinHint(PhysicalLayout layout, char16_t cyrillicLower)
{
    if (layout == PhysicalLayout::Latin)
        return {};
    if (layout == PhysicalLayout::Transliteration)
        return transliterationHints().value(cyrillicLower);
    for (const PositionRow &row : positionTable()) {
        const KeyCharacters characters = row.in(layout);
        if (characters.plain == cyrillicLower && row.us.plain)
            return QString(QChar(row.us.plain));
    }
    // Letters the phonetic layouts put on a shifted digit (ё on Shift+3, ъ
    // on Shift+5): the character printed there, as Shift types it.
    for (const PositionRow &row : positionTable()) {
        const KeyCharacters characters = row.in(layout);
        if (characters.shifted == cyrillicLower && row.us.shifted)
            return QString(QChar(row.us.shifted));
    }
    return {};
}

} // namespace keyboard
