#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace spelling {

// The user's own words: $XDG_DATA_HOME/Pellavine/words.txt, UTF-8, one
// word a line. Lines that are not a word are reported and skipped, never
// removed: adding a word reads the file again, keeps it as it is now and
// appends a line, so words added meanwhile by another window or by hand
// stay.
class UserWordList
{
public:
    explicit UserWordList(QString path = defaultPath());

    static QString defaultPath();
    QString path() const { return m_path; }

    // Reads the file; a missing file is an empty list. Returns what was
    // skipped, as one message, or an empty string.
    QString load();
    const QStringList &words() const { return m_words; }

    // Reads the file again, appends the word unless it is there already and
    // writes the file atomically; words() is then what the file holds.
    // Throws Error when it cannot be written, or read, so would lose lines
    // (the word is still in words()).
    void add(const QString &word);

private:
    bool read(QString *problem);
    static QStringList wordsIn(const QByteArray &contents, QList<int> *skipped = nullptr);

    QString m_path;
    QByteArray m_contents; // the file as read, kept whole
    bool m_read = true; // false when the file is there but could not be read
    QStringList m_words;
};

} // namespace spelling
