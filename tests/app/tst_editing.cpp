#include "windowdriver.h"

#include <QClipboard>
#include <QPushButton>
#include <QTemporaryDir>

class EditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void editingKeys_data();
    void editingKeys();
    void undoSequences_data();
    void undoSequences();
    void undoHistorySequences_data();
    void undoHistorySequences();
    void undoHistoryIsRemembered();
    void everyEnterIsOneBreak_data();
    void everyEnterIsOneBreak();
    void redoKeysDoNothing_data();
    void redoKeysDoNothing();
    void clipboardCommands_data();
    void clipboardCommands();
    void copyAllTakesEverythingAndMovesNothing();
    void focusAfterCommands_data();
    void focusAfterCommands();
    void caseConversion_data();
    void caseConversion();
    void clearAllAsks_data();
    void clearAllAsks();
    void clearAllLeavesTheWindowUsable();
};

void EditingTest::init()
{
    QApplication::clipboard()->setText(QStringLiteral("clip"));
}

void EditingTest::editingKeys_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("after");
    QTest::newRow("backspace at the start does nothing") << "|ab" << "Backspace" << "|ab";
    QTest::newRow("backspace deletes one character") << "ab|c" << "Backspace" << "a|c";
    QTest::newRow("backspace after a break joins the lines") << "ab\r\n|cd" << "Backspace" << "ab|cd";
    QTest::newRow("backspace deletes the selection") << "a[bc]d" << "Backspace" << "a|d";
    QTest::newRow("enter inserts CR LF") << "ab|cd" << "Button47" << "ab\r\n|cd";
    QTest::newRow("enter replaces the selection") << "a[bc]d" << "Button47" << "a\r\n|d";
    QTest::newRow("tab inserts a tab") << "a|b" << "Button42" << "a\t|b";
    QTest::newRow("left at the start stays") << "|ab" << "LeftButton" << "|ab";
    QTest::newRow("left moves over a break at once") << "ab\r\n|cd" << "LeftButton" << "ab|\r\ncd";
    QTest::newRow("right at the end stays") << "ab|" << "RightButton" << "ab|";
    QTest::newRow("right moves one") << "a|b" << "RightButton" << "ab|";
    QTest::newRow("up goes a line up") << "ab\r\ncd|" << "UpButton" << "ab|\r\ncd";
    QTest::newRow("down goes a line down") << "a|b\r\ncd" << "DownButton" << "ab\r\nc|d";
    QTest::newRow("down on the last line stays") << "ab\r\nc|d" << "DownButton" << "ab\r\nc|d";
}

void EditingTest::editingKeys()
{
    QFETCH(QString, before);
    QFETCH(QString, key);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, before);
    clickKey(*window, "ShiftLeft");
    keyOf(*window, "Button16")->setFocus();
    clickKey(*window, key);
    QTEST(textState(textArea), "after");
    QCOMPARE(QApplication::focusWidget(), textArea);
    QCOMPARE(keyOf(*window, "ShiftRight")->text(), QString("Shift(On)"));
}

