// Typing without clicking in the real window: a key pressed by resting the
// pointer on it (once, a fill showing the time), and the keys scanned with
// one or two switches, the strip's words first, the switches never typing.
// Both go by the window's clock, held here: time moves only as a test
// advances it, so no test waits for a hover or a step.

#include "handsfreesettings.h"
#include "keyrows.h"
#include "noticebar.h"
#include "suggester.h"
#include "windowdriver.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

class HandsFreeTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void hoverPressesAKeyOnce();
    void hoverPressesNothingElse();
    void twoSwitchesTypeTheKeyCounted_data();
    void twoSwitchesTypeTheKeyCounted();
    void oneSwitchStepsByItself();
    void theSwitchesDoNotTypeOtherKeysDo();
    void aMouseButtonPicks();
    void aPressBesideTheKeysIsThePointers_data();
    void aPressBesideTheKeysIsThePointers();
    void theStripIsScannedFirst();
    void bothRemembered();
    void aQuestionIsScannedSafeAnswerFirst_data();
    void aQuestionIsScannedSafeAnswerFirst();
    void theLastRowRestsTheScanning_data();
    void theLastRowRestsTheScanning();
    void theLastRowsCommands();
    void aDialogFromTheLastRowIsScanned();
    void theLastRowIsThereWhileScanning();
    void oneKeyForPickAndStepIsRefused();

private:
    std::unique_ptr<MainWindow> windowWith(const char *switchName, const std::function<void(settings::Settings &)> &set);
    QTemporaryDir m_dir;
};

namespace {

QWidget *highlightOf(MainWindow &window)
{
    return window.findChild<QWidget *>(QStringLiteral("ScanHighlight"));
}

bool highlightShown(MainWindow &window)
{
    QWidget *frame = highlightOf(window);
    return frame && frame->isVisible();
}

// The switches as the keyboard gives them, to the widget with the focus
// (once a window has it again, after a question closed).
void pressSwitch(Qt::Key key)
{
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() || QApplication::activeWindow(); }))
        qWarning("no window has the keyboard");
    QWidget *target = QApplication::focusWidget();
    QTest::keyClick(target ? target : QApplication::activeWindow(), key);
}

// The frame stands around `widget` (a few pixels out on every side).
bool frames(MainWindow &window, QWidget *widget)
{
    QWidget *frame = highlightOf(window);
    if (!frame || !frame->isVisible())
        return false;
    const QRect around(frame->mapTo(&window, QPoint(0, 0)), frame->size());
    const QRect key(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    return around.contains(key) && around.adjusted(8, 8, -8, -8).width() <= key.width();
}

// The time the pointer rests or the highlight waits, passing at once.
void advance(MainWindow &window, int ms)
{
    QCoreApplication::processEvents();
    clockOf(window)->advance(ms);
    QCoreApplication::processEvents();
}

} // namespace

void HandsFreeTest::init()
{
    qputenv("XDG_DATA_DIRS", QByteArray(PELLAVINE_TEST_DATA) + "/models");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath("data")));
    QFile::remove(m_dir.filePath("state"));
}

std::unique_ptr<MainWindow> HandsFreeTest::windowWith(const char *switchName,
                                                      const std::function<void(settings::Settings &)> &set)
{
    auto window = shownWindow(m_dir.filePath("state"));
    clockOf(*window)->setHeld(true);
    settings::Settings settings;
    settings.filePath = m_dir.filePath("settings.ini");
    set(settings);
    window->setSettings(settings);
    QAction *item = actionOf(*window, switchName);
    if (!item->isChecked())
        item->trigger();
    textAreaOf(*window)->setFocus();
    return window;
}

