#include "keyboardarea.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPainter>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

using keyboard::Key;
using keyboard::KeyKind;

namespace {

// What a screen reader says for a key whose caption is a symbol or a state.
QString spokenName(const Key &key)
{
    switch (key.id) {
    case keyboard::KeyId::LeftShift:
        return QStringLiteral("Left Shift");
    case keyboard::KeyId::RightShift:
        return QStringLiteral("Right Shift");
    case keyboard::KeyId::CapsLock:
        return QStringLiteral("Caps Lock");
    default:
        break;
    }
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

bool isCaseKey(const Key &key)
{
    return key.kind == KeyKind::Shift || key.kind == KeyKind::CapsLock;
}

// A case key as a toggle button: its name, and on or off as checked.
class CaseKeyAccessible : public QAccessibleWidget
{
public:
    explicit CaseKeyAccessible(KeyButton *key)
        : QAccessibleWidget(key, QAccessible::Button)
    {
    }

    KeyButton *key() const { return static_cast<KeyButton *>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = key()->isToggledOn();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{toggleAction(), pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &actionName) override
    {
        if (actionName == toggleAction() || actionName == pressAction())
            key()->click();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface *caseKeyFactory(const QString &className, QObject *object)
{
    if (className != QLatin1String("KeyButton"))
        return nullptr;
    auto *key = static_cast<KeyButton *>(object);
    return isCaseKey(key->key()) ? new CaseKeyAccessible(key) : nullptr;
}

} // namespace

void KeyButton::setToggledOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

KeyButton::KeyButton(const Key &key, QWidget *parent)
    : QPushButton(key.captionText(), parent)
    , m_key(key)
{
    setObjectName(key.objectName());
    setGeometry(key.left, key.top, key.width, key.height);
    setAutoDefault(false);
    setAccessibleName(spokenName(key));
}

void KeyButton::setHint(const QString &hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    update();
}

void KeyButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    if (m_hint.isEmpty())
        return;
    QPainter painter(this);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.75);
    painter.setFont(small);
    QColor colour = palette().color(QPalette::ButtonText);
    colour.setAlphaF(0.6f);
    painter.setPen(colour);
    const int margin = std::max(2, height() / 12);
    painter.drawText(rect().adjusted(margin + 1, margin, -margin, -margin), Qt::AlignLeft | Qt::AlignTop, m_hint);
}

void KeyButton::keyPressEvent(QKeyEvent *event)
{
    if (!event->modifiers() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        animateClick();
        return;
    }
    QPushButton::keyPressEvent(event);
}

KeyboardWidgets createKeyboard(QWidget *area, QWidget *first)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(caseKeyFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    KeyboardWidgets widgets;
    KeyButtons &buttons = widgets.keys;
    std::vector<std::pair<int, QWidget *>> tabChain;
    for (const Key &key : keyboard::keyTable()) {
        QWidget *widget = nullptr;
        if (key.kind == KeyKind::Panel) {
            // A label is a frame that can also show the physical keyboard's layout.
            auto *panel = new QLabel(area);
            panel->setAlignment(Qt::AlignCenter);
            if (key.id == keyboard::KeyId::PanelLeftOfUp)
                widgets.layoutIndicator = panel;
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
        widgets.placed.emplace_back(&key, widget);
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
    return widgets;
}
