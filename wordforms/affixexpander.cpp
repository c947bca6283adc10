#include "affixexpander.h"

#include "dictionaryfile.h"
#include "error.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace wordforms {

namespace {

// The encoding the affix file names in its SET line (ISO8859-1 without one).
QByteArray encodingOf(const QByteArray &affixes)
{
    for (const QByteArray &line : affixes.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("SET "))
            return trimmed.mid(4).trimmed();
    }
    return "ISO-8859-1";
}

QStringList decodedLines(const QByteArray &bytes, const QByteArray &encoding, const QString &path)
{
    QStringDecoder decoder(encoding.constData());
    if (!decoder.isValid())
        throw Error(QStringLiteral("The dictionary \"%1\" uses the encoding %2, which this program cannot read.")
                        .arg(path, QString::fromLatin1(encoding)));
    QString text = decoder.decode(bytes);
    text.remove(u'\r');
    return text.split(u'\n');
}

} // namespace

AffixExpander::AffixExpander(const QString &affixPath, const QString &wordsPath)
{
    const QByteArray affixes = readDictionaryFile(affixPath);
    const QByteArray encoding = encodingOf(affixes);
    parseAffixes(decodedLines(affixes, encoding, affixPath));
    const QStringList words = decodedLines(readDictionaryFile(wordsPath), encoding, wordsPath);
    m_stems.reserve(std::size_t(words.size()));
    // The first line is the count.
    for (qsizetype i = 1; i < words.size(); ++i) {
        QString line = words.at(i);
        // Morphological fields follow a tab or a space.
        const qsizetype field = line.indexOf(QRegularExpression(QStringLiteral("[\\t ]")));
        if (field >= 0)
            line.truncate(field);
        if (line.isEmpty())
            continue;
        // "word/FLAGS"; a "\/" is a slash in the word.
        qsizetype slash = -1;
        for (qsizetype at = line.indexOf(u'/'); at >= 0; at = line.indexOf(u'/', at + 1)) {
            if (at == 0 || line.at(at - 1) != u'\\') {
                slash = at;
                break;
            }
        }
        Stem stem;
        stem.word = slash < 0 ? line : line.left(slash);
        stem.word.replace(QLatin1String("\\/"), QLatin1String("/"));
        stem.flags = slash < 0 ? QString() : line.mid(slash + 1);
        m_stems.push_back(std::move(stem));
    }
}

void AffixExpander::parseAffixes(const QStringList &lines)
{
    for (const QString &line : lines) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.isEmpty())
            continue;
        if (fields.front() == QLatin1String("FLAG") && fields.size() > 1 && fields.at(1) != QLatin1String("UTF-8"))
            throw Error(QStringLiteral("The dictionary's flags (%1) are not read here.").arg(fields.at(1)));
        if (fields.front() == QLatin1String("AF"))
            throw Error(QStringLiteral("The dictionary's flag aliases are not read here."));
        const bool suffix = fields.front() == QLatin1String("SFX");
        if (!suffix && fields.front() != QLatin1String("PFX"))
            continue;
        if (fields.size() < 4 || fields.at(1).size() != 1)
            continue;
        Flag &flag = m_flags[fields.at(1).front()];
        // The header: "SFX A Y 4".
        if (fields.size() == 4 && (fields.at(2) == QLatin1String("Y") || fields.at(2) == QLatin1String("N"))) {
            bool number = false;
            fields.at(3).toInt(&number);
            if (number) {
                flag.rules.reserve(std::size_t(fields.at(3).toInt()));
                // The cross-product mark is kept on each rule below.
                m_cross[fields.at(1).front()] = fields.at(2) == QLatin1String("Y");
                continue;
            }
        }
        if (fields.size() < 5)
            continue;
        Rule rule;
        rule.suffix = suffix;
        rule.cross = m_cross.value(fields.at(1).front());
        rule.strip = fields.at(2) == QLatin1String("0") ? QString() : fields.at(2);
        QString add = fields.at(3);
        if (add.contains(u'/'))
            add.truncate(add.indexOf(u'/')); // continuation classes are not followed
        rule.add = add == QLatin1String("0") ? QString() : add;
        const QString condition = fields.at(4);
        for (qsizetype i = 0; i < condition.size(); ++i) {
            Rule::Set set;
            if (condition.at(i) == u'.') {
                set.any = true;
            } else if (condition.at(i) == u'[') {
                const qsizetype end = condition.indexOf(u']', i);
                if (end < 0)
                    break;
                QString inside = condition.mid(i + 1, end - i - 1);
                if (inside.startsWith(u'^')) {
                    set.negated = true;
                    inside.remove(0, 1);
                }
                set.chars = inside;
                i = end;
            } else {
                set.chars = condition.at(i);
            }
            rule.condition.push_back(set);
        }
        flag.rules.push_back(std::move(rule));
    }
}

bool AffixExpander::matches(const Rule &rule, QStringView word)
{
    const qsizetype n = qsizetype(rule.condition.size());
    if (word.size() < n || word.size() <= rule.strip.size())
        return false;
    if (rule.suffix ? !word.endsWith(rule.strip) : !word.startsWith(rule.strip))
        return false;
    const qsizetype start = rule.suffix ? word.size() - n : 0;
    for (qsizetype i = 0; i < n; ++i) {
        const Rule::Set &set = rule.condition[std::size_t(i)];
        if (set.any)
            continue;
        const bool in = set.chars.contains(word.at(start + i));
        if (in == set.negated)
            return false;
    }
    return true;
}

QString AffixExpander::applied(const Rule &rule, const QString &word)
{
    if (rule.suffix)
        return word.left(word.size() - rule.strip.size()) + rule.add;
    return rule.add + word.mid(rule.strip.size());
}

void AffixExpander::expandByWord(const std::function<void(const std::vector<QString> &)> &word) const
{
    std::vector<QString> forms;
    for (const Stem &stem : m_stems) {
        forms.clear();
        forms.push_back(stem.word);
        std::vector<QString> prefixed; // with a prefix that combines
        for (QChar flagName : stem.flags) {
            const auto flag = m_flags.constFind(flagName);
            if (flag == m_flags.constEnd())
                continue;
            for (const Rule &rule : flag->rules) {
                if (!matches(rule, stem.word))
                    continue;
                const QString made = applied(rule, stem.word);
                forms.push_back(made);
                if (!rule.suffix && rule.cross)
                    prefixed.push_back(made);
            }
        }
        // A prefix with a suffix: both rules must allow it.
        for (const QString &withPrefix : prefixed) {
            for (QChar flagName : stem.flags) {
                const auto flag = m_flags.constFind(flagName);
                if (flag == m_flags.constEnd())
                    continue;
                for (const Rule &rule : flag->rules) {
                    if (rule.suffix && rule.cross && matches(rule, stem.word))
                        forms.push_back(applied(rule, withPrefix));
                }
            }
        }
        word(forms);
    }
}

void AffixExpander::expand(const std::function<void(const QString &)> &form) const
{
    expandByWord([&form](const std::vector<QString> &forms) {
        for (const QString &made : forms)
            form(made);
    });
}

std::vector<QString> AffixExpander::allForms() const
{
    std::vector<QString> forms;
    expand([&forms](const QString &form) { forms.push_back(form); });
    std::sort(forms.begin(), forms.end());
    forms.erase(std::unique(forms.begin(), forms.end()), forms.end());
    return forms;
}

} // namespace wordforms
