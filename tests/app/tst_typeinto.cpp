// Window > Type into Other Windows on the offscreen platform, with a typer
// that records what would be sent to the window in front.

#include "clientarea.h"
#include "handsfreesettings.h"
#include "keytable.h"
#include "noticebar.h"
#include "suggester.h"
#include "typeintocontroller.h"
#include "typer.h"
#include "windowdriver.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWindow>
#include <QTest>

namespace {

// What the typer was asked to send, keys in angle brackets.
struct Sent {
    QString log;
    quint64 focus = 1;
    int keysGivenBack = 0;
    std::vector<std::vector<typeinto::Keysym>> taken; // the switches' keys the typer holds
    bool anotherProgramHasThem = false; // as the X server answers a grab
    quint64 activeElsewhere = 0; // the window manager's active window, another program's
    QList<quint64> activated;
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
        // What it took goes with it, as the X server lets a connection's grabs go.
        m_sent.taken.clear();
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
    bool takeKeys(const std::vector<std::vector<typeinto::Keysym>> &keys) override
    {
        m_sent.taken = keys;
        return keys.empty() || !m_sent.anotherProgramHasThem;
    }
    quint64 activeWindowElsewhere() override { return m_sent.activeElsewhere; }
    void activate(quint64 window) override { m_sent.activated << window; }
    // A taken key pressed, as the X server tells the typer.
    void pressTaken(int which) { keyTaken(which); }
    void moveFocus(quint64 to)
    {
        m_sent.focus = to;
        focusMoved();
    }

private:
    Sent &m_sent;
};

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

// Another program's window takes the keyboard, as the platform tells it:
// a window of no widget of this program's.
void anotherProgramTakesTheKeyboard(QWindow &other)
{
    other.show();
    other.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!QApplication::activeWindow());
}

// Pick and Step as the typer tells of them: the first taken key and the second.
constexpr int pickKey = 0;
constexpr int stepKey = 1;

using Keysyms = std::vector<std::vector<typeinto::Keysym>>;

} // namespace

Q_DECLARE_METATYPE(Keysyms)

namespace {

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
    void theSwitchesAreTakenOnlyWhileBothAreOn_data();
    void theSwitchesAreTakenOnlyWhileBothAreOn();
    void scanningTakesTheSwitchesFromTheWindowInFront_data();
    void scanningTakesTheSwitchesFromTheWindowInFront();
    void theSwitchesScanAndTypeThere();
    void hoverTypesThereAndTakesNoKeyboard();
    void aSwitchAnotherProgramHasIsSaidOnce();
    void aDialogOfItsOwnGivesTheKeyboardBack();
    void aDialogWaitingTakesTheSwitchesFirst();

private:
    std::unique_ptr<MainWindow> window();
    QString statePath() const { return m_state.filePath("Pellavine/state"); }
    QString learnedPath() const { return m_data.filePath("Pellavine/learned-words.txt"); }
    RecordingTyper *typer() const { return static_cast<RecordingTyper *>(m_sent.typer); }
    // Scanning with two switches, Pick and Step on `pick` and `step`, while
    // typing into another program's window.
    std::unique_ptr<MainWindow> scanningWindow(const QString &pick = "Space", const QString &step = "Return");
    // Scans to the key named `name` by the switches the typer took.
    void scanTo(MainWindow &window, const QString &name);

