#include "textsnapshot.h"

#include "keptbytes.h"

#include <algorithm>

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
    QByteArray out;
    out.reserve(m_used + m_used / 8);
    const auto holdsKeptByte = [](QStringView part) {
        return std::any_of(part.begin(), part.end(), [](QChar c) { return c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF; });
    };
    if (holdsKeptByte(before()) || holdsKeptByte(after())) {
        // Bytes of a file that were not UTF-8 go back as themselves.
        char16_t pending = 0;
        for (QStringView part : {before(), after()}) {
            while (!part.isEmpty()) {
                const qsizetype lf = part.indexOf(u'\n');
                keptbytes::appendUtf8(out, lf < 0 ? part : part.first(lf), pending);
                if (lf < 0)
                    break;
                keptbytes::appendUtf8(out, u"\r\n", pending);
                part = part.sliced(lf + 1);
            }
        }
        if (pending)
            keptbytes::appendUtf8(out, u"\uFFFD", pending);
        return out;
    }
    QStringEncoder utf8(QStringConverter::Utf8);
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