// Resting on a key presses it once, a fill growing over it meanwhile; it
// presses again only after the pointer has left and come back.
void HandsFreeTest::hoverPressesAKeyOnce()
{
    auto window = windowWith("HoverToClick", [](settings::Settings &s) { s.set(handsfree::setting::hoverClickMs, "300"); });
    TextArea *text = textAreaOf(*window);
    QAbstractButton *letter = keyOf(*window, "Button16"); // а
    QTest::mouseMove(letter, QPoint(20, 20));
    advance(*window, 150);
    QWidget *fill = window->findChild<QWidget *>("HoverFill");
    QVERIFY(fill && fill->isVisible());
    QCOMPARE(fill->parentWidget(), letter);
    QCOMPARE(text->text(), QString()); // half the time: not yet
    advance(*window, 150);
    QCOMPARE(text->text(), u"а"_qs);
    // Resting on, and moving a little on it: no second press.
    advance(*window, 500);
    QTest::mouseMove(letter, QPoint(30, 22));
    advance(*window, 500);
    QCOMPARE(text->text(), u"а"_qs);
    // Away to the next key and back: pressed again.
    QTest::mouseMove(keyOf(*window, "Button27"), QPoint(20, 20)); // п
    advance(*window, 300);
    QCOMPARE(text->text(), u"ап"_qs);
    QTest::mouseMove(letter, QPoint(20, 20));
    advance(*window, 300);
    QCOMPARE(text->text(), u"апа"_qs);
}

// The text area is never pressed by hovering, nor a key while a menu is
// open over the window; off, resting presses nothing.
void HandsFreeTest::hoverPressesNothingElse()
{
    auto window = windowWith("HoverToClick", [](settings::Settings &s) { s.set(handsfree::setting::hoverClickMs, "300"); });
    TextArea *text = textAreaOf(*window);
    QTest::mouseMove(text, QPoint(40, 40));
    advance(*window, 800);
    QCOMPARE(text->text(), QString());
    actionOf(*window, "HoverToClick")->trigger();
    QVERIFY(!actionOf(*window, "HoverToClick")->isChecked());
    QTest::mouseMove(keyOf(*window, "Button16"), QPoint(20, 20));
    advance(*window, 800);
    QCOMPARE(text->text(), QString());
}

void HandsFreeTest::twoSwitchesTypeTheKeyCounted_data()
{
    QTest::addColumn<int>("steps");   // Step presses to its row, from none
    QTest::addColumn<int>("along");   // Step presses along the row
    QTest::addColumn<QString>("key"); // what the key is
    QTest::addColumn<QString>("typed");
    QTest::newRow("the first key") << 1 << 0 << "Button2" << u"ё"_qs;
    QTest::newRow("along the second row") << 2 << 3 << "Button11" << u"у"_qs;
    QTest::newRow("the home row") << 3 << 4 << "Button16" << u"а"_qs;
    QTest::newRow("the space bar") << 5 << 3 << "KeySpace" << u" "_qs;
    QTest::newRow("wrapped past the last row") << 7 << 1 << "Key1" << u"1"_qs; // the row of commands is last
    QTest::newRow("the arrows after the bottom row") << 5 << 8 << "LeftButton" << u"ab"_qs; // caret moved: typed before b
}

// From no highlight: Step to the row, Pick, Step along, Pick presses it.
void HandsFreeTest::twoSwitchesTypeTheKeyCounted()
{
    QFETCH(int, steps);
    QFETCH(int, along);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) { s.set(handsfree::setting::scanSwitches, "2"); });
    TextArea *text = textAreaOf(*window);
    if (key == "LeftButton")
        setTextState(text, "ab|");
    QVERIFY(!highlightShown(*window));
    for (int i = 0; i < steps; ++i)
        pressSwitch(Qt::Key_Return);
    QVERIFY(highlightShown(*window));
    pressSwitch(Qt::Key_Space);
    for (int i = 0; i < along; ++i)
        pressSwitch(Qt::Key_Return);
    QVERIFY(frames(*window, keyOf(*window, key)));
    // A screen reader hears the key highlighted.
    QVERIFY(!highlightOf(*window)->accessibleName().isEmpty());
    pressSwitch(Qt::Key_Space);
    if (key == "LeftButton")
        QCOMPARE(textState(text), u"a|b"_qs);
    else
        QCOMPARE(text->text(), typed);
    // Back at the rows, nothing highlighted until the next Step.
    QVERIFY(!highlightShown(*window));
}

