#include "keyboardcontroller.h"

#include "commands.h"
#include "editingkeys.h"
#include "errorreport.h"
#include "keyhints.h"
#include "featurecontext.h"
#include "otherwindow.h"
#include "symbolkeys.h"
#include "textarea.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>

using keyboard::Key;
using keyboard::KeyId;
using keyboard::KeyKind;
using keyboard::PhysicalLayout;
using shell::StateKey;

namespace {

const StateKey physicalKeyboardKey{"physicalKeyboard"}; // the physical keyboard's mode
const StateKey lastRussianKeyboardKey{"lastRussianKeyboard"}; // the Russian mode Ctrl+Shift+K switches to

struct LayoutChoice {
    const char *name;
    const char16_t *caption;
    PhysicalLayout layout;
};
constexpr LayoutChoice layoutChoices[] = {
    {"KeyboardLatin", u"Latin (as printed on your keys)", PhysicalLayout::Latin},
    {"KeyboardJcuken", u"Russian ЙЦУКЕН", PhysicalLayout::Jcuken},
    {"KeyboardPhoneticYawert", u"Russian Phonetic (YaWerT)", PhysicalLayout::PhoneticYawert},
    {"KeyboardPhoneticWindows", u"Russian Phonetic (Windows)", PhysicalLayout::PhoneticWindows},
    {"KeyboardTransliteration", u"Russian Transliteration", PhysicalLayout::Transliteration},
};

} // namespace

KeyboardController::KeyboardController(FeatureContext &context, const KeyboardWidgets &widgets)
    : QObject(context.window)
    , m_text(context.text)
    , m_keys(widgets.keys)
    , m_layoutIndicator(widgets.layoutIndicator)
    , m_state(context.state)
    , m_context(context)
{
    Commands &commands = context.commands;
    commands.addMenu(shell::menus::PhysicalKeyboard, {.in = shell::groups::WindowKeyboard, .caption = u"Physical Keyboard"});
    for (const LayoutChoice &choice : layoutChoices) {
        QAction *item = commands.add({.name = choice.name, .in = shell::menus::PhysicalKeyboard, .caption = choice.caption,
                                      .checkable = true, .radio = true},
                                     [this, layout = choice.layout] { chooseLayout(layout); });
        m_layoutItems.push_back({choice.layout, choice.caption, item});
    }
    commands.add({.name = "KeyboardSeparator1", .in = shell::menus::PhysicalKeyboard, .caption = u"-"});
    commands.add({.name = "SwitchLatinRussian", .in = shell::menus::PhysicalKeyboard, .caption = u"Switch Latin / Russian",
                  .shortcut = "Ctrl+Shift+K"},
                 [this] { switchLatinRussian(); });
    // A command ends a transliteration's combination.
    connect(&commands, &Commands::aboutToRun, this, [this] { m_session.endCombination(); });
    for (KeyButton *button : m_keys) {
        if (!button)
            continue; // a panel
        const Key &key = button->key();
        connect(button, &QPushButton::clicked, this, [this, &key] { ErrorReport::run([&] { clicked(key); }); });
    }

    m_text->setKeyHooks({[this](const QKeyEvent &event) { return physicalKeyPressed(event); },
                         [this](const QKeyEvent &event) { physicalKeyReleased(event); }});
    connect(m_text, &TextArea::caretMoved, this, [this] { m_session.caretMoved(m_text->caretPosition()); });
    connect(m_text, &TextArea::changed, this, [this](int position, int removed, int added) {
        m_session.textChanged(position, removed, added, m_text->isTypingChange());
    });
    // In another program's window, a taken word's space is forgotten as
    // the text there moves on.
    if (OtherWindow *other = context.otherWindow)
        connect(other, &OtherWindow::textChanged, this, [this, other] { m_session.caretMoved(other->caret()); });
    m_session.caseState().reset();
    // The panel that shows the mode switches it when clicked, as Ctrl+Shift+K does.
    m_layoutIndicator->installEventFilter(this);
    m_layoutIndicator->setCursor(Qt::PointingHandCursor);
    restoreLayout();
}

