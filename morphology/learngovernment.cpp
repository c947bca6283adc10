// Learns from plain Russian texts which cases and prepositions follow which
// verbs, short adjectives, predicatives and nouns, read through the
// morphology, and writes them as the learned part of the government table
// (morphology/government-learned.tsv):
//   pellavine-learn-government RU.MORPH TEXT... > morphology/government-learned.tsv
// A governor is a word read as one lemma of one kind in at least three
// quarters of its readings (as often as the annotated texts read it so,
// alike where they do not say). What follows it is counted where the
// morphology leaves one case: a noun or personal pronoun right after it,
// past "не" and adjectives that agree with it, or a preposition and the
// case of its noun among those the preposition takes. An object a mark
// (a comma, a sentence's end) stands before is not counted.
#include "government.h"
#include "morphdictionary.h"
#include "readings.h"

#include "text/characters.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QMap>

#include <cstdio>

using namespace morphology;
using enum Grammeme;

namespace {

struct Counts {
    QString kind;
    int seen = 0;                       // forms of the governor met
    QMap<Grammeme, int> bare;           // an object in this case, no preposition
    QMap<QString, int> withPreposition; // "о+loct"
};

struct Word {
    QString text;
    bool afterBreak = false;
    std::vector<Parse> parses;
};

// The governor's lemma and kind, where the form leaves little doubt.
std::optional<std::pair<QString, QString>> governorOf(const std::vector<Parse> &parses)
{
    if (parses.empty())
        return std::nullopt;
    const std::vector<double> shares = readingShares(parses);
    const Parse *best = nullptr;
    double bestShare = 0;
    for (std::size_t i = 0; i < parses.size(); ++i) {
        double share = 0;
        for (std::size_t j = 0; j < parses.size(); ++j) {
            if (parses[j].lemma == parses[i].lemma && parses[j].tag.partOfSpeech() == parses[i].tag.partOfSpeech())
                share += shares[j];
        }
        if (share > bestShare) {
            bestShare = share;
            best = &parses[i];
        }
    }
    if (!best || bestShare < 0.75)
        return std::nullopt;
    const Tag &tag = best->tag;
    QString kind;
    if (tag.hasAny({Verb, Infinitive, Gerund}))
        kind = QStringLiteral("verb");
    else if (tag.has(ShortAdjective))
        kind = QStringLiteral("short");
    else if (tag.has(Predicative))
        kind = QStringLiteral("predicative");
    else if (tag.has(Noun) && !tag.hasAny({FirstName, Surname, Patronymic, PlaceName, Abbreviation}))
        kind = QStringLiteral("noun");
    else
        return std::nullopt;
    // A verb by its infinitive, whatever form it stood in.
    return std::pair{best->lemma, kind};
}

// The one case the readings leave, if any.
std::optional<Grammeme> oneCase(const std::vector<Parse> &parses)
{
    std::optional<Grammeme> found;
    for (const Parse &p : parses) {
        const std::optional<Grammeme> c = p.tag.grammaticalCase();
        if (!c || (found && *found != *c))
            return std::nullopt;
        found = c;
    }
    return found;
}

bool isObjectWord(const std::vector<Parse> &parses)
{
    return !parses.empty() && std::all_of(parses.begin(), parses.end(), [](const Parse &p) {
        return (p.tag.has(Noun) && !p.tag.hasAny({Indeclinable, Abbreviation})) || p.tag.has(Pronoun);
    });
}

bool isModifier(const std::vector<Parse> &parses)
{
    return !parses.empty()
        && std::all_of(parses.begin(), parses.end(), [](const Parse &p) { return p.tag.hasAny({FullAdjective, FullParticiple}); });
}

// The case of the noun phrase starting at `at` (up to three adjectives, then
// a noun or pronoun) that its words share, among `within` where given.
std::optional<Grammeme> phraseCase(const std::vector<Word> &words, std::size_t at, const Cases &within = {})
{
    std::size_t head = at;
    while (head < words.size() && head - at < 3 && (head == at || !words[head].afterBreak) && isModifier(words[head].parses))
        ++head;
    if (head >= words.size() || (head > at && words[head].afterBreak) || !isObjectWord(words[head].parses))
        return std::nullopt;
    std::vector<Parse> readings;
    for (const Parse &q : words[head].parses) {
        const bool agreeing =
            std::all_of(words.begin() + std::ptrdiff_t(at), words.begin() + std::ptrdiff_t(head), [&](const Word &m) {
                return std::any_of(m.parses.begin(), m.parses.end(), [&](const Parse &a) {
                    return a.tag.grammaticalCase() == q.tag.grammaticalCase() && a.tag.number() == q.tag.number();
                });
            });
        const std::optional<Grammeme> c = q.tag.grammaticalCase();
        if (agreeing && (within.isEmpty() || (c && within.contains(*c))))
            readings.push_back(q);
    }
    return oneCase(readings);
}

// The words of a paragraph, each with whether a mark stands before it.
std::vector<Word> wordsOf(const QString &paragraph, const Dictionary &dictionary, QHash<QString, std::vector<Parse>> &analysed)
{
    std::vector<Word> words;
    bool brk = true;
    for (qsizetype i = 0; i < paragraph.size();) {
        if (!text::isRussianLetter(paragraph[i])) {
            if (!paragraph[i].isSpace())
                brk = true;
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < paragraph.size()
               && (text::isRussianLetter(paragraph[end])
                   || (paragraph[end] == u'-' && end + 1 < paragraph.size() && text::isRussianLetter(paragraph[end + 1]))))
            ++end;
        Word word{paragraph.mid(i, end - i), brk, {}};
        const QString lower = word.text.toLower();
        auto found = analysed.find(lower);
        if (found == analysed.end())
            found = analysed.insert(lower, dictionary.analyse(lower));
        word.parses = readingsAsWritten(*found, {.capital = word.text.front().isUpper(), .afterMark = brk});
        words.push_back(std::move(word));
        brk = false;
        i = end;
    }
    return words;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: pellavine-learn-government RU.MORPH TEXT...\n");
        return 2;
    }
    Dictionary dictionary;
    if (!dictionary.open(arguments[0])) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(arguments[0]), qPrintable(dictionary.problem()));
        return 1;
    }
    QMap<QString, Counts> learned;
    QHash<QString, std::vector<Parse>> analysed;
    for (const QString &path : arguments.mid(1)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
            return 1;
        }
        for (const QString &paragraph : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            const std::vector<Word> words = wordsOf(paragraph, dictionary, analysed);
            for (std::size_t g = 0; g + 1 < words.size(); ++g) {
                const auto governor = governorOf(words[g].parses);
                if (!governor)
                    continue;
                Counts &counts = learned[governor->first];
                counts.kind = governor->second;
                ++counts.seen;
                std::size_t next = g + 1;
                if (words[next].afterBreak)
                    continue;
                if (words[next].text.toLower() == u"не" && next + 1 < words.size() && !words[next + 1].afterBreak)
                    ++next;
                const QString lower = words[next].text.toLower();
                const Cases prepositionCases = casesAfterPreposition(lower);
                if (!prepositionCases.isEmpty() && lower != u"нет") {
                    if (next + 1 >= words.size() || words[next + 1].afterBreak)
                        continue;
                    if (const std::optional<Grammeme> c = phraseCase(words, next + 1, prepositionCases))
                        ++counts.withPreposition[lower + u'+' + QString(codeOf(*c))];
                    continue;
                }
                if (const std::optional<Grammeme> c = phraseCase(words, next))
                    ++counts.bare[*c];
            }
        }
    }
    QString out = QStringLiteral("# What the texts show after each governor (scripts/learn-government.sh): its lemma, kind, how often it\n"
           "# was met, its objects by case with no preposition, and by preposition and case (twice or more).\n");
    for (auto it = learned.cbegin(); it != learned.cend(); ++it) {
        int objects = 0;
        for (const int n : it->bare)
            objects += n;
        for (const int n : it->withPreposition)
            objects += n;
        if (objects < 3)
            continue;
        QStringList bare;
        for (auto c = it->bare.cbegin(); c != it->bare.cend(); ++c)
            bare << QString(codeOf(c.key())) + u':' + QString::number(c.value());
        QStringList prepositions;
        for (auto p = it->withPreposition.cbegin(); p != it->withPreposition.cend(); ++p) {
            if (p.value() >= 2)
                prepositions << p.key() + u':' + QString::number(p.value());
        }
        out += it.key() + u'\t' + it->kind + u'\t' + QString::number(it->seen) + u'\t' + bare.join(u' ') + u'\t'
            + prepositions.join(u' ') + u'\n';
    }
    std::fputs(out.toUtf8().constData(), stdout);
    return 0;
}
