// Any bytes as the morphology's file (the checksum left unchecked, so the
// bytes reach the structure): opening refuses it with a reason or it opens,
// and then analysing, guessing and a word's paradigm never read past
// the file's end and every walk ends. Seeded with a small converted
// dictionary (tests/support/make_small_morphology.cpp).

#include "fuzztext.h"
#include "morphdictionary.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ru.morph"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    morphology::Dictionary dictionary;
    if (!dictionary.open(path, morphology::Dictionary::Check::StructureOnly)) {
        FUZZ_CHECK(!dictionary.problem().isEmpty() && !dictionary.isOpen());
        return 0;
    }
    for (const QString &word : {QStringLiteral("стол"), QStringLiteral("книги"), QStringLiteral("елки"),
                                QStringLiteral("пишет")}) {
        for (const morphology::Parse &parse : dictionary.analyse(word)) {
            // A paradigm's length is a uint16 of three numbers a form.
            FUZZ_CHECK(dictionary.paradigm(parse).size() <= 0xFFFF / 3);
        }
    }
    for (const morphology::Parse &parse : dictionary.guess(u"гостями"))
        dictionary.paradigm(parse);
    return 0;
}