void KeyboardController::clicked(const Key &key)
{
    if (key.kind == KeyKind::Command) {
        m_context.commands.run(key.command);
        if (key.focus == FocusAfter::TextArea)
            m_text->setFocus();
        return;
    }
    keyClicked(key);
}

keyboard::TypingPlace KeyboardController::place() const
{
    if (const OtherWindow *other = typingElsewhere(m_context)) {
        const QString before = other->textBefore();
        return {other->caret(), other->caret(), before.isEmpty() ? QChar() : before.back()};
    }
    const TextRange selection = m_text->selection();
    const int caret = m_text->caretPosition();
    const QString before = m_text->text({caret - 1, caret});
    return {selection.start, selection.end, before.isEmpty() ? QChar() : before.at(0)};
}

void KeyboardController::apply(const keyboard::TypedEdit &edit)
{
    using Kind = keyboard::TypedEdit::Kind;
    if (edit.isNothing())
        return; // a key dropped: a Space after a mark moved before the space
    if (OtherWindow *other = typingElsewhere(m_context))
        return other->type(edit.text, edit.replaceBefore);
    const int caret = m_text->caretPosition();
    switch (edit.kind) {
    case Kind::KeyTyping:
        if (edit.replaceBefore > 0)
            m_text->select(caret - edit.replaceBefore, caret);
        m_text->setSelText(edit.text, TextArea::HistoryStep::Typing);
        break;
    case Kind::Typing:
        m_text->typeText(edit.text, edit.replaceBefore);
        break;
    case Kind::OneEdit: {
        const TextRange selection = m_text->selection();
        const TextRange range = selection.isEmpty() ? TextRange{caret - edit.replaceBefore, caret} : selection;
        m_text->replaceRangeAsOneEdit(range, edit.text);
        break;
    }
    }
}

bool KeyboardController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_layoutIndicator && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && m_layoutIndicator->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
        switchLatinRussian();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void KeyboardController::restoreLayout()
{
    if (const auto last = keyboard::layoutFromName(m_state.value(lastRussianKeyboardKey)))
        m_lastRussian = *last == PhysicalLayout::Latin ? m_lastRussian : *last;
    setLayout(keyboard::layoutFromName(m_state.value(physicalKeyboardKey)).value_or(PhysicalLayout::Latin));
}

void KeyboardController::chooseLayout(PhysicalLayout layout)
{
    setLayout(layout);
    m_state.setValue(physicalKeyboardKey, keyboard::layoutName(layout));
    m_state.setValue(lastRussianKeyboardKey, keyboard::layoutName(m_lastRussian));
}

void KeyboardController::switchLatinRussian()
{
    chooseLayout(physicalLayout() == PhysicalLayout::Latin ? m_lastRussian : PhysicalLayout::Latin);
}

void KeyboardController::setLayout(PhysicalLayout layout)
{
    m_session.physical().setLayout(layout);
    for (QAbstractButton *key : std::as_const(m_heldKeys))
        key->setDown(false);
    m_heldKeys.clear();
    const bool latin = layout == PhysicalLayout::Latin;
    if (!latin)
        m_lastRussian = layout;
    showKeyHints();
    QString caption;
    for (const LayoutItem &item : m_layoutItems) {
        if (item.layout == layout) {
            item.action->setChecked(true);
            caption = QString::fromUtf16(item.caption);
        }
    }
    m_layoutIndicator->setText(latin ? QStringLiteral("EN") : QStringLiteral("RU"));
    const QString description =
        QStringLiteral("Physical keyboard: %1. Click to switch Latin / Russian (Ctrl+Shift+K)").arg(caption);
    m_layoutIndicator->setToolTip(description);
    m_layoutIndicator->setAccessibleName(description);
}

void KeyboardController::showKeyHints()
{
    const PhysicalLayout layout = physicalLayout();
    for (KeyButton *button : m_keys) {
        if (button && button->key().kind == KeyKind::Letter)
            button->setHint(keyboard::latinHint(layout, button->key().character));
    }
}

