#include "learnedwords.h"
#include "text/lookupkey.h"

#include "privatefile.h"

#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStandardPaths>
#include <QStringTokenizer>
#include <QThread>

namespace suggestions {

namespace {

// Far more than a lifetime of typing; a larger file is not read, nor written over.
constexpr qint64 largestFile = qint64(256) * 1024 * 1024;

// One window at a time reads, merges and writes the file.
class FileLock
{
public:
    explicit FileLock(const QString &path)
        : m_lock(path + QStringLiteral(".lock"))
    {
        m_lock.setStaleLockTime(10000);
        // QLockFile's own wait doubles its pauses, so windows that start
        // waiting together look again together and only one gets it each
        // time: with many ending at once the last ones gave up, and their
        // words were lost. Short pauses of their own length each instead.
        const QDeadlineTimer deadline(5000);
        while (!(m_locked = m_lock.tryLock(0)) && m_lock.error() == QLockFile::LockFailedError
               && !deadline.hasExpired())
            QThread::msleep(QRandomGenerator::global()->bounded(2, 20));
    }
    bool isLocked() const { return m_locked; }

private:
    QLockFile m_lock;
    bool m_locked = false;
};

} // namespace

LearnedWords::LearnedWords(QString path)
    : m_path(std::move(path))
{
}

QString LearnedWords::defaultPath()
{
    return dataFolder() + QStringLiteral("/learned-words.txt");
}

void LearnedWords::load()
{
    m_words.clear();
    m_pairs.clear();
    m_commaPairs.clear();
    m_otherLines.clear();
    if (m_path.isEmpty() || !m_problem.isEmpty())
        return;
    QFile file(m_path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("Your learned words in \"%1\" cannot be read (%2); they are left as they are "
                                   "and nothing new is kept")
                        .arg(m_path, file.errorString());
        return;
    }
    if (file.size() > largestFile) {
        m_problem = QStringLiteral("Your learned words in \"%1\" are more than %2 MB; they are left as they are "
                                   "and nothing new is kept")
                        .arg(m_path)
                        .arg(largestFile / (1024 * 1024));
        return;
    }
    const QByteArray bytes = file.readAll();
    for (const QByteArray &raw : bytes.split('\n')) {
        if (raw.trimmed().isEmpty())
            continue;
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString line = utf8(raw);
        const QList<QStringView> fields = QStringView(line).trimmed().split(u'\t');
        bool number = false;
        const int count = fields.value(1).toInt(&number);
        if (!utf8.hasError() && number && count > 0 && fields.size() == 3 && fields[0] == u"w"
            && !fields[2].isEmpty()) {
            Learned &learned = m_words[text::lookUpKey(fields[2])];
            learned.word = fields[2].toString();
            learned.count += count;
        } else if (!utf8.hasError() && number && count > 0 && fields.size() == 4
                   && (fields[0] == u"p" || fields[0] == u"c") && !fields[2].isEmpty() && !fields[3].isEmpty()) {
            (fields[0] == u"p" ? m_pairs : m_commaPairs)[text::lookUpKey(fields[2])][text::lookUpKey(fields[3])] +=
                count;
        } else {
            m_otherLines << raw; // a later version's, or damaged: kept as it is
        }
    }
}

bool LearnedWords::save()
{
    if (!m_changed || m_path.isEmpty())
        return true;
    if (!m_problem.isEmpty())
        return false; // the file is left alone
    if (!privatefile::makeFolder(QFileInfo(m_path).absolutePath()))
        return false;
    const FileLock lock(m_path);
    if (!lock.isLocked())
        return false; // tried again at the next save
    // What is on disk now (another window may have learned or forgotten),
    // and what this one learned since it last wrote.
    load();
    if (!m_problem.isEmpty())
        return false;
    for (auto it = m_newWords.cbegin(); it != m_newWords.cend(); ++it) {
        Learned &learned = m_words[it.key()];
        learned.word = it->word;
        learned.count += it->count;
    }
    addPairs(m_pairs, m_newPairs);
    addPairs(m_commaPairs, m_newCommaPairs);
    for (const QString &folded : std::as_const(m_unlearned))
        removeFrom(m_words, m_pairs, m_commaPairs, folded);
    QString text;
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it)
        text += QStringLiteral("w\t%1\t%2\n").arg(it->count).arg(it->word);
    for (const auto &[kind, pairs] : {std::pair{u'p', &m_pairs}, std::pair{u'c', &m_commaPairs}}) {
        for (auto first = pairs->cbegin(); first != pairs->cend(); ++first) {
            for (auto second = first->cbegin(); second != first->cend(); ++second)
                text += QStringLiteral("%1\t%2\t%3\t%4\n")
                            .arg(QChar(kind))
                            .arg(second.value())
                            .arg(first.key(), second.key());
        }
    }
    QByteArray bytes = text.toUtf8();
    for (const QByteArray &line : std::as_const(m_otherLines))
        bytes += line + '\n';
    if (!privatefile::write(m_path, bytes).isEmpty())
        return false;
    m_newWords.clear();
    m_newPairs.clear();
    m_newCommaPairs.clear();
    m_unlearned.clear();
    m_changed = false;
    return true;
}

