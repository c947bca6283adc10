#include "windowdriver.h"

#include <QPushButton>

class AccessibilityTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyHasASpokenName_data();
    void everyKeyHasASpokenName();
    void keyboardOnlyTyping();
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
