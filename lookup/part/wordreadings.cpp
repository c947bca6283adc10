#include "wordreadings.h"

#include "formstable.h"
#include "morphdictionary.h"
#include "paradigmstress.h"
#include "stressmarker.h"
#include "text/characters.h"
#include "text/lookupkey.h"

#include <algorithm>

namespace {

using morphology::FormsOfWord;
using enum morphology::Grammeme;

// A form with its stress marked where it has two vowels or more and no ё.
QString stressed(const QString &form, int letter)
{
    const int vowels = int(std::count_if(form.begin(), form.end(), text::isRussianVowelLetter));
    if (letter < 0 || vowels < 2 || form.contains(u'ё') || form.contains(u'Ё'))
        return form;
    return stress::StressMarker::markedAt(form, letter);
}

QString quoted(const QString &word)
{
    return QStringLiteral("\u201C%1\u201D").arg(word);
}

// "a", "a and b", "a, b and c".
QString listed(const QStringList &items, const QString &last)
{
    if (items.size() < 2)
        return items.value(0);
    return items.first(items.size() - 1).join(QLatin1String(", ")) + u' ' + last + u' ' + items.back();
}

struct Shown {
    const FormsOfWord *word;
    QString lemma;  // stressed where that is known
    QString table;
};

} // namespace

WordReadings wordReadings(const morphology::Dictionary &morphology, const stress::ParadigmStress *paradigms,
                          const QString &word)
{
    WordReadings readings;
    const std::vector<FormsOfWord> words = morphology::wordsOfForm(morphology, word);
    std::vector<Shown> shown;
    for (const FormsOfWord &candidate : words) {
        std::vector<stress::StressedParadigm> stresses;
        if (paradigms && !candidate.guessed)
            stresses = paradigms->wordsOf(candidate.reading, candidate.forms);
        if (stresses.empty())
            stresses.push_back({}); // unstressed
        for (const stress::StressedParadigm &stress : stresses) {
            const auto show = [&](std::size_t place) {
                const int letter = place < stress.forms.size() ? stress.forms[place].letter : -1;
                return stressed(candidate.forms[place].form, letter);
            };
            Shown one{&candidate, stressed(candidate.reading.lemma, stress.lemmaLetter),
                      morphology::formsTable(candidate, show)};
            // The same word twice (two entries of the dictionary alike): once.
            const bool seen = std::any_of(shown.begin(), shown.end(), [&](const Shown &s) {
                return s.lemma == one.lemma && s.table == one.table;
            });
            if (!seen)
                shown.push_back(std::move(one));
        }
        if (!readings.words.contains(candidate.reading.lemma))
            readings.words << candidate.reading.lemma;
        // A noun's plural is often a headword's translation of its own
        // ("people": люди for "людей", whose lemma is человек).
        if (candidate.reading.tag.has(Noun) && candidate.reading.tag.has(Plural)) {
            for (const morphology::Parse &form : candidate.forms) {
                if (form.tag.has(Plural) && form.tag.has(Nominative) && !readings.words.contains(form.form)) {
                    readings.words << form.form;
                    break;
                }
            }
        }
    }
    if (!readings.words.contains(word, Qt::CaseInsensitive))
        readings.words << word;
    if (shown.empty())
        return readings;

    // First what the word is: a lemma stressed more ways than one is that
    // many words; the words it is a form of.
    const QString key = text::lookUpKey(word);
    QStringList itself;
    QStringList formOf;
    for (const Shown &s : shown) {
        if (text::lookUpKey(s.word->reading.lemma) == key) {
            if (!itself.contains(quoted(s.lemma)))
                itself << quoted(s.lemma);
        } else {
            const QString of = quoted(s.word->reading.lemma);
            if (!formOf.contains(of))
                formOf << of;
        }
    }
    QStringList said;
    if (itself.size() > 1)
    {
        static const QString counts[] = {QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")};
        const QString count = itself.size() <= 4 ? counts[itself.size() - 2] : QString::number(itself.size());
        said << QStringLiteral("%1 is %2 words: %3.").arg(quoted(word), count, listed(itself, QStringLiteral("and")));
    }
    if (!formOf.isEmpty()) {
        for (QString &of : formOf)
            of.prepend(QStringLiteral("of "));
        formOf.front().remove(0, 3);
        const QString of = listed(formOf, QStringLiteral("or"));
        said << (said.isEmpty() ? QStringLiteral("%1 is a form of %2.").arg(quoted(word), of)
                                : QStringLiteral("It is also a form of %1.").arg(of));
    }
    QStringList parts;
    if (!said.isEmpty())
        parts << said.join(u' ');
    for (const Shown &s : shown) {
        parts << QStringLiteral("Forms of %1 (%2%3):\n").arg(quoted(s.lemma), s.word->kind(),
                                                              s.word->guessed ? QStringLiteral(", guessed from its ending")
                                                                              : QString())
                     + s.table.chopped(s.table.endsWith(u'\n') ? 1 : 0);
    }
    readings.text = parts.join(QLatin1String("\n\n"));
    return readings;
}
