// Any bytes as an index file of word forms (a cache on disk can be cut
// short or overwritten): opening refuses it or answers, never reading past
// its end, never more forms than asked for, and every walk ends.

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
    if (!index.open(path, wordforms::FormIndex::Check::StructureOnly))
        return 0;
    for (const QString &prefix : {QString(), QStringLiteral("a"), QStringLiteral("за"), QStringLiteral("\xff")}) {
        const std::vector<wordforms::IndexedForm> found = index.startingWith(prefix, 7, 500);
        FUZZ_CHECK(found.size() <= 7);
    }
    index.find(QStringLiteral("заказ"));
    int near = 0;
    index.near(QStringLiteral("заказ"), 2, [&near](const wordforms::IndexedForm &form, int edits) {
        FUZZ_CHECK(edits <= 2 && !form.text.isEmpty());
        ++near;
    });
    return 0;
}
