#pragma once

// Input methods in the view: the text being composed is shown underlined
// at the caret (not yet text), a committed string and a replacement go in
// as typing, and the input method is told what it asks of the text around
// the caret, a window of the caret's paragraph, never a whole long one.

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

class QInputMethodEvent;
class TextView;

class InputMethodBridge
{
public:
    explicit InputMethodBridge(TextView &view)
        : m_view(view)
    {
    }

    void event(QInputMethodEvent *event);
    // The answer, or nothing where the widget's own answer holds.
    std::optional<QVariant> query(Qt::InputMethodQuery query) const;

    // What is being composed, and where its cursor is in it.
    const QString &preedit() const { return m_preedit; }
    int preeditCursor() const { return m_preeditCursor; }

private:
    // The stretch of the caret's paragraph an input method sees around it.
    std::pair<int, int> surroundingText() const;

    TextView &m_view;
    QString m_preedit;
    int m_preeditCursor = 0;
};
