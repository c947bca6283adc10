/*
 * Keeps a file of the user's words in step with a list in memory. Loading and adding both go
 * through read(), which takes in the raw bytes, and wordsIn(), which parses them. The raw bytes
 * stay beside the parsed words because an addition writes them back with one line appended, so
 * lines that did not parse survive. When the file cannot be read, locked or written, an addition
 * throws but leaves the word in the list in memory.
 */
#include "wordlist.h"

#include "error.h"
#include "privatefile.h"
#include "xdgfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace spelling {

namespace {

// A word list holds words, not texts: anything longer is not a line of one.
constexpr qsizetype longestEntry = 100;
constexpr qint64 largestFile = 16 * 1024 * 1024;

// Length is counted in UTF-16 units: 100 pass, 101 do not. Format characters are refused too, so a
// line with a soft hyphen in it is not a word.
bool isWord(QStringView line)
{
    if (line.isEmpty() || line.size() > longestEntry)
        return false;
    for (QChar c : line) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

} // namespace

UserWordList::UserWordList(QString path)
    : m_path(std::move(path))
{
}

QString UserWordList::defaultPath()
{
    return dataFolder() + QStringLiteral("/words.txt");
}

QString UserWordList::load()
{
    // Clearing first means that a failed read leaves an empty list, not the words of an earlier
    // load.
    m_words.clear();
    m_contents.clear();
    m_read = false;
    QString problem;
    if (!read(&problem))
        return problem;
    QList<int> skipped;
    m_words = wordsIn(m_contents, &skipped);
    if (skipped.isEmpty())
        return {};
    QStringList numbers;
    // Twelve skipped lines give ten numbers and then "…", which keeps the message short.
    for (int line : skipped.mid(0, 10))
        numbers << QString::number(line);
    if (skipped.size() > 10)
        numbers << QStringLiteral("…");
    return QStringLiteral("Some lines of your word list \"%1\" are not words and were skipped (line %2). "
                          "Each line must hold one word in UTF-8")
        .arg(m_path, numbers.join(QStringLiteral(", ")));
}

bool UserWordList::read(QString *problem)
{
    QFile file(m_path);
    // No file counts as a successful read of nothing, so the first add() can create it.
    if (!file.exists()) {
        m_contents.clear();
        m_read = true;
        return true;
    }
    m_read = false;
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("Cannot read your word list \"%1\". %2").arg(m_path, file.errorString());
        return false;
    }
    if (file.size() > largestFile) {
        *problem = QStringLiteral("Your word list \"%1\" is larger than 16 MB and was not read").arg(m_path);
        return false;
    }
    m_contents = file.read(largestFile);
    m_read = true;
    return true;
}

QStringList UserWordList::wordsIn(const QByteArray &contents, QList<int> *skipped)
{
    QStringList words;
    const QList<QByteArray> lines = contents.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray bytes = lines.at(i);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // The byte order mark goes before the empty test, so a file holding nothing else reports
        // no skipped line.
        if (i == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (bytes.isEmpty())
            continue;
        // A new decoder for each line confines a bad byte to its own line.
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder.decode(bytes);
        if (decoder.hasError() || !isWord(line)) {
            if (skipped)
                *skipped << int(i + 1);
            continue;
        }
        words << line;
    }
    return words;
}

void UserWordList::add(const QString &word)
{
    // Another window, or the user by hand, may have changed the file since
    // it was read: the word goes to the file as it is now, and nothing
    // anyone else wrote is lost. The lock keeps two windows from writing
    // at the same moment.
    privatefile::makeFolder(QFileInfo(m_path).absolutePath());
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    // The result is looked at only after the list is updated, so a word already in the file is no
    // error even without the lock. The lock is held until the function returns, which covers both
    // the read and the write.
    const bool locked = lock.tryLock(5000);
    QString problem;
    if (!read(&problem)) {
        if (!m_words.contains(word))
            m_words << word;
        throw Error(QStringLiteral("\"%1\" is not added to your word list \"%2\", which could not be read; "
                                   "it counts as known until the program ends")
                        .arg(word, m_path));
    }
    m_words = wordsIn(m_contents);
    if (m_words.contains(word))
        return;
    m_words << word;
    if (!locked)
        throw Error(QStringLiteral("Cannot add \"%1\" to your word list \"%2\": another program keeps it locked")
                        .arg(word, m_path));
    QByteArray contents = m_contents;
    // Without this, adding "dog" to a file ending in "cat" would make the line "catdog".
    if (!contents.isEmpty() && !contents.endsWith('\n'))
        contents += '\n';
    contents += word.toUtf8() + '\n';

    if (const QString problem = privatefile::write(m_path, contents); !problem.isEmpty())
        throw Error(QStringLiteral("Cannot add \"%1\" to your word list \"%2\". %3").arg(word, m_path, problem));
    m_contents = contents;
}

} // namespace spelling
