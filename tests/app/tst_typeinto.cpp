// Window > Type into Other Windows on the offscreen platform, with a typer
// that records what would be sent to the window in front.

#include "keytable.h"
#include "noticebar.h"
#include "suggester.h"
#include "typer.h"
#include "windowdriver.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What the typer was asked to send, keys in angle brackets.
struct Sent {
    QString log;
    quint64 focus = 1;
    int keysGivenBack = 0;
    int typers = 0; // alive now
    typeinto::Typer *typer = nullptr;
};

class RecordingTyper : public typeinto::Typer
{
public:
    explicit RecordingTyper(Sent &sent)
        : m_sent(sent)
    {
        ++m_sent.typers;
        m_sent.typer = this;
    }
    ~RecordingTyper() override
    {
        --m_sent.typers;
        m_sent.typer = nullptr;
    }
    int typeCharacters(const QString &characters) override
    {
        m_sent.log += characters;
        return 0;
    }
    bool pressKey(typeinto::Keysym keysym, int times) override
    {
        namespace k = typeinto::keysyms;
        const QString name = keysym == k::backSpace ? "BackSpace"
            : keysym == k::returnKey                ? "Return"
            : keysym == k::tab                      ? "Tab"
            : keysym == k::left                     ? "Left"
            : keysym == k::right                    ? "Right"
                                                    : QString::number(keysym, 16);
        for (int i = 0; i < times; ++i)
            m_sent.log += '<' + name + '>';
        return true;
    }
    void giveKeysBack() override { ++m_sent.keysGivenBack; }
    quint64 focusedWindow() override { return m_sent.focus; }
    void moveFocus(quint64 to)
    {
        m_sent.focus = to;
        focusMoved();
    }

private:
    Sent &m_sent;
};

QStringList shownCandidates(MainWindow &window)
{
    QStringList words;
    for (int i = 1; i <= 5; ++i) {
        auto *button = window.findChild<QPushButton *>(QString("Suggestion%1").arg(i));
        if (button && button->isEnabled())
            words << button->text();
    }
    return words;
}

void clickLetters(MainWindow &window, const QString &letters)
{
    for (QChar c : letters) {
        if (c == u' ') {
            clickKey(window, "KeySpace");
            continue;
        }
        if (c.isUpper())
            clickKey(window, "ShiftLeft");
        const keyboard::Key *key = keyboard::letterKey(c.toLower().unicode());
        QVERIFY2(key, qPrintable(QString(c)));
        clickKey(window, key->objectName());
    }
}

// Another program's window has the keyboard, as it would on X11 while
// this window never takes it.
void anotherWindowInFront()
{
    QApplication::setActiveWindow(nullptr);
    QTRY_VERIFY(!QApplication::activeWindow());
}

} // namespace

class TypeIntoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lastWindowItemOffAtFirst();
    void theKeysTypeIntoTheWindowInFront();
    void nothingGoesWhileThisWindowHasTheKeyboard();
    void suggestionsFollowWhatWasTypedThereAndNothingIsLearned();
    void phrasesAndSymbolsTypeThere();
    void whereItCannotWorkItIsGreyedAndSaysWhy();
    void offscreenHasNoTyperOfItsOwn();
    void rememberedAndOnBeforeTheWindowShows();

private:
    std::unique_ptr<MainWindow> window();
    QString statePath() const { return m_state.filePath("Pellavine/state"); }
    QString learnedPath() const { return m_data.filePath("Pellavine/learned-words.txt"); }
    RecordingTyper *typer() const { return static_cast<RecordingTyper *>(m_sent.typer); }

    QTemporaryDir m_data;
    QTemporaryDir m_state;
    Sent m_sent;
};

void TypeIntoTest::init()
{
    qputenv("XDG_DATA_DIRS", QByteArray(PELLAVINE_TEST_DATA) + "/models");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    m_sent = Sent();
    typeinto::setTyperFactory([this] { return typeinto::TyperOrWhyNot{std::make_unique<RecordingTyper>(m_sent), {}}; });
}

