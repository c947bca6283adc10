#include "formstable.h"

#include "morphdictionary.h"

#include <QStringList>

#include <array>

namespace morphology {

namespace {

constexpr std::array<std::pair<const char *, const char *>, 6> cases{{{"nomn", "nominative"},
                                                                      {"gent", "genitive"},
                                                                      {"datv", "dative"},
                                                                      {"accs", "accusative"},
                                                                      {"ablt", "instrumental"},
                                                                      {"loct", "prepositional"}}};

// The forms of the paradigm with every grammeme asked, joined by " / "
// where there are several ("квартирой / квартирою"); "—" where none.
QString cell(const std::vector<Parse> &forms, const QStringList &grammemes)
{
    QStringList found;
    for (const Parse &form : forms) {
        // The plain forms: not the abbreviation ("кв"), the superlative
        // ("новейший") or a variant spelling kept for old texts.
        if (form.has(u"Abbr") || form.has(u"Supr") || form.has(u"Arch"))
            continue;
        const bool fits = std::all_of(grammemes.begin(), grammemes.end(), [&](const QString &g) { return form.has(g); });
        if (fits && !found.contains(form.form))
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
    for (const auto &[grammeme, name] : cases) {
        const QString g = QString::fromLatin1(grammeme);
        table += row(QString::fromLatin1(name), {cell(forms, {g, u"sing"_qs}), cell(forms, {g, u"plur"_qs})});
    }
    return table;
}

QString adjectiveTable(const std::vector<Parse> &forms)
{
    QString table = row(QString(), {QStringLiteral("masculine"), QStringLiteral("neuter"), QStringLiteral("feminine"),
                                    QStringLiteral("plural")});
    for (const auto &[grammeme, name] : cases) {
        const QString g = QString::fromLatin1(grammeme);
        table += row(QString::fromLatin1(name), {cell(forms, {g, u"masc"_qs, u"sing"_qs}), cell(forms, {g, u"neut"_qs, u"sing"_qs}),
                                                 cell(forms, {g, u"femn"_qs, u"sing"_qs}), cell(forms, {g, u"plur"_qs})});
    }
    return table;
}

QString verbTable(const std::vector<Parse> &forms)
{
    const bool perfective = std::any_of(forms.begin(), forms.end(), [](const Parse &p) { return p.has(u"perf"); });
    const QString tense = perfective ? QStringLiteral("futr") : QStringLiteral("pres");
    QString table = row(perfective ? QStringLiteral("future") : QStringLiteral("present"),
                        {QStringLiteral("singular"), QStringLiteral("plural")});
    const std::array<std::pair<const char *, const char *>, 3> persons{
        {{"1per", "1st person"}, {"2per", "2nd person"}, {"3per", "3rd person"}}};
    for (const auto &[grammeme, name] : persons) {
        const QString g = QString::fromLatin1(grammeme);
        table += row(QString::fromLatin1(name),
                     {cell(forms, {u"VERB"_qs, tense, g, u"sing"_qs}), cell(forms, {u"VERB"_qs, tense, g, u"plur"_qs})});
    }
    table += u'\n';
    table += row(QStringLiteral("past"), {QStringLiteral("masculine"), QStringLiteral("feminine"), QStringLiteral("neuter"),
                                          QStringLiteral("plural")});
    table += row(QString(), {cell(forms, {u"VERB"_qs, u"past"_qs, u"masc"_qs}), cell(forms, {u"VERB"_qs, u"past"_qs, u"femn"_qs}),
                             cell(forms, {u"VERB"_qs, u"past"_qs, u"neut"_qs}), cell(forms, {u"VERB"_qs, u"past"_qs, u"plur"_qs})});
    table += u'\n';
    table += row(QStringLiteral("imperative"), {cell(forms, {u"VERB"_qs, u"impr"_qs, u"sing"_qs, u"excl"_qs}),
                                                cell(forms, {u"VERB"_qs, u"impr"_qs, u"plur"_qs, u"excl"_qs})});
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
    static constexpr QStringView kinds[] = {u"NOUN", u"ADJF", u"INFN", u"VERB"};
    const auto kindOf = [](const Parse &p) {
        return int(std::find_if(std::begin(kinds), std::end(kinds), [&](QStringView k) { return p.has(k); })
                   - std::begin(kinds));
    };
    std::vector<std::pair<const Parse *, double>> words; // the first reading of each word and kind, how often
    for (const Parse &p : parses) {
        if (kindOf(p) == int(std::size(kinds)))
            continue;
        const auto same = std::find_if(words.begin(), words.end(), [&](const auto &w) {
            return w.first->lemma == p.lemma && kindOf(*w.first) == kindOf(p);
        });
        if (same == words.end())
            words.emplace_back(&p, p.probability);
        else
            same->second += p.probability;
    }
    std::stable_sort(words.begin(), words.end(), [&](const auto &a, const auto &b) {
        return a.second != b.second ? a.second > b.second : kindOf(*a.first) < kindOf(*b.first);
    });
    for (const auto &[parse, probability] : words) {
        const QString partOfSpeech = kinds[kindOf(*parse)].toString();
        const std::vector<Parse> forms = dictionary.paradigm(*parse);
        if (forms.empty())
            continue;
        QString table;
        if (partOfSpeech == u"NOUN")
            table = nounTable(forms);
        else if (partOfSpeech == u"ADJF")
            table = adjectiveTable(forms);
        else
            table = verbTable(forms);
        const QString kindName = partOfSpeech == u"NOUN" ? QStringLiteral("noun")
            : partOfSpeech == u"ADJF"                   ? QStringLiteral("adjective")
                                                        : QStringLiteral("verb");
        return QStringLiteral("Forms of \u201C%1\u201D (%2%3):\n")
                   .arg(parse->lemma, kindName, guessed ? QStringLiteral(", guessed from its ending") : QString())
            + table;
    }
    return {};
}

} // namespace morphology
