#include "servicetext.h"

#include "outsidetext.h"

namespace network {

namespace {

// The shortest piece of a key that is taken for the key.
constexpr qsizetype shortestKeyPiece = 6;
constexpr qsizetype longestShown = 200;

} // namespace

QString withoutKey(const QString &text, QStringView key)
{
    if (key.size() < shortestKeyPiece)
        return key.isEmpty() ? text : QString(text).replace(key.toString(), QLatin1String("(key)"));
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // The longest run of the key's characters that starts here.
        qsizetype longest = 0;
        for (qsizetype k = 0; k < key.size(); ++k) {
            qsizetype n = 0;
            while (i + n < text.size() && k + n < key.size() && text.at(i + n) == key.at(k + n))
                ++n;
            longest = std::max(longest, n);
        }
        if (longest >= shortestKeyPiece) {
            out += QLatin1String("(key)");
            i += longest;
        } else {
            out += text.at(i++);
        }
    }
    return out;
}

QString shownServiceText(const QString &text, QStringView key)
{
    // Cut only after the key is gone.
    QString shown = shownOutsideText(withoutKey(text, key), longestShown + 1);
    if (shown.size() > longestShown) {
        shown.truncate(longestShown);
        if (shown.back().isHighSurrogate())
            shown.chop(1);
    }
    return shown.trimmed();
}

} // namespace network
