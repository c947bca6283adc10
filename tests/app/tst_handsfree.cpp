// Typing without clicking in the real window: a key pressed by resting the
// pointer on it (once, a fill showing the time), and the keys scanned with
// one or two switches, the strip's words first, the switches never typing.
// Both go by the window's clock, held here: time moves only as a test
// advances it, so no test waits for a hover or a step.

#include "clock.h"
#include "suggester.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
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
    void theStripIsScannedFirst();
    void bothRemembered();

private:
    std::unique_ptr<MainWindow> windowWith(const char *switchName, const std::function<void(translate::Settings &)> &set);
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

// The switches as the keyboard gives them, to the widget with the focus.
void pressSwitch(Qt::Key key)
{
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

handsfree::Clock *clockOf(MainWindow &window)
{
    auto *clock = window.findChild<handsfree::Clock *>(QStringLiteral("HandsFreeClock"));
    if (!clock)
        qFatal("no clock for hovering and scanning");
    return clock;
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
                                                      const std::function<void(translate::Settings &)> &set)
{
    auto window = shownWindow(m_dir.filePath("state"));
    clockOf(*window)->setHeld(true);
    translate::Settings settings;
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
    auto window = windowWith("HoverToClick", [](translate::Settings &s) { s.hoverClickMs = "300"; });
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
    auto window = windowWith("HoverToClick", [](translate::Settings &s) { s.hoverClickMs = "300"; });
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
    QTest::newRow("wrapped past the last row") << 6 << 1 << "Key1" << u"1"_qs;
    QTest::newRow("the arrows after the bottom row") << 5 << 8 << "LeftButton" << u"ab"_qs; // caret moved: typed before b
}

// From no highlight: Step to the row, Pick, Step along, Pick presses it.
void HandsFreeTest::twoSwitchesTypeTheKeyCounted()
{
    QFETCH(int, steps);
    QFETCH(int, along);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    auto window = windowWith("ScanThroughKeys", [](translate::Settings &s) { s.scanSwitches = "2"; });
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
    auto window = windowWith("ScanThroughKeys", [](translate::Settings &s) { s.scanStepMs = "300"; });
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
    auto window = windowWith("ScanThroughKeys", [](translate::Settings &s) {
        s.scanSwitches = "2";
        s.scanStepKey = "F5";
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

// A mouse button set as Pick picks wherever it is pressed in the window.
void HandsFreeTest::aMouseButtonPicks()
{
    auto window = windowWith("ScanThroughKeys", [](translate::Settings &s) {
        s.scanSwitches = "2";
        s.scanPickMouse = "right";
    });
    TextArea *text = textAreaOf(*window);
    pressSwitch(Qt::Key_Return);
    QTest::mouseClick(text->focusProxy() ? text->focusProxy() : text, Qt::RightButton, {}, QPoint(30, 30));
    QVERIFY(frames(*window, keyOf(*window, "Button2")));
    QTest::mouseClick(keyOf(*window, "Button42"), Qt::RightButton);
    QCOMPARE(text->text(), u"ё"_qs);
    QVERIFY(!QApplication::activePopupWidget()); // no context menu came
}

// With suggestions on, the strip's words are the first row: a word costs
// one row and one key.
void HandsFreeTest::theStripIsScannedFirst()
{
    auto window = windowWith("ScanThroughKeys", [](translate::Settings &s) { s.scanSwitches = "2"; });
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
    // The symbols come next, then the keys.
    pressSwitch(Qt::Key_Return);
    pressSwitch(Qt::Key_Return);
    QVERIFY(highlightOf(*window)->accessibleName().contains("Stress mark"));
    pressSwitch(Qt::Key_Return);
    QVERIFY(highlightOf(*window)->accessibleName().startsWith("Row 3"));
}

// Both are remembered in the state file.
void HandsFreeTest::bothRemembered()
{
    {
        auto window = windowWith("HoverToClick", [](translate::Settings &) {});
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

QTEST_MAIN(HandsFreeTest)
#include "tst_handsfree.moc"
