// Writes a few Russian words as the npm package az lays out OpenCorpora's
// dictionary (its dicts folder), for pellavine-make-morphology to convert
// into a small ru.morph: the morphology's tests craft damaged files from
// it, and it seeds the fuzzer. The word graphs are built here in dawgdic's
// layout (a double array of units and a guide), as small tries.
//   make_small_morphology DICTS-FOLDER

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace {

// A trie turned into dawgdic's units: each unit holds its label, the
// offset that leads to its children (child = index ^ offset ^ label), and
// whether a key ends there (its value in the child labelled 0).
class GraphBuilder
{
public:
    void add(const QByteArray &key, quint32 value)
    {
        int node = 0;
        for (const char byte : key) {
            const quint8 label = quint8(byte);
            auto found = m_nodes[std::size_t(node)].children.find(label);
            if (found == m_nodes[std::size_t(node)].children.end()) {
                m_nodes.push_back({});
                found = m_nodes[std::size_t(node)].children.emplace(label, int(m_nodes.size() - 1)).first;
            }
            node = found->second;
        }
        m_nodes[std::size_t(node)].value = value;
    }

    // A count of units, the units, a count again, then two bytes of guide
    // per unit (a unit's first child's label, its next sibling's).
    QByteArray file() const
    {
        constexpr quint32 isLeaf = 1u << 31;
        constexpr quint32 hasLeaf = 1u << 8;
        std::vector<quint32> units(1, 0);
        std::vector<bool> used(1, true);
        std::vector<quint8> guide(2, 0);
        const auto reserve = [&](std::size_t index) {
            if (index >= units.size()) {
                units.resize(index + 1, 0);
                used.resize(index + 1, false);
                guide.resize(2 * (index + 1), 0);
            }
        };
        std::deque<std::pair<int, quint32>> queue{{0, 0}};
        while (!queue.empty()) {
            const auto [node, index] = queue.front();
            queue.pop_front();
            const Node &n = m_nodes[std::size_t(node)];
            std::vector<quint32> labels;
            if (n.value)
                labels.push_back(0);
            for (const auto &child : n.children)
                labels.push_back(child.first);
            quint32 offset = 1;
            for (;; ++offset) {
                bool free = true;
                for (const quint32 label : labels) {
                    const quint32 at = index ^ offset ^ label;
                    reserve(at);
                    if (at == 0 || used[at]) {
                        free = false;
                        break;
                    }
                }
                if (free)
                    break;
            }
            units[index] |= (offset << 10) | (n.value ? hasLeaf : 0);
            if (n.value) {
                units[index ^ offset] = isLeaf | *n.value;
                used[index ^ offset] = true;
            }
            quint8 previous = 0;
            for (const auto &[label, child] : n.children) {
                const quint32 at = index ^ offset ^ label;
                units[at] = label;
                used[at] = true;
                if (previous)
                    guide[2 * (index ^ offset ^ previous) + 1] = label;
                else
                    guide[2 * index] = label;
                previous = label;
                queue.emplace_back(child, at);
            }
        }
        QByteArray bytes;
        const auto put = [&bytes](quint32 value) { bytes.append(reinterpret_cast<const char *>(&value), 4); };
        put(quint32(units.size()));
        for (const quint32 unit : units)
            put(unit);
        put(quint32(units.size()));
        bytes.append(reinterpret_cast<const char *>(guide.data()), qsizetype(guide.size()));
        return bytes;
    }

private:
    struct Node {
        std::map<quint8, int> children;
        std::optional<quint32> value;
    };
    std::vector<Node> m_nodes{Node{}};
};

// A number as two bytes of seven bits, shifted up with the low bit set.
QByteArray number(int value)
{
    QByteArray bytes;
    bytes.append(char(((value >> 7) << 1) | 1));
    bytes.append(char(((value & 0x7F) << 1) | 1));
    return bytes;
}

// Windows-1251, as the dictionary's keys are: Russian letters and ASCII.
QByteArray cp1251(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        bytes.append(u == u'ё' ? char(0xB8) : u >= u'а' && u <= u'я' ? char(0xE0 + (u - u'а')) : char(u));
    }
    return bytes;
}

struct Paradigm {
    QStringList suffixes;
    QStringList tags;
};

