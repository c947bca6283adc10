#include "learnedwords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringTokenizer>

namespace suggestions {

namespace {

// Sixteen MB of learned words is more than a lifetime of typing.
constexpr qint64 largestFile = 16 * 1024 * 1024;

} // namespace

LearnedWords::LearnedWords(QString path)
    : m_path(std::move(path))
{
}

QString LearnedWords::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Pellavine/learned-words.txt");
}

void LearnedWords::load()
{
    m_words.clear();
    m_pairs.clear();
    QFile file(m_path);
    if (m_path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > largestFile)
        return;
    const QString text = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        const QList<QStringView> fields = line.trimmed().split(u'\t');
        bool number = false;
        const int count = fields.value(1).toInt(&number);
        if (!number || count <= 0)
            continue;
        if (fields.size() == 3 && fields[0] == u"w" && !fields[2].isEmpty()) {
            Learned &learned = m_words[foldedWord(fields[2])];
            learned.word = fields[2].toString();
            learned.count += count;
        } else if (fields.size() == 4 && fields[0] == u"p" && !fields[2].isEmpty() && !fields[3].isEmpty()) {
            m_pairs[foldedWord(fields[2])][foldedWord(fields[3])] += count;
        }
    }
}

bool LearnedWords::save()
{
    if (!m_changed || m_path.isEmpty())
        return true;
    // What is on disk now (another window may have learned or forgotten),
    // and what this one learned since it last wrote.
    load();
    for (auto it = m_newWords.cbegin(); it != m_newWords.cend(); ++it) {
        Learned &learned = m_words[it.key()];
        learned.word = it->word;
        learned.count += it->count;
    }
    for (auto first = m_newPairs.cbegin(); first != m_newPairs.cend(); ++first) {
        for (auto second = first->cbegin(); second != first->cend(); ++second)
            m_pairs[first.key()][second.key()] += second.value();
    }
    m_newWords.clear();
    m_newPairs.clear();
    QString text;
    for (auto it = m_words.cbegin(); it != m_words.cend(); ++it)
        text += QStringLiteral("w\t%1\t%2\n").arg(it->count).arg(it->word);
    for (auto first = m_pairs.cbegin(); first != m_pairs.cend(); ++first) {
        for (auto second = first->cbegin(); second != first->cend(); ++second)
            text += QStringLiteral("p\t%1\t%2\t%3\n").arg(second.value()).arg(first.key(), second.key());
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_changed = false;
    return true;
}

void LearnedWords::forget()
{
    m_words.clear();
    m_pairs.clear();
    m_newWords.clear();
    m_newPairs.clear();
    m_changed = false;
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

void LearnedWords::learn(const QString &word, const QString &previous)
{
    if (word.isEmpty())
        return;
    const QString folded = foldedWord(word);
    for (QHash<QString, Learned> *words : {&m_words, &m_newWords}) {
        Learned &learned = (*words)[folded];
        learned.word = word;
        ++learned.count;
    }
    if (!previous.isEmpty()) {
        const QString first = foldedWord(previous);
        ++m_pairs[first][folded];
        ++m_newPairs[first][folded];
    }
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

} // namespace suggestions