// Steps: "t:xyz" types on the physical keyboard, "k:Name" clicks a key,
// "m:Name" triggers a menu item, "sel:a-b" selects positions a to b.
void EditingTest::undoSequences_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("typing then undo") << "" << QStringList{"t:abc", "m:U1"} << "";
    QTest::newRow("undo twice puts typing back") << "" << QStringList{"t:abc", "m:U1", "k:Button26"} << "abc";
    QTest::newRow("cut, undo, undo") << "hello" << QStringList{"sel:1-3", "m:Cut1", "m:U1", "m:U1"} << "hlo";
    QTest::newRow("cut then undo") << "hello" << QStringList{"sel:1-3", "k:Button7", "k:Button26"} << "hello";
    QTest::newRow("paste then undo") << "ab" << QStringList{"m:Paste1", "m:U1"} << "ab";
    QTest::newRow("key letter then undo stays") << "" << QStringList{"k:Button16", "m:U1"} << u"а"_qs;
    // An on-screen key empties the undo record, so the typing before it stays too.
    QTest::newRow("typed, then an on-screen key, then Undo")
        << "" << QStringList{"t:ab", "k:Button16", "m:U1"} << u"abа"_qs;
    QTest::newRow("enter then undo removes both") << "ab" << QStringList{"k:Button47", "m:U1"} << "ab";
    QTest::newRow("backspace key then undo") << "ab" << QStringList{"k:Backspace", "k:Button26"} << "ab";
    QTest::newRow("clear all then undo") << "" << QStringList{"t:abc", "clear:yes", "m:U1"} << "abc";
    QTest::newRow("clear all then ctrl+z") << "" << QStringList{"t:abc", "clear:yes", "ctrl+z"} << "abc";
    QTest::newRow("clear all, undo, undo") << "" << QStringList{"t:abc", "clear:yes", "m:U1", "m:U1"} << "";
    QTest::newRow("uppercase is not undone") << "ab" << QStringList{"sel:0-2", "m:U2", "m:U1"} << "AB";
    QTest::newRow("undo with nothing recorded") << "ab" << QStringList{"m:U1", "m:U1"} << "ab";
    QTest::newRow("arrows keep the record") << "" << QStringList{"t:ab", "k:LeftButton", "m:U1"} << "";
    QTest::newRow("select all keeps the record") << "" << QStringList{"t:ab", "m:SelectAll1", "m:U1"} << "";
    QTest::newRow("ctrl+z is the same undo") << "" << QStringList{"t:ab", "ctrl+z", "ctrl+z"} << "ab";
    // The clipboard holds "clip".
    QTest::newRow("typed, paste, undo takes back the paste only")
        << "" << QStringList{"t:ab", "m:Paste1", "m:U1"} << "ab";
    QTest::newRow("paste, typed, undo takes back the typing only")
        << "" << QStringList{"m:Paste1", "t:ab", "m:U1"} << "clip";
    QTest::newRow("paste twice, undo takes back the second")
        << "" << QStringList{"m:Paste1", "k:Button22", "m:U1"} << "clip";
    QTest::newRow("cut, backspace, undo takes back the backspace only")
        << "hello" << QStringList{"sel:1-3", "m:Cut1", "t:\b", "m:U1"} << "hlo";
    // Typing in transliteration is typing, however its combinations replace letters.
    QTest::newRow("transliterated typing then undo")
        << "" << QStringList{"m:KeyboardTransliteration", "tl:kasha vkusnaja", "m:U1"} << "";
    QTest::newRow("redo is not reachable") << "" << QStringList{"t:ab", "m:U1", "m:Redo"} << "";
}

namespace {

// Runs the steps of the undo tables on a shown window.
void runSteps(MainWindow &window, const QStringList &steps)
{
    TextArea *textArea = textAreaOf(window);
    for (const QString &step : steps) {
        const QString arg = step.section(u':', 1);
        if (step == "t:\\b") {
            textArea->setFocus();
            QTest::keyClick(textArea, Qt::Key_Backspace);
        } else if (step.startsWith("t:")) {
            textArea->setFocus();
            QTest::keyClicks(textArea, arg);
        } else if (step.startsWith("tl:")) {
            textArea->setFocus();
            typeLatin(textArea, arg);
        } else if (step.startsWith("k:")) {
            clickKey(window, arg);
        } else if (step.startsWith("m:")) {
            actionOf(window, arg)->trigger();
        } else if (step.startsWith("sel:")) {
            textArea->select(arg.section(u'-', 0, 0).toInt(), arg.section(u'-', 1).toInt());
        } else if (step == "clear:yes") {
            clickKey(window, "ClearButton");
            QTRY_COMPARE(visibleMessageBoxes().size(), 1);
            visibleMessageBoxes().first()->button(QMessageBox::Yes)->click();
        } else if (step == "ctrl+z") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        } else if (step == "ctrl+y") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
        } else if (step == "ctrl+shift+z") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        } else if (step == "left") {
            textArea->setFocus();
            QTest::keyClick(textArea, Qt::Key_Left);
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
    }
}

} // namespace

void EditingTest::undoSequences()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    textArea->replaceAllText(start);
    textArea->setSelStart(textArea->length());
    runSteps(*window, steps);
    QTEST(textArea->text(), "text");
}

