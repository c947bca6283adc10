#include "tag.h"

#include "error.h"

#include <QStringList>

namespace morphology {

Tag Tag::read(QStringView text, int id)
{
    Tag tag;
    tag.m_id = qint16(id >= 0 && id <= 0x7FFF ? id : -1);
    for (QStringView part : text.tokenize(u',', Qt::SkipEmptyParts)) {
        for (QStringView code : part.tokenize(u' ', Qt::SkipEmptyParts)) {
            const std::optional<Grammeme> grammeme = grammemeNamed(code);
            if (!grammeme)
                throw Error(QStringLiteral("The morphology names a grammeme it does not know, \u201C%1\u201D (in \u201C%2\u201D).")
                                .arg(code, text));
            tag.m_grammemes.add(*grammeme);
        }
    }
    return tag;
}

QString Tag::toString() const
{
    QStringList codes;
    for (int i = 0; i < int(Grammeme::Count); ++i) {
        if (has(Grammeme(i)))
            codes << QString(codeOf(Grammeme(i)));
    }
    return codes.join(u' ');
}

std::optional<Grammeme> Tag::grammaticalCase() const
{
    using enum Grammeme;
    if (const std::optional<Grammeme> main = (m_grammemes & category::cases).first())
        return main;
    if (has(SecondGenitive) || has(FirstGenitive))
        return Genitive;
    if (has(SecondLocative) || has(FirstLocative))
        return Prepositional;
    if (has(SecondAccusative))
        return Accusative;
    return std::nullopt;
}

} // namespace morphology
