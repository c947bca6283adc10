#include "modelfiles.h"
#include "formcache.h"
#include "sayings.h"
#include "text/characters.h"
#include "text/sentences.h"
#include "text/words.h"

#include "dictdfile.h"
#include "error.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringTokenizer>

#include <algorithm>

namespace suggestions {

namespace {

constexpr double perTenMillion = 1e7;

// How a text is counted: a plain text's words, the pairs within a sentence
// with only spaces between, and the words that open its sentences and
// clauses; a dictionary's Russian words and the pairs in its examples ("я
// жду"), where only a space stands between two words (its lists of
// translations have commas).
struct Counting {
    bool russianOnly = false;
    // A word seen once in a small text says little: each count less this.
    double discount = 0.5;
    // What opens sentences and clauses is counted too (a text's, not a
    // dictionary's lines).
    bool openings = false;
};

constexpr Counting plainText{false, 0.5, true};

// In a dictionary's text: a label after "_", a word without a vowel or in
// capitals, or a short word cut with a full stop inside a sentence.
bool isAbbreviationAt(QStringView text, qsizetype start, qsizetype length)
{
    const QStringView word = text.sliced(start, length);
    if (start > 0 && text[start - 1] == u'_')
        return true;
    if (text::looksLikeRussianAbbreviation(word))
        return true;
    const qsizetype after = start + length;
    if (length <= 4 && after < text.size() && text[after] == u'.') {
        qsizetype next = after + 1;
        while (next < text.size() && text[next] == u' ')
            ++next;
        return next < text.size() && (text[next].isLower() || text[next] == u',' || text[next] == u';');
    }
    return false;
}
constexpr Counting dictionaryText{true, 0, false};
// fortunes-ru's Latin words are names and jargon ("Windows", "M$"), not English.
constexpr Counting russianText{true, 0.5, true};

QString loadText(WordModel &model, const QString &text, const Counting &how, double weight)
{
    // Counted, then scaled so a small text weighs as much as a large one,
    // times the source's weight.
    QHash<QString, double> words;
    QHash<QString, QHash<QString, double>> pairs;
    double total = 0;
    QStringView previous;
    qsizetype afterPrevious = 0;
    for (QStringView word : wordsOfText(text)) {
        if (how.russianOnly && word.front().script() != QChar::Script_Cyrillic) {
            // In a text, the next word opens a clause ("в Windows есть").
            if (!how.openings)
                previous = {};
            continue;
        }
        const qsizetype start = word.data() - text.constData();
        // A dictionary's labels ("_ист.") and abbreviations ("тж.", "руб."
        // within a sentence) are not words to offer.
        if (how.russianOnly && isAbbreviationAt(text, start, word.size())) {
            if (!how.openings)
                previous = {};
            continue;
        }
        words[word.toString()] += 1;
        ++total;
        const QStringView between = QStringView(text).sliced(afterPrevious, start - afterPrevious);
        if (how.openings) {
            // After a word with only spaces between, or opening a sentence
            // or a clause: "Нет, — ответил" pairs no words.
            const bool spaces = std::all_of(between.begin(), between.end(), [](QChar c) { return c.isSpace(); });
            bool sentence = previous.isEmpty();
            for (qsizetype i = afterPrevious; i < start && !sentence; ++i)
                sentence = text::isBreak(text[i]) || text::endsSentenceAt(text, i);
            const QString first = sentence ? sentenceOpening.toString()
                : spaces                   ? previous.toString()
                                           : clauseOpening.toString();
            pairs[first][word.toString()] += 1;
        } else if (!previous.isEmpty() && between == u" ") {
            pairs[previous.toString()][word.toString()] += 1;
        }
        previous = word;
        afterPrevious = start + word.size();
    }
    if (total == 0)
        return how.russianOnly ? QStringLiteral("no Russian words in it") : QStringLiteral("no words in it");
    const double scale = weight * perTenMillion / total;
    // Added in one order at every run: spellings that fold to one key are
    // summed in floats and the first seen may be the one shown, so the
    // hash's order would make every build's files a little different.
    const auto sortedKeys = [](const auto &hash) {
        QStringList keys = hash.keys();
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    for (const QString &word : sortedKeys(words))
        model.addWord(word, (words.value(word) - how.discount) * scale);
    for (const QString &first : sortedKeys(pairs)) {
        const QHash<QString, double> &seconds = pairs[first];
        for (const QString &second : sortedKeys(seconds))
            model.addPair(first, second, seconds.value(second) * scale);
    }
    return {};
}

QString loadCounts(WordModel &model, const QString &text, double weight)
{
    enum class Section { None, Words, Pairs, Other } section = Section::None;
    std::vector<std::pair<QString, double>> words;
    std::vector<std::tuple<QString, QString, double>> pairs;
    double total = 0;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'\\')) {
            section = line == u"\\1-grams:" ? Section::Words : line == u"\\2-grams:" ? Section::Pairs : Section::Other;
            continue;
        }
        if (line.isEmpty() || section == Section::None || section == Section::Other)
            continue;
        const QList<QStringView> fields = line.split(u' ', Qt::SkipEmptyParts);
        bool number = false;
        const double count = fields.value(0).toDouble(&number);
        if (!number || count <= 0)
            continue;
        // Markers such as <s>, <unk>, <num> are no words.
        const auto isWord = [](QStringView w) { return !w.isEmpty() && !w.startsWith(u'<'); };
        if (section == Section::Words && fields.size() == 2 && isWord(fields[1])) {
            words.emplace_back(fields[1].toString(), count);
            total += count;
        } else if (section == Section::Pairs && fields.size() == 3 && isWord(fields[1]) && isWord(fields[2])) {
            pairs.emplace_back(fields[1].toString(), fields[2].toString(), count);
        }
    }
    if (total == 0)
        return QStringLiteral("no word counts in it");
    const double scale = weight * perTenMillion / total;
    for (const auto &[word, count] : words)
        model.addWord(word, count * scale);
    for (const auto &[first, second, count] : pairs)
        model.addPair(first, second, count * scale);
    return {};
}