// One switch: the highlight moves by itself; Pick goes into the row and
// presses the key highlighted.
void HandsFreeTest::oneSwitchStepsByItself()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) { s.set(handsfree::setting::scanStepMs, "300"); });
    TextArea *text = textAreaOf(*window);
    QVERIFY(frames(*window, keyOf(*window, "Backspace")) || highlightShown(*window));
    // Round the rows until the second is highlighted, then into it.
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 1"));
    advance(*window, 299);
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 1"));
    advance(*window, 1);
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 2"));
    pressSwitch(Qt::Key_Space);
    QVERIFY(frames(*window, keyOf(*window, "Button42")));
    advance(*window, 300);
    QVERIFY(frames(*window, keyOf(*window, "Button9"))); // й
    pressSwitch(Qt::Key_Space);
    QCOMPARE(text->text(), u"й"_qs);
    // Starts again at the first row.
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 1"));
}

// While scanning, Space and Enter are the switches and type nothing;
// every other key types as before, and off, they type again.
void HandsFreeTest::theSwitchesDoNotTypeOtherKeysDo()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) {
        s.set(handsfree::setting::scanSwitches, "2");
        s.set(handsfree::setting::scanStepKey, "F5");
    });
    TextArea *text = textAreaOf(*window);
    QTest::keyClicks(text, "ab");
    pressSwitch(Qt::Key_Return); // no longer a switch: types
    pressSwitch(Qt::Key_F5);     // Step
    QVERIFY(highlightShown(*window));
    pressSwitch(Qt::Key_Space); // Pick: the first row's first key
    QCOMPARE(text->text(), u"ab\r\n"_qs);
    actionOf(*window, "ScanThroughKeys")->trigger();
    QVERIFY(!highlightShown(*window));
    QTest::keyClick(text, Qt::Key_Space);
    QCOMPARE(text->text(), u"ab\r\n "_qs);
}

// A mouse button set as Pick picks wherever it is pressed on the keys,
// whichever key the pointer is on.
void HandsFreeTest::aMouseButtonPicks()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) {
        s.set(handsfree::setting::scanSwitches, "2");
        s.set(handsfree::setting::scanPickMouse, "right");
    });
    TextArea *text = textAreaOf(*window);
    pressSwitch(Qt::Key_Return);
    QTest::mouseClick(keyOf(*window, "Button16"), Qt::RightButton); // а, on another row
    QVERIFY(frames(*window, keyOf(*window, "Button2")));
    QTest::mouseClick(keyOf(*window, "Button42"), Qt::RightButton);
    QCOMPARE(text->text(), u"ё"_qs);
    QVERIFY(!QApplication::activePopupWidget()); // no context menu came
}

// Beside the keys (the menu bar, the text area) the Pick button is the
// pointer's as ever: a menu opens, the caret moves, and the highlight
// stays where it was.
void HandsFreeTest::aPressBesideTheKeysIsThePointers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("where");
    QTest::addColumn<bool>("popup"); // a menu opens
    QTest::newRow("left on the menu bar") << "left" << "menu bar" << true;
    QTest::newRow("left on the text") << "left" << "text" << false;
    QTest::newRow("right on the text") << "right" << "text" << true;
}

