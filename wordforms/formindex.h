#pragma once

#include <QFile>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace wordforms {

// A form to index with how often it is written (per ten million words; a
// share of its word's count for a form never seen).
struct FormInput {
    QString form;
    double count = 0;
};

struct IndexedForm {
    QString text;   // as written: "москва" found as "Москва"
    int weight = 0; // 0 … FormIndex::maxWeight, from the count
};

// Word forms in a file read in place: a minimal automaton over the forms in
// lower case (shared beginnings and shared endings stored once), each form
// numbered by its place in sorted order, with a byte per form for its
// weight and whether it is written with a capital. Opening maps the file;
// nothing is built or parsed. Lookups, beginnings and near spellings walk
// the automaton.
class FormIndex
{
public:
    static constexpr int maxWeight = 63;
    static int weightOf(double count);
    static double countOf(int weight);

    FormIndex();
    ~FormIndex();
    FormIndex(const FormIndex &) = delete;
    FormIndex &operator=(const FormIndex &) = delete;

    // Maps the file; false when it is missing, not an index, or changed
    // since it was made (its checksum does not match). The writer is
    // formindexwriter.h. Every walk keeps within the file whatever it
    // holds: a crafted file can carry a right checksum (the fuzzer skips it).
    enum class Check { Whole, StructureOnly };
    bool open(const QString &path, Check check = Check::Whole);
    bool isOpen() const { return m_data != nullptr; }
    qsizetype size() const { return m_words; }
    // Bytes of the file.
    qint64 fileSize() const { return m_length; }

    // The form as written and its weight, case ignored.
    std::optional<IndexedForm> find(QStringView form) const;
    bool contains(QStringView form) const { return find(form).has_value(); }
    // The `limit` heaviest forms beginning with `prefix` (case ignored),
    // heaviest first, shorter first among equals; the first `scanLimit` forms
    // in order are looked at.
    std::vector<IndexedForm> startingWith(QStringView prefix, int limit, int scanLimit = 20000) const;
    // Each form within `maxEdits` edits of `word` (a letter added, dropped or
    // changed, two neighbours swapped), case ignored, with its edits.
    void near(QStringView word, int maxEdits, const std::function<void(const IndexedForm &, int)> &found) const;

private:
    struct Walk;
    quint8 code(QChar c) const;
    bool isFinal(quint32 state) const;
    quint32 below(quint32 state) const;
    quint32 edgeBegin(quint32 state) const;
    quint32 edgeEnd(quint32 state) const;
    quint32 target(quint32 edge) const;
    quint8 label(quint32 edge) const;
    std::optional<IndexedForm> formAt(const std::vector<quint8> &codes, quint32 number) const;
    // Follows `letters` from `state`; false where no form goes on so.
    bool descend(const Walk &walk, QStringView letters, quint32 &state, quint32 &number,
                 std::vector<quint8> &codes) const;

    std::unique_ptr<QFile> m_file;
    const uchar *m_data = nullptr;
    qint64 m_length = 0;
    quint32 m_letters = 0;
    quint32 m_states = 0;
    quint32 m_edges = 0;
    quint32 m_words = 0;
    const uchar *m_alphabet = nullptr;
    const uchar *m_firstEdge = nullptr;
    const uchar *m_below = nullptr;
    const uchar *m_targets = nullptr;
    const uchar *m_labels = nullptr;
    const uchar *m_wordData = nullptr;
};

} // namespace wordforms
