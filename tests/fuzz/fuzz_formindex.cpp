// Any bytes as an index file of word forms (a cache on disk can be cut
// short or overwritten): opening refuses it or answers, never reading past
// its end, and never more forms than asked for.

#include "formindex.h"
#include "fuzztext.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("forms.idx"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    wordforms::FormIndex index;
    if (!index.open(path))
        return 0;
    for (const QString &prefix : {QString(), QStringLiteral("a"), QStringLiteral("за"), QStringLiteral("\xff")}) {
        const QStringList found = index.startingWith(prefix, 7);
        FUZZ_CHECK(found.size() <= 7);
    }
    index.contains(QStringLiteral("заказ"));
    return 0;
}
