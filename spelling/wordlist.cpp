#include "wordlist.h"

#include "error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace spelling {

namespace {

// A word list holds words, not texts: anything longer is not a line of one.
constexpr qsizetype longestEntry = 100;
constexpr qint64 largestFile = 16 * 1024 * 1024;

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
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Pellavine/words.txt");
}

QString UserWordList::load()
{
    m_words.clear();
    m_contents.clear();
    m_read = false;
    QFile file(m_path);
    if (!file.exists()) {
        m_read = true;
        return {};
    }
    if (!QFileInfo(m_path).isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("Cannot read your word list \"%1\". %2").arg(m_path, file.errorString());
    if (file.size() > largestFile)
        return QStringLiteral("Your word list \"%1\" is larger than 16 MB and was not read").arg(m_path);
    m_contents = file.read(largestFile);
    m_read = true;

    QList<int> skipped;
    const QList<QByteArray> lines = m_contents.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray bytes = lines.at(i);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (i == 0 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        if (bytes.isEmpty())
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString line = decoder.decode(bytes);
        if (decoder.hasError() || !isWord(line)) {
            skipped << int(i + 1);
            continue;
        }
        m_words << line;
    }
    if (skipped.isEmpty())
        return {};
    QStringList numbers;
    for (int line : skipped.mid(0, 10))
        numbers << QString::number(line);
    if (skipped.size() > 10)
        numbers << QStringLiteral("…");
    return QStringLiteral("Some lines of your word list \"%1\" are not words and were skipped (line %2). "
                          "Each line must hold one word in UTF-8")
        .arg(m_path, numbers.join(QStringLiteral(", ")));
}

void UserWordList::add(const QString &word)
{
    m_words << word;
    if (!m_read)
        throw Error(QStringLiteral("\"%1\" is not added to your word list \"%2\", which could not be read; "
                                   "it counts as known until the program ends")
                        .arg(word, m_path));
    QByteArray contents = m_contents;
    if (!contents.isEmpty() && !contents.endsWith('\n'))
        contents += '\n';
    contents += word.toUtf8() + '\n';

    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw Error(QStringLiteral("Cannot add \"%1\" to your word list \"%2\". %3")
                        .arg(word, m_path, file.errorString()));
    m_contents = contents;
}

} // namespace spelling
