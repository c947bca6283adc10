#include "windowdriver.h"

#include <QAccessible>
#include <QPushButton>

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyHasASpokenName_data();
    void everyKeyHasASpokenName();
    void keyboardOnlyTyping();
    void caseKeysAreToggleButtons();
    void textAreaAndIndicatorHaveNames();
    void enterAndSpacePressTheFocusedKey_data();
    void enterAndSpacePressTheFocusedKey();
};

void AccessibilityTest::everyKeyHasASpokenName_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::newRow("letter") << "Button4" << u"Ж"_qs;
    QTest::newRow("comma") << "EqualsButton" << ",";
    QTest::newRow("up arrow") << "UpButton" << "Up arrow";
    QTest::newRow("left arrow") << "LeftButton" << "Left arrow";
    QTest::newRow("down arrow") << "DownButton" << "Down arrow";
    QTest::newRow("right arrow") << "RightButton" << "Right arrow";
    QTest::newRow("command") << "Button23" << "Copy All";
}

void AccessibilityTest::everyKeyHasASpokenName()
{
    QFETCH(QString, key);
    MainWindow window;
    QTEST(keyOf(window, key)->accessibleName(), "name");
    for (QPushButton *button : window.findChildren<QPushButton *>())
        QVERIFY2(!button->accessibleName().trimmed().isEmpty(), qPrintable(button->objectName()));
}

void AccessibilityTest::keyboardOnlyTyping()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    // Out of the text area with Ctrl+Tab, to the first key in the table's order.
    QTest::keyClick(textArea, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Key1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(textArea->text(), u"ё"_qs);
    QCOMPARE(QApplication::focusWidget(), textArea);
    // Back from the text area to the last key with Ctrl+Shift+Tab.
    QTest::keyClick(textArea, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button26"));
}

// Through the interface screen readers use: both Shift keys are told apart,
// and on/off is the checked state while the captions stay as they were.
void AccessibilityTest::caseKeysAreToggleButtons()
{
    auto window = shownWindow();
    auto spoken = [&](const char *key) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(keyOf(*window, key));
        return a ? a->text(QAccessible::Name) + (a->state().checkable ? (a->state().checked ? ":on" : ":off") : ":plain")
                 : QString("none");
    };
    QCOMPARE(spoken("ShiftLeft"), QString("Left Shift:off"));
    QCOMPARE(spoken("ShiftRight"), QString("Right Shift:off"));
    QCOMPARE(spoken("CapsLock"), QString("Caps Lock:off"));
    clickKey(*window, "ShiftRight");
    QCOMPARE(spoken("ShiftLeft"), QString("Left Shift:on"));
    QCOMPARE(keyOf(*window, "ShiftLeft")->text(), QString("Shift(On)"));
    clickKey(*window, "CapsLock");
    QCOMPARE(spoken("CapsLock"), QString("Caps Lock:on"));
    QCOMPARE(spoken("ShiftLeft"), QString("Left Shift:off"));
    QCOMPARE(keyOf(*window, "CapsLock")->text(), QString("Caps Lock(On)"));
    QCOMPARE(spoken("Button16"), u"А:plain"_qs);
    // Toggling through the accessible action presses the key.
    QAccessibleInterface *caps = QAccessible::queryAccessibleInterface(keyOf(*window, "CapsLock"));
    QVERIFY(caps->actionInterface());
    caps->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(spoken("CapsLock"), QString("Caps Lock:off"));
}

void AccessibilityTest::textAreaAndIndicatorHaveNames()
{
    auto window = shownWindow();
    QCOMPARE(QAccessible::queryAccessibleInterface(textAreaOf(*window))->text(QAccessible::Name), QString("Text"));
    QAccessibleInterface *indicator = QAccessible::queryAccessibleInterface(window->findChild<QWidget *>("Panel1"));
    QCOMPARE(indicator->text(QAccessible::Name), QString("Physical keyboard: Latin (as printed on your keys). Click to switch Latin / Russian (Ctrl+Shift+K)"));
    actionOf(*window, "KeyboardJcuken")->trigger();
    QCOMPARE(indicator->text(QAccessible::Name), u"Physical keyboard: Russian ЙЦУКЕН. Click to switch Latin / Russian (Ctrl+Shift+K)"_qs);
}

void AccessibilityTest::enterAndSpacePressTheFocusedKey_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void AccessibilityTest::enterAndSpacePressTheFocusedKey()
{
    QFETCH(int, key);
    auto window = shownWindow();
    QAbstractButton *shift = keyOf(*window, "ShiftLeft");
    shift->setFocus();
    QTest::keyClick(shift, Qt::Key(key));
    QTRY_COMPARE(shift->text(), QString("Shift(On)"));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
