// Converts OpenCorpora's dictionary as the npm package az ships it (its
// dicts folder: words.dawg, prediction-suffixes-0.dawg, p_t_given_w.intdawg,
// paradigms.array, suffixes.json, gramtab-opencorpora-int.json, meta.json)
// into the morphology's file.
//   pellavine-make-morphology DICTS-FOLDER OUTPUT

#include "checksum.h"
#include "error.h"
#include "morphfile.h"
#include "tag.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

using namespace morphology;

namespace {

// Marked as not returning, so a function may end in a call to it without a return value. The exit
// code is 1 here, against 2 for wrong arguments.
[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "pellavine-make-morphology: %s\n", qPrintable(why));
    std::exit(1);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

QJsonArray jsonArray(const QString &path)
{
    const QJsonDocument document = QJsonDocument::fromJson(readFile(path));
    // Malformed JSON gives a null document, which is no array either, so both mistakes end here.
    if (!document.isArray())
        fail(QStringLiteral("%1 is not a JSON array").arg(path));
    return document.array();
}

// Lays strings out for lookup by index: the count, then where each string ends, then all the text
// in UTF-8. Dictionary::Strings::at reads it back, taking the previous end as a string's
// beginning.
QByteArray stringTable(const QStringList &strings)
{
    QByteArray bytes;
    QByteArray table;
    const auto put = [&table](quint32 value) { table.append(reinterpret_cast<const char *>(&value), 4); };
    put(quint32(strings.size()));
    for (const QString &string : strings) {
        bytes += string.toUtf8();
        // Ends count bytes from the start of the text, not characters: "а" and "ами" give 2 and 8.
        // An empty string repeats the end before it.
        put(quint32(bytes.size()));
    }
    return table + bytes;
}

QStringList stringsOf(const QJsonArray &array)
{
    QStringList strings;
    // An entry that is not a string becomes an empty one instead of being dropped, since the
    // paradigms name strings by their place in the list.
    for (const QJsonValue &value : array)
        strings << value.toString();
    return strings;
}

// The tags, each read as the morphology will read it: a grammeme it does
// not know stops the conversion rather than answering "no" ever after.
QStringList checkedTags(const QStringList &tags)
{
    for (const QString &tag : tags) {
        try {
            Tag::read(tag);
        } catch (const Error &error) {
            fail(error.message());
        }
    }
    return tags;
}

// The prefixes the paradigms use, from meta.json's compile options.
QStringList paradigmPrefixes(const QJsonArray &meta)
{
    // The file is a list of pairs, a name and its value, so it has to be searched rather than
    // looked up by key.
    for (const QJsonValue &entry : meta) {
        const QJsonArray pair = entry.toArray();
        if (pair.at(0).toString() == QLatin1String("compile_options"))
            return stringsOf(pair.at(1).toObject().value(QLatin1String("paradigm_prefixes")).toArray());
    }
    fail(QStringLiteral("meta.json names no paradigm prefixes"));
}

} // namespace

// A graph file: the units (a count, then uint32 each), then the guide (a
// count of units, then two bytes each).
void readDawg(const QString &dicts, const QString &name, QByteArray &units, QByteArray &guide)
{
    const QByteArray graph = readFile(dicts + u'/' + name);
    quint32 unitCount = 0;
    if (graph.size() < 4)
        fail(name + QStringLiteral(" is too short"));
    std::memcpy(&unitCount, graph.constData(), 4);
    // Worked out in 64 bits, so a large count cannot wrap round and pass the size check below.
    // With 100 units the guide's count is at 404.
    const qint64 guideAt = 4 + qint64(unitCount) * 4;
    quint32 guideCount = 0;
    if (guideAt + 4 > graph.size())
        fail(name + QStringLiteral(" is cut short"));
    std::memcpy(&guideCount, graph.constData() + guideAt, 4);
    // Both counts must agree and the guide must end exactly at the end of the file: 100 units make
    // 4 + 400 + 4 + 200 = 608 bytes.
    if (guideCount != unitCount || guideAt + 4 + qint64(guideCount) * 2 != graph.size())
        fail(name + QStringLiteral("'s guide does not match its units"));
    // Only the arrays are kept, without their counts; the section table records the lengths
    // instead.
    units = graph.mid(4, qint64(unitCount) * 4);
    guide = graph.mid(guideAt + 4);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pellavine-make-morphology DICTS-FOLDER OUTPUT\n");
        return 2;
    }
    const QString dicts = QString::fromLocal8Bit(argv[1]);
    QByteArray sections[int(Section::Count)];
    readDawg(dicts, QStringLiteral("words.dawg"), sections[int(Section::WordUnits)], sections[int(Section::WordGuide)]);
    // The endings of the words with no prefix, for words the dictionary lacks.
    readDawg(dicts, QStringLiteral("prediction-suffixes-0.dawg"), sections[int(Section::EndingUnits)],
             sections[int(Section::EndingGuide)]);
    // How often OpenCorpora's annotated texts read each form in each way.
    readDawg(dicts, QStringLiteral("p_t_given_w.intdawg"), sections[int(Section::ProbabilityUnits)],
             sections[int(Section::ProbabilityGuide)]);
    sections[int(Section::Paradigms)] = readFile(dicts + QStringLiteral("/paradigms.array"));
    sections[int(Section::Suffixes)] = stringTable(stringsOf(jsonArray(dicts + QStringLiteral("/suffixes.json"))));
    sections[int(Section::Prefixes)] = stringTable(paradigmPrefixes(jsonArray(dicts + QStringLiteral("/meta.json"))));
    sections[int(Section::Tags)] =
        stringTable(checkedTags(stringsOf(jsonArray(dicts + QStringLiteral("/gramtab-opencorpora-int.json")))));

    QByteArray body;
    SectionPlace places[int(Section::Count)];
    const qint64 tableEnd = qint64(sizeof(FileHeader) + sizeof(places));
    for (int i = 0; i < int(Section::Count); ++i) {
        while ((tableEnd + body.size()) % 4)
            body.append('\0');
        places[i] = {quint32(tableEnd + body.size()), quint32(sections[i].size())};
        body += sections[i];
    }
    QByteArray afterHeader(reinterpret_cast<const char *>(places), sizeof(places));
    afterHeader += body;
    FileHeader header{};
    std::memcpy(header.magic, fileMagic, sizeof(fileMagic));
    header.checksum = checksumOf(afterHeader.constData(), afterHeader.size());
    header.sections = quint32(Section::Count);

    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    out.write(reinterpret_cast<const char *>(&header), sizeof(header));
    out.write(afterHeader);
    if (!out.commit())
        fail(QStringLiteral("cannot write %1").arg(out.fileName()));
    return 0;
}