struct Word {
    QString stem;
    int paradigm;
};

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_small_morphology DICTS-FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;
    const auto noun = [](const char *gender, const QStringList &endings) {
        Paradigm p;
        p.suffixes = endings;
        const char *cases[] = {"nomn", "gent", "datv", "accs", "ablt", "loct"};
        for (const char *number : {"sing", "plur"}) {
            for (const char *c : cases)
                p.tags << QStringLiteral("NOUN,inan,%1 %2,%3").arg(QLatin1String(gender), QLatin1String(number), QLatin1String(c));
        }
        return p;
    };
    const std::vector<Paradigm> paradigms = {
        noun("masc", {"", "а", "у", "", "ом", "е", "ы", "ов", "ам", "ы", "ами", "ах"}),
        noun("femn", {"а", "и", "е", "у", "ой", "е", "и", "", "ам", "и", "ами", "ах"}),
        {{"сать", "шу", "шет", "сал"},
         {"INFN,impf,tran", "VERB,impf,tran sing,1per,pres,indc", "VERB,impf,tran sing,3per,pres,indc",
          "VERB,impf,tran masc,sing,past,indc"}},
        {{"ый", "ая", "ое", "ые"},
         {"ADJF,Qual masc,sing,nomn", "ADJF,Qual femn,sing,nomn", "ADJF,Qual neut,sing,nomn", "ADJF,Qual plur,nomn"}},
    };
    const std::vector<Word> words = {{"стол", 0}, {"дом", 0}, {"книг", 1}, {"школ", 1}, {"ёлк", 1}, {"пи", 2}, {"нов", 3}};

    // The tables: every suffix and tag once, in the order first used.
    QStringList suffixes, tags;
    for (const Paradigm &p : paradigms) {
        for (const QString &s : p.suffixes) {
            if (!suffixes.contains(s))
                suffixes << s;
        }
        for (const QString &t : p.tags) {
            if (!tags.contains(t))
                tags << t;
        }
    }
    QByteArray array;
    const auto put16 = [&array](int value) {
        const quint16 v = quint16(value);
        array.append(reinterpret_cast<const char *>(&v), 2);
    };
    put16(int(paradigms.size()));
    for (const Paradigm &p : paradigms) {
        put16(int(3 * p.suffixes.size()));
        for (const QString &s : p.suffixes)
            put16(int(suffixes.indexOf(s)));
        for (const QString &t : p.tags)
            put16(int(tags.indexOf(t)));
        for (qsizetype i = 0; i < p.suffixes.size(); ++i)
            put16(0); // no prefix
    }

    // Every form with its paradigm and place; the endings of up to five
    // letters, a letter of stem left, counted by the words that end so.
    GraphBuilder forms, endings, shares;
    std::map<QByteArray, int> endingCounts;
    for (const Word &word : words) {
        const Paradigm &p = paradigms[std::size_t(word.paradigm)];
        for (qsizetype place = 0; place < p.suffixes.size(); ++place) {
            const QString form = word.stem + p.suffixes[place];
            const QByteArray bytes = cp1251(form);
            forms.add(bytes + '\x01' + number(word.paradigm) + number(int(place)), 0);
            for (qsizetype length = 1; length <= 5 && length < bytes.size(); ++length)
                ++endingCounts[bytes.right(length) + '\x01' + number(word.paradigm) + number(int(place))];
        }
    }
    for (const auto &[key, count] : endingCounts) {
        const qsizetype at = key.indexOf('\x01');
        endings.add(key.left(at + 1) + number(count) + key.mid(at + 1), 0);
    }
    // How often the annotated texts read a form so, in millionths.
    shares.add(cp1251(u"стол:NOUN,inan,masc sing,nomn"_qs), 600000);
    shares.add(cp1251(u"стол:NOUN,inan,masc sing,accs"_qs), 400000);
    shares.add(cp1251(u"книги:NOUN,inan,femn sing,gent"_qs), 700000);

    // meta.json: pairs of a name and a value, the prefixes among the compile options.
    QJsonArray meta;
    meta.append(QJsonArray{QStringLiteral("compile_options"),
                           QJsonObject{{QStringLiteral("paradigm_prefixes"),
                                        QJsonArray{QString(), QStringLiteral("по"), QStringLiteral("наи")}}}});
    const QDir dir(folder);
    const bool ok = write(dir.filePath("words.dawg"), forms.file())
        && write(dir.filePath("prediction-suffixes-0.dawg"), endings.file())
        && write(dir.filePath("p_t_given_w.intdawg"), shares.file()) && write(dir.filePath("paradigms.array"), array)
        && write(dir.filePath("suffixes.json"), QJsonDocument(QJsonArray::fromStringList(suffixes)).toJson())
        && write(dir.filePath("gramtab-opencorpora-int.json"), QJsonDocument(QJsonArray::fromStringList(tags)).toJson())
        && write(dir.filePath("meta.json"), QJsonDocument(meta).toJson());
    if (!ok) {
        std::fprintf(stderr, "make_small_morphology: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
