#include "mainwindow.h"

#include "aboutbox.h"
#include "busycursor.h"
#include "caseconversion.h"
#include "errorreport.h"
#include "filedialogs.h"
#include "formfont.h"
#include "keyboardarea.h"
#include "memo.h"
#include "phrasetable.h"
#include "request.h"
#include "textfile.h"
#include "urlopener.h"
#include "weblink.h"

#include <QAction>
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QWindow>

#include <cstdlib>

using keyboard::CommandKey;
using keyboard::Key;
using keyboard::KeyKind;

TForm12::TForm12(QWidget *parent)
    : QMainWindow(parent)
    , m_settings(translate::Settings::load())
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(QStringLiteral("Pellavine 3.0"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(formFont());
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 72, 96, 128})
        icon.addFile(QStringLiteral(":/pellavine/icons/pellavine-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    auto *clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    clientArea->setFixedSize(757, 380);
    clientArea->setBackgroundRole(QPalette::Button);
    clientArea->setAutoFillBackground(true);
    setCentralWidget(clientArea);

    Memo1 = new Memo(clientArea);
    Memo1->setGeometry(16, 8, 724, 113);

    m_keys = createKeyboard(clientArea, Memo1);
    m_menus = createMenus(this);
    setMenuBar(m_menus.mainMenu);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connectKeys();
    connectMenus();
    FormCreate();
    Memo1->setFocus();
}

void TForm12::FormCreate()
{
    Memo1->clearText();
    m_case.reset();
    Memo1->setContextMenu(m_menus.popupMenu);
}

void TForm12::connectKeys()
{
    for (KeyButton *button : std::as_const(m_keys)) {
        const Key &key = button->key();
        auto handler = [this, &key]() -> void {
            switch (key.kind) {
            case KeyKind::Letter:
            case KeyKind::Yo:
            case KeyKind::Character:
                return characterKeyClick(key);
            case KeyKind::DirectCharacter:
                return key9Click();
            case KeyKind::Shift:
                return ShiftLeftClick();
            case KeyKind::CapsLock:
                return CapsLockClick();
            case KeyKind::Editing:
                return editingKeyClick(key);
            case KeyKind::Command:
                break;
            case KeyKind::Panel:
                return;
            }
            switch (key.command) {
            case CommandKey::ClearAll:
                return ClearButtonClick();
            case CommandKey::Copy:
                return CopyButtonClick();
            case CommandKey::Cut:
                return Button7Click();
            case CommandKey::Paste:
                return Button22Click();
            case CommandKey::CopyAll:
                return Button23Click();
            case CommandKey::Undo:
                return Button26Click();
            case CommandKey::None:
                return;
            }
        };
        connect(button, &QPushButton::clicked, this, [handler] { ErrorReport::run(handler); });
    }
}

template <typename Handler>
void TForm12::onTriggered(const char *actionName, Handler handler)
{
    QAction *action = m_menus.action(QString::fromLatin1(actionName));
    Q_ASSERT(action);
    connect(action, &QAction::triggered, this, [this, handler] { ErrorReport::run([&] { (this->*handler)(); }); });
}

void TForm12::connectMenus()
{
    onTriggered("Open1", &TForm12::Open1Click);
    onTriggered("Save1", &TForm12::Save1Click);
    onTriggered("Exit1", &TForm12::Exit1Click);
    onTriggered("Copy1", &TForm12::Copy1Click);
    onTriggered("C1", &TForm12::Copy1Click);
    onTriggered("Cut1", &TForm12::Cut1Click);
    onTriggered("C2", &TForm12::Cut1Click);
    onTriggered("Paste1", &TForm12::Paste1Click);
    onTriggered("p1", &TForm12::Paste1Click);
    onTriggered("SelectAll1", &TForm12::SelectAll1Click);
    onTriggered("S1", &TForm12::SelectAll1Click);
    onTriggered("U1", &TForm12::U1Click);
    onTriggered("U2", &TForm12::U2Click);
    onTriggered("L2", &TForm12::L2Click);
    onTriggered("L1", &TForm12::L1Click);
    onTriggered("H1", &TForm12::H1Click);
    onTriggered("D3", &TForm12::D3Click);
    onTriggered("AlwaysOnTop1", &TForm12::AlwaysOnTop1Click);
    onTriggered("A1", &TForm12::About1Click);
    m_menus.action(QStringLiteral("AlwaysOnTop1"))->setCheckable(true);

    auto bySender = [this](const QString &name, void (TForm12::*handler)(QAction *)) {
        QAction *action = m_menus.action(name);
        connect(action, &QAction::triggered, this,
                [this, action, handler] { ErrorReport::run([&] { (this->*handler)(action); }); });
    };
    for (const phrases::Phrase &phrase : phrases::phraseTable())
        bySender(phrase.objectName(), &TForm12::InsertPhrase);
    bySender(QStringLiteral("T1"), &TForm12::T1Click);
    bySender(QStringLiteral("T2"), &TForm12::T1Click);
    bySender(QStringLiteral("TER1"), &TForm12::TRE1Click);
    bySender(QStringLiteral("TRE1"), &TForm12::TRE1Click);

    // The context menu's shortcuts act only while the text area has the focus.
    for (const char *name : {"C1", "C2", "p1", "S1"}) {
        QAction *action = m_menus.action(QString::fromLatin1(name));
        action->setShortcutContext(Qt::WidgetShortcut);
        Memo1->addAction(action);
    }

    QList<QKeySequence> commandKeys;
    for (QAction *action : std::as_const(m_menus.actions)) {
        if (!action->shortcut().isEmpty())
            commandKeys << action->shortcut();
    }
    Memo1->setCommandShortcuts(commandKeys);

}

void TForm12::showCaseCaptions()
{
    const QString shift = m_case.shiftCaption();
    m_keys.value(QStringLiteral("ShiftLeft"))->setText(shift);
    m_keys.value(QStringLiteral("ShiftRight"))->setText(shift);
    m_keys.value(QStringLiteral("CapsLock"))->setText(m_case.capsLockCaption());
}

void TForm12::writeToMemo(QObject *, char16_t inputc)
{
    Memo1->setSelText(QString(QChar(inputc)));
    Memo1->setFocus();
    if (m_case.shiftOn) {
        m_case.characterWritten();
        showCaseCaptions();
    }
}

void TForm12::characterKeyClick(const Key &key)
{
    writeToMemo(this, m_case.characterFor(key));
}

void TForm12::key9Click()
{
    Memo1->setSelText(QStringLiteral("9"));
    Memo1->setFocus();
}

void TForm12::ShiftLeftClick()
{
    m_case.shiftClicked();
    showCaseCaptions();
}

void TForm12::CapsLockClick()
{
    m_case.capsLockClicked();
    showCaseCaptions();
}

void TForm12::editingKeyClick(const Key &key)
{
    const keyboard::KeyStroke stroke = keyboard::strokeFor(key.editing);
    Memo1->deliverKey(stroke.qtKey, stroke.text);
    Memo1->setFocus();
}

void TForm12::ClearButtonClick()
{
    // No owner: the main window stays usable while the question waits.
    QMessageBox question(QMessageBox::Warning, QStringLiteral("Options"),
                         QStringLiteral("Are you sure you want to clear the text?"),
                         QMessageBox::Yes | QMessageBox::No);
    question.setObjectName(QStringLiteral("ClearAllQuestion"));
    question.setDefaultButton(QMessageBox::Yes);
    question.setFont(font());
    question.setWindowModality(Qt::NonModal);
    QEventLoop loop;
    connect(&question, &QMessageBox::finished, &loop, &QEventLoop::quit);
    question.show();
    loop.exec();
    if (question.clickedButton() == question.button(QMessageBox::Yes))
        Memo1->clearText();
    activateWindow();
    Memo1->setFocus();
}

void TForm12::CopyButtonClick()
{
    Memo1->copyToClipboard();
    Memo1->setFocus();
}

void TForm12::Button7Click()
{
    Memo1->cutToClipboard();
    Memo1->setFocus();
}

void TForm12::Button22Click()
{
    Memo1->pasteFromClipboard();
    Memo1->setFocus();
}

void TForm12::Button23Click()
{
    QGuiApplication::clipboard()->setText(Memo1->text());
}

void TForm12::Button26Click()
{
    Memo1->undoLastEdit();
    Memo1->setFocus();
}

void TForm12::Open1Click()
{
    const std::optional<QString> path = askFileToOpen(this);
    if (!path)
        return;
    BusyCursor busy; // a large file takes a moment
    // LF breaks, as the widget keeps its lines: no second pass over a large text.
    const QString text = files::loadTextFile(*path, files::LineBreak::Lf);
    // An equal text is left alone, so its undo record survives.
    if (text != Memo1->textWithLf()) {
        const qsizetype nul = text.indexOf(QChar(0));
        Memo1->replaceAllText(nul < 0 ? text : text.left(nul));
    }
    Memo1->setSelStart(0);
}

void TForm12::Save1Click()
{
    const std::optional<QString> path = askFileToSave(this);
    if (!path)
        return;
    BusyCursor busy;
    files::saveTextFile(*path, Memo1->text());
}

void TForm12::Exit1Click()
{
    // Ends at once: no question, no clean-up, exit code 0.
    std::_Exit(0);
}

void TForm12::Copy1Click()
{
    Memo1->copyToClipboard();
}

void TForm12::Cut1Click()
{
    Memo1->cutToClipboard();
}

void TForm12::Paste1Click()
{
    Memo1->pasteFromClipboard();
}

void TForm12::SelectAll1Click()
{
    Memo1->selectAll();
}

void TForm12::U1Click()
{
    Memo1->undoLastEdit();
}

void TForm12::U2Click()
{
    Memo1->setSelText(keyboard::toUpperSimple(Memo1->selText()));
}

void TForm12::L2Click()
{
    Memo1->setSelText(keyboard::toLowerSimple(Memo1->selText()));
}

void TForm12::InsertPhrase(QAction *sender)
{
    // The phrase comes from the table row of the item, never from its
    // caption on screen, which carries an access-key marker.
    for (const phrases::Phrase &phrase : phrases::phraseTable()) {
        if (sender->objectName() == QLatin1String(phrase.name)) {
            Memo1->setSelText(phrases::phraseFromCaption(phrase.captionText()));
            return;
        }
    }
}

void TForm12::T1Click(QAction *sender)
{
    const auto direction = sender->objectName() == QLatin1String("T1") ? translate::Direction::EnglishToRussian
                                                                      : translate::Direction::RussianToEnglish;
    const QString host = translate::checkedHost(m_settings, "translateHost", m_settings.translateHost);
    const QString key = translate::checkedKey(m_settings);
    const QString url = translate::translationRequestUrl(host, key, direction, Memo1->selText());
    QString reply;
    {
        BusyCursor busy;
        reply = httpsGet(url, m_network);
    }
    const QString translation = translate::extractTranslation(reply);
    if (!translation.isEmpty())
        Memo1->setSelText(translation);
}

void TForm12::TRE1Click(QAction *sender)
{
    const auto direction = sender->objectName() == QLatin1String("TER1") ? translate::Direction::EnglishToRussian
                                                                        : translate::Direction::RussianToEnglish;
    const QString host = translate::checkedHost(m_settings, "webTranslateHost", m_settings.webTranslateHost);
    UrlOpener::open(translate::webTranslationLink(host, direction, Memo1->selText()));
}

void TForm12::L1Click()
{
    UrlOpener::open(translate::checkedWebAddress(m_settings, "proTranslationUrl", m_settings.proTranslationUrl));
}

void TForm12::H1Click()
{
    UrlOpener::open(translate::checkedWebAddress(m_settings, "homepageUrl", m_settings.homepageUrl));
}

void TForm12::D3Click()
{
    UrlOpener::open(translate::checkedWebAddress(m_settings, "donateUrl", m_settings.donateUrl));
}

bool TForm12::staysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void TForm12::setStaysOnTop(bool on)
{
    // QWidget::setWindowFlags would hide and re-create the native window;
    // the QWindow's flags move it into or out of the topmost band in place.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    overrideWindowFlags(flags);
    if (QWindow *native = windowHandle())
        native->setFlags(flags);
}

void TForm12::AlwaysOnTop1Click()
{
    // The item toggles its own check mark; the window follows it.
    setStaysOnTop(m_menus.action(QStringLiteral("AlwaysOnTop1"))->isChecked());
}

void TForm12::About1Click()
{
    const bool wasOnTop = staysOnTop();
    if (wasOnTop)
        setStaysOnTop(false);
    {
        TForm1 about;
        about.setWindowIcon(windowIcon());
        about.placeOver(this);
        about.exec();
    }
    if (wasOnTop)
        setStaysOnTop(true);
}
