#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <vector>

namespace lookup {

// A dictionary in the dict server's format: an index of headwords with
// the place of each article, and the articles, usually gzip-compressed
// (".dict.dz"). The articles are unpacked whole when the file is opened:
// a few megabytes, and every later answer is a slice of memory.
class DictdFile
{
public:
    struct Entry {
        QString headword;
        qint64 offset = 0;
        qint64 length = 0;
    };

    // Throws Error when either file cannot be read or is not in the format.
    DictdFile(const QString &indexPath, const QString &dataPath);

    // Every headword in the index's order, the database's own "00-..."
    // entries left out.
    const std::vector<Entry> &entries() const { return m_entries; }
    // The entries whose headword is `word`, case ignored.
    std::vector<const Entry *> find(QStringView word) const;
    QString article(const Entry &entry) const;
    // All the articles, as UTF-8.
    const QByteArray &data() const { return m_data; }

    // The articles of a ".dict" or ".dict.dz" file, unpacked. Throws Error.
    static QByteArray readArticles(const QString &dataPath);

private:
    std::vector<Entry> m_entries;
    std::vector<std::size_t> m_byFoldedHeadword; // indexes into m_entries
    std::vector<QString> m_folded;               // headwords folded, sorted with the above
    QByteArray m_data;
};

// A file under the "dictd" folder of the data folders ($XDG_DATA_DIRS,
// /usr/share/dictd on Debian), or an empty string.
QString findDictdFile(const QString &name);

} // namespace lookup
