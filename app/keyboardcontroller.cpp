#include "keyboardcontroller.h"

#include "commands.h"
#include "editingkeys.h"
#include "errorreport.h"
#include "keyhints.h"
#include "partcontext.h"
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

KeyboardController::KeyboardController(PartContext &context, const KeyboardWidgets &widgets)
    : QObject(context.window)
    , m_text(context.text)
    , m_keys(widgets.keys)
    , m_layoutIndicator(widgets.layoutIndicator)
    , m_state(context.state)
    , m_context(context)
{
    Commands &commands = context.commands;
    commands.add({.name = "PhysicalKeyboard", .menu = "Options1", .place = 30, .caption = u"Physical Keyboard",
                  .submenu = true});
    for (const LayoutChoice &choice : layoutChoices) {
        QAction *item = commands.add({.name = choice.name, .menu = "PhysicalKeyboard", .caption = choice.caption,
                                      .checkable = true, .radio = true},
                                     [this, layout = choice.layout] { chooseLayout(layout); });
        m_layoutItems.push_back({choice.layout, choice.caption, item});
    }
    commands.add({.name = "KeyboardSeparator1", .menu = "PhysicalKeyboard", .caption = u"-"});
    commands.add({.name = "SwitchLatinRussian", .menu = "PhysicalKeyboard", .caption = u"Switch Latin / Russian",
                  .shortcut = "Ctrl+Shift+K"},
                 [this] { switchLatinRussian(); });
    // A command ends a transliteration's combination.
    connect(&commands, &Commands::aboutToRun, this, &KeyboardController::endCombination);
    for (KeyButton *button : m_keys) {
        if (!button)
            continue; // a panel
        const Key &key = button->key();
        connect(button, &QPushButton::clicked, this, [this, &key] { ErrorReport::run([&] { clicked(key); }); });
    }

    m_text->setKeyHooks({[this](const QKeyEvent &event) { return physicalKeyPressed(event); },
                         [this](const QKeyEvent &event) { physicalKeyReleased(event); }});
    connect(m_text, &TextArea::caretMoved, this, [this] {
        // Any caret move that is not our own typing ends a transliteration combination.
        if (!m_typingPhysicalKey)
            m_physicalTyping.endCombination();
        if (m_text->caretPosition() != m_automaticSpace)
            m_automaticSpace = -1;
    });
    m_case.reset();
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
    // What the key types, known before the click uses up a Shift.
    char16_t typedCharacter = 0;
    if (key.kind == KeyKind::Letter || key.kind == KeyKind::Character)
        typedCharacter = m_case.characterFor(key);
    else if (key.kind == KeyKind::DirectCharacter)
        typedCharacter = key.character;
    keyClicked(key);
    if (typedCharacter)
        emit typed(QString(QChar(typedCharacter)));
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
    m_physicalTyping.setLayout(layout);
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
    case KeyKind::Letter:
    case KeyKind::Character:
        return typeCharacter(m_case.characterFor(key));
    case KeyKind::DirectCharacter:
        if (!typeBeforeAutomaticSpace(key.character, UndoRecorded::No))
            m_text->setSelText(QString(QChar(key.character)), TextArea::HistoryStep::Typing);
        m_text->setFocus();
        return;
    case KeyKind::Shift:
        m_case.shiftClicked();
        return showCaseCaptions();
    case KeyKind::CapsLock:
        m_case.capsLockClicked();
        return showCaseCaptions();
    case KeyKind::Editing:
        // A line break after a taken word takes the place of its space.
        if (key.editing == keyboard::EditingKey::Enter && followsAutomaticSpace())
            m_text->typeText(QStringLiteral("\r\n"), 1);
        else
            pressEditingKey(*m_text, key.editing);
        m_text->setFocus();
        return;
    case KeyKind::Command:
    case KeyKind::Panel:
        return;
    }
}