void LearnedWords::forget()
{
    m_words.clear();
    m_pairs.clear();
    m_commaPairs.clear();
    m_newWords.clear();
    m_newPairs.clear();
    m_newCommaPairs.clear();
    m_unlearned.clear();
    m_otherLines.clear();
    m_problem.clear(); // the file it was about is gone
    m_changed = false;
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

bool LearnedWords::isLearnable(QStringView word)
{
    QChar::Script script = QChar::Script_Unknown;
    for (QChar c : word) {
        if (c.isDigit())
            return false;
        if (!c.isLetter())
            continue;
        if (script == QChar::Script_Unknown)
            script = c.script();
        else if (c.script() != script)
            return false;
    }
    return script != QChar::Script_Unknown;
}

void LearnedWords::learn(const QString &word, const QString &previous, bool sentenceStart, bool afterComma)
{
    if (word.isEmpty() || !isLearnable(word))
        return;
    const QString folded = text::lookUpKey(word);
    // The case of a word learned inside a sentence stands; a sentence
    // start does not change it.
    const auto known = m_words.constFind(folded);
    const QString form = sentenceStart && known != m_words.cend() ? known->word : word;
    for (QHash<QString, Learned> *words : {&m_words, &m_newWords}) {
        Learned &learned = (*words)[folded];
        learned.word = form;
        ++learned.count;
    }
    if (!previous.isEmpty() && isLearnable(previous)) {
        const QString first = text::lookUpKey(previous);
        ++m_pairs[first][folded];
        ++m_newPairs[first][folded];
        if (afterComma) {
            ++m_commaPairs[first][folded];
            ++m_newCommaPairs[first][folded];
        }
    }
    m_changed = true;
}

void LearnedWords::removeFrom(QHash<QString, Learned> &words, Pairs &pairs, Pairs &commaPairs, const QString &folded)
{
    words.remove(folded);
    removePairsWith(pairs, folded);
    removePairsWith(commaPairs, folded);
}

void LearnedWords::addPairs(Pairs &to, const Pairs &from)
{
    for (auto first = from.cbegin(); first != from.cend(); ++first) {
        for (auto second = first->cbegin(); second != first->cend(); ++second)
            to[first.key()][second.key()] += second.value();
    }
}

void LearnedWords::removePairsWith(Pairs &pairs, const QString &folded)
{
    pairs.remove(folded);
    for (auto first = pairs.begin(); first != pairs.end();) {
        first->remove(folded);
        if (first->isEmpty())
            first = pairs.erase(first);
        else
            ++first;
    }
}

void LearnedWords::unlearn(QStringView word)
{
    const QString folded = text::lookUpKey(word);
    if (folded.isEmpty())
        return;
    removeFrom(m_words, m_pairs, m_commaPairs, folded);
    removeFrom(m_newWords, m_newPairs, m_newCommaPairs, folded);
    m_unlearned.insert(folded);
    m_changed = true;
}

std::vector<ScoredWord> LearnedWords::startingWith(QStringView foldedPrefix) const
{
    std::vector<ScoredWord> words;
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it) {
        if (it.key().startsWith(foldedPrefix))
            words.push_back({it->word, it.key(), double(it->count)});
    }
    return words;
}

std::vector<ScoredWord> LearnedWords::following(const QString &foldedPrevious) const
{
    std::vector<ScoredWord> words;
    const auto pairs = m_pairs.constFind(foldedPrevious);
    if (pairs == m_pairs.cend())
        return words;
    for (auto it = pairs->cbegin(); it != pairs->cend(); ++it) {
        const auto learned = m_words.constFind(it.key());
        words.push_back({learned == m_words.cend() ? it.key() : learned->word, it.key(), double(it.value())});
    }
    return words;
}

int LearnedWords::pair(const QString &foldedPrevious, const QString &folded) const
{
    const auto pairs = m_pairs.constFind(foldedPrevious);
    return pairs == m_pairs.cend() ? 0 : pairs->value(folded);
}

int LearnedWords::pairAfterComma(const QString &foldedPrevious, const QString &folded) const
{
    const auto pairs = m_commaPairs.constFind(foldedPrevious);
    return pairs == m_commaPairs.cend() ? 0 : pairs->value(folded);
}

bool LearnedWords::knows(QStringView word) const
{
    const QString folded = text::lookUpKey(word);
    return m_words.contains(folded) || m_newWords.contains(folded);
}

} // namespace suggestions