    QTemporaryDir m_data;
    QTemporaryDir m_state;
    Sent m_sent;
    QWindow m_otherProgram;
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
    m_otherProgram.hide();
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
    // Nothing loaded until it is switched on, scanning or not.
    actionOf(*w, "ScanThroughKeys")->trigger();
    QCOMPARE(m_sent.typers, 0);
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

std::unique_ptr<MainWindow> TypeIntoTest::scanningWindow(const QString &pick, const QString &step)
{
    auto w = window();
    clockOf(*w)->setHeld(true);
    settings::Settings chosen;
    chosen.filePath = m_state.filePath("settings.ini");
    chosen.set(handsfree::setting::scanSwitches, "2");
    chosen.set(handsfree::setting::hoverClickMs, "300");
    chosen.set(handsfree::setting::scanPickKey, pick);
    chosen.set(handsfree::setting::scanStepKey, step);
    w->setSettings(chosen);
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    anotherWindowInFront();
    actionOf(*w, "ScanThroughKeys")->trigger();
    return w;
}

void TypeIntoTest::scanTo(MainWindow &window, const QString &name)
{
    const ClientArea::ButtonRows rows = window.findChild<ClientArea *>()->pressRows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t along = 0; along < rows[row].size(); ++along) {
            if (rows[row][along]->objectName() != name)
                continue;
            for (std::size_t i = 0; i <= row; ++i)
                typer()->pressTaken(stepKey);
            typer()->pressTaken(pickKey);
            for (std::size_t i = 0; i < along; ++i)
                typer()->pressTaken(stepKey);
            typer()->pressTaken(pickKey);
            return;
        }
    }
    QFAIL(qPrintable("no key " + name + " is scanned"));
}

void TypeIntoTest::theSwitchesAreTakenOnlyWhileBothAreOn_data()
{
    // Steps from both off, another program's window in front: "typing" and
    // "scanning" switch those items, "keys" names F7 and F8 for Pick and
    // Step, "end" is the program ending.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<Keysyms>("taken");
    const Keysyms first{{0xffc2}, {0xffc3}}; // F5, F6
    const Keysyms other{{0xffc4}, {0xffc5}}; // F7, F8
    QTest::newRow("both on") << "typing scanning" << first;
    QTest::newRow("scanning on first") << "scanning typing" << first;
    QTest::newRow("typing only") << "typing" << Keysyms{};
    QTest::newRow("scanning only: nothing loaded") << "scanning" << Keysyms{};
    QTest::newRow("scanning off") << "typing scanning scanning" << Keysyms{};
    QTest::newRow("typing off") << "typing scanning typing" << Keysyms{};
    QTest::newRow("both off") << "typing scanning scanning typing" << Keysyms{};
    QTest::newRow("off and on again") << "typing scanning scanning scanning" << first;
    QTest::newRow("keys changed while both on") << "typing scanning keys" << other;
    QTest::newRow("keys changed, scanning off") << "typing scanning scanning keys" << Keysyms{};
    QTest::newRow("keys changed, then scanning on") << "typing keys scanning" << other;
    QTest::newRow("keys changed, then typing on") << "scanning keys typing" << other;
    QTest::newRow("ended") << "typing scanning end" << Keysyms{};
    QTest::newRow("keys changed after the end") << "typing scanning end keys" << Keysyms{};
}

