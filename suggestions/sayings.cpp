#include "sayings.h"
#include "text/lookupkey.h"

#include "regularfile.h"
#include "wordmodel.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringTokenizer>

namespace suggestions {

namespace {

// Larger than any theme of fortunes-ru; what is larger is not a file of sayings.
constexpr qint64 largestFile = 4 * 1024 * 1024;

// "-- Евгений Кащеев", "(c) ...": who said it, not the saying. A line
// opening with one hyphen is a joke's dialogue.
bool isAuthorLine(QStringView line)
{
    return line.startsWith(u"--") || line.startsWith(u"(c)", Qt::CaseInsensitive) || line.startsWith(u"©");
}

// The same saying in another file, whatever its case, spacing, punctuation or ё.
QString sameness(QStringView saying)
{
    QString key = text::lookUpKey(saying);
    key.removeIf([](QChar c) { return !c.isLetterOrNumber(); });
    return key;
}

// The themes are read while what was read stays within the folder's bound:
// a folder of many large files (a hand's, not the package's) cannot take the
// memory.
class ThemeReader
{
public:
    explicit ThemeReader(qint64 most)
        : m_left(most)
    {
    }

    QString read(const QFileInfo &file)
    {
        if (file.size() > largestFile)
            return {};
        if (file.size() > m_left) {
            m_cut = true;
            m_left = 0;
            return {};
        }
        QByteArray bytes;
        if (!readRegularFile(file.filePath(), std::min(largestFile, m_left), bytes))
            return {};
        m_left -= bytes.size();
        return QString::fromUtf8(bytes);
    }
    bool cut() const { return m_cut; }

private:
    qint64 m_left;
    bool m_cut = false;
};

} // namespace

QStringList sayingsKeptApart()
{
    return {QStringLiteral("life"),  QStringLiteral("love"),    QStringLiteral("friendship"), QStringLiteral("work"),
            QStringLiteral("truth"), QStringLiteral("time"),    QStringLiteral("happy"),      QStringLiteral("success"),
            QStringLiteral("wealth"), QStringLiteral("future"), QStringLiteral("war"),        QStringLiteral("sympathy")};
}

QStringList sayingsOf(const QString &text)
{
    QStringList sayings;
    QString saying;
    const auto close = [&] {
        if (!saying.isEmpty())
            sayings << std::exchange(saying, QString());
    };
    for (QStringView line : QStringTokenizer(text, u'\n')) {
        line = line.trimmed();
        if (line == u"%") {
            close();
            continue;
        }
        if (line.isEmpty() || isAuthorLine(line))
            continue;
        if (!saying.isEmpty())
            saying += u'\n';
        saying += line;
    }
    close();
    return sayings;
}

QString sayingsText(const QString &folder, const QStringList &apart, qint64 most, bool *cut)
{
    // Themes only: not the index files beside them, nor the links to them.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    ThemeReader reader(most);
    QSet<QString> seen;
    for (const QFileInfo &file : files) {
        if (apart.contains(file.fileName())) {
            for (const QString &saying : sayingsOf(reader.read(file)))
                seen.insert(sameness(saying));
        }
    }
    QString text;
    for (const QFileInfo &file : files) {
        if (apart.contains(file.fileName()) || file.suffix() == u"dat" || file.suffix() == u"u8")
            continue;
        for (const QString &saying : sayingsOf(reader.read(file))) {
            const QString key = sameness(saying);
            if (key.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            text += saying;
            text += QLatin1String("\n\n");
        }
    }
    if (cut)
        *cut = reader.cut();
    return text;
}

} // namespace suggestions