// A list of words, commonest first, as counts: each word's share of the
// text as its rank says by Zipf's law (1 / (rank + 2.7), Mandelbrot's fit
// for the top of a language's words).
QString loadRanks(WordModel &model, const QString &text, double weight)
{
    std::vector<QStringView> words;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        // A word a line: anything else is not such a list.
        if (line.isEmpty() || line.contains(u' ') || line.contains(u'\t'))
            continue;
        words.push_back(line);
    }
    if (words.empty())
        return QStringLiteral("no words in it");
    double total = 0;
    for (std::size_t rank = 1; rank <= words.size(); ++rank)
        total += 1.0 / (double(rank) + 2.7);
    // As large a share of all words as the list covers of a language's text:
    // its 10,000 commonest words are about nine in ten of what is said.
    constexpr double coveredShare = 0.9;
    const double scale = weight * perTenMillion * coveredShare / total;
    for (std::size_t rank = 1; rank <= words.size(); ++rank)
        model.addWord(words[rank - 1], scale / (double(rank) + 2.7));
    return {};
}

} // namespace

std::vector<QStringView> wordsOfText(QStringView text)
{
    std::vector<QStringView> words;
    for (const text::Span &word : text::wordsIn(text, text::WordPurpose::LookUp))
        words.push_back(word.in(text));
    return words;
}

void addDictionaryWords(WordModel &model, const QString &wordsPath, const QString &affixPath)
{
    // Rarer than any word a count knows.
    constexpr double rare = 0.05;
    QByteArray encoding = "UTF-8";
    QFile affix;
    if (openRegularFile(affix, affixPath)) {
        for (const QByteArray &line : affix.read(64 * 1024).split('\n')) {
            if (line.startsWith("SET "))
                encoding = line.mid(4).trimmed();
        }
    }
    QByteArray bytes;
    if (!readRegularFile(wordsPath, largestModelSource, bytes))
        return;
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        return;
    const QString text = decoder(bytes);
    bool first = true;
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        if (std::exchange(first, false))
            continue; // the count of lines
        const QStringView word = line.left(line.indexOf(u'/')).trimmed();
        // Abbreviations in capitals are rarely what is being typed.
        if (word.size() > 1 && word.front().isLetter() && word.back().isLetter() && word != word.toString().toUpper())
            model.addWord(word.toString(), rare);
    }
}