void KeyboardController::keyClicked(const Key &key)
{
    switch (key.kind) {
    case KeyKind::Shift:
        m_session.caseState().shiftClicked();
        return showCaseCaptions();
    case KeyKind::CapsLock:
        m_session.caseState().capsLockClicked();
        return showCaseCaptions();
    case KeyKind::Command:
    case KeyKind::Panel:
        return;
    default:
        break;
    }
    OtherWindow *other = typingElsewhere(m_context);
    if (other && !other->ready())
        return;
    const bool shiftWasOn = m_session.caseState().shiftOn;
    if (const std::optional<keyboard::TypedEdit> edit = m_session.keyClicked(key, place())) {
        apply(*edit);
        if (edit->character)
            emit typed(QString(QChar(edit->character)));
    } else if (key.kind == KeyKind::Editing) {
        if (other)
            other->press(key.editing);
        else
            pressEditingKey(*m_text, key.editing);
    }
    m_text->setFocus();
    if (shiftWasOn != bool(m_session.caseState().shiftOn))
        showCaseCaptions();
}

void KeyboardController::typeCharacter(char16_t character)
{
    if (OtherWindow *other = typingElsewhere(m_context); other && !other->ready())
        return;
    const bool shiftWasOn = m_session.caseState().shiftOn;
    apply(m_session.characterClicked(character, place()));
    m_text->setFocus();
    if (shiftWasOn) {
        m_session.caseState().characterWritten();
        showCaseCaptions();
    }
}

void KeyboardController::takeWord(const QString &word, int begunLength)
{
    const bool shiftWasOn = m_session.caseState().shiftOn;
    apply(m_session.wordTaken(word, begunLength, place()));
    if (shiftWasOn)
        showCaseCaptions();
}

void KeyboardController::showCaseCaptions()
{
    const keyboard::CaseState &caseState = m_session.caseState();
    const QString shift = caseState.shiftCaption();
    m_keys[std::size_t(KeyId::LeftShift)]->setText(shift);
    m_keys[std::size_t(KeyId::RightShift)]->setText(shift);
    m_keys[std::size_t(KeyId::CapsLock)]->setText(caseState.capsLockCaption());
    m_keys[std::size_t(KeyId::LeftShift)]->setToggledOn(caseState.shiftOn);
    m_keys[std::size_t(KeyId::RightShift)]->setToggledOn(caseState.shiftOn);
    m_keys[std::size_t(KeyId::CapsLock)]->setToggledOn(caseState.capsLockOn);
    emit caseChanged();
}

bool KeyboardController::physicalKeyPressed(const QKeyEvent &event)
{
    const bool plainEnter =
        (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && !(event.modifiers() & ~Qt::KeypadModifier);
    const keyboard::PhysicalKeyPress press{
        event.text(), int(event.nativeScanCode()), bool(event.modifiers() & Qt::ShiftModifier),
        bool(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))};
    const bool shiftWasOn = m_session.caseState().shiftOn;
    char16_t letter = 0;
    const std::optional<keyboard::TypedEdit> edit = m_session.physicalKey(press, plainEnter, place(), &letter);
    if (!edit)
        return false;
    apply(*edit); // typing, as Undo sees it
    if (shiftWasOn != bool(m_session.caseState().shiftOn))
        showCaseCaptions();
    // The letter's on-screen key is drawn pressed while the key is held.
    const Key *key = letter ? keyboard::letterKey(letter) : nullptr;
    if (key && press.scanCode != 0) {
        QAbstractButton *button = m_keys[std::size_t(key->id)];
        if (QAbstractButton *previous = m_heldKeys.value(press.scanCode); previous && previous != button)
            previous->setDown(false);
        button->setDown(true);
        m_heldKeys.insert(press.scanCode, button);
    }
    return true;
}

void KeyboardController::physicalKeyReleased(const QKeyEvent &event)
{
    if (event.isAutoRepeat())
        return;
    if (QAbstractButton *button = m_heldKeys.take(int(event.nativeScanCode())))
        button->setDown(false);
}