// With Edit > Undo History on, every kind of edit is taken back step by
// step and put back with Redo. "а" is Button16, "в" Button17.
void EditingTest::undoHistorySequences_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("typed words step by step")
        << "" << QStringList{"t:one two three", "m:U1", "m:U1"} << "one ";
    QTest::newRow("on-screen keys by word")
        << "" << QStringList{"k:Button16", "k:Button17", "k:KeySpace", "k:Button16", "m:U1"} << u"ав "_qs;
    QTest::newRow("on-screen keys all the way back")
        << "" << QStringList{"k:Button16", "k:KeySpace", "k:Button17", "m:U1", "k:Button26"} << "";
    QTest::newRow("a phrase is a step")
        << "" << QStringList{"t:x ", "m:W1", "ctrl+z"} << "x ";
    QTest::newRow("a case change is a step")
        << "ab" << QStringList{"sel:0-2", "m:U2", "m:U1"} << "ab";
    QTest::newRow("a correction is a step")
        << "ghbdtn" << QStringList{"sel:0-6", "m:FixKeyboardLayout", "m:U1"} << "ghbdtn";
    QTest::newRow("transliteration word by word")
        << "" << QStringList{"m:KeyboardTransliteration", "tl:kasha vkusnaja", "m:U1"} << u"каша "_qs;
    QTest::newRow("clear all is a step")
        << "" << QStringList{"t:abc", "clear:yes", "m:U1"} << "abc";
    QTest::newRow("clear all, undo, redo")
        << "" << QStringList{"t:abc", "clear:yes", "m:U1", "m:Redo"} << "";
    QTest::newRow("clear all, then ctrl+z") << "" << QStringList{"t:abc", "clear:yes", "ctrl+z"} << "abc";
    QTest::newRow("paste and cut are steps")
        << "" << QStringList{"t:ab", "m:Paste1", "sel:0-1", "m:Cut1", "m:U1", "m:U1"} << "ab";
    QTest::newRow("a caret move ends a step")
        << "" << QStringList{"t:ab", "left", "t:c", "m:U1"} << "ab";
    QTest::newRow("redo from the menu") << "" << QStringList{"t:one two", "m:U1", "m:U1", "m:Redo"} << "one ";
    QTest::newRow("ctrl+shift+z redoes") << "" << QStringList{"t:one two", "ctrl+z", "ctrl+shift+z"} << "one two";
    QTest::newRow("ctrl+y redoes") << "" << QStringList{"t:one two", "ctrl+z", "ctrl+z", "ctrl+y"} << "one ";
    QTest::newRow("a new edit ends redo") << "" << QStringList{"t:one two", "m:U1", "t:x", "m:Redo"} << "one x";
    QTest::newRow("backspaces are one step") << "abc" << QStringList{"t:\\b", "t:\\b", "m:U1"} << "abc";
}

void EditingTest::undoHistorySequences()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QVERIFY(!actionOf(*window, "Redo")->isEnabled());
    actionOf(*window, "UndoHistory")->trigger();
    QVERIFY(actionOf(*window, "UndoHistory")->isChecked());
    QVERIFY(actionOf(*window, "Redo")->isEnabled());
    textArea->replaceAllText(start);
    textArea->setSelStart(textArea->length());
    runSteps(*window, steps);
    QTEST(textArea->text(), "text");
}

void EditingTest::undoHistoryIsRemembered()
{
    QTemporaryDir home;
    const QString state = home.filePath("state");
    {
        auto window = shownWindow(state);
        QVERIFY(!actionOf(*window, "UndoHistory")->isChecked());
        QCOMPARE(actionOf(*window, "UndoHistory")->text(), QString("Undo &History"));
        QCOMPARE(actionOf(*window, "Redo")->text(), QString("&Redo"));
        actionOf(*window, "UndoHistory")->trigger();
    }
    {
        auto window = shownWindow(state);
        QVERIFY(actionOf(*window, "UndoHistory")->isChecked());
        TextArea *textArea = textAreaOf(*window);
        runSteps(*window, {"t:one two", "m:U1", "m:U1", "m:Redo"});
        QCOMPARE(textArea->text(), QString("one "));
        actionOf(*window, "UndoHistory")->trigger(); // off again: the single level
        runSteps(*window, {"t:x", "m:U1", "m:U1"});
        QCOMPARE(textArea->text(), QString("one x"));
        QVERIFY(!actionOf(*window, "Redo")->isEnabled());
    }
    auto window = shownWindow(state);
    QVERIFY(!actionOf(*window, "UndoHistory")->isChecked());
}

