#include "inilines.h"

namespace {

// A value in double quotes loses them, and \" and \\ inside stand for " and \.
QString unquoted(QStringView value)
{
    if (value.size() < 2 || !value.startsWith(u'"') || !value.endsWith(u'"'))
        return value.toString();
    QString result;
    const QStringView inner = value.sliced(1, value.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner[i] == u'\\' && i + 1 < inner.size() && (inner[i + 1] == u'"' || inner[i + 1] == u'\\'))
            ++i;
        result += inner[i];
    }
    return result;
}

// One line of the file without its end ("\n", or "\r\n").
struct Line {
    QByteArrayView text;
    QByteArrayView end;
};

QList<Line> linesOf(const QByteArray &file)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < file.size()) {
        qsizetype newline = file.indexOf('\n', start);
        const qsizetype stop = newline < 0 ? file.size() : newline;
        qsizetype textEnd = stop;
        if (textEnd > start && file.at(textEnd - 1) == '\r')
            --textEnd;
        const qsizetype next = newline < 0 ? file.size() : newline + 1;
        lines.append({QByteArrayView(file).sliced(start, textEnd - start),
                      QByteArrayView(file).sliced(textEnd, next - textEnd)});
        start = next;
    }
    return lines;
}

enum class Kind { Blank, Comment, Section, Pair, Other };

Kind kindOf(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return Kind::Blank;
    if (trimmed.startsWith(';') || trimmed.startsWith('#'))
        return Kind::Comment;
    if (trimmed.startsWith('['))
        return Kind::Section;
    return trimmed.indexOf('=') > 0 ? Kind::Pair : Kind::Other;
}

QString keyOf(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    return QString::fromUtf8(trimmed.first(trimmed.indexOf('=')).trimmed());
}

bool isGeneral(QByteArrayView sectionLine)
{
    return sectionLine.trimmed() == QByteArrayView("[General]");
}

} // namespace

QHash<QString, QString> iniValues(const QByteArray &file)
{
    QHash<QString, QString> values;
    bool general = true;
    for (const Line &line : linesOf(file)) {
        switch (kindOf(line.text)) {
        case Kind::Section:
            general = isGeneral(line.text);
            break;
        case Kind::Pair:
            if (general) {
                const QString text = QString::fromUtf8(line.text).trimmed();
                const qsizetype equals = text.indexOf(u'=');
                values.insert(text.first(equals).trimmed(), unquoted(QStringView(text).sliced(equals + 1).trimmed()));
            }
            break;
        default:
            break;
        }
    }
    return values;
}

QByteArray withIniValues(const QByteArray &file, const QList<std::pair<QString, QString>> &values)
{
    const QList<Line> lines = linesOf(file);
    QList<std::pair<QString, QString>> missing = values;
    QList<QByteArray> out;
    out.reserve(lines.size() + values.size());
    // Where missing keys go: after the last non-blank line of [General],
    // else before the first section, else at the end.
    qsizetype insertAt = -1, firstSection = -1;
    bool general = true;
    for (const Line &line : lines) {
        QByteArray written = line.text.toByteArray();
        const Kind kind = kindOf(line.text);
        if (kind == Kind::Section) {
            if (firstSection < 0)
                firstSection = out.size();
            general = isGeneral(line.text);
            if (general)
                insertAt = out.size() + 1;
        } else if (general && kind == Kind::Pair) {
            const QString key = keyOf(line.text);
            for (auto it = missing.begin(); it != missing.end(); ++it) {
                if (it->first == key) {
                    written = (key + u'=' + it->second).toUtf8();
                    missing.erase(it);
                    break;
                }
            }
        }
        if (general && insertAt >= 0 && kind != Kind::Blank && kind != Kind::Section)
            insertAt = out.size() + 1;
        out.append(written + line.end.toByteArray());
    }
    if (insertAt < 0)
        insertAt = firstSection >= 0 ? firstSection : out.size();
    // A last line without its end gets one before anything follows it.
    if (insertAt > 0 && insertAt == out.size() && !missing.isEmpty() && !out.last().endsWith('\n'))
        out.last() += '\n';
    for (const auto &[key, value] : missing)
        out.insert(insertAt++, (key + u'=' + value).toUtf8() + '\n');
    return out.join();
}