void KeyboardController::typeCharacter(char16_t character)
{
    if (!typeBeforeAutomaticSpace(character, UndoRecorded::No))
        m_text->setSelText(QString(QChar(character)), TextArea::HistoryStep::Typing);
    m_text->setFocus();
    if (m_case.shiftOn)
        characterWritten();
}

void KeyboardController::wordTaken()
{
    m_automaticSpace = m_text->caretPosition();
}

void KeyboardController::characterWritten()
{
    if (!m_case.shiftOn)
        return;
    m_case.characterWritten();
    showCaseCaptions();
}

bool KeyboardController::typeBeforeAutomaticSpace(char16_t character, UndoRecorded recorded)
{
    // After a taken word, a closing mark goes before its space: "мир, ".
    const int caret = m_text->caretPosition();
    if (!keyboard::closesAWord(character) || caret != m_automaticSpace || !m_text->selection().isEmpty()
        || m_text->text({caret - 1, caret}) != QLatin1String(" "))
        return false;
    const QString typed = QString(QChar(character)) + u' ';
    if (recorded == UndoRecorded::Yes) {
        m_text->typeText(typed, 1);
    } else {
        m_text->select(caret - 1, caret);
        m_text->setSelText(typed, TextArea::HistoryStep::Typing);
    }
    m_automaticSpace = m_text->caretPosition();
    return true;
}

void KeyboardController::showCaseCaptions()
{
    const QString shift = m_case.shiftCaption();
    m_keys[std::size_t(KeyId::LeftShift)]->setText(shift);
    m_keys[std::size_t(KeyId::RightShift)]->setText(shift);
    m_keys[std::size_t(KeyId::CapsLock)]->setText(m_case.capsLockCaption());
    m_keys[std::size_t(KeyId::LeftShift)]->setToggledOn(m_case.shiftOn);
    m_keys[std::size_t(KeyId::RightShift)]->setToggledOn(m_case.shiftOn);
    m_keys[std::size_t(KeyId::CapsLock)]->setToggledOn(m_case.capsLockOn);
    emit caseChanged();
}

bool KeyboardController::followsAutomaticSpace() const
{
    const int caret = m_text->caretPosition();
    return caret == m_automaticSpace && m_text->selection().isEmpty()
        && m_text->text({caret - 1, caret}) == QLatin1String(" ");
}

bool KeyboardController::physicalKeyPressed(const QKeyEvent &event)
{
    if ((event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        && !(event.modifiers() & ~Qt::KeypadModifier) && followsAutomaticSpace()) {
        m_text->typeText(QStringLiteral("\r\n"), 1);
        return true;
    }
    if (event.text().size() == 1 && typeBeforeAutomaticSpace(event.text().at(0).unicode(), UndoRecorded::Yes))
        return true;
    const keyboard::PhysicalKeyPress press{
        event.text(), int(event.nativeScanCode()), bool(event.modifiers() & Qt::ShiftModifier),
        bool(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))};
    const bool shiftWasOn = m_case.shiftOn;
    const std::optional<keyboard::PhysicalTyping::Typed> typed = m_physicalTyping.keyPressed(press, m_case);
    if (!typed)
        return false;
    m_typingPhysicalKey = true;
    // A Russian mode's mark ("?" on Shift+7 in ЙЦУКЕН) after a taken word
    // goes before its space, as the on-screen keys' does.
    if (typed->replaceBefore == 0 && typed->text.size() == 1
        && typeBeforeAutomaticSpace(typed->text.at(0).unicode(), UndoRecorded::Yes)) {
        m_typingPhysicalKey = false;
        return true;
    }
    m_text->typeText(typed->text, typed->replaceBefore); // typing, as Undo sees it
    m_typingPhysicalKey = false;
    if (shiftWasOn != bool(m_case.shiftOn))
        showCaseCaptions();
    // The letter's on-screen key is drawn pressed while the key is held.
    const Key *key = typed->letter ? keyboard::letterKey(typed->letter) : nullptr;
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
