// The local checks on text annotated for grammatical error correction:
// how many of the annotators' edits a mark finds and its first replacement
// makes, by type of edit, and how many marks fall where nothing was wrong.
//   bench_gec [--without-spelling] FILE.m2 [PROSE.txt]
//   bench_gec [--without-spelling] PAIRS.tsv [PROSE.txt]
// FILE.m2: GERA's format, "S" a tokenized sentence, "A start end|||type|||
// correction|||…" an edit over its tokens ("-1 -1|||noop" a sentence
// annotated as right). The sentence is checked as a writer would have typed
// it: the tokens joined with the usual spacing (no space before , . : ; ? !
// ), none after ( ), quotes as «»).
// PAIRS.tsv: "wrong<TAB>right[<TAB>category]" a line, as ReLCo's learners'
// answers: the edit is the words that differ, its type the category's first
// part ("Case" of "Case: gen/nom"), or "form".
// PROSE.txt: right prose, one paragraph a line: every mark on it is false.
// The local checks are Check Grammar's Russian rules on the morphology and
// the spelling marks (with --without-spelling the rules alone), each with
// its first replacement; the typography rules, a matter of typesetting
// rather than of right and wrong, are left out. Prints one line per edit type and per family (the type's
// part before the first colon):
//   NAME: N edits, found X %, fixed Y %
// then
//   all: N edits, found X %, fixed Y %, M marks, precision P %, F0.5 F, false marks per 1,000 words Z
// Found: a mark overlaps the edit's tokens (an insertion's: a token on
// either side). Fixed: the mark's first replacement makes the edit (with
// the sentence's other edits in the same stretch; ё read as е). Precision:
// the marks that overlap some edit, of all marks on the annotated
// sentences; F0.5 of that precision and the share found. False marks: the
// marks on sentences annotated as right and on the prose, per 1,000 of
// their words. On standard error: the marks by source, the median time per
// sentence, each rule's marks (on an edit, on right text); with
// BENCH_VERBOSE=1 each edit missed and each false mark.

#include "dictionaryfinder.h"
#include "formcache.h"
#include "measure.h"
#include "modelfiles.h"
#include "morphdictionary.h"
#include "russianrules.h"
#include "speller.h"
#include "text/lookupkey.h"
#include "text/words.h"
#include "wordscanner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace {

struct Edit {
    int start = 0; // tokens [start, end); an insertion before `start` where they are equal
    int end = 0;
    QString type;
    QStringList correction;
};

struct Sentence {
    QStringList tokens;
    std::vector<Edit> edits;
    bool right = false; // annotated as needing nothing
};

// A mark of the local checks with its first replacement.
struct Mark {
    int offset = 0;
    int length = 0;
    QString replacement;
    QString source; // "grammar" or "spelling"
    QString rule;
    int end() const { return offset + length; }
};

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return file.readAll();
}

QStringList linesOf(const QString &path)
{
    return QString::fromUtf8(contentsOf(path)).split(u'\n', Qt::SkipEmptyParts);
}

std::vector<Sentence> readM2(const QString &path)
{
    std::vector<Sentence> sentences;
    for (const QString &line : QString::fromUtf8(contentsOf(path)).split(u'\n')) {
        if (line.startsWith(u"S ")) {
            sentences.push_back({line.mid(2).split(u' ', Qt::SkipEmptyParts), {}, false});
        } else if (line.startsWith(u"A ") && !sentences.empty()) {
            const QStringList fields = line.mid(2).split(QStringLiteral("|||"));
            const QStringList span = fields.value(0).split(u' ');
            if (fields.size() < 3 || span.size() != 2)
                continue;
            // The first annotator's edits only.
            if (fields.size() >= 6 && fields[5].trimmed() != u"0")
                continue;
            if (fields[1] == u"noop") {
                sentences.back().right = true;
                continue;
            }
            Edit edit{span[0].toInt(), span[1].toInt(), fields[1], fields[2].split(u' ', Qt::SkipEmptyParts)};
            if (edit.start < 0 || edit.end < edit.start || edit.end > sentences.back().tokens.size())
                continue;
            sentences.back().edits.push_back(edit);
        }
    }
    for (Sentence &sentence : sentences)
        sentence.right = sentence.right && sentence.edits.empty();
    return sentences;
}

// The text of tokens as a writer types it, and where each token stands in it.
struct Typed {
    QString text;
    std::vector<std::pair<int, int>> places; // each token's [start, end)
};