void EditingTest::everyEnterIsOneBreak_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::ShiftModifier | Qt::KeypadModifier);
}

void EditingTest::everyEnterIsOneBreak()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "ab|cd");
    QTest::keyClick(textArea, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(textState(textArea), QString("ab\r\n|cd"));
    QCOMPARE(textArea->paragraphCount(), 2);
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), QString("abcd"));
}

void EditingTest::redoKeysDoNothing_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+Y") << int(Qt::ControlModifier) << int(Qt::Key_Y);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
}

void EditingTest::redoKeysDoNothing()
{
    QFETCH(int, modifiers);
    QFETCH(int, key);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "one");
    QTest::keyClick(textArea, Qt::Key_Space);
    QTest::keyClicks(textArea, "two");
    actionOf(*window, "U1")->trigger();
    const QString undone = textArea->text();
    QVERIFY(undone != "one two");
    QTest::keyClick(textArea, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(textArea->text(), undone);
}

void EditingTest::clipboardCommands_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("copy a selection") << "a[bc]d" << "Copy1" << "a[bc]d" << "bc";
    QTest::newRow("copy nothing keeps the clipboard") << "ab|cd" << "C1" << "ab|cd" << "clip";
    QTest::newRow("copy a line break as CR LF") << "a[b\r\nc]d" << "CopyButton" << "a[b\r\nc]d" << "b\r\nc";
    QTest::newRow("copy keeps a no-break space") << u"[a\u00A0b]"_qs << "Copy1" << u"[a\u00A0b]"_qs
                                                 << u"a\u00A0b"_qs;
    QTest::newRow("cut a selection") << "a[bc]d" << "Cut1" << "a|d" << "bc";
    QTest::newRow("cut nothing") << "ab|cd" << "Button7" << "ab|cd" << "clip";
    QTest::newRow("paste at the caret") << "ab|cd" << "Paste1" << "abclip|cd" << "clip";
    QTest::newRow("paste over the selection") << "a[bc]d" << "Button22" << "aclip|d" << "clip";
    QTest::newRow("select all") << "ab|cd" << "SelectAll1" << "[abcd]" << "clip";
}

void EditingTest::clipboardCommands()
{
    QFETCH(QString, before);
    QFETCH(QString, command);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, before);
    if (QAction *action = window->findChild<QAction *>(command))
        action->trigger();
    else
        clickKey(*window, command);
    QTEST(textState(textArea), "after");
    QTEST(QApplication::clipboard()->text(), "clipboard");
}

void EditingTest::copyAllTakesEverythingAndMovesNothing()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, u"one\r\n[tw]o\u00A0three"_qs);
    clickKey(*window, "Button23");
    QCOMPARE(QApplication::clipboard()->text(), u"one\r\ntwo\u00A0three"_qs);
    QCOMPARE(textState(textArea), u"one\r\n[tw]o\u00A0three"_qs);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button23"));

    textArea->clearText();
    clickKey(*window, "Button23");
    QCOMPARE(QApplication::clipboard()->text(), QString());
}

void EditingTest::focusAfterCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("textAreaGetsFocus");
    const QList<std::pair<const char *, const char *>> keys{
        {"CopyButton", "Copy"}, {"Button7", "Cut"}, {"Button22", "Paste"}, {"Button26", "Undo"}};
    for (const auto &[key, caption] : keys)
        QTest::newRow(qPrintable(QString("%1 key gives the text area the focus").arg(caption))) << key << true;
    const QList<std::pair<const char *, const char *>> items{
        {"Copy1", "Edit > Copy"},          {"Cut1", "Edit > Cut"}, {"Paste1", "Edit > Paste"},
        {"SelectAll1", "Edit > Select All"}, {"U1", "Edit > Undo"}, {"U2", "Uppercase"},
        {"L2", "Lowercase"}};
    for (const auto &[item, caption] : items)
        QTest::newRow(qPrintable(QString("%1 leaves the focus").arg(caption))) << item << false;
}