void HandsFreeTest::aPressBesideTheKeysIsThePointers()
{
    QFETCH(QString, button);
    QFETCH(QString, where);
    QFETCH(bool, popup);
    auto window = windowWith("ScanThroughKeys", [&button](settings::Settings &s) {
        s.set(handsfree::setting::scanSwitches, "2");
        s.set(handsfree::setting::scanPickMouse, button);
    });
    TextArea *text = textAreaOf(*window);
    setTextState(text, "|ab");
    pressSwitch(Qt::Key_Return);
    const QString before = highlightOf(*window)->accessibleName();
    QVERIFY(before.startsWith("Row 1"));
    const Qt::MouseButton pressed = button == "left" ? Qt::LeftButton : Qt::RightButton;
    if (where == "menu bar") {
        QMenuBar *bar = window->menuBar();
        QTest::mouseClick(bar, pressed, {}, bar->actionGeometry(bar->actions().first()).center());
    } else if (pressed == Qt::RightButton) {
        rightClick(text, text->rect().center());
    } else {
        // Below the line: the caret goes to its end.
        const QPoint at = text->rect().center();
        QWidget *under = text->childAt(at);
        QVERIFY(under);
        QTest::mouseClick(under, pressed, {}, under->mapFrom(text, at));
    }
    if (popup)
        QTRY_VERIFY(QApplication::activePopupWidget());
    else
        QCOMPARE(textState(text), u"ab|"_qs); // the caret went where it was clicked
    if (QWidget *menu = QApplication::activePopupWidget())
        menu->close();
    QCOMPARE(highlightOf(*window)->accessibleName(), before);
    QCOMPARE(text->text(), u"ab"_qs);
}

// With suggestions on, the strip's words are the first row: a word costs
// one row and one key; its symbols come after the keys, so no key waits
// for them.
void HandsFreeTest::theStripIsScannedFirst()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) { s.set(handsfree::setting::scanSwitches, "2"); });
    actionOf(*window, "WordSuggestions")->trigger();
    window->suggester()->waitUntilLoaded();
    TextArea *text = textAreaOf(*window);
    textAreaOf(*window)->setFocus();
    clickKey(*window, "Button27"); // п
    auto *first = window->findChild<QPushButton *>("Suggestion1");
    QTRY_VERIFY(first && first->isEnabled());
    const QString word = first->text();
    pressSwitch(Qt::Key_Return);
    QVERIFY2(highlightOf(*window)->accessibleName().startsWith("Row 1: Suggestion 1"),
             qPrintable(highlightOf(*window)->accessibleName()));
    pressSwitch(Qt::Key_Space);
    QVERIFY(frames(*window, first));
    pressSwitch(Qt::Key_Space);
    QVERIFY2(text->text().startsWith(word), qPrintable(text->text() + " / " + word));
    // The keys come next, the symbols after the last row of keys.
    pressSwitch(Qt::Key_Return);
    pressSwitch(Qt::Key_Return);
    QVERIFY2(highlightOf(*window)->accessibleName().startsWith("Row 2"),
             qPrintable(highlightOf(*window)->accessibleName()));
    QVERIFY(!highlightOf(*window)->accessibleName().contains("Stress mark"));
    const int keyRows = int(handsfree::keyRows().size());
    for (int row = 2; row < keyRows + 2; ++row)
        pressSwitch(Qt::Key_Return);
    QVERIFY2(highlightOf(*window)->accessibleName().startsWith(QStringLiteral("Row %1").arg(keyRows + 2)),
             qPrintable(highlightOf(*window)->accessibleName()));
    QVERIFY(highlightOf(*window)->accessibleName().contains("Stress mark"));
}

// Both are remembered in the state file.
void HandsFreeTest::bothRemembered()
{
    {
        auto window = windowWith("HoverToClick", [](settings::Settings &) {});
        actionOf(*window, "ScanThroughKeys")->trigger();
    }
    QFile state(m_dir.filePath("state"));
    QVERIFY(state.open(QIODevice::ReadOnly));
    const QByteArray kept = state.readAll();
    QVERIFY2(kept.contains("hoverClick=on") && kept.contains("scanKeys=on"), kept.constData());
    auto again = shownWindow(m_dir.filePath("state"));
    QVERIFY(actionOf(*again, "HoverToClick")->isChecked());
    QVERIFY(actionOf(*again, "ScanThroughKeys")->isChecked());
    QVERIFY(highlightShown(*again));
}


