#include "formstable.h"

#include "morphdictionary.h"
#include "readings.h"

#include <QStringList>

#include <array>

namespace morphology {

namespace {

using enum Grammeme;

constexpr std::array<std::pair<Grammeme, const char *>, 6> cases{{{Nominative, "nominative"},
                                                                  {Genitive, "genitive"},
                                                                  {Dative, "dative"},
                                                                  {Accusative, "accusative"},
                                                                  {Instrumental, "instrumental"},
                                                                  {Prepositional, "prepositional"}}};

// The forms of the paradigm with every grammeme asked, joined by " / "
// where there are several ("квартирой / квартирою"); "—" where none.
QString cell(const std::vector<Parse> &forms, Grammemes grammemes)
{
    QStringList found;
    for (const Parse &form : forms) {
        // The plain forms: not the abbreviation ("кв"), the superlative
        // ("новейший") or a variant spelling kept for old texts.
        if (form.tag.hasAny({Abbreviation, Superlative, Archaic}))
            continue;
        if (form.tag.hasAll(grammemes) && !found.contains(form.form))
            found << form.form;
    }
    return found.isEmpty() ? QStringLiteral("\u2014") : found.join(QStringLiteral(" / "));
}

QString row(const QString &label, const QStringList &cells)
{
    return label + u'\t' + cells.join(u'\t') + u'\n';
}

QString nounTable(const std::vector<Parse> &forms)
{
    QString table = row(QString(), {QStringLiteral("singular"), QStringLiteral("plural")});
    for (const auto &[grammeme, name] : cases)
        table += row(QString::fromLatin1(name), {cell(forms, {grammeme, Singular}), cell(forms, {grammeme, Plural})});
    return table;
}

QString adjectiveTable(const std::vector<Parse> &forms)
{
    QString table = row(QString(), {QStringLiteral("masculine"), QStringLiteral("neuter"), QStringLiteral("feminine"),
                                    QStringLiteral("plural")});
    for (const auto &[grammeme, name] : cases) {
        table += row(QString::fromLatin1(name), {cell(forms, {grammeme, Masculine, Singular}), cell(forms, {grammeme, Neuter, Singular}),
                                                 cell(forms, {grammeme, Feminine, Singular}), cell(forms, {grammeme, Plural})});
    }
    return table;
}

QString verbTable(const std::vector<Parse> &forms)
{
    const bool perfective = std::any_of(forms.begin(), forms.end(), [](const Parse &p) { return p.tag.has(Perfective); });
    const Grammeme tense = perfective ? Future : Present;
    QString table = row(perfective ? QStringLiteral("future") : QStringLiteral("present"),
                        {QStringLiteral("singular"), QStringLiteral("plural")});
    const std::array<std::pair<Grammeme, const char *>, 3> persons{
        {{FirstPerson, "1st person"}, {SecondPerson, "2nd person"}, {ThirdPerson, "3rd person"}}};
    for (const auto &[grammeme, name] : persons) {
        table += row(QString::fromLatin1(name),
                     {cell(forms, {Verb, tense, grammeme, Singular}), cell(forms, {Verb, tense, grammeme, Plural})});
    }
    table += u'\n';
    table += row(QStringLiteral("past"), {QStringLiteral("masculine"), QStringLiteral("feminine"), QStringLiteral("neuter"),
                                          QStringLiteral("plural")});
    table += row(QString(), {cell(forms, {Verb, Past, Masculine}), cell(forms, {Verb, Past, Feminine}),
                             cell(forms, {Verb, Past, Neuter}), cell(forms, {Verb, Past, Plural})});
    table += u'\n';
    table += row(QStringLiteral("imperative"), {cell(forms, {Verb, Imperative, Singular, Exclusive}),
                                                cell(forms, {Verb, Imperative, Plural, Exclusive})});
    return table;
}

} // namespace

QString formsTable(const Dictionary &dictionary, QStringView word)
{
    std::vector<Parse> parses = dictionary.analyse(word);
    // A word it does not know, by its ending: said so.
    const bool guessed = parses.empty();
    if (guessed)
        parses = dictionary.guess(word);
    // The word the learner likeliest means: the one the annotated texts
    // read the form as most often, all its readings together ("стали" is
    // mostly "стать", "мыла" mostly "мыло"); where they do not say, a noun,
    // an adjective, a verb, in the dictionary's order among them.
    static constexpr Grammeme kinds[] = {Noun, FullAdjective, Infinitive, Verb};
    for (const WordReading &word : likeliestWords(parses, kinds)) {
        const Parse &parse = *word.reading;
        const std::vector<Parse> forms = dictionary.paradigm(parse);
        if (forms.empty())
            continue;
        QString table;
        QString kindName;
        if (parse.tag.has(Noun)) {
            table = nounTable(forms);
            kindName = QStringLiteral("noun");
        } else if (parse.tag.has(FullAdjective)) {
            table = adjectiveTable(forms);
            kindName = QStringLiteral("adjective");
        } else {
            table = verbTable(forms);
            kindName = QStringLiteral("verb");
        }
        return QStringLiteral("Forms of \u201C%1\u201D (%2%3):\n")
                   .arg(parse.lemma, kindName, guessed ? QStringLiteral(", guessed from its ending") : QString())
            + table;
    }
    return {};
}

} // namespace morphology