void EditingTest::focusAfterCommands()
{
    QFETCH(QString, command);
    QFETCH(bool, textAreaGetsFocus);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "a[b]c");
    QWidget *elsewhere = keyOf(*window, "Button16");
    elsewhere->setFocus();
    if (QAction *action = window->findChild<QAction *>(command))
        action->trigger();
    else
        clickKey(*window, command);
    QCOMPARE(QApplication::focusWidget(), textAreaGetsFocus ? textArea : elsewhere);
}

void EditingTest::caseConversion_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("after");
    QTest::newRow("upper, mixed scripts") << u"x[ёлка and Tree 42!]y"_qs << "U2" << u"xЁЛКА AND TREE 42!|y"_qs;
    QTest::newRow("lower, mixed scripts") << u"[ЁЛКА, STRAßE]"_qs << "L2" << u"ёлка, straße|"_qs;
    QTest::newRow("sharp s stays one letter") << u"[straße]"_qs << "U2" << u"STRAßE|"_qs;
    QTest::newRow("across a line break") << u"[ab\r\nвг]"_qs << "U2" << u"AB\r\nВГ|"_qs;
    QTest::newRow("nothing selected") << "ab|c" << "U2" << "ab|c";
}

void EditingTest::caseConversion()
{
    QFETCH(QString, before);
    QFETCH(QString, item);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, before);
    clickKey(*window, "ShiftLeft");
    actionOf(*window, item)->trigger();
    QTEST(textState(textArea), "after");
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("ShiftLeft"));
    QCOMPARE(keyOf(*window, "ShiftLeft")->text(), QString("Shift(On)"));
}

void EditingTest::clearAllAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("after");
    QTest::newRow("yes empties") << int(QMessageBox::Yes) << "|";
    QTest::newRow("no keeps text and selection") << int(QMessageBox::No) << "a[b]c";
}

void EditingTest::clearAllAsks()
{
    QFETCH(int, answer);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "a[b]c");
    clickKey(*window, "ClearButton");
    QTRY_COMPARE(visibleMessageBoxes().size(), 1);
    QMessageBox *box = visibleMessageBoxes().first();
    QCOMPARE(box->windowTitle(), QString("Options"));
    QCOMPARE(box->text(), QString("Are you sure you want to clear the text?"));
    QCOMPARE(box->icon(), QMessageBox::Warning);
    QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
    // Owned by the window and opened over it; not modal.
    QCOMPARE(box->parentWidget(), static_cast<QWidget *>(window.get()));
    QVERIFY(window->frameGeometry().contains(box->frameGeometry().center()));
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QCOMPARE(textState(textArea), QString("a[b]c")); // nothing happens before the answer
    box->button(QMessageBox::StandardButton(answer))->click();
    QTRY_COMPARE(visibleMessageBoxes().size(), 0);
    QTEST(textState(textArea), "after");
    QCOMPARE(window->focusWidget(), textArea);
    QTRY_COMPARE(QApplication::focusWidget(), textArea);
}

void EditingTest::clearAllLeavesTheWindowUsable()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    clickKey(*window, "ClearButton");
    QTRY_COMPARE(visibleMessageBoxes().size(), 1);
    QVERIFY(window->isEnabled());
    QVERIFY(!QApplication::activeModalWidget());
    clickKey(*window, "Button16"); // handled while the question waits
    QCOMPARE(textArea->text(), u"а"_qs);
    clickKey(*window, "ClearButton"); // no second question on top of the first
    QCOMPARE(visibleMessageBoxes().size(), 1);
    visibleMessageBoxes().first()->button(QMessageBox::Yes)->click();
    QTRY_COMPARE(textArea->text(), QString()); // Yes empties what was typed meanwhile too
    QTRY_COMPARE(QApplication::focusWidget(), textArea);
}

QTEST_MAIN(EditingTest)
#include "tst_editing.moc"
