#pragma once

#include <QStringView>

// How many letters of a text are Cyrillic and how many Latin: which
// language a stretch of text is in, for voices, services and layouts.
struct ScriptCount {
    qsizetype cyrillic = 0;
    qsizetype latin = 0;

    // Russian wins a tie, as long as there is a Cyrillic letter at all.
    bool mostlyCyrillic() const { return cyrillic >= latin && cyrillic > 0; }
};

inline ScriptCount countScripts(QStringView text)
{
    ScriptCount count;
    for (QChar c : text) {
        if (!c.isLetter())
            continue;
        if (c.script() == QChar::Script_Cyrillic)
            ++count.cyrillic;
        else if (c.script() == QChar::Script_Latin)
            ++count.latin;
    }
    return count;
}