namespace {

// The window's question on screen, once it is.
QMessageBox *questionShown()
{
    if (!QTest::qWaitFor([] { return visibleMessageBoxes().size() == 1; }))
        return nullptr;
    return visibleMessageBoxes().first();
}

// The highlight drawn in a dialog, when it frames `button`.
bool framesIn(QWidget *dialog, QAbstractButton *button)
{
    auto *frame = dialog->findChild<QWidget *>(QStringLiteral("ScanHighlight"), Qt::FindDirectChildrenOnly);
    if (!frame || !frame->isVisible())
        return false;
    const QRect around(frame->mapTo(dialog, QPoint(0, 0)), frame->size());
    return around.contains(QRect(button->mapTo(dialog, QPoint(0, 0)), button->size()))
        && around.adjusted(8, 8, -8, -8).width() <= button->width();
}

// To Clear All and a Pick on it, by switches alone: the bottom row of keys
// is the fifth, Clear All its first key.
void pickClearAll(MainWindow &window, bool twoSwitches)
{
    if (twoSwitches) {
        for (int i = 0; i < 5; ++i)
            pressSwitch(Qt::Key_Return);
    } else {
        advance(window, 4 * 1000);
    }
    pressSwitch(Qt::Key_Space);
    QVERIFY(frames(window, keyOf(window, "ClearButton")));
    pressSwitch(Qt::Key_Space);
}

} // namespace

// Clear All's question is scanned like keys, No first: a switch alone never
// answers Yes, and No is reached with as few presses as Yes; what was
// cleared comes back with Ctrl+Z.
void HandsFreeTest::aQuestionIsScannedSafeAnswerFirst_data()
{
    QTest::addColumn<int>("switches");
    QTest::addColumn<QString>("answer"); // "s" Step, "t" a step's time, "p" Pick
    QTest::addColumn<QString>("result"); // "asked": the question still open
    QTest::newRow("two: Pick alone answers nothing") << 2 << "pp" << "asked";
    QTest::newRow("two: the first Step is No") << 2 << "sp" << "kept";
    QTest::newRow("two: Yes on purpose") << 2 << "ssp" << "cleared";
    QTest::newRow("two: round to No again") << 2 << "sssp" << "kept";
    QTest::newRow("one: No first") << 1 << "p" << "kept";
    QTest::newRow("one: Yes a step later") << 1 << "tp" << "cleared";
    QTest::newRow("one: round to No again") << 1 << "ttttp" << "kept";
    QTest::newRow("one: waiting answers nothing") << 1 << "tttttttt" << "asked";
}

void HandsFreeTest::aQuestionIsScannedSafeAnswerFirst()
{
    QFETCH(int, switches);
    QFETCH(QString, answer);
    QFETCH(QString, result);
    auto window = windowWith("ScanThroughKeys", [switches](settings::Settings &s) {
        s.set(handsfree::setting::scanSwitches, QString::number(switches));
    });
    TextArea *text = textAreaOf(*window);
    setTextState(text, u"Привет, мир|"_qs);
    pickClearAll(*window, switches == 2);
    QMessageBox *question = questionShown();
    QVERIFY(question);
    QCOMPARE(question->objectName(), QString("ClearAllQuestion"));
    QAbstractButton *no = question->button(QMessageBox::No);
    QAbstractButton *yes = question->button(QMessageBox::Yes);
    // One switch: No is highlighted at once; two: nothing until a Step.
    QCOMPARE(framesIn(question, no), switches == 1);
    QVERIFY(!framesIn(question, yes));
    QPointer<QMessageBox> asked(question);
    for (const QChar action : answer) {
        if (action == u's')
            pressSwitch(Qt::Key_Return);
        else if (action == u't')
            advance(*window, 1000);
        else
            pressSwitch(Qt::Key_Space);
        if (asked && asked->isVisible() && action == u's')
            QVERIFY(framesIn(asked, no) || framesIn(asked, yes));
    }
    if (result == "asked") {
        QVERIFY(asked && asked->isVisible());
        QCOMPARE(text->text(), u"Привет, мир"_qs);
        asked->button(QMessageBox::No)->click();
        return;
    }
    QTRY_VERIFY(!asked || !asked->isVisible());
    QCOMPARE(text->text(), result == "kept" ? u"Привет, мир"_qs : QString());
    // Back at the keys, the switches scan them again.
    if (result == "cleared") {
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text->text(), u"Привет, мир"_qs);
    }
    pressSwitch(Qt::Key_Return);
    QVERIFY(highlightShown(*window));
    QCOMPARE(highlightOf(*window)->parentWidget(), window.get());
}

