#include "wordlookup.h"

#include "text/characters.h"
#include "text/lookupkey.h"
#include "text/stressmark.h"
#include "text/words.h"

#include <QSet>

#include <algorithm>

namespace lookup {

namespace {

bool hasCyrillic(QStringView word)
{
    return std::any_of(word.begin(), word.end(), text::isRussianLetter);
}

// Where on its line the bracket `open` stands that the one at `close`
// closes, or -1.
qsizetype openingBracket(QStringView article, qsizetype close, QChar open)
{
    for (qsizetype at = close; at > 0 && article[at - 1] != u'\n'; --at) {
        if (article[at - 1] == open)
            return at - 1;
    }
    return -1;
}

// Whether the Russian word at [start, end) is a translation by itself: what
// stands before it in its line is a sense's number, a label or a mark
// parting translations, and after it such a mark or the line's end. Not a
// word of a phrase ("Книга судей") or of an example's translation.
bool isWholeTranslation(QStringView article, qsizetype start, qsizetype end)
{
    qsizetype at = start;
    bool opens = false;
    while (true) {
        while (at > 0 && article[at - 1] == u' ')
            --at;
        // A label before it: "_ам. квартира".
        qsizetype label = at;
        if (label > 0 && article[label - 1] == u'.') {
            --label;
            while (label > 0 && article[label - 1].isLetter())
                --label;
            if (label > 0 && article[label - 1] == u'_') {
                at = label - 1;
                continue;
            }
        }
        // The transcription before it: "[raɪt] _v. писать".
        if (at > 0 && article[at - 1] == u']') {
            if (const qsizetype open = openingBracket(article, at - 1, u'['); open >= 0) {
                at = open;
                continue;
            }
        }
        if (at > 0 && article[at - 1] == u')') {
            // A note in brackets before it, "(часто _pl.) ремонт", "(wrote,
            // written) писать", stands as a label does; a sense's mark,
            // "2)" or "б)", opens the translation.
            if (const qsizetype open = openingBracket(article, at - 1, u'('); open >= 0) {
                at = open;
                continue;
            }
            qsizetype mark = at - 1;
            qsizetype from = mark;
            while (from > 0 && article[from - 1].isDigit())
                --from;
            if (from == mark && from > 0 && article[from - 1].isLetter())
                --from;
            opens = from < mark && (from == 0 || article[from - 1].isSpace());
            break;
        }
        const QChar before = at > 0 ? article[at - 1] : QChar(u'\n');
        opens = before == u'\n' || before == u',' || before == u';'
            || (before == u'.' && at >= 2 && article[at - 2].isDigit());
        // A line the article's text wrapped onto goes on with the line
        // before: after a word there ("for the good of / из-за"), a phrase.
        if (before == u'\n') {
            qsizetype last = at - 1;
            while (last > 0 && article[last - 1] == u' ')
                --last;
            // (The article's first line is its headword.) After the end of
            // an example ("the book which you are talking about... / книга,
            // о которой"), its translation.
            const bool headword = article.first(std::max<qsizetype>(last - 1, 0)).lastIndexOf(u'\n') < 0;
            const QChar end = last > 0 ? article[last - 1] : QChar(u'\n');
            bool goesOn = end.isLetter() || end == u'-' || end == u'?' || end == u'!';
            if (end == u'.') {
                // Not a label's ("_attr.") nor a number's ("2.") full stop.
                qsizetype word = last - 1;
                while (word > 0 && article[word - 1].isLetter())
                    --word;
                const bool label = word > 0 && article[word - 1] == u'_';
                const bool number = last >= 2 && article[last - 2].isDigit();
                goesOn = !label && !number;
            }
            if (!headword && goesOn)
                opens = false;
        }
        break;
    }
    qsizetype after = end;
    while (after < article.size() && article[after] == u' ')
        ++after;
    const QChar next = after < article.size() ? article[after] : QChar(u'\n');
    const bool closes = next == u'\n' || next == u',' || next == u';' || next == u'(';
    return opens && closes;
}

// Whether a line opens a homonym ("_II [flæt]") or a part of speech ("2. _v.").
bool startsSection(QStringView line)
{
    qsizetype at = 0;
    while (at < line.size() && line[at] == u' ')
        ++at;
    line = line.sliced(at);
    if (line.startsWith(u"_I"))
        return line.size() > 2 && (line[2] == u' ' || line[2] == u'I' || line[2] == u'V' || line[2] == u'X');
    if (line.startsWith(u"_V") || line.startsWith(u"_X"))
        return true;
    qsizetype digits = 0;
    while (digits < line.size() && line[digits].isDigit())
        ++digits;
    return digits > 0 && line.sliced(digits).startsWith(u". _");
}

// Whether a line of an article gives the word (by its key) as a
// translation of its own, not in an example or a phrase.
bool givesAsTranslation(QStringView line, const QString &key)
{
    if (!text::lookUpKey(line).contains(key))
        return false;
    for (const text::Span &word : text::wordsIn(line, text::WordPurpose::LookUp)) {
        if (text::lookUpKey(word.in(line)) == key && isWholeTranslation(line, word.start, word.end))
            return true;
    }
    return false;
}

} // namespace

QString plainArticle(QStringView article)
{
    return plainText(article).trimmed();
}

QString plainText(QStringView article)
{
    QString out;
    out.reserve(article.size());
    for (qsizetype i = 0; i < article.size(); ++i) {
        // The transcription's stress arrows as the IPA writes stress.
        if (article[i] == u'\u2197') {
            out += u'\u02C8';
            continue;
        }
        if (article[i] == u'\u2198') {
            out += u'\u02CC';
            continue;
        }
        // A label starts with "_" after a space or a line's start.
        if (article[i] == u'_' && (i == 0 || article[i - 1].isSpace()) && i + 1 < article.size()
            && article[i + 1].isLetter())
            continue;
        out += article[i];
    }
    return out;
}

WordLookup::WordLookup(std::unique_ptr<DictdFile> dictionary, Stems stems)
    : m_dictionary(std::move(dictionary))
    , m_stems(std::move(stems))
{
}

WordLookup::~WordLookup() = default;

LookUpAnswer WordLookup::lookUp(const QString &asked)
{
    LookUpAnswer answer;
    answer.word = asked.trimmed();
    answer.word = text::withoutStressMarks(answer.word);
    if (answer.word.isEmpty())
        return answer;
    const bool isRussian = hasCyrillic(answer.word);
    const QStringList allStems = m_stems ? m_stems(answer.word) : QStringList();
    QStringList stems = allStems;
    stems.removeIf([&answer](const QString &stem) { return stem.compare(answer.word, Qt::CaseInsensitive) == 0; });
    // A form, not a dictionary form itself.
    const bool isForm = !stems.isEmpty() && stems.size() == allStems.size();
    // A Russian form is looked up through its dictionary form first: the
    // articles that print the form itself are idioms and examples.
    QStringList tried;
    if (!(isRussian && isForm))
        tried << answer.word;
    tried << stems;
    if (isRussian && isForm)
        tried << answer.word;
    // A Russian word by the articles that translate it, and only where none
    // does by those that use it.
    const int rounds = isRussian ? 2 : 1;
    for (int round = 0; round < rounds && answer.text.isEmpty(); ++round) {
        for (const QString &word : std::as_const(tried)) {
            answer.text = !isRussian ? english(word) : round == 0 ? translations({word}) : examples({word});
            if (!answer.text.isEmpty()) {
                answer.foundAs = word == answer.word ? QString() : word;
                answer.fromExamples = round == 1;
                break;
            }
        }
    }
    return answer;
}

QString WordLookup::english(const QString &word) const
{
    QStringList articles;
    for (const DictdFile::Entry *entry : m_dictionary->find(word))
        articles << plainArticle(m_dictionary->article(*entry));
    return articles.join(QLatin1String("\n\n"));
}

QString WordLookup::translations(const QStringList &words)
{
    return articlesNaming(words, true);
}

QString WordLookup::examples(const QStringList &words)
{
    return articlesNaming(words, false);
}

QString WordLookup::articlesNaming(const QStringList &words, bool asTranslation)
{
    indexRussianWords();
    QStringList parts;
    QSet<int> shown;
    for (const QString &word : words) {
        const QString key = text::lookUpKey(word);
        QList<Mention> mentions = m_russian.value(key);
        // Only where it is a translation of the headword: an example's
        // words ("which: книга, о которой вы говорите") are not what was
        // asked for.
        if (asTranslation)
            mentions.removeIf([](const Mention &m) { return !m.translation; });
        // The articles whose headword the word translates first ("book" for
        // книга, not "Judges" for "Книга судей"), their first senses first.
        std::stable_sort(mentions.begin(), mentions.end(), [this](const Mention &a, const Mention &b) {
            // How early in the article: its sense, and the words before it in
            // the sense's line ("apartment: 2) квартира" before "house-room:
            // жилая площадь; квартира").
            if (a.sense + a.wordInLine != b.sense + b.wordInLine)
                return a.sense + a.wordInLine < b.sense + b.wordInLine;
            if (a.rank != b.rank)
                return a.rank < b.rank;
            // The commoner English word first: the one the dictionary's examples
            // use more ("write" before "chalk"), then the longer article's.
            const int usesA = m_headwordUses[std::size_t(a.entry)], usesB = m_headwordUses[std::size_t(b.entry)];
            if (usesA != usesB)
                return usesA > usesB;
            return m_dictionary->entries()[std::size_t(a.entry)].length
                > m_dictionary->entries()[std::size_t(b.entry)].length;
        });
        for (const Mention &mention : std::as_const(mentions)) {
            if (shown.size() >= mostArticles)
                break;
            if (shown.contains(mention.entry))
                continue;
            shown.insert(mention.entry);
            const DictdFile::Entry &entry = m_dictionary->entries()[std::size_t(mention.entry)];
            // The headword, then only the lines that give the word (read
            // with their labels' marks, "_n."), their senses numbered 1),
            // 2), 3) as shown.
            QStringList lines{entry.headword};
            const QStringList articleLines = m_dictionary->article(entry).split(u'\n');
            int sense = 0;
            for (qsizetype i = 1; i < articleLines.size(); ++i) {
                if (asTranslation ? !givesAsTranslation(articleLines.at(i), key)
                                  : !text::lookUpKey(articleLines.at(i)).contains(key))
                    continue;
                QString line = plainText(articleLines.at(i));
                qsizetype at = 0;
                while (at < line.size() && line[at] == u' ')
                    ++at;
                qsizetype digits = at;
                while (digits < line.size() && line[digits].isDigit())
                    ++digits;
                if (digits > at && digits < line.size() && line[digits] == u')')
                    line.replace(at, digits - at, QString::number(++sense));
                lines << line;
            }
            parts << lines.join(u'\n');
        }
    }
    return parts.join(QLatin1String("\n\n"));
}

void WordLookup::indexRussianWords()
{
    if (m_indexed)
        return;
    m_indexed = true;
    const QByteArray &data = m_dictionary->data();
    const std::vector<DictdFile::Entry> &entries = m_dictionary->entries();
    QHash<QString, int> englishUses;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const QString article = QString::fromUtf8(data.constData() + entries[e].offset, entries[e].length);
        QSet<QString> seen;
        int rank = 0;       // the n-th Russian word of its part of a line
        int wordInLine = 0; // the n-th Russian word of its line
        int sense = -1;     // the n-th line with Russian in the article
        bool senseCounted = false;
        for (qsizetype i = 0; i < article.size();) {
            const QChar c = article[i];
            if (c == u'\n' || c == u')' || c == u';') {
                rank = 0; // a new sense or alternative begins
                if (c == u'\n') {
                    senseCounted = false;
                    wordInLine = 0;
                    // A homonym ("_II") or a part of speech ("2. _v.") counts its senses anew.
                    if (startsSection(QStringView(article).sliced(i + 1)))
                        sense = -1;
                }
                ++i;
                continue;
            }
            if (c.isLetter() && c.script() == QChar::Script_Latin) {
                qsizetype end = i;
                while (end < article.size() && article[end].isLetter() && article[end].script() == QChar::Script_Latin)
                    ++end;
                // Skipping the headword line: uses in the articles' examples.
                if (i > 0)
                    ++englishUses[QStringView(article).sliced(i, end - i).toString().toLower()];
                i = end;
                continue;
            }
            if (!text::isRussianLetter(c)) {
                ++i;
                continue;
            }
            qsizetype end = i;
            while (end < article.size() && (text::isRussianLetter(article[end]) || text::isStressMark(article[end])))
                ++end;
            // "_шахм." is a label, not a translation.
            const bool label = i > 0 && article[i - 1] == u'_';
            if (!label) {
                if (!senseCounted) {
                    senseCounted = true;
                    ++sense;
                }
                // The word at [start, stop), the first time the article names it.
                const auto mention = [&](qsizetype start, qsizetype stop) {
                    const QString key = text::lookUpKey(QStringView(article).sliced(start, stop - start));
                    if (!seen.contains(key)) {
                        seen.insert(key);
                        m_russian[key].append({int(e), rank, std::min(sense, 9), std::min(wordInLine, 9),
                                               isWholeTranslation(article, start, stop)});
                    }
                };
                mention(i, end);
                // A hyphenated word ("по-русски") is found whole too, as Look
                // Up takes it, where its first piece stands.
                const text::Span whole = text::wordAt(article, i, text::WordPurpose::LookUp);
                const QStringView wholeWord = whole.in(article);
                if (whole.start == i && whole.end > end
                    && std::any_of(wholeWord.begin(), wholeWord.end(), text::isHyphen))
                    mention(whole.start, whole.end);
                ++rank;
                ++wordInLine;
            }
            i = end;
        }
    }
    // Kept per article, the words themselves let go.
    m_headwordUses.resize(entries.size());
    for (std::size_t e = 0; e < entries.size(); ++e)
        m_headwordUses[e] = englishUses.value(entries[e].headword.toLower());
}

} // namespace lookup