void TypeIntoTest::cleanup()
{
    QFile::remove(statePath());
    QFile::remove(learnedPath());
    typeinto::setTyperFactory({});
}

std::unique_ptr<MainWindow> TypeIntoTest::window()
{
    return shownWindow(statePath());
}

// The last item of the Window menu, after every item it had; off at first.
void TypeIntoTest::lastWindowItemOffAtFirst()
{
    auto w = window();
    auto *menu = w->findChild<QMenu *>("Options1");
    QVERIFY(menu);
    QCOMPARE(menu->actions().constLast()->objectName(), QString("TypeIntoOtherWindows"));
    QAction *item = actionOf(*w, "TypeIntoOtherWindows");
    QCOMPARE(QString(item->text()).remove('&'), QString("Type into Other Windows"));
    QVERIFY(item->isCheckable() && !item->isChecked() && item->isEnabled());
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCOMPARE(m_sent.typers, 0); // nothing loaded until it is switched on
}

// The on-screen keys' characters and editing keys go to the window in
// front; the case keys stay this window's own; its text stays as it was.
void TypeIntoTest::theKeysTypeIntoTheWindowInFront()
{
    auto w = window();
    textAreaOf(*w)->replaceAllText(u"своё"_qs);
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    QVERIFY(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCOMPARE(m_sent.typers, 1);
    anotherWindowInFront();
    clickLetters(*w, u"Привет"_qs);
    QCOMPARE(m_sent.log, u"Привет"_qs);
    QVERIFY(!w->caseState().shiftOn);
    clickKey(*w, "Backspace");
    clickKey(*w, "Button47"); // Enter
    clickKey(*w, "Button42"); // Tab
    clickKey(*w, "LeftButton");
    QCOMPARE(m_sent.log, u"Привет<BackSpace><Return><Tab><Left>"_qs);
    QCOMPARE(textAreaOf(*w)->text(), u"своё"_qs);
    QFile state(statePath());
    QVERIFY(state.open(QIODevice::ReadOnly));
    QVERIFY(state.readAll().split('\n').contains("typeIntoOtherWindows=on"));
    // Off: the keys type here again, the window takes the keyboard, the
    // typer goes (and with it every key it lent).
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCOMPARE(m_sent.typers, 0);
    textAreaOf(*w)->setSelStart(textAreaOf(*w)->length());
    clickLetters(*w, u"ж"_qs);
    QCOMPARE(textAreaOf(*w)->text(), u"своёж"_qs);
    QCOMPARE(m_sent.log, u"Привет<BackSpace><Return><Tab><Left>"_qs);
}

// Keys sent while this window has the keyboard would type into it: none
// go, and the bar says what to do.
void TypeIntoTest::nothingGoesWhileThisWindowHasTheKeyboard()
{
    auto w = window();
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    clickLetters(*w, u"п"_qs);
    QCOMPARE(m_sent.log, QString());
    QCOMPARE(textAreaOf(*w)->text(), QString());
    QVERIFY(w->findChild<NoticeBar *>()->message().contains("click in the window to type into first"));
}

// The strip reads what was typed into the window in front since its focus
// came; a taken word types its rest, a mark goes before its space; nothing
// typed there is learned (a field may be a password's).
void TypeIntoTest::suggestionsFollowWhatWasTypedThereAndNothingIsLearned()
{
    {
        auto w = window();
        actionOf(*w, "WordSuggestions")->trigger();
        w->suggester()->waitUntilLoaded();
        actionOf(*w, "TypeIntoOtherWindows")->trigger();
        anotherWindowInFront();
        clickLetters(*w, u"пи"_qs);
        QTRY_VERIFY(!shownCandidates(*w).isEmpty());
        const QString first = shownCandidates(*w).front();
        QVERIFY2(first.startsWith(u"пи"_qs), qPrintable(first));
        w->findChild<QPushButton *>("Suggestion1")->click();
        QCOMPARE(m_sent.log, first + u' ');
        clickKey(*w, "EqualsButton"); // ,
        QCOMPARE(m_sent.log, first + u" <BackSpace>, "_qs);
        // Typed to its end here, it would be learned; there it is not.
        clickLetters(*w, u"зюкабра "_qs);
        clickLetters(*w, u"зю"_qs);
        QVERIFY(!shownCandidates(*w).contains(u"зюкабра"_qs));
        QVERIFY(shownCandidates(*w).isEmpty() || shownCandidates(*w).front().startsWith(u"зю"_qs));
        // Another window has the keyboard: what was typed is not before its caret.
        m_sent.log.clear();
        typer()->moveFocus(2);
        clickKey(*w, "EqualsButton");
        QCOMPARE(m_sent.log, u","_qs);
        QVERIFY(textAreaOf(*w)->text().isEmpty());
        w->close();
    }
    QFile learned(learnedPath());
    QVERIFY(!learned.exists() || learned.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(learned.readAll());
    QVERIFY2(!words.contains(u"зюкабра"_qs) && !words.contains(u"письмо"_qs), qPrintable(words));
}

void TypeIntoTest::phrasesAndSymbolsTypeThere()
{
    auto w = window();
    actionOf(*w, "WordSuggestions")->trigger();
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    anotherWindowInFront();
    actionOf(*w, "Hi1")->trigger();
    QCOMPARE(m_sent.log, u"Привет"_qs);
    clickKey(*w, "KeySpace");
    w->findChild<QPushButton *>("SymbolEmDash")->click();
    QCOMPARE(m_sent.log, u"Привет \u2014"_qs);
    // The stress mark after the vowel of the word begun, the caret staying.
    clickKey(*w, "KeySpace");
    clickLetters(*w, u"прив"_qs);
    m_sent.log.clear();
    w->findChild<QPushButton *>("SymbolStress")->click();
    QCOMPARE(m_sent.log, u"<Left>\u0301<Right>"_qs);
    QCOMPARE(textAreaOf(*w)->text(), QString());
}

void TypeIntoTest::whereItCannotWorkItIsGreyedAndSaysWhy()
{
    typeinto::setTyperFactory([] { return typeinto::TyperOrWhyNot{nullptr, "The X server has no XTEST extension."}; });
    auto w = window();
    QAction *item = actionOf(*w, "TypeIntoOtherWindows");
    item->trigger();
    QVERIFY(!item->isChecked());
    QVERIFY(!item->isEnabled());
    QCOMPARE(item->toolTip(), QString("The X server has no XTEST extension."));
    QVERIFY(!w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(w->findChild<NoticeBar *>()->message().contains("XTEST"));
    anotherWindowInFront();
    clickLetters(*w, u"п"_qs);
    QCOMPARE(textAreaOf(*w)->text(), u"п"_qs);
}

void TypeIntoTest::offscreenHasNoTyperOfItsOwn()
{
    typeinto::setTyperFactory({});
    auto w = window();
    QAction *item = actionOf(*w, "TypeIntoOtherWindows");
    QVERIFY(!item->isEnabled());
    QCOMPARE(item->toolTip(), QString("Works on X11 only (this is offscreen)."));
}

// Remembered, and on again before the window shows: the window manager
// never hands it the keyboard.
void TypeIntoTest::rememberedAndOnBeforeTheWindowShows()
{
    {
        auto w = window();
        actionOf(*w, "TypeIntoOtherWindows")->trigger();
    }
    QCOMPARE(m_sent.typers, 0);
    MainWindow again(nullptr, statePath());
    QVERIFY(again.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(actionOf(again, "TypeIntoOtherWindows")->isChecked());
    QCOMPARE(m_sent.typers, 1);
}

QTEST_MAIN(TypeIntoTest)
#include "tst_typeinto.moc"
