#pragma once

#include "formindex.h"

#include <QString>

#include <vector>

namespace wordforms {

// Forms to index, held compactly (a million and more of them): their
// letters in lower case in one buffer, with their case and count. A form
// added twice keeps the larger count and the case lower case allows.
class FormList
{
public:
    void add(QStringView form, double count);
    std::size_t size() const { return m_items.size(); }
    void reserve(std::size_t forms, qsizetype letters);

private:
    friend void writeFormIndex(const QString &path, FormList forms);
    struct Item {
        quint32 at;     // where its letters start in m_letters
        quint8 length;
        quint8 kind;    // format::Case
        float count;
    };
    QString m_letters;
    std::vector<Item> m_items;
};

// Writes the forms as an index to `path`, replacing it whole, never
// through a link at the name. Throws Error.
void writeFormIndex(const QString &path, FormList forms);

// Writes the forms (any order; a form in two cases is kept in the one
// lower case allows, with the larger count) as an index to `path`,
// replacing it whole, never through a link at the name. Throws Error.
void writeFormIndex(const QString &path, std::vector<FormInput> forms);

} // namespace wordforms