// The typer holds the switches' keys exactly while Type into Other
// Windows and Scan Through Keys are both on, the keys the settings name
// now; never once the program ends.
void TypeIntoTest::theSwitchesAreTakenOnlyWhileBothAreOn()
{
    QFETCH(QString, steps);
    QFETCH(Keysyms, taken);
    auto w = window();
    const auto chooseKeys = [this, &w](const QString &pick, const QString &step) {
        settings::Settings chosen;
        chosen.filePath = m_state.filePath("settings.ini");
        chosen.set(handsfree::setting::scanSwitches, "2");
        chosen.set(handsfree::setting::scanPickKey, pick);
        chosen.set(handsfree::setting::scanStepKey, step);
        w->setSettings(chosen);
    };
    chooseKeys("F5", "F6");
    anotherWindowInFront();
    for (const QString &step : steps.split(u' ')) {
        if (step == "typing") {
            actionOf(*w, "TypeIntoOtherWindows")->trigger();
            anotherWindowInFront(); // turned on from its menu, this window had the keyboard
        } else if (step == "scanning") {
            actionOf(*w, "ScanThroughKeys")->trigger();
        } else if (step == "keys") {
            chooseKeys("F7", "F8");
        } else if (step == "end") {
            w->findChild<TypeIntoController *>()->giveKeysBack();
        } else {
            QFAIL(qPrintable("no step " + step));
        }
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE(m_sent.taken, taken);
    QCoreApplication::processEvents();
    QCOMPARE(m_sent.taken, taken);
}

void TypeIntoTest::scanningTakesTheSwitchesFromTheWindowInFront_data()
{
    QTest::addColumn<QString>("pick");
    QTest::addColumn<QString>("step");
    QTest::addColumn<Keysyms>("taken");
    QTest::newRow("Space and Enter, the defaults (both Enters)")
        << "Space" << "Return" << Keysyms{{0x20}, {0xff0d, 0xff8d}};
    QTest::newRow("keys of one's own") << "F5" << "F6" << Keysyms{{0xffc2}, {0xffc3}};
    QTest::newRow("Pick on Enter, Step on Space") << "Enter" << "Space" << Keysyms{{0xff0d, 0xff8d}, {0x20}};
    QTest::newRow("letters, as their small ones") << "A" << "b" << Keysyms{{'a'}, {'b'}};
    QTest::newRow("one key for both: the defaults") << "F5" << "F5" << Keysyms{{0x20}, {0xff0d, 0xff8d}};
}

// While both are on and another program's window has the keyboard, the
// typer holds Pick's and Step's keys; they go back when this window has
// the keyboard, when either is turned off, and when the program ends.
void TypeIntoTest::scanningTakesTheSwitchesFromTheWindowInFront()
{
    QFETCH(QString, pick);
    QFETCH(QString, step);
    QFETCH(Keysyms, taken);
    auto w = scanningWindow(pick, step);
    QCOMPARE(m_sent.taken, taken);
    {
        // A window of this program's has the keyboard: its keys are its own
        // as ever (a dialog's fields).
        QDialog dialog(w.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY(m_sent.taken.empty());
        anotherProgramTakesTheKeyboard(m_otherProgram);
        QTRY_COMPARE(m_sent.taken, taken);
    }
    // Scanning off and on.
    actionOf(*w, "ScanThroughKeys")->trigger();
    QVERIFY(m_sent.taken.empty());
    actionOf(*w, "ScanThroughKeys")->trigger();
    QCOMPARE(m_sent.taken, taken);
    // Typing into other windows off: the typer goes, with what it took;
    // on again with scanning on, they are taken at once.
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    QCOMPARE(m_sent.typers, 0);
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    anotherWindowInFront();
    QTRY_COMPARE(m_sent.taken, taken);
    // New keys in the settings are taken instead.
    settings::Settings other;
    other.filePath = m_state.filePath("settings.ini");
    other.set(handsfree::setting::scanSwitches, "2");
    other.set(handsfree::setting::scanPickKey, "F7");
    other.set(handsfree::setting::scanStepKey, "F8");
    w->setSettings(other);
    QCOMPARE(m_sent.taken, (Keysyms{{0xffc4}, {0xffc5}}));
    // The program ends (as on SIGTERM or Exit): given back before the
    // display goes, and not taken again as its windows go.
    w->findChild<TypeIntoController *>()->giveKeysBack();
    QVERIFY(m_sent.taken.empty());
    QDialog closing(w.get());
    closing.show();
    closing.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&closing));
    anotherProgramTakesTheKeyboard(m_otherProgram);
    QCoreApplication::processEvents();
    QVERIFY(m_sent.taken.empty());
}