Typed typed(const QStringList &tokens)
{
    static const QString noSpaceBefore = QStringLiteral(",.:;?!)»…%");
    const auto attachesLeft = [](const QString &token) {
        return (token.size() == 1 && noSpaceBefore.contains(token.front())) || token == u"..." || token == u"?!"
            || token == u"!!" || token == u"!?";
    };
    Typed result;
    bool quoteOpen = false;
    bool spaceNext = false;
    for (const QString &token : tokens) {
        QString shown = token;
        if (token == u"\"" || token == u"``" || token == u"''") {
            shown = quoteOpen ? u"»"_qs : u"«"_qs;
            quoteOpen = !quoteOpen;
        }
        if (spaceNext && !attachesLeft(shown) && !result.text.isEmpty())
            result.text += u' ';
        result.places.emplace_back(int(result.text.size()), int(result.text.size() + shown.size()));
        result.text += shown;
        spaceNext = !(shown == u"(" || shown == u"«");
    }
    return result;
}

QString comparable(const QString &written)
{
    return text::withoutYo(written).simplified();
}

class LocalChecks
{
public:
    explicit LocalChecks(bool spelling)
    {
        // The program's shared morphology, which spelling asks too.
        m_morphology = morphology::Dictionary::shared();
        if (!m_morphology->isOpen()) {
            std::fprintf(stderr, "no morphology at %s\n", qPrintable(morphology::Dictionary::defaultPath()));
            std::exit(1);
        }
        if (!spelling)
            return;
        m_speller = std::make_unique<spelling::Speller>(spelling::dictionaryFolders());
        for (spelling::Language language : {spelling::Language::Russian, spelling::Language::English})
            m_speller->setFormIndex(language, suggestions::preparedForms(language, suggestions::defaultDataFolders(),
                                                                         spelling::dictionaryFolders(),
                                                                         suggestions::defaultCacheFolder()));
        if (!m_speller->missingLanguages().isEmpty()) {
            std::fprintf(stderr, "a spelling dictionary is missing (scripts/install-deps.sh)\n");
            std::exit(1);
        }
    }

    std::vector<Mark> marks(const QString &text)
    {
        QElapsedTimer clock;
        clock.start();
        std::vector<Mark> found;
        for (const grammar::Finding &f : grammar::checkRussianGrammar(text, *m_morphology))
            found.push_back({f.offset, f.length, f.replacements.value(0), QStringLiteral("grammar"), f.ruleId});
        m_grammarMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (m_speller) {
            for (const spelling::Word &word : spelling::wordsToCheck(text)) {
                const QStringView written = word.in(text);
                if (m_speller->isRightIn(text, word))
                    continue;
                const spelling::Neighbours neighbours{text::wordsBefore(text, word.start), text::wordAfter(text, word.end())};
                const QStringList corrections = m_speller->suggestions(written, word.script, 5, neighbours);
                found.push_back({int(word.start), int(word.length), corrections.value(0), QStringLiteral("spelling"),
                                 QStringLiteral("SPELLING")});
            }
        }
        m_allMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        return found;
    }

    double grammarMedian() const { return median(m_grammarMs); }
    double allMedian() const { return median(m_allMs); }

private:
    std::shared_ptr<const morphology::Dictionary> m_morphology;
    std::unique_ptr<spelling::Speller> m_speller;
    std::vector<double> m_grammarMs;
    std::vector<double> m_allMs;
};

struct Tally {
    int edits = 0;
    int found = 0;
    int fixed = 0;
};

QString percent(int part, int whole)
{
    return QString::number(whole ? 100.0 * part / whole : 0.0, 'f', 1);
}

int wordsIn(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\d]+"));
    int words = 0;
    for (auto it = word.globalMatch(text); it.hasNext(); it.next())
        ++words;
    return words;
}