QStringList defaultDataFolders()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // Then the program's own (share/pellavine beside it), as the prepared
    // files are looked for; a test that chose no prepared folders has none.
    if (const QStringList own = preparedFolders(); !own.isEmpty()) {
        const QDir pellavine(QDir::cleanPath(own.front()));
        const QString share = QDir::cleanPath(pellavine.filePath(QStringLiteral("..")));
        const bool listed = std::any_of(folders.begin(), folders.end(),
                                        [&](const QString &folder) { return QDir::cleanPath(folder) == share; });
        if (pellavine.dirName() == u"pellavine" && pellavine.exists() && !listed)
            folders << share;
    }
    return folders;
}

std::vector<ModelSource> findModelSources(const QStringList &dataFolders)
{
    struct Known {
        const char *name;
        ModelSource::Kind kind;
        double weight;
    };
    // The sayings weigh twice: about twice as many words as Dasher's
    // Russian text, and closer to what people write to each other.
    static constexpr Known known[] = {
        {"/dasher/training_russian_RU.txt", ModelSource::Kind::Text, 1},
        {"/dasher/training_english_GB.txt", ModelSource::Kind::Text, 1},
        {"/onboard/models/ru_RU.lm", ModelSource::Kind::Counts, 1},
        {"/onboard/models/en_US.lm", ModelSource::Kind::Counts, 1},
        {"/dictd/mueller7.dict.dz", ModelSource::Kind::Dictionary, 1},
        {"/games/fortunes/ru", ModelSource::Kind::Sayings, 2},
        // As much as Dasher's text (a third of it, or three times, did
        // worse on the sayings or on letters).
        {"/pellavine/subtitles-ru.txt", ModelSource::Kind::Ranks, 1},
    };
    std::vector<ModelSource> sources;
    for (const Known &source : known) {
        for (const QString &folder : dataFolders) {
            const QString path = folder + QLatin1String(source.name);
            const QFileInfo info(path);
            if (source.kind == ModelSource::Kind::Sayings ? info.isDir() : info.isFile()) {
                sources.push_back({path, source.kind, source.weight});
                break;
            }
        }
    }
    return sources;
}

QString loadModelSource(WordModel &model, const ModelSource &source)
{
    if (source.kind == ModelSource::Kind::Sayings) {
        bool cut = false;
        const QString problem =
            loadText(model, sayingsText(source.path, sayingsKeptApart(), largestModelSource, &cut), russianText,
                     source.weight);
        if (!problem.isEmpty())
            return QStringLiteral("%1: %2").arg(source.path, problem);
        if (cut)
            return QStringLiteral("%1: more than %2 MB of sayings; only the first %2 MB were counted")
                .arg(source.path)
                .arg(largestModelSource / (1024 * 1024));
        return {};
    }
    if (source.kind == ModelSource::Kind::Dictionary) {
        try {
            const QString problem =
                loadText(model, QString::fromUtf8(lookup::DictdFile::readArticles(source.path)), dictionaryText,
                         source.weight);
            return problem.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(source.path, problem);
        } catch (const Error &error) {
            return error.message();
        }
    }
    QByteArray bytes;
    QString why;
    if (!readRegularFile(source.path, largestModelSource, bytes, &why))
        return QStringLiteral("%1: %2").arg(source.path, why);
    const QString text = QString::fromUtf8(bytes);
    bytes.clear();
    const QString problem = source.kind == ModelSource::Kind::Text ? loadText(model, text, plainText, source.weight)
        : source.kind == ModelSource::Kind::Ranks                  ? loadRanks(model, text, source.weight)
                                                                   : loadCounts(model, text, source.weight);
    return problem.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(source.path, problem);
}

} // namespace suggestions
