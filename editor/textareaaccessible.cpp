/*
 * Presents the text area to assistive technology as a single editable field by answering Qt's
 * accessibility queries straight from the widget. Qt asks the factory for an interface object,
 * then reaches its text and editing sides through interface_cast(). The adapter holds no text or
 * selection of its own: reads go to the TextArea as they are asked for, and edits set the caret or
 * selection there first and then type over it. Offsets are passed on unchanged, so they count a
 * line break as two units, as TextArea does.
 */
#include "textareaaccessible.h"

#include "textarea.h"

#include <QAccessibleWidget>

namespace {

class TextAreaAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface,
                           public QAccessibleEditableTextInterface
{
public:
    explicit TextAreaAccessible(TextArea *textArea)
        : QAccessibleWidget(textArea, QAccessible::EditableText)
    {
    }

    // The cast holds because the constructor accepts only a TextArea.
    TextArea *textArea() const { return static_cast<TextArea *>(widget()); }

    // The result is a bare void pointer, so each cast must first pick the matching base: the two
    // text interfaces are separate subobjects at other addresses than the widget interface, and
    // returning plain `this` would make Qt call through the wrong table.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The widgets inside draw the text; to a screen reader it is one field.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }

    QAccessible::State state() const override
    {
        // The base class supplies the widget's general state, such as focus; only the traits of a
        // text field are added to it.
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        // The field's value is its whole text; name, description and the rest stay with the
        // widget.
        if (t == QAccessible::Value)
            return textArea()->text();
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const TextRange selected = textArea()->selection();
        // There is at most one selection, index 0. Another index, or an empty selection, gives 0,
        // 0, which agrees with selectionCount().
        if (selectionIndex != 0 || selected.isEmpty()) {
            *startOffset = *endOffset = 0;
            return;
        }
        *startOffset = selected.start;
        *endOffset = selected.end;
    }
    int selectionCount() const override { return textArea()->selection().isEmpty() ? 0 : 1; }
    void addSelection(int startOffset, int endOffset) override { textArea()->select(startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        // Putting the caret where it already stands drops the selection without moving the caret.
        if (selectionIndex == 0)
            textArea()->setSelStart(textArea()->caretPosition());
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            textArea()->select(startOffset, endOffset);
    }
    int cursorPosition() const override { return textArea()->caretPosition(); }
    void setCursorPosition(int position) override { textArea()->setSelStart(position); }
    QString text(int startOffset, int endOffset) const override
    {
        return textArea()->text(TextRange::between(startOffset, endOffset));
    }
    int characterCount() const override { return textArea()->length(); }
    QRect characterRect(int offset) const override
    {
        const QRect at = textArea()->caretRect(offset);
        const QRect next = textArea()->caretRect(offset + 1);
        // The width is the distance to the next caret place on the same row. At the end of a row
        // the next place is lower, and at a CR both places coincide, so the width falls back to 1
        // and the rectangle is never empty.
        const int width = next.top() == at.top() ? std::max(1, next.left() - at.left()) : 1;
        return QRect(textArea()->mapToGlobal(at.topLeft()), QSize(width, at.height()));
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return textArea()->characterAt(textArea()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int) override
    {
        textArea()->scrollToShow(startIndex); // the caret stays where it is
    }
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

    // QAccessibleEditableTextInterface: edits as one edit each, as a
    // screen reader's user means them.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void insertText(int offset, const QString &text) override
    {
        // Setting the caret first also drops an existing selection, which typeText() would
        // otherwise replace.
        textArea()->setSelStart(offset);
        textArea()->typeText(text);
    }
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        textArea()->select(startOffset, endOffset);
        textArea()->typeText(text);
    }
};

// Qt offers the class name along with the object; a null answer leaves other widgets to the other
// factories.
QAccessibleInterface *textAreaFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("TextArea") && object && object->isWidgetType())
        return new TextAreaAccessible(static_cast<TextArea *>(object));
    return nullptr;
}

} // namespace

void installTextAreaAccessibility()
{
    // The initializer of a static local runs once, so later calls register nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(textAreaFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
