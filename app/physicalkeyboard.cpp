#include "physicalkeyboard.h"

#include "textarea.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

using keyboard::PhysicalLayout;

PhysicalKeyboard::PhysicalKeyboard(TextArea *textArea, Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_textArea(textArea)
    , m_hooks(std::move(hooks))
{
    textArea->installEventFilter(this);
    textArea->viewport()->installEventFilter(this);
    // Any caret move we did not make ends a transliteration combination.
    connect(textArea, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        if (!m_inserting)
            m_typing.end();
    });
}

void PhysicalKeyboard::setLayout(PhysicalLayout layout)
{
    m_layout = layout;
    m_typing.end();
    for (QAbstractButton *key : std::as_const(m_held))
        key->setDown(false);
    m_held.clear();
}

bool PhysicalKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (m_layout == PhysicalLayout::Latin || m_inserting)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return watched == m_textArea && keyPressed(static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        if (watched == m_textArea)
            keyReleased(static_cast<QKeyEvent *>(event));
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        m_typing.end();
        return false;
    default:
        return false;
    }
}

bool PhysicalKeyboard::capital(bool shift) const
{
    const keyboard::CaseState &state = *m_hooks.caseState;
    if (state.shiftOn)
        return true;
    if (state.capsLockOn)
        return !shift;
    return shift != m_capsLock;
}

bool PhysicalKeyboard::keyPressed(QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))
        return false;
    const QString text = event->text();
    // Only a printable ASCII character is ours to turn; Cyrillic from a
    // system layout, composed text and editing keys go in as they come.
    if (text.size() != 1 || text.at(0).unicode() <= u' ' || text.at(0).unicode() >= 0x7F)
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // The platform's text tells whether its Caps Lock is on: a letter whose
    // case is not the one Shift alone gives. Keys that give no Latin letter
    // (the ones ЙЦУКЕН puts ж, х, ё on) keep what the last letter showed.
    if (text.at(0).isLetter())
        m_capsLock = text.at(0).isUpper() != shift;

    if (m_layout == PhysicalLayout::Transliteration) {
        QChar latin = text.at(0);
        if (latin.isLetter())
            latin = capital(shift) ? latin.toUpper() : latin.toLower();
        const keyboard::TransliterationTyping::Edit edit = m_typing.type(latin);
        if (!edit.handled)
            return false;
        insert(edit.text, edit.replace, event);
        if (!edit.text.isEmpty())
            lightUp(int(event->nativeScanCode()), edit.text.at(0).toLower().unicode());
        return true;
    }

    const keyboard::PositionRow *row = nullptr;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    row = keyboard::rowForKeycode(int(event->nativeScanCode()));
#endif
    if (!row)
        row = keyboard::rowForUsCharacter(text.at(0).unicode());
    if (!row)
        return false;
    const keyboard::KeyCharacters characters = row->in(m_layout);
    char16_t typed = 0;
    if (QChar(characters.plain).isLetter())
        typed = capital(shift) ? characters.shifted : characters.plain;
    else
        typed = shift ? characters.shifted : characters.plain;
    if (!typed)
        return false;
    insert(QString(QChar(typed)), 0, event);
    lightUp(int(event->nativeScanCode()), QChar(typed).toLower().unicode());
    return true;
}

void PhysicalKeyboard::insert(const QString &text, int replaceBefore, const QKeyEvent *original)
{
    m_inserting = true;
    if (replaceBefore > 0) {
        QTextCursor cursor = m_textArea->textCursor();
        cursor.clearSelection();
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, replaceBefore);
        m_textArea->setTextCursor(cursor);
    }
    // Delivered as the key's own typing, so Undo treats it as typing.
    QKeyEvent typed(QEvent::KeyPress, original->key(), original->modifiers() & Qt::ShiftModifier, text,
                    original->isAutoRepeat());
    QCoreApplication::sendEvent(m_textArea, &typed);
    m_inserting = false;
    keyboard::CaseState &state = *m_hooks.caseState;
    if (state.shiftOn && !text.isEmpty() && text.at(0).isLetter()) {
        state.characterWritten();
        m_hooks.caseChanged();
    }
}

void PhysicalKeyboard::lightUp(int scanCode, char16_t typed)
{
    QAbstractButton *key = m_hooks.keyFor ? m_hooks.keyFor(typed) : nullptr;
    if (!key || scanCode == 0)
        return;
    if (QAbstractButton *previous = m_held.value(scanCode); previous && previous != key)
        previous->setDown(false);
    key->setDown(true);
    m_held.insert(scanCode, key);
}

void PhysicalKeyboard::keyReleased(QKeyEvent *event)
{
    if (event->isAutoRepeat())
        return;
    if (QAbstractButton *key = m_held.take(int(event->nativeScanCode())))
        key->setDown(false);
}
