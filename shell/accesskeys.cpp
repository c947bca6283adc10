#include "accesskeys.h"

#include <QSet>

namespace {

bool isAccessCharacter(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

} // namespace

QStringList withAccessKeys(const QStringList &captions, QSet<QChar> taken)
{
    QStringList result;
    result.reserve(captions.size());
    for (const QString &caption : captions) {
        QString escaped = caption;
        escaped.replace(QLatin1Char('&'), QLatin1String("&&"));
        if (caption == QLatin1String("-")) {
            result << escaped;
            continue;
        }
        qsizetype markAt = -1;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            const QChar c = escaped.at(i);
            if (isAccessCharacter(c) && !taken.contains(c.toUpper())) {
                taken.insert(c.toUpper());
                markAt = i;
                break;
            }
        }
        if (markAt >= 0)
            escaped.insert(markAt, QLatin1Char('&'));
        result << escaped;
    }
    return result;
}

QString withAccessKey(QString caption, char key)
{
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    qsizetype at = caption.indexOf(QChar::fromLatin1(key));
    if (at < 0)
        at = caption.indexOf(QChar::fromLatin1(key), 0, Qt::CaseInsensitive);
    if (at >= 0)
        caption.insert(at, QLatin1Char('&'));
    return caption;
}

QSet<QChar> accessKeysIn(const QStringList &texts)
{
    QSet<QChar> keys;
    for (const QString &text : texts) {
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('&'))
                continue;
            if (text.at(i + 1) != QLatin1Char('&'))
                keys.insert(text.at(i + 1).toUpper());
            ++i;
        }
    }
    return keys;
}

QString withoutAccessKey(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                result += QLatin1Char('&');
            ++i;
            if (i < text.size() && text.at(i) != QLatin1Char('&'))
                result += text.at(i);
            continue;
        }
        result += text.at(i);
    }
    return result;
}
