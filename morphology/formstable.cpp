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
QString cell(const std::vector<Parse> &forms, const ShownForm &shown, Grammemes grammemes)
{
    QStringList found;
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const Parse &form = forms[i];
        // The plain forms: not the abbreviation ("кв"), the superlative
        // ("новейший") or a variant spelling kept for old texts.
        if (form.tag.hasAny({Abbreviation, Superlative, Archaic}))
            continue;
        const QString written = shown ? shown(i) : form.form;
        if (form.tag.hasAll(grammemes) && !found.contains(written))
            found << written;
    }
    return found.isEmpty() ? QStringLiteral("\u2014") : found.join(QStringLiteral(" / "));
}

QString row(const QString &label, const QStringList &cells)
{
    return label + u'\t' + cells.join(u'\t') + u'\n';
}

QString nounTable(const std::vector<Parse> &forms, const ShownForm &shown)
{
    QString table = row(QString(), {QStringLiteral("singular"), QStringLiteral("plural")});
    for (const auto &[grammeme, name] : cases)
        table += row(QString::fromLatin1(name), {cell(forms, shown, {grammeme, Singular}), cell(forms, shown, {grammeme, Plural})});
    return table;
}

QString adjectiveTable(const std::vector<Parse> &forms, const ShownForm &shown)
{
    QString table = row(QString(), {QStringLiteral("masculine"), QStringLiteral("neuter"), QStringLiteral("feminine"),
                                    QStringLiteral("plural")});
    for (const auto &[grammeme, name] : cases) {
        table += row(QString::fromLatin1(name), {cell(forms, shown, {grammeme, Masculine, Singular}), cell(forms, shown, {grammeme, Neuter, Singular}),
                                                 cell(forms, shown, {grammeme, Feminine, Singular}), cell(forms, shown, {grammeme, Plural})});
    }
    return table;
}

QString verbTable(const std::vector<Parse> &forms, const ShownForm &shown)
{
    const bool perfective = std::any_of(forms.begin(), forms.end(), [](const Parse &p) { return p.tag.has(Perfective); });
    const Grammeme tense = perfective ? Future : Present;
    QString table = row(perfective ? QStringLiteral("future") : QStringLiteral("present"),
                        {QStringLiteral("singular"), QStringLiteral("plural")});
    const std::array<std::pair<Grammeme, const char *>, 3> persons{
        {{FirstPerson, "1st person"}, {SecondPerson, "2nd person"}, {ThirdPerson, "3rd person"}}};
    for (const auto &[grammeme, name] : persons) {
        table += row(QString::fromLatin1(name),
                     {cell(forms, shown, {Verb, tense, grammeme, Singular}), cell(forms, shown, {Verb, tense, grammeme, Plural})});
    }
    table += u'\n';
    table += row(QStringLiteral("past"), {QStringLiteral("masculine"), QStringLiteral("feminine"), QStringLiteral("neuter"),
                                          QStringLiteral("plural")});
    table += row(QString(), {cell(forms, shown, {Verb, Past, Masculine}), cell(forms, shown, {Verb, Past, Feminine}),
                             cell(forms, shown, {Verb, Past, Neuter}), cell(forms, shown, {Verb, Past, Plural})});
    table += u'\n';
    table += row(QStringLiteral("imperative"), {cell(forms, shown, {Verb, Imperative, Singular, Exclusive}),
                                                cell(forms, shown, {Verb, Imperative, Plural, Exclusive})});
    return table;
}

} // namespace

QString FormsOfWord::kind() const
{
    if (reading.tag.has(Noun))
        return QStringLiteral("noun");
    if (reading.tag.has(FullAdjective))
        return QStringLiteral("adjective");
    return QStringLiteral("verb");
}

std::vector<FormsOfWord> wordsOfForm(const Dictionary &dictionary, QStringView word)
{
    std::vector<Parse> parses = dictionary.analyse(word);
    const bool guessed = parses.empty();
    if (guessed)
        parses = dictionary.guess(word);
    // The word the learner likeliest means first: the one the annotated
    // texts read the form as most often, all its readings together
    // ("стали" is mostly "стать", "мыла" mostly "мыло").
    static constexpr Grammeme kinds[] = {Noun, FullAdjective, Infinitive, Verb};
    std::vector<FormsOfWord> words;
    for (const WordReading &reading : likeliestWords(parses, kinds, guessed ? Ties::AsGiven : Ties::ByPartOfSpeech)) {
        std::vector<Parse> forms = dictionary.paradigm(*reading.reading);
        if (!forms.empty())
            words.push_back({*reading.reading, std::move(forms), reading.share, guessed});
    }
    return words;
}

QString formsTable(const FormsOfWord &word, const ShownForm &shown)
{
    if (word.reading.tag.has(Noun))
        return nounTable(word.forms, shown);
    if (word.reading.tag.has(FullAdjective))
        return adjectiveTable(word.forms, shown);
    return verbTable(word.forms, shown);
}

QString formsTable(const Dictionary &dictionary, QStringView word)
{
    const std::vector<FormsOfWord> words = wordsOfForm(dictionary, word);
    if (words.empty())
        return {};
    const FormsOfWord &likeliest = words.front();
    return QStringLiteral("Forms of \u201C%1\u201D (%2%3):\n")
               .arg(likeliest.reading.lemma, likeliest.kind(),
                    likeliest.guessed ? QStringLiteral(", guessed from its ending") : QString())
        + formsTable(likeliest);
}

} // namespace morphology
