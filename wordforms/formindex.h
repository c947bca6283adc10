#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace wordforms {

// A sorted list of word forms kept in a file and read in place: sorted by
// the folded form (case ignored), front-coded in blocks of 32 (each form
// stores only what differs from the one before), with a table of where
// each block begins. Opening maps the file; nothing is built or parsed.
class FormIndex
{
public:
    FormIndex();
    ~FormIndex();
    FormIndex(const FormIndex &) = delete;
    FormIndex &operator=(const FormIndex &) = delete;

    // Writes `forms` (any order; repeats dropped) to `path`, replacing it
    // whole. Throws Error.
    static void write(const QString &path, std::vector<QString> forms);

    // Maps the file; false when it is missing or not an index.
    bool open(const QString &path);
    bool isOpen() const { return m_data != nullptr; }
    qsizetype size() const { return m_count; }

    // Up to `limit` forms beginning with `prefix`, case ignored, in order.
    QStringList startingWith(QStringView prefix, int limit) const;
    bool contains(QStringView form) const;

private:
    QByteArray blockFirst(quint32 block) const;
    template <typename Visit>
    void scanBlock(quint32 block, Visit &&visit) const;

    std::unique_ptr<QFile> m_file;
    const uchar *m_data = nullptr;
    qint64 m_length = 0;
    quint32 m_count = 0;
    quint32 m_blocks = 0;
    const uchar *m_offsets = nullptr; // m_blocks little-endian quint32, from the data's start
    const uchar *m_body = nullptr;
};

// The key forms are sorted by: the form case-folded, as UTF-8.
QByteArray foldedKey(QStringView form);

} // namespace wordforms
