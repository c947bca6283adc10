#include "dictionary.h"

#include "error.h"
#include "regularfile.h"

#include <QFile>
#include <QHash>

#include <hunspell/hunspell.hxx>

namespace spelling {

namespace {

// Hunspell rejects longer words anyway; suggestions for them take long.
constexpr qsizetype longestWord = 100;

std::mutex hunspellLifetimes;

} // namespace

void HunspellDeleter::operator()(Hunspell *hunspell) const
{
    const std::lock_guard lock(hunspellLifetimes);
    delete hunspell;
}

Dictionary::Dictionary(const DictionaryFiles &files)
{
    // Hunspell opens the files itself and would wait on a pipe at the name.
    for (const QString &path : {files.affix, files.words}) {
        QFile file;
        QString why;
        if (!openRegularFile(file, path, &why)) {
            why[0] = why[0].toUpper();
            throw Error(QStringLiteral("Cannot read the spelling dictionary \"%1\". %2").arg(path, why));
        }
    }
    {
        const std::lock_guard lock(hunspellLifetimes);
        m_hunspell.reset(
            new Hunspell(QFile::encodeName(files.affix).constData(), QFile::encodeName(files.words).constData()));
    }
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    m_utf8 = encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!m_utf8) {
        m_encoder = QStringEncoder(encoding.toLatin1().constData());
        m_decoder = QStringDecoder(encoding.toLatin1().constData());
        if (!m_encoder.isValid() || !m_decoder.isValid())
            throw Error(QStringLiteral("The spelling dictionary \"%1\" uses the encoding %2, which this program cannot read")
                            .arg(files.affix, encoding));
    }
}

Dictionary::~Dictionary() = default;

std::string Dictionary::encode(const QString &word) const
{
    if (m_utf8)
        return word.toStdString();
    m_encoder.resetState();
    const QByteArray bytes = m_encoder.encode(word);
    return m_encoder.hasError() ? std::string() : bytes.toStdString();
}

bool Dictionary::knows(const QString &word) const
{
    // The encoder and the library keep state of their own.
    const std::lock_guard lock(m_inUse);
    if (word.size() > longestWord)
        return false;
    const std::string encoded = encode(word);
    return !encoded.empty() && m_hunspell->spell(encoded);
}

QStringList Dictionary::suggest(const QString &word) const
{
    // The encoder and the library keep state of their own.
    const std::lock_guard lock(m_inUse);
    if (word.size() > longestWord)
        return {};
    const std::string encoded = encode(word);
    if (encoded.empty())
        return {};
    return decoded(m_hunspell->suggest(encoded));
}

QStringList Dictionary::stems(const QString &word) const
{
    // The encoder and the library keep state of their own.
    const std::lock_guard lock(m_inUse);
    if (word.size() > longestWord)
        return {};
    const std::string encoded = encode(word);
    if (encoded.empty())
        return {};
    QStringList result = decoded(m_hunspell->stem(encoded));
    result.removeDuplicates();
    return result;
}

QStringList Dictionary::decoded(const std::vector<std::string> &words) const
{
    QStringList result;
    for (const std::string &word : words) {
        const QByteArray bytes = QByteArray::fromStdString(word);
        result << (m_utf8 ? QString::fromUtf8(bytes) : m_decoder.decode(bytes));
    }
    return result;
}

} // namespace spelling

namespace spelling {

std::shared_ptr<Dictionary> sharedDictionary(Language language, const QStringList &folders)
{
    const std::optional<DictionaryFiles> files = findDictionary(language, folders);
    if (!files)
        return nullptr;
    static std::mutex loading;
    static QHash<QString, std::weak_ptr<Dictionary>> loaded;
    const std::lock_guard lock(loading);
    std::weak_ptr<Dictionary> &slot = loaded[files->affix + u'\n' + files->words];
    std::shared_ptr<Dictionary> dictionary = slot.lock();
    if (!dictionary) {
        dictionary = std::make_shared<Dictionary>(*files);
        slot = dictionary;
    }
    return dictionary;
}

Dictionary *InstalledDictionary::get()
{
    if (!m_tried) {
        m_tried = true;
        try {
            // The one Check Spelling uses, when it is loaded.
            m_dictionary = sharedDictionary(m_language, dictionaryFolders());
        } catch (const Error &) {
            // Without it the answers are narrower, not wrong.
        }
    }
    return m_dictionary.get();
}

} // namespace spelling