// The last row's Stop Scanning rests it: nothing is highlighted or steps,
// a notice says how to go on, and the next switch goes on.
void HandsFreeTest::theLastRowRestsTheScanning_data()
{
    QTest::addColumn<int>("switches");
    QTest::addColumn<Qt::Key>("goOn");
    QTest::newRow("two switches, Step goes on at the first row") << 2 << Qt::Key_Return;
    QTest::newRow("two switches, Pick goes on") << 2 << Qt::Key_Space;
    QTest::newRow("one switch, Pick goes on") << 1 << Qt::Key_Space;
}

void HandsFreeTest::theLastRowRestsTheScanning()
{
    QFETCH(int, switches);
    QFETCH(Qt::Key, goOn);
    auto window = windowWith("ScanThroughKeys", [switches](settings::Settings &s) {
        s.set(handsfree::setting::scanSwitches, QString::number(switches));
    });
    TextArea *text = textAreaOf(*window);
    if (switches == 2) {
        for (int i = 0; i < 6; ++i)
            pressSwitch(Qt::Key_Return);
    } else {
        advance(*window, 5 * 1000);
    }
    QCOMPARE(highlightOf(*window)->accessibleName(), u"Row 6: Stop Scanning, Undo, Copy All, Save"_qs);
    pressSwitch(Qt::Key_Space);
    QVERIFY(frames(*window, keyOf(*window, "ScanStop")));
    pressSwitch(Qt::Key_Space);
    QVERIFY(!highlightShown(*window));
    auto *notice = window->findChild<NoticeBar *>();
    QVERIFY(notice && notice->message().contains("Scanning stopped"));
    advance(*window, 10 * 1000);
    QVERIFY(!highlightShown(*window));
    QVERIFY(actionOf(*window, "ScanThroughKeys")->isChecked()); // resting, not off
    pressSwitch(goOn);
    QCOMPARE(text->text(), QString()); // the switch typed nothing
    QVERIFY(!notice->message().contains("Scanning stopped"));
    if (switches == 1 || goOn == Qt::Key_Return)
        QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 1"));
    else
        QVERIFY(!highlightShown(*window)); // two switches: the next Step highlights
    if (switches == 1) {
        advance(*window, 1000);
        QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 2"));
    }
}

// Undo and Copy All from the last row, by two switches.
void HandsFreeTest::theLastRowsCommands()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) { s.set(handsfree::setting::scanSwitches, "2"); });
    TextArea *text = textAreaOf(*window);
    QTest::keyClicks(text, "abc");
    const auto run = [&window](int along) {
        for (int i = 0; i < 6; ++i)
            pressSwitch(Qt::Key_Return);
        pressSwitch(Qt::Key_Space);
        for (int i = 0; i < along; ++i)
            pressSwitch(Qt::Key_Return);
        pressSwitch(Qt::Key_Space);
    };
    QGuiApplication::clipboard()->clear();
    run(2); // Copy All
    QCOMPARE(QGuiApplication::clipboard()->text(), u"abc"_qs);
    run(1); // Undo
    QCOMPARE(text->text(), QString());
    run(1); // Undo again: the single level puts it back
    QCOMPARE(text->text(), u"abc"_qs);
}

