#include "recenttexts.h"

#include <QFileInfo>
#include <QHash>
#include <QLocale>

namespace keeping {

namespace {

// How much a caption says: 0 as usual, 1 with the first words, 2 with
// the second as well.
QString captionOf(const KeptText &text, int detail)
{
    const QString when = QLocale::c().toString(text.changed, detail >= 2 ? QStringLiteral("d MMM HH:mm:ss")
                                                                          : QStringLiteral("d MMM HH:mm"));
    if (text.source.isEmpty())
        return QStringLiteral("%1 \u2014 %2").arg(when, text.firstWords);
    QString caption = QStringLiteral("%1 \u2014 %2").arg(QFileInfo(text.source).fileName(), when);
    if (detail >= 1 && !text.firstWords.isEmpty())
        caption += QStringLiteral(" \u2014 ") + text.firstWords;
    return caption;
}

} // namespace

QStringList recentTextCaptions(const std::vector<KeptText> &texts)
{
    std::vector<int> detail(texts.size(), 0);
    QStringList captions;
    for (;;) {
        captions.clear();
        QHash<QString, int> uses;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            captions << captionOf(texts[i], detail[i]);
            ++uses[captions.back()];
        }
        // Those that still read alike say more, until they differ or say all.
        bool more = false;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (uses.value(captions[qsizetype(i)]) > 1 && detail[i] < 2) {
                ++detail[i];
                more = true;
            }
        }
        if (!more)
            return captions;
    }
}

} // namespace keeping
