#include "keyboardarea.h"

#include <QFrame>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

using keyboard::Key;
using keyboard::KeyKind;

namespace {

// What a screen reader says for a key whose caption is a symbol.
QString spokenName(const Key &key)
{
    switch (key.editing) {
    case keyboard::EditingKey::Up:
        return QStringLiteral("Up arrow");
    case keyboard::EditingKey::Down:
        return QStringLiteral("Down arrow");
    case keyboard::EditingKey::Left:
        return QStringLiteral("Left arrow");
    case keyboard::EditingKey::Right:
        return QStringLiteral("Right arrow");
    default:
        return key.captionText();
    }
}

} // namespace

KeyButton::KeyButton(const Key &key, QWidget *parent)
    : QPushButton(key.captionText(), parent)
    , m_key(key)
{
    setObjectName(key.objectName());
    setGeometry(key.left, key.top, key.width, key.height);
    setAutoDefault(false);
    setAccessibleName(spokenName(key));
}

void KeyButton::keyPressEvent(QKeyEvent *event)
{
    if (!event->modifiers() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

KeyButtons createKeyboard(QWidget *area, QWidget *first)
{
    KeyButtons buttons{};
    std::vector<std::pair<int, QWidget *>> tabChain;
    for (const Key &key : keyboard::keyTable()) {
        QWidget *widget = nullptr;
        if (key.kind == KeyKind::Panel) {
            auto *panel = new QFrame(area);
            panel->setObjectName(key.objectName());
            panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            panel->setLineWidth(1);
            panel->setFocusPolicy(Qt::NoFocus);
            panel->setGeometry(key.left, key.top, key.width, key.height);
            widget = panel;
        } else {
            auto *button = new KeyButton(key, area);
            buttons[std::size_t(key.id)] = button;
            widget = button;
        }
        tabChain.emplace_back(key.tabOrder, widget);
    }
    std::sort(tabChain.begin(), tabChain.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QWidget *previous = first;
    for (const auto &[order, widget] : tabChain) {
        if (widget->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    return buttons;
}
