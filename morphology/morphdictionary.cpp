#include "morphdictionary.h"

#include "checksum.h"
#include "error.h"
#include "morphfile.h"
#include "regularfile.h"
#include "residentmemory.h"
#include "text/characters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPromise>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <thread>

namespace morphology {

namespace {

// Far larger than the file the build makes (11 MB).
constexpr qint64 largestFile = qint64(256) * 1024 * 1024;

// Windows-1251 for the letters, hyphen and digits a Russian word holds; 0
// for anything else (no word has it).
char cp1251(QChar c)
{
    // Capitals are not mapped and give 0, so callers put text in lower case first.
    const char16_t u = c.unicode();
    if (u >= 0x0430 && u <= 0x044F)
        return char(0xE0 + (u - 0x0430));
    if (u == 0x0451)
        return char(0xB8);
    // ASCII passes unchanged, which the grammeme tags need too. Byte 1 is kept out because in the
    // graphs it separates a word from its data, and 0 because it means failure here.
    if (u < 0x80 && u != 0 && u != 1)
        return char(u);
    return 0;
}

// Two bytes back to their number (see morphfile.h).
int numberOf(char high, char low)
{
    // Each byte carries seven bits above a lowest bit that is dropped: 0x03 and 0x05 give 1 and 2,
    // so 128 + 2 = 130. The largest number is 16383.
    return ((quint8(high) >> 1) << 7) | (quint8(low) >> 1);
}

} // namespace

Dictionary::Dictionary() = default;
Dictionary::~Dictionary() = default;

namespace {

// The program itself lies in the build tree the build compiled in (the
// program, a suite or a benchmark run where it was built): only then is the
// build's file read. An installed program never reads the build folder,
// which may be under /tmp where anyone can put a file.
bool runsFromBuildTree()
{
#ifdef PELLAVINE_BUILD_TREE
    if (!QCoreApplication::instance())
        return false;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString tree = QFileInfo(QStringLiteral(PELLAVINE_BUILD_TREE)).canonicalFilePath();
    return !program.isEmpty() && !tree.isEmpty() && program.startsWith(tree + u'/');
#else
    return false;
#endif
}

// The program's one dictionary: opened under `opening`, handed out under
// `ready`, so asking without waiting never waits for an opening. Never
// destroyed: a thread may still be opening it as the program ends.
struct SharedDictionary {
    std::mutex opening;
    std::mutex ready;
    std::shared_ptr<const Dictionary> dictionary;
    std::optional<QString> path;
};

SharedDictionary &sharedDictionary()
{
    static auto *state = new SharedDictionary;
    return *state;
}

constexpr const char *sectionNames[] = {
    "word graph", "word graph's guide", "paradigms", "suffixes", "prefixes", "tags",
    "endings' graph", "endings' graph's guide", "readings' shares", "readings' shares' guide"};
static_assert(std::size(sectionNames) == std::size_t(Section::Count));

QString sectionName(int section)
{
    return QString::fromLatin1(sectionNames[section]);
}

} // namespace

QString Dictionary::defaultPath()
{
    // share/pellavine beside the program's folder, installed or built.
    const QString folder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    const QString beside =
        folder.isEmpty() ? QString() : QDir::cleanPath(folder + QStringLiteral("/../share/pellavine/ru.morph"));
#ifdef PELLAVINE_MORPHOLOGY_FILE
    // A suite or benchmark built in a folder of its own within the tree.
    if ((beside.isEmpty() || !QFileInfo::exists(beside)) && runsFromBuildTree())
        return QStringLiteral(PELLAVINE_MORPHOLOGY_FILE);
#endif
    return beside;
}

QString Dictionary::howToGet()
{
    if (runsFromBuildTree())
        return QStringLiteral("Run scripts/install-deps.sh, which fetches OpenCorpora's dictionary, and build again: "
                              "the morphology_data target converts it.");
    return QStringLiteral("Reinstall Pellavine (the pellavine package) to get it back.");
}

std::shared_ptr<const Dictionary> Dictionary::shared()
{
    if (auto opened = sharedIfOpened())
        return opened;
    SharedDictionary &state = sharedDictionary();
    const std::lock_guard opening(state.opening);
    if (auto opened = sharedIfOpened())
        return opened;
    std::optional<QString> path;
    {
        const std::lock_guard ready(state.ready);
        path = state.path;
    }
    auto made = std::make_shared<Dictionary>();
    made->open(path ? *path : defaultPath());
    const std::lock_guard ready(state.ready);
    state.dictionary = made;
    return made;
}

std::shared_ptr<const Dictionary> Dictionary::sharedIfOpened()
{
    SharedDictionary &state = sharedDictionary();
    const std::lock_guard ready(state.ready);
    return state.dictionary;
}

QFuture<std::shared_ptr<const Dictionary>> Dictionary::sharedOpening()
{
    static const QFuture<std::shared_ptr<const Dictionary>> opening = [] {
        auto promise = std::make_shared<QPromise<std::shared_ptr<const Dictionary>>>();
        promise->start();
        QFuture<std::shared_ptr<const Dictionary>> future = promise->future();
        // The path is found here, on the asking thread (the application's
        // own path is read once).
        const QString path = [] {
            SharedDictionary &state = sharedDictionary();
            const std::lock_guard ready(state.ready);
            return state.path;
        }().value_or(defaultPath());
        setSharedPath(path);
        // A thread of its own: the background pool may be busy for seconds
        // making the word counts.
        std::thread([promise] {
            promise->addResult(shared());
            promise->finish();
        }).detach();
        return future;
    }();
    return opening;
}

void Dictionary::setSharedPath(const QString &path)
{
    SharedDictionary &state = sharedDictionary();
    const std::lock_guard ready(state.ready);
    state.path = path;
}

std::string_view Dictionary::Strings::bytesAt(quint32 index) const
{
    if (index >= count)
        return {};
    const quint32 begin = index == 0 ? 0 : ends[index - 1];
    const quint32 end = ends[index];
    if (begin > end || end > size)
        return {};
    return std::string_view(bytes + begin, end - begin);
}

QString Dictionary::Strings::at(quint32 index) const
{
    const std::string_view found = bytesAt(index);
    return QString::fromUtf8(found.data(), qsizetype(found.size()));
}

// A string table: its count, the end of each string, then the bytes; every
// end in order and within the section.
QString Dictionary::readStrings(int section, Strings &strings) const
{
    const auto *places = reinterpret_cast<const SectionPlace *>(m_data + sizeof(FileHeader));
    const SectionPlace place = places[section];
    if (place.length < 4)
        return QStringLiteral("its table of %1 is cut short").arg(sectionName(section));
    quint32 count = 0;
    std::memcpy(&count, m_data + place.offset, 4);
    if (count > (place.length - 4) / 4)
        return QStringLiteral("its table of %1 counts more strings than it holds").arg(sectionName(section));
    strings.count = count;
    strings.ends = reinterpret_cast<const quint32 *>(m_data + place.offset + 4);
    strings.bytes = reinterpret_cast<const char *>(strings.ends + count);
    strings.size = place.length - 4 - count * 4;
    quint32 previous = 0;
    for (quint32 i = 0; i < count; ++i) {
        if (strings.ends[i] < previous || strings.ends[i] > strings.size)
            return QStringLiteral("a string of its table of %1 runs past the table").arg(sectionName(section));
        previous = strings.ends[i];
    }
    return {};
}

bool Dictionary::open(const QString &path, Check check)
{
    m_path = path;
    m_problem = load(path, check);
    if (m_problem.isEmpty()) {
        // Read through whole by the checks: only what lookups touch stays.
        residentmemory::releaseMapped(m_data, m_length);
        return true;
    }
    m_data = nullptr;
    m_words = m_endings = m_probabilities = Dawg();
    m_paradigms = {};
    m_paradigmStarts.clear();
    m_suffixes = m_prefixes = m_tags = Strings();
    m_readTags.clear();
    m_file.reset();
    m_length = 0;
    m_checksum = 0;
    return false;
}

// Every offset and count is checked against the file's size (in 64 bits:
// nothing wraps) before anything is read through it; the reason otherwise.
QString Dictionary::load(const QString &path, Check check)
{
    m_data = nullptr;
    m_file = std::make_unique<QFile>();
    QString why;
    if (!openRegularFile(*m_file, path, &why))
        return why;
    m_length = m_file->size();
    const qint64 tableEnd = qint64(sizeof(FileHeader) + sizeof(SectionPlace) * std::size_t(Section::Count));
    if (m_length < tableEnd)
        return QStringLiteral("it is too short to be a morphology file");
    if (m_length > largestFile)
        return QStringLiteral("it is larger than any morphology file (%1 MB)").arg(largestFile / (1024 * 1024));
    const uchar *data = m_file->map(0, m_length);
    if (!data)
        return QStringLiteral("it cannot be mapped: %1").arg(m_file->errorString());
    FileHeader header;
    std::memcpy(&header, data, sizeof(header));
    if (std::memcmp(header.magic, fileMagic, sizeof(fileMagic)) != 0)
        return QStringLiteral("it is not a morphology file of this version of Pellavine");
    if (header.sections != quint32(Section::Count))
        return QStringLiteral("it has %1 sections, not %2").arg(header.sections).arg(int(Section::Count));
    if (check == Check::Whole && checksumOf(data + sizeof(header), m_length - qint64(sizeof(header))) != header.checksum)
        return QStringLiteral("it has changed since it was made (its checksum does not match)");
    m_checksum = header.checksum;
    SectionPlace places[std::size_t(Section::Count)];
    std::memcpy(places, data + sizeof(FileHeader), sizeof(places));
    for (int i = 0; i < int(Section::Count); ++i) {
        if (places[i].offset % 4 || places[i].offset < tableEnd || qint64(places[i].offset) + places[i].length > m_length)
            return QStringLiteral("its %1 section lies outside the file").arg(sectionName(i));
    }
    const auto graph = [&](Section units, Section guide, Dawg &dawg) -> QString {
        const SectionPlace u = places[int(units)];
        const SectionPlace g = places[int(guide)];
        if (u.length % 4 || qint64(g.length) != qint64(u.length) / 2)
            return QStringLiteral("its %1 does not match its units").arg(sectionName(int(guide)));
        dawg = Dawg(std::span<const quint32>(reinterpret_cast<const quint32 *>(data + u.offset), u.length / 4),
                    std::span<const quint8>(data + g.offset, g.length));
        return {};
    };
    for (const QString &problem : {graph(Section::WordUnits, Section::WordGuide, m_words),
                                   graph(Section::EndingUnits, Section::EndingGuide, m_endings),
                                   graph(Section::ProbabilityUnits, Section::ProbabilityGuide, m_probabilities)}) {
        if (!problem.isEmpty())
            return problem;
    }
    if (m_words.isEmpty())
        return QStringLiteral("its word graph is empty");
    m_data = data;
    for (const Section table : {Section::Suffixes, Section::Prefixes, Section::Tags}) {
        Strings &strings = table == Section::Suffixes ? m_suffixes : table == Section::Prefixes ? m_prefixes : m_tags;
        if (QString problem = readStrings(int(table), strings); !problem.isEmpty())
            return problem;
    }
    // The paradigms: their count, then each one's length and its forms'
    // suffixes, tags and prefixes, each within its table.
    const SectionPlace paradigms = places[int(Section::Paradigms)];
    m_paradigms = std::span<const quint16>(reinterpret_cast<const quint16 *>(data + paradigms.offset),
                                           paradigms.length / 2);
    m_paradigmStarts.clear();
    if (m_paradigms.empty())
        return QStringLiteral("it has no paradigms");
    std::size_t at = 1;
    for (quint16 i = 0; i < m_paradigms[0]; ++i) {
        if (at >= m_paradigms.size() || m_paradigms[at] % 3 || at + 1 + m_paradigms[at] > m_paradigms.size())
            return QStringLiteral("its paradigm %1 runs past the section of paradigms").arg(i);
        const std::size_t count = m_paradigms[at] / 3;
        const std::span<const quint16> forms = m_paradigms.subspan(at + 1, 3 * count);
        for (std::size_t form = 0; form < count; ++form) {
            if (forms[form] >= m_suffixes.count || forms[count + form] >= m_tags.count
                || forms[2 * count + form] >= m_prefixes.count)
                return QStringLiteral("its paradigm %1 names a string its tables lack").arg(i);
        }
        m_paradigmStarts.push_back(quint32(at + 1));
        at += 1 + m_paradigms[at];
    }
    return readTags();
}

// Each tag read once, when the file is opened: a grammeme the tags here do
// not know refuses the file.
QString Dictionary::readTags()
{
    m_readTags.clear();
    if (m_tags.count > 0x7FFF)
        return QStringLiteral("it has more tags than any morphology (%1)").arg(m_tags.count);
    m_readTags.reserve(m_tags.count);
    try {
        for (quint32 i = 0; i < m_tags.count; ++i)
            m_readTags.push_back(Tag::read(m_tags.at(i), int(i)));
    } catch (const Error &error) {
        m_readTags.clear();
        QString reason = error.message();
        if (reason.endsWith(u'.'))
            reason.chop(1);
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return QStringLiteral("its tags do not read: %1").arg(reason);
    }
    return {};
}

const Tag &Dictionary::tagAt(quint32 index) const
{
    static const Tag none;
    return index < m_readTags.size() ? m_readTags[index] : none;
}

std::span<const quint16> Dictionary::paradigmAt(int paradigm) const
{
    // A number out of range gives an empty span, which parseOf sees as a paradigm without places.
    if (paradigm < 0 || std::size_t(paradigm) >= m_paradigmStarts.size())
        return {};
    const quint32 start = m_paradigmStarts[std::size_t(paradigm)];
    return m_paradigms.subspan(start, m_paradigms[start - 1]);
}

std::optional<Parse> Dictionary::parseOf(const QString &form, int paradigm, int place) const
{
    const std::span<const quint16> forms = paradigmAt(paradigm);
    const int count = int(forms.size() / 3);
    if (place < 0 || place >= count)
        return std::nullopt;
    const QString suffix = m_suffixes.at(forms[std::size_t(place)]);
    const QString prefix = m_prefixes.at(forms[std::size_t(2 * count + place)]);
    if (!form.startsWith(prefix) || !form.endsWith(suffix) || prefix.size() + suffix.size() > form.size())
        return std::nullopt;
    const QString stem = form.mid(prefix.size(), form.size() - prefix.size() - suffix.size());
    Parse parse;
    parse.form = form;
    parse.lemma = m_prefixes.at(forms[std::size_t(2 * count)]) + stem + m_suffixes.at(forms[0]);
    parse.tag = tagAt(forms[std::size_t(count + place)]);
    parse.paradigm = paradigm;
    parse.place = place;
    return parse;
}

// Walks the key's bytes from `at`, trying ё wherever е stands.
void Dictionary::collect(const QByteArray &key, int at, quint32 index, std::vector<Parse> &found, int &budget) const
{
    // One budget is shared by all branches, since every е may split the walk in two. When it runs
    // out, the readings already found stand.
    if (--budget < 0)
        return;
    if (at == key.size()) {
        // Without the separator after it, the key is only the beginning of longer words.
        const qint64 end = m_words.follow(std::string_view("\x01", 1), index);
        if (end < 0)
            return;
        // The form as the dictionary writes it: the bytes walked.
        QString form;
        for (const char byte : key) {
            // Made unsigned first, as char may be signed and the Cyrillic bytes would then compare
            // as negative.
            const quint8 b = quint8(byte);
            form += b == 0xB8 ? QChar(0x0451) : b >= 0xE0 ? QChar(0x0430 + (b - 0xE0)) : QChar(b);
        }
        m_words.complete(quint32(end), [&](std::string_view rest) {
            // A word's data is two numbers of two bytes each, its paradigm and its place there.
            if (rest.size() != 4)
                return;
            if (auto parse = parseOf(form, numberOf(rest[0], rest[1]), numberOf(rest[2], rest[3])))
                found.push_back(*parse);
        });
        return;
    }
    const char byte = key[at];
    const qint64 next = m_words.follow(std::string_view(&byte, 1), index);
    // The spelling as given is followed first, so its readings come before those with ё.
    if (next >= 0)
        collect(key, at + 1, quint32(next), found, budget);
    if (quint8(byte) == 0xE5) { // е, where the dictionary may write ё
        // The changed copy makes the form come out with ё at the end: "елка" can be found as
        // "ёлка". A ё in the word is not tried as е.
        QByteArray withYo = key;
        withYo[at] = char(0xB8);
        const char yo = char(0xB8);
        const qint64 viaYo = m_words.follow(std::string_view(&yo, 1), index);
        if (viaYo >= 0)
            collect(withYo, at + 1, quint32(viaYo), found, budget);
    }
}

std::vector<Parse> Dictionary::analyse(QStringView word) const
{
    std::vector<Parse> found;
    if (!m_data || word.isEmpty() || word.size() > 64)
        return found;
    QByteArray key;
    for (const QChar c : word.toString().toLower()) {
        const char byte = cp1251(c);
        if (!byte)
            return found;
        key.append(byte);
    }
    int budget = 256;
    collect(key, 0, 0, found, budget);
    // The corpus's share of each reading, by the form and the whole tag;
    // the corpus writes some forms with ё ("всё"), others without ("еще").
    // The readings of one form share the walk to its "form:".
    QString walkedForm;
    qint64 formEnds[2] = {-1, -1}; // with ё as written, without
    for (Parse &parse : found) {
        if (parse.form != walkedForm) {
            walkedForm = parse.form;
            const bool hasYo = walkedForm.contains(u'ё', Qt::CaseInsensitive);
            for (const bool withoutYo : {false, true}) {
                std::string formKey;
                for (const QChar c : walkedForm.toLower())
                    formKey.push_back(withoutYo && c == u'ё' ? cp1251(u'е') : cp1251(c));
                formKey.push_back(':');
                formEnds[withoutYo] = withoutYo && !hasYo ? -1 : m_probabilities.follow(formKey);
            }
        }
        // A tag is ASCII: its UTF-8 is its Windows-1251.
        const std::string_view tagKey = parse.tag.id() < 0 ? std::string_view() : m_tags.bytesAt(quint32(parse.tag.id()));
        if (tagKey.empty())
            continue;
        for (const qint64 formEnd : formEnds) {
            const qint64 tagEnd = formEnd < 0 ? -1 : m_probabilities.follow(tagKey, quint32(formEnd));
            const qint64 millionths = tagEnd < 0 ? -1 : m_probabilities.valueAt(quint32(tagEnd));
            if (millionths > 0) {
                parse.probability = double(millionths) / 1e6;
                break;
            }
        }
    }
    return found;
}

std::vector<Parse> Dictionary::guess(QStringView word) const
{
    std::vector<Parse> found;
    if (!m_data || m_endings.isEmpty() || word.size() < 4 || word.size() > 64)
        return found;
    const QString lower = word.toString().toLower();
    QByteArray key;
    for (const QChar c : lower) {
        const char byte = cp1251(c);
        if (!byte || !text::isRussianLetter(c))
            return found;
        key.append(byte);
    }
    // The longest ending of up to five letters the dictionary's words share,
    // a letter of stem left at least; of its readings, the kinds of word
    // new words are made as (no pronouns, prepositions or numerals).
    for (qsizetype length = std::min<qsizetype>(5, key.size() - 1); length >= 1 && found.empty(); --length) {
        const qint64 at = m_endings.follow(std::string_view(key.constData() + key.size() - length, std::size_t(length)));
        const qint64 end = at < 0 ? -1 : m_endings.follow(std::string_view("\x01", 1), quint32(at));
        if (end < 0)
            continue;
        std::vector<std::pair<int, Parse>> counted;
        m_endings.complete(
            quint32(end),
            [&](std::string_view rest) {
                if (rest.size() != 6)
                    return;
                const int count = numberOf(rest[0], rest[1]);
                auto parse = parseOf(lower, numberOf(rest[2], rest[3]), numberOf(rest[4], rest[5]));
                if (!parse)
                    return;
                using enum Grammeme;
                if (parse->tag.hasAny({Pronoun, Preposition, Conjunction, Particle, Interjection, Numeral,
                                       Predicative, PronominalAdjective, Abbreviation}))
                    return;
                counted.emplace_back(count, *parse);
            },
            256);
        std::stable_sort(counted.begin(), counted.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (auto &entry : counted) {
            const Parse &parse = entry.second;
            if (std::none_of(found.begin(), found.end(), [&](const Parse &p) { return p.lemma == parse.lemma && p.tag == parse.tag; }))
                found.push_back(parse);
        }
    }
    return found;
}

std::vector<Parse> Dictionary::paradigm(const Parse &parse) const
{
    std::vector<Parse> forms;
    const std::span<const quint16> paradigm = paradigmAt(parse.paradigm);
    const int count = int(paradigm.size() / 3);
    const std::optional<Parse> self = parseOf(parse.form, parse.paradigm, parse.place);
    if (!self)
        return forms;
    // The stem, from the form's own place.
    const QString prefix = m_prefixes.at(paradigm[std::size_t(2 * count + parse.place)]);
    const QString suffix = m_suffixes.at(paradigm[std::size_t(parse.place)]);
    const QString stem = parse.form.mid(prefix.size(), parse.form.size() - prefix.size() - suffix.size());
    for (int place = 0; place < count; ++place) {
        Parse form = *self;
        form.form = m_prefixes.at(paradigm[std::size_t(2 * count + place)]) + stem
            + m_suffixes.at(paradigm[std::size_t(place)]);
        form.tag = tagAt(paradigm[std::size_t(count + place)]);
        form.place = place;
        forms.push_back(form);
    }
    return forms;
}

std::optional<Parse> Dictionary::inflect(const Parse &parse, Grammemes grammemes) const
{
    // Of the forms with every grammeme asked, the one sharing most of the
    // others with the form given (its gender, animacy, aspect…).
    // Chosen by the tags alone; only the form chosen is spelt out (a
    // verb's paradigm has hundreds).
    const Grammemes &own = parse.tag.grammemes();
    const std::span<const quint16> forms = paradigmAt(parse.paradigm);
    const int count = int(forms.size() / 3);
    if (parse.place < 0 || parse.place >= count)
        return std::nullopt;
    int best = -1;
    int bestShared = -1;
    for (int place = 0; place < count; ++place) {
        const Grammemes &its = tagAt(forms[std::size_t(count + place)]).grammemes();
        if (!its.hasAll(grammemes))
            continue;
        // Fewer extra grammemes ("V-oy", "Infr") first among equals.
        const int shared = (its & own).count() * 16 - its.count();
        if (shared > bestShared) {
            bestShared = shared;
            best = place;
        }
    }
    if (best < 0)
        return std::nullopt;
    const QString prefix = m_prefixes.at(forms[std::size_t(2 * count + parse.place)]);
    const QString suffix = m_suffixes.at(forms[std::size_t(parse.place)]);
    if (!parse.form.startsWith(prefix) || !parse.form.endsWith(suffix) || prefix.size() + suffix.size() > parse.form.size())
        return std::nullopt;
    const QString stem = parse.form.mid(prefix.size(), parse.form.size() - prefix.size() - suffix.size());
    Parse form = parse;
    form.form = m_prefixes.at(forms[std::size_t(2 * count + best)]) + stem + m_suffixes.at(forms[std::size_t(best)]);
    form.lemma = m_prefixes.at(forms[std::size_t(2 * count)]) + stem + m_suffixes.at(forms[0]);
    form.tag = tagAt(forms[std::size_t(count + best)]);
    form.place = best;
    form.probability = 0;
    return form;
}

} // namespace morphology
