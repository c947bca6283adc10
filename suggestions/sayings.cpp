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

QString readTheme(const QFileInfo &file)
{
    QByteArray bytes;
    if (!readRegularFile(file.filePath(), largestFile, bytes))
        return {};
    return QString::fromUtf8(bytes);
}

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

QString sayingsText(const QString &folder, const QStringList &apart)
{
    // Themes only: not the index files beside them, nor the links to them.
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Name);
    QSet<QString> seen;
    for (const QFileInfo &file : files) {
        if (apart.contains(file.fileName())) {
            for (const QString &saying : sayingsOf(readTheme(file)))
                seen.insert(sameness(saying));
        }
    }
    QString text;
    for (const QFileInfo &file : files) {
        if (apart.contains(file.fileName()) || file.suffix() == u"dat" || file.suffix() == u"u8")
            continue;
        for (const QString &saying : sayingsOf(readTheme(file))) {
            const QString key = sameness(saying);
            if (key.isEmpty() || seen.contains(key))
                continue;
            seen.insert(key);
            text += saying;
            text += QLatin1String("\n\n");
        }
    }
    return text;
}

} // namespace suggestions