// Scanning with the switches taken types "да" into the window in front;
// the switches type nothing there or here, and a Pick of the space bar
// types a space there.
void TypeIntoTest::theSwitchesScanAndTypeThere()
{
    auto w = scanningWindow();
    scanTo(*w, keyboard::letterKey(u'д')->objectName());
    scanTo(*w, keyboard::letterKey(u'а')->objectName());
    QCOMPARE(m_sent.log, u"да"_qs);
    scanTo(*w, "KeySpace");
    QCOMPARE(m_sent.log, u"да "_qs);
    QCOMPARE(textAreaOf(*w)->text(), QString());
    QVERIFY(!QApplication::activeWindow());
    QVERIFY(w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    // Off, a key the typer still told of scans nothing.
    actionOf(*w, "ScanThroughKeys")->trigger();
    typer()->pressTaken(stepKey);
    typer()->pressTaken(pickKey);
    QCOMPARE(m_sent.log, u"да "_qs);
}

// Resting the pointer on a key types it into the window in front once;
// the keyboard stays there.
void TypeIntoTest::hoverTypesThereAndTakesNoKeyboard()
{
    auto w = window();
    clockOf(*w)->setHeld(true);
    settings::Settings chosen;
    chosen.filePath = m_state.filePath("settings.ini");
    chosen.set(handsfree::setting::hoverClickMs, "300");
    w->setSettings(chosen);
    actionOf(*w, "TypeIntoOtherWindows")->trigger();
    anotherWindowInFront();
    actionOf(*w, "HoverToClick")->trigger();
    QAbstractButton *letter = keyOf(*w, keyboard::letterKey(u'н')->objectName());
    QTest::mouseMove(letter, QPoint(10, 10));
    QCoreApplication::processEvents();
    clockOf(*w)->advance(299);
    QCOMPARE(m_sent.log, QString());
    clockOf(*w)->advance(1);
    QCOMPARE(m_sent.log, u"н"_qs);
    clockOf(*w)->advance(900);
    QCOMPARE(m_sent.log, u"н"_qs);
    QVERIFY(!QApplication::activeWindow());
    QCOMPARE(textAreaOf(*w)->text(), QString());
}

// A switch's key another program took first (a desktop's shortcut) stays
// its own: the bar says so once, not at each change of the keyboard's window.
void TypeIntoTest::aSwitchAnotherProgramHasIsSaidOnce()
{
    m_sent.anotherProgramHasThem = true;
    auto w = scanningWindow();
    auto *notice = w->findChild<NoticeBar *>();
    QVERIFY2(notice->message().contains("another program has taken the key of a scanning switch"),
             qPrintable(notice->message()));
    notice->tell({});
    {
        QDialog dialog(w.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_VERIFY(m_sent.taken.empty());
        anotherProgramTakesTheKeyboard(m_otherProgram);
        QTRY_VERIFY(!m_sent.taken.empty());
    }
    QCOMPARE(notice->message(), QString());
}

// A dialog of this program's that took the keyboard from the window typed
// into gives it back as it goes, where the window manager gives it to
// none: a user of switches could not click there. Not where the user
// clicked another program's window meanwhile.
void TypeIntoTest::aDialogOfItsOwnGivesTheKeyboardBack()
{
    auto w = scanningWindow();
    m_sent.activeElsewhere = 7;
    anotherProgramTakesTheKeyboard(m_otherProgram);
    {
        QDialog save(w.get());
        save.show();
        save.activateWindow();
        m_sent.activeElsewhere = 0; // the window manager names the dialog
        QVERIFY(QTest::qWaitForWindowActive(&save));
        QTRY_VERIFY(m_sent.taken.empty());
        save.hide();
        QTRY_COMPARE(m_sent.activated, QList<quint64>{7});
    }
    m_sent.activated.clear();
    {
        QDialog question(w.get());
        question.show();
        question.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&question));
        // Another program's window clicked, the question still standing.
        m_sent.activeElsewhere = 9;
        anotherProgramTakesTheKeyboard(m_otherProgram);
        QTRY_VERIFY(!m_sent.taken.empty());
        question.hide();
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCOMPARE(m_sent.activated, QList<quint64>{});
}

// A dialog of this program's waiting for an answer is scanned by the
// switches taken from the window in front, with the keyboard or without
// it (a moment before it has it, or another window clicked meanwhile).
void TypeIntoTest::aDialogWaitingTakesTheSwitchesFirst()
{
    auto w = scanningWindow();
    QDialog question(w.get());
    auto *answers = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &question);
    connect(answers, &QDialogButtonBox::accepted, &question, &QDialog::accept);
    connect(answers, &QDialogButtonBox::rejected, &question, &QDialog::reject);
    question.open();
    anotherProgramTakesTheKeyboard(m_otherProgram);
    QTRY_VERIFY(!m_sent.taken.empty());
    typer()->pressTaken(stepKey); // Cancel, the safe answer, first
    typer()->pressTaken(pickKey);
    QVERIFY(!question.isVisible());
    QCOMPARE(question.result(), int(QDialog::Rejected));
    QCOMPARE(m_sent.log, QString()); // nothing typed behind it
}

QTEST_MAIN(TypeIntoTest)
#include "tst_typeinto.moc"