// The words of a learner's sentence and its correction, with where each
// stands, as the edit between them.
std::pair<QStringList, std::vector<std::pair<int, int>>> wordsOf(const QString &text)
{
    static const QRegularExpression piece(QStringLiteral("[\\p{L}\\p{M}\\d]+(?:[-'][\\p{L}\\p{M}\\d]+)*|\\S"));
    QStringList words;
    std::vector<std::pair<int, int>> places;
    for (auto it = piece.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words << m.captured();
        places.emplace_back(int(m.capturedStart()), int(m.capturedEnd()));
    }
    return {words, places};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool spelling = arguments.removeAll(QStringLiteral("--without-spelling")) == 0;
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: bench_gec [--without-spelling] FILE.m2|PAIRS.tsv [PROSE.txt]\n");
        return 2;
    }
    const bool verbose = qEnvironmentVariableIsSet("BENCH_VERBOSE");
    LocalChecks checks(spelling);
    const QString path = arguments[0];

    // Each sentence as typed, with its tokens' places and edits.
    struct Checked {
        Typed text;
        QStringList tokens;
        std::vector<Edit> edits;
        bool right = false;
    };
    std::vector<Checked> sentences;
    if (path.endsWith(u".m2")) {
        for (Sentence &s : readM2(path))
            sentences.push_back({typed(s.tokens), s.tokens, std::move(s.edits), s.right});
    } else {
        for (const QString &line : linesOf(path)) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() < 2)
                continue;
            auto [wrong, places] = wordsOf(fields[0]);
            const QStringList right = wordsOf(fields[1]).first;
            qsizetype first = 0;
            while (first < wrong.size() && first < right.size() && wrong[first] == right[first])
                ++first;
            qsizetype lastWrong = wrong.size();
            qsizetype lastRight = right.size();
            while (lastWrong > first && lastRight > first && wrong[lastWrong - 1] == right[lastRight - 1]) {
                --lastWrong;
                --lastRight;
            }
            if (first == lastWrong && first == lastRight)
                continue;
            const QString category = fields.value(2).section(u':', 0, 0).trimmed();
            Checked checked;
            checked.text = {fields[0], places};
            checked.tokens = wrong;
            checked.edits.push_back({int(first), int(lastWrong), category.isEmpty() ? u"form"_qs : category,
                                     right.mid(first, lastRight - first)});
            sentences.push_back(std::move(checked));
        }
    }

    QMap<QString, Tally> byType;
    QMap<QString, Tally> byFamily;
    QMap<QString, int> marksBySource;
    QMap<QString, int> falseBySource;
    // Each rule's marks: all, on an edit, on text annotated right or prose.
    struct RuleTally {
        int marks = 0;
        int onEdits = 0;
        int onRight = 0;
    };
    QMap<QString, RuleTally> byRule;
    Tally all;
    int marks = 0;
    int marksOnEdits = 0;
    int falseMarks = 0;
    int rightWords = 0;
    for (const Checked &sentence : sentences) {
        const std::vector<Mark> found = checks.marks(sentence.text.text);
        const auto &places = sentence.text.places;
        // The tokens a mark covers, [first, last].
        const auto tokensOf = [&](const Mark &mark) {
            int first = -1;
            int last = -1;
            for (int t = 0; t < int(places.size()); ++t) {
                if (places[std::size_t(t)].first < mark.end() && places[std::size_t(t)].second > mark.offset) {
                    if (first < 0)
                        first = t;
                    last = t;
                }
            }
            if (first < 0) { // between tokens: the one after
                for (int t = 0; t < int(places.size()) && first < 0; ++t) {
                    if (places[std::size_t(t)].first >= mark.offset)
                        first = last = t;
                }
                if (first < 0)
                    first = last = int(places.size()) - 1;
            }
            return std::pair{first, last};
        };
        const auto overlaps = [&](const Mark &mark, const Edit &edit) {
            const auto [first, last] = tokensOf(mark);
            if (edit.start == edit.end)
                return (first <= edit.start - 1 && edit.start - 1 <= last) || (first <= edit.start && edit.start <= last);
            return first < edit.end && last >= edit.start;
        };
        // The stretch of tokens [from, to) with the annotators' edits inside
        // it made, against the same stretch with the mark's replacement.
        const auto makes = [&](const Mark &mark, const Edit &edit) {
            const auto [first, last] = tokensOf(mark);
            const int from = std::min(edit.start, first);
            const int to = std::max(edit.end, last + 1);
            QStringList corrected;
            int t = from;
            std::vector<const Edit *> inside;
            for (const Edit &e : sentence.edits) {
                if (e.start >= from && e.end <= to)
                    inside.push_back(&e);
            }
            std::sort(inside.begin(), inside.end(), [](const Edit *a, const Edit *b) { return a->start < b->start; });
            for (const Edit *e : inside) {
                if (e->start < t)
                    continue; // overlapping edits: the first
                while (t < e->start)
                    corrected << sentence.tokens[t++];
                corrected << e->correction;
                t = e->end;
            }
            while (t < to)
                corrected << sentence.tokens[t++];
            const QString wanted = typed(corrected).text;
            const int begin = std::min(from < int(places.size()) ? places[std::size_t(from)].first : int(sentence.text.text.size()),
                                       mark.offset);
            const int end = std::max(to > 0 ? places[std::size_t(to - 1)].second : 0, mark.end());
            QString made = sentence.text.text.mid(begin, end - begin);
            made.replace(mark.offset - begin, mark.length, mark.replacement);
            return comparable(made) == comparable(wanted);
        };
        if (sentence.right)
            rightWords += wordsIn(sentence.text.text);
        for (const Mark &mark : found) {
            ++marks;
            ++marksBySource[mark.source];
            const bool onEdit = std::any_of(sentence.edits.begin(), sentence.edits.end(),
                                            [&](const Edit &e) { return overlaps(mark, e); });
            marksOnEdits += onEdit ? 1 : 0;
            RuleTally &rule = byRule[mark.rule];
            ++rule.marks;
            rule.onEdits += onEdit ? 1 : 0;
            if (sentence.right) {
                ++falseMarks;
                ++falseBySource[mark.source];
                ++rule.onRight;
            }
            if (verbose && !onEdit)
                std::fprintf(stderr, "  unasked %s [%s -> %s] in %s\n", qPrintable(mark.rule),
                             qPrintable(sentence.text.text.mid(mark.offset, mark.length)), qPrintable(mark.replacement),
                             qPrintable(sentence.text.text));
        }
        for (const Edit &edit : sentence.edits) {
            const bool hit = std::any_of(found.begin(), found.end(), [&](const Mark &m) { return overlaps(m, edit); });
            const bool made = std::any_of(found.begin(), found.end(), [&](const Mark &m) { return overlaps(m, edit) && makes(m, edit); });
            for (Tally *tally : {&byType[edit.type], &byFamily[edit.type.section(u':', 0, 0)], &all}) {
                ++tally->edits;
                tally->found += hit ? 1 : 0;
                tally->fixed += made ? 1 : 0;
            }
            if (verbose && !made && edit.type.startsWith(qEnvironmentVariable("BENCH_TYPE")))
                std::fprintf(stderr, "  %s %s [%s -> %s] at …%s ⟦⟧ %s… in %s\n", hit ? "found" : "missed", qPrintable(edit.type),
                             qPrintable(sentence.tokens.mid(edit.start, edit.end - edit.start).join(u' ')),
                             qPrintable(edit.correction.join(u' ')),
                             qPrintable(sentence.tokens.mid(std::max(0, edit.start - 4), std::min(edit.start, 4)).join(u' ')),
                             qPrintable(sentence.tokens.mid(edit.end, 4).join(u' ')), qPrintable(sentence.text.text));
        }
    }
    int proseWords = 0;
    int proseMarks = 0;
    if (arguments.size() == 2) {
        for (const QString &paragraph : linesOf(arguments[1])) {
            proseWords += wordsIn(paragraph);
            for (const Mark &mark : checks.marks(paragraph)) {
                ++proseMarks;
                ++falseBySource[mark.source];
                ++byRule[mark.rule].onRight;
                if (verbose)
                    std::fprintf(stderr, "  false? %s [%s -> %s] …%s…\n", qPrintable(mark.rule),
                                 qPrintable(paragraph.mid(mark.offset, mark.length)), qPrintable(mark.replacement),
                                 qPrintable(paragraph.mid(std::max(0, mark.offset - 40), mark.length + 80)));
            }
        }
    }

    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        std::printf("%s: %d edits, found %s %%, fixed %s %%\n", qPrintable(it.key()), it->edits,
                    qPrintable(percent(it->found, it->edits)), qPrintable(percent(it->fixed, it->edits)));
    for (auto it = byFamily.cbegin(); it != byFamily.cend(); ++it) {
        // A type without a colon is its own family: one line for both.
        if (byType.contains(it.key()) && byType.value(it.key()).edits == it->edits)
            continue;
        std::printf("%s: %d edits, found %s %%, fixed %s %%\n", qPrintable(it.key()), it->edits,
                    qPrintable(percent(it->found, it->edits)), qPrintable(percent(it->fixed, it->edits)));
    }
    const double precision = marks ? double(marksOnEdits) / marks : 0;
    const double recall = all.edits ? double(all.found) / all.edits : 0;
    const double f05 = precision + recall > 0 ? 1.25 * precision * recall / (0.25 * precision + recall) : 0;
    const int falseWords = rightWords + proseWords;
    std::printf("all: %d edits, found %s %%, fixed %s %%, %d marks, precision %.1f %%, F0.5 %.1f, false marks per 1,000 "
                "words %.2f\n",
                all.edits, qPrintable(percent(all.found, all.edits)), qPrintable(percent(all.fixed, all.edits)), marks,
                100 * precision, 100 * f05, falseWords ? 1000.0 * (falseMarks + proseMarks) / falseWords : 0.0);
    std::fprintf(stderr, "marks on the annotated sentences: %d grammar, %d spelling; false marks: %d grammar, %d spelling "
                 "(%d words right); median %.3f ms per sentence for the grammar rules, %.3f ms with spelling\n",
                 marksBySource.value(u"grammar"_qs), marksBySource.value(u"spelling"_qs), falseBySource.value(u"grammar"_qs),
                 falseBySource.value(u"spelling"_qs), falseWords, checks.grammarMedian(), checks.allMedian());
    for (auto it = byRule.cbegin(); it != byRule.cend(); ++it)
        std::fprintf(stderr, "  %s: %d marks on the annotated sentences, %d on an edit; %d on right text\n", qPrintable(it.key()),
                     it->marks, it->onEdits, it->onRight);
    return 0;
}
