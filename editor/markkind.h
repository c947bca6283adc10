#pragma once

// One kind of mark over the text area's text, as a feature registered it
// (TextArea::addMarkKind()) with its look: the feature sets its marks
// through it and reads them back as the document has moved them since.
// Ranges are the text area's offsets; each mark carries a datum of the
// feature's own. An edit that touches a mark takes it away, as what was
// found there no longer holds; marks are never part of the text (saving,
// copying and Undo do not see them).

#include "marklook.h"
#include "textrange.h"

#include <QList>

class TextDocument;
class TextStore;

class MarkKind
{
public:
    MarkKind(const MarkKind &) = delete;
    MarkKind &operator=(const MarkKind &) = delete;

    const MarkLook &look() const;

    // The marks of this kind, set anew.
    void set(const QList<MarkedRange> &marks);
    void setRanges(const QList<TextRange> &ranges);
    void clear() { set({}); }

    QList<MarkedRange> marks() const;
    QList<TextRange> ranges() const;

private:
    friend class TextArea;
    MarkKind(TextDocument &document, const TextStore &store, int id);

    TextDocument &m_document;
    const TextStore &m_store;
    int m_id;
};