// Save from the last row opens the Save dialog, which is scanned by its
// buttons, Cancel first: a switch user can leave it and come back.
void HandsFreeTest::aDialogFromTheLastRowIsScanned()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) { s.set(handsfree::setting::scanSwitches, "2"); });
    TextArea *text = textAreaOf(*window);
    QTest::keyClicks(text, "abc");
    QString first;
    bool cancelled = false;
    whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
        pressSwitch(Qt::Key_Return);
        auto *frame = dialog->findChild<QWidget *>(QStringLiteral("ScanHighlight"), Qt::FindDirectChildrenOnly);
        first = frame ? frame->accessibleName() : QString();
        pressSwitch(Qt::Key_Space);
        cancelled = !dialog->isVisible();
        if (!cancelled)
            dialog->reject();
    });
    for (int i = 0; i < 6; ++i)
        pressSwitch(Qt::Key_Return);
    pressSwitch(Qt::Key_Space);
    for (int i = 0; i < 3; ++i)
        pressSwitch(Qt::Key_Return);
    QVERIFY(frames(*window, keyOf(*window, "ScanSave")));
    pressSwitch(Qt::Key_Space);
    QCOMPARE(first, u"Cancel"_qs);
    QVERIFY(cancelled);
    // The window in front again (a window manager's doing; here the test's).
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    pressSwitch(Qt::Key_Return);
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 1"));
    QCOMPARE(text->text(), u"abc"_qs);
}

// The row of commands is under the keys while scanning, the window as much
// taller; each caption fits. Off, it is gone and the window as designed.
void HandsFreeTest::theLastRowIsThereWhileScanning()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &) {});
    QWidget *client = window->centralWidget();
    QTRY_COMPARE(client->size(), QSize(757, 380 + 47));
    const QRect bottomKey(keyOf(*window, "ClearButton")->mapTo(client, QPoint(0, 0)),
                          keyOf(*window, "ClearButton")->size());
    for (const char *name : {"ScanStop", "ScanUndo", "ScanCopyAll", "ScanSave"}) {
        QAbstractButton *button = keyOf(*window, name);
        const QRect placed(button->mapTo(client, QPoint(0, 0)), button->size());
        QVERIFY2(placed.top() > bottomKey.bottom() && client->rect().contains(placed), name);
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) + 6 <= button->width(), name);
        QCOMPARE(button->height(), bottomKey.height());
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    actionOf(*window, "ScanThroughKeys")->trigger();
    QTRY_COMPARE(client->size(), QSize(757, 380));
    QTRY_VERIFY(!window->findChild<QWidget *>("ScanStop"));
}

// A settings file naming one key for Pick and Step (written by hand): the
// switches are Space and Enter, and a notice says why.
void HandsFreeTest::oneKeyForPickAndStepIsRefused()
{
    auto window = windowWith("ScanThroughKeys", [](settings::Settings &s) {
        s.set(handsfree::setting::scanSwitches, "2");
        s.set(handsfree::setting::scanPickKey, "F5");
        s.set(handsfree::setting::scanStepKey, "F5");
    });
    TextArea *text = textAreaOf(*window);
    auto *notice = window->findChild<NoticeBar *>();
    QVERIFY(notice && notice->message().contains("one key for both Pick and Step"));
    pressSwitch(Qt::Key_Return); // Step
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 1"));
    pressSwitch(Qt::Key_Space); // Pick: into the row
    pressSwitch(Qt::Key_Space); // Pick: ё
    QCOMPARE(text->text(), u"ё"_qs);
    // Named apart again, they are the switches; the notice goes.
    settings::Settings apart;
    apart.filePath = m_dir.filePath("settings.ini");
    apart.set(handsfree::setting::scanSwitches, "2");
    apart.set(handsfree::setting::scanPickKey, "F5");
    apart.set(handsfree::setting::scanStepKey, "F6");
    window->setSettings(apart);
    QVERIFY(!notice->message().contains("one key for both Pick and Step"));
    pressSwitch(Qt::Key_F6);
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 1"));
    pressSwitch(Qt::Key_F5);
    pressSwitch(Qt::Key_F5);
    QCOMPARE(text->text(), u"ёё"_qs);
}

QTEST_MAIN(HandsFreeTest)
#include "tst_handsfree.moc"
