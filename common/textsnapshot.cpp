#include "textsnapshot.h"

#include <QStringEncoder>

QString TextSnapshot::toString() const
{
    QString text;
    text.reserve(m_used);
    text.append(before());
    text.append(after());
    return text;
}

QByteArray TextSnapshot::toUtf8WithCrLf() const
{
    QStringEncoder utf8(QStringConverter::Utf8);
    QByteArray out;
    out.reserve(m_used + m_used / 8);
    // One encoder for both parts, so a pair split by the gap stays whole.
    for (QStringView part : {before(), after()}) {
        while (!part.isEmpty()) {
            const qsizetype lf = part.indexOf(u'\n');
            const QStringView piece = lf < 0 ? part : part.first(lf);
            if (!piece.isEmpty())
                out += utf8.encode(piece);
            if (lf < 0)
                break;
            out += utf8.encode(u"\r\n");
            part = part.sliced(lf + 1);
        }
    }
    return out;
}
