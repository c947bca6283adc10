#pragma once

#include "dawg.h"
#include "tag.h"

#include <QFile>
#include <QFuture>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace morphology {

// One reading of a word form: what word it is a form of, and which form.
struct Parse {
    QString form;  // as the dictionary writes it (with ё where it has one)
    QString lemma; // the word's normal form: "стол" for "столов", "идти" for "шла"
    Tag tag;       // its grammemes: "NOUN,inan,masc plur,gent" read once
    int paradigm = -1;
    int place = -1; // the form's place in its paradigm
    // How often OpenCorpora's annotated texts read the form so, of all its
    // readings (0 to 1); 0 where they do not say.
    double probability = 0;

    bool operator==(const Parse &) const = default;
};

// The Russian words of OpenCorpora's dictionary with every form and its
// grammemes, read in place from the file made at build time (about 390,000
// words, 5 million forms). Opening maps the file and checks it; analysing a
// form is a walk of its letters.
class Dictionary
{
public:
    Dictionary();
    ~Dictionary();
    Dictionary(const Dictionary &) = delete;
    Dictionary &operator=(const Dictionary &) = delete;

    // Whole: the checksum too; StructureOnly: every offset and count but
    // not the checksum (the fuzzer's bytes).
    enum class Check { Whole, StructureOnly };
    // False when the file is missing, not a regular file, not ours, changed
    // since it was made, has an offset or a count past its end, or tags its
    // forms with a grammeme the tags here do not know; problem() says
    // which. Never waits on a pipe at the name, but reads 11 MB: not on
    // the window's thread.
    bool open(const QString &path, Check check = Check::Whole);
    bool isOpen() const { return m_data != nullptr; }
    // Why the file was refused ("there is no such file", "its checksum does
    // not match"), empty when it is open; path() is the file asked for.
    QString problem() const { return m_problem; }
    QString path() const { return m_path; }
    // The CRC-32 the file's header records: the same for the same file,
    // built or installed (what is prepared from it is named by it).
    quint32 checksum() const { return m_checksum; }

    // Every reading of `word` (case ignored; е may stand for ё), as the
    // dictionary has them, with how often each is meant where the annotated
    // texts say; none for a word it does not know.
    std::vector<Parse> analyse(QStringView word) const;
    // A word the dictionary does not know read by its ending, as the words
    // that end so are (a name, a new word: "блогерами" as a plural
    // instrumental of "блогер"), the likeliest first; none for a word of
    // fewer than four letters or other than Russian letters.
    std::vector<Parse> guess(QStringView word) const;
    // Every form of the word `parse` is a form of, in the paradigm's order.
    std::vector<Parse> paradigm(const Parse &parse) const;
    // The form of the same word with `grammemes` (the genitive plural),
    // the others kept as far as they can be; none when it has no such form.
    std::optional<Parse> inflect(const Parse &parse, Grammemes grammemes) const;

    // The installed file (share/pellavine beside the program's folder); the
    // one in the build tree only for a program that is itself in that tree.
    static QString defaultPath();
    // What to do when that file is missing or refused, as a sentence:
    // reinstall, or build the morphology (a program run from the build tree).
    static QString howToGet();
    // That file opened once for the whole program, the first time it is
    // asked for; an empty dictionary with its problem() when it is refused.
    // Opens it on the calling thread: for worker threads and tests.
    static std::shared_ptr<const Dictionary> shared();
    // The same without waiting: null until it has been opened.
    static std::shared_ptr<const Dictionary> sharedIfOpened();
    // Opens it on a thread of its own, once; what the window's thread asks
    // for (watched with a QFutureWatcher), never shared().
    static QFuture<std::shared_ptr<const Dictionary>> sharedOpening();
    // Tests: the file the shared dictionary is read from, set before it is
    // first asked for.
    static void setSharedPath(const QString &path);

private:
    struct Strings {
        const quint32 *ends = nullptr;
        const char *bytes = nullptr;
        quint32 count = 0;
        quint32 size = 0;
        QString at(quint32 index) const;
        std::string_view bytesAt(quint32 index) const;
    };
    QString load(const QString &path, Check check);
    QString readStrings(int section, Strings &strings) const;
    QString readTags();
    const Tag &tagAt(quint32 index) const;
    std::span<const quint16> paradigmAt(int paradigm) const;
    std::optional<Parse> parseOf(const QString &form, int paradigm, int place) const;
    void collect(const QByteArray &key, int at, quint32 index, std::vector<Parse> &found, int &budget) const;

    std::unique_ptr<QFile> m_file;
    const uchar *m_data = nullptr;
    qint64 m_length = 0;
    quint32 m_checksum = 0;
    QString m_path;
    QString m_problem;
    Dawg m_words;
    Dawg m_endings;
    Dawg m_probabilities;
    std::vector<quint32> m_paradigmStarts; // where each paradigm's forms begin, in uint16
    std::span<const quint16> m_paradigms;
    Strings m_suffixes;
    Strings m_prefixes;
    Strings m_tags;
    std::vector<Tag> m_readTags; // each of m_tags read once
};

} // namespace morphology
