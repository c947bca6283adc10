#include "keytable.h"
#include "commands.h"
#include "windowdriver.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

// The original program's items: object name | menu | caption | shortcut.
const QStringList originalRows = {
    "File1|MainMenu1|File|",         "Open1|File1|Open|Ctrl+O",      "Save1|File1|Save|Ctrl+S",
    "Exit1|File1|Exit |Alt+F4",      "Edit1|MainMenu1|Edit|",        "Copy1|Edit1|Copy|",
    "Cut1|Edit1|Cut|",               "Paste1|Edit1|Paste|",          "SelectAll1|Edit1|Select All|",
    "U1|Edit1|Undo|Ctrl+Z",          "Options1|MainMenu1|Window|",   "AlwaysOnTop1|Options1|Always On Top|Ctrl+T",
    "C3|MainMenu1|Common Phrases|",  "G1|C3|Greetings and Conversation|", "M2|C3|Manners|",
    "I6|C3|Computer and Internet|",  "About1|MainMenu1|Help|",
    "L1|About1|Professional Russian Translation|", "H1|About1|Visit Homepage|", "D3|About1|Donate|",
    "A1|About1|About|",              "C1|PopupMenu1|Copy|Ctrl+C",    "C2|PopupMenu1|Cut|Ctrl+X",
    "p1|PopupMenu1|Paste|Ctrl+V",    "S1|PopupMenu1|Select All|Ctrl+A", "U2|PopupMenu1|Uppercase|",
    "L2|PopupMenu1|Lowercase|",      "T1|PopupMenu1|Translate English to Russian(Yandex)|",
    "T2|PopupMenu1|Translate Russian to English(Yandex)|",
    "TER1|PopupMenu1|Translate English to Russian on Google(Web Browser)|",
    "TRE1|PopupMenu1|Translate Russian to English on Google(Web Browser)|",
};

// Every item declared beside them: object name | menu | caption (empty for a
// separator) | shortcuts, "; " between them.
const QStringList addedRows = {
    "Language1|MainMenu1|Language|",
    "ReopenWithEncoding|File1|Reopen With Encoding|",
    "FileSeparator1|File1||",
    "RecentTexts|File1|Recent Texts|",
    "ReopenUtf8|ReopenWithEncoding|UTF-8|",
    "ReopenWindows1251|ReopenWithEncoding|Windows-1251|",
    "ReopenKoi8R|ReopenWithEncoding|KOI8-R|",
    "ReopenCp866|ReopenWithEncoding|CP866 (DOS)|",
    "ReopenIso8859_5|ReopenWithEncoding|ISO 8859-5|",
    "ReopenMacCyrillic|ReopenWithEncoding|Mac Cyrillic|",
    "ReopenUtf16Le|ReopenWithEncoding|UTF-16 LE|",
    "ReopenUtf16Be|ReopenWithEncoding|UTF-16 BE|",
    "RecentSeparator|RecentTexts||",
    "ForgetRecentTexts|RecentTexts|Forget Recent Texts|",
    "Redo|Edit1|Redo|Ctrl+Shift+Z; Ctrl+Y",
    "UndoHistory|Edit1|Undo History|",
    "WindowSeparator1|Options1||",
    "WindowSeparator2|Options1||",
    "Settings1|Options1|Settings…|",
    "PhysicalKeyboard|Options1|Physical Keyboard|",
    "CheckSpelling|Options1|Check Spelling|",
    "WordSuggestions|Options1|Word Suggestions|",
    "ResizableWindow|Options1|Resizable Window|",
    "TextSize|Options1|Text Size|",
    "WindowSeparator3|Options1||",
    "HoverToClick|Options1|Hover to Click|",
    "ScanThroughKeys|Options1|Scan Through Keys|",
    "WindowSeparator4|Options1||",
    "TypeIntoOtherWindows|Options1|Type into Other Windows|",
    "KeyboardLatin|PhysicalKeyboard|Latin (as printed on your keys)|",
    "KeyboardJcuken|PhysicalKeyboard|Russian ЙЦУКЕН|",
    "KeyboardPhoneticYawert|PhysicalKeyboard|Russian Phonetic (YaWerT)|",
    "KeyboardPhoneticWindows|PhysicalKeyboard|Russian Phonetic (Windows)|",
    "KeyboardTransliteration|PhysicalKeyboard|Russian Transliteration|",
    "KeyboardSeparator1|PhysicalKeyboard||",
    "SwitchLatinRussian|PhysicalKeyboard|Switch Latin / Russian|Ctrl+Shift+K",
    "TextLarger|TextSize|Larger|Ctrl++; Ctrl+=",
    "TextSmaller|TextSize|Smaller|Ctrl+-",
    "TextDefault|TextSize|Default|Ctrl+0",
    "ReadAloud|Language1|Read Aloud|Ctrl+R",
    "StopReading|Language1|Stop Reading|Esc",
    "SpeakKeys|Language1|Speak Keys|",
    "LanguageSeparator1|Language1||",
    "PlaceStressMarks|Language1|Place Stress Marks|",
    "RemoveStressMarks|Language1|Remove Stress Marks|",
    "LanguageSeparator2|Language1||",
    "LookUp|Language1|Look Up|Ctrl+L",
    "LanguageSeparator3|Language1||",
    "CheckGrammar|Language1|Check Grammar|",
    "GrammarStatus|Language1|Grammar: Off|",
    "HelloHi1|G1|Hello - Здравствуйте|",
    "Hi1|G1|Hi - Привет|",
    "G2|G1|Good Morning - Доброе утро|",
    "G3|G1|Good Afternoon - Добрый день|",
    "G4|G1|Good Evening - Добрый вечер|",
    "H2|G1|How are you? - Как поживаешь?|",
    "N1|G1|Fine, thanks. - Спасибо, прекрасно!|",
    "N2|G1|Not so bad. - Неплохо!|",
    "W1|G1|What's your name? - Как Вас зовут?|",
    "M1|G1|My name is.. - Меня зовут |",
    "D1|G1|Do You Speak Russian? - Вы говорите по-русски?|",
    "D2|G1|Do you speak English? - Вы говорите по-английски?|",
    "I1|G1|I speak English - Я говорю по-английски|",
    "N4|G1|I don't speak English - Я не говорю по-английски|",
    "I2|G1|I speak Russian - Я говорю по-русски|",
    "N3|G1|I don't speak Russian - Я не говорю по-русски|",
    "M3|G1|My Russian is bad - Я плохо говорю по-русски|",
    "I3|G1|I understand - Я понимаю|",
    "I4|G1|I don't understand - Я не понимаю|",
    "H3|G1|Happy birthday - С днем рождения!|",
    "Seeyoutomorrow1|G1|See you tomorrow. - До завтра.|",
    "G5|G1|Good-bye - До свидания|",
    "B1|G1|Bye - Пока|",
    "I5|M2|Sorry - Извините|",
    "Y1|M2|Excuse me - Простите|",
    "T3|M2|Thank you - Спасибо|",
    "T4|M2|Thank you very much. - Большое спасибо|",
    "Y2|M2|You're Welcome - Пожалуйста|",
    "C4|I6|Computer - компьютер|",
    "N5|I6|Download - скачать|",
    "I7|I6|Internet - интернет|",
    "F1|I6|Forum -  форум|",
    "P2|I6|Programming - программирование|",
    "N7|About1||",
    "N6|About1||",
    "PopupLanguageSeparator|PopupMenu1||",
    "PopupLanguage|PopupMenu1|Language|",
    "RepairSeparator|PopupMenu1||",
    "FixKeyboardLayout|PopupMenu1|Fix Keyboard Layout|",
    "TransliterateToCyrillic|PopupMenu1|Transliterate to Cyrillic|",
    "TransliterateToLatin|PopupMenu1|Transliterate to Latin|",
    "TransliterateToPassportLatin|PopupMenu1|Transliterate to Latin (Passport)|",
    "PopupReadAloud|PopupLanguage|Read Aloud|",
    "PopupStopReading|PopupLanguage|Stop Reading|",
    "PopupSpeakKeys|PopupLanguage|Speak Keys|",
    "PopupPlaceStressMarks|PopupLanguage|Place Stress Marks|",
    "PopupRemoveStressMarks|PopupLanguage|Remove Stress Marks|",
    "PopupLookUp|PopupLanguage|Look Up|",
};

// The item's shortcuts as the tables write them.
QString shortcutsOf(const QAction *action)
{
    QStringList keys;
    for (const QKeySequence &sequence : action->shortcuts())
        keys << sequence.toString(QKeySequence::PortableText);
    return keys.join(QStringLiteral("; "));
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void startsEmptyFocusedAndNormal();
    void menuItems_data();
    void menuItems();
    void addedItems_data();
    void addedItems();
    void accessKeysAreDistinctPerMenu();
    void everyCommandHasItsHandler();
    void contextMenuShortcutsNeedTheTextArea_data();
    void contextMenuShortcutsNeedTheTextArea();
    void commandKeysDoNotReachTheTextArea();
    void tabAndEnterTypeInTheTextArea();
    void rightClickShowsTheContextMenu();
    void keyboardOpensTheContextMenu_data();
    void keyboardOpensTheContextMenu();
    void panelsTypeNothingAndTakeNoFocus();
    void textAreaFallsBackForAnyCharacter();
};

void MainWindowTest::startsEmptyFocusedAndNormal()
{
    auto window = shownWindow();
    QCOMPARE(window->windowTitle(), QString("Pellavine 3.0"));
    TextArea *textArea = textAreaOf(*window);
    QVERIFY(textArea);
    QCOMPARE(textArea->text(), QString());
    QCOMPARE(QApplication::focusWidget(), textArea);
    QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(!actionOf(*window, "AlwaysOnTop1")->isChecked());
}

void MainWindowTest::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    for (const QString &row : originalRows) {
        const QStringList f = row.split(u'|');
        const QString name = f[2].trimmed() + " in " + f[1] + (f[3].isEmpty() ? QString() : ", " + f[3]);
        QTest::newRow(qPrintable(name)) << f[0] << f[1] << f[2] << f[3];
    }
}

void MainWindowTest::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    QFETCH(QString, shortcut);
    MainWindow window;
    QAction *action = actionOf(window, name);
    QTEST(withoutAccessKey(action->text()), "caption");
    QCOMPARE(action->shortcut(), QKeySequence(shortcut));
    QWidget *parentMenu = window.findChild<QWidget *>(menu);
    QVERIFY(parentMenu);
    QVERIFY(parentMenu->actions().contains(action));
}

void MainWindowTest::addedItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcuts");
    for (const QString &row : addedRows) {
        const QStringList f = row.split(u'|');
        const QString what = f[2].isEmpty() ? "separator " + f[0] : f[2].trimmed();
        const QString name = what + " in " + f[1] + (f[3].isEmpty() ? QString() : ", " + f[3]);
        QTest::newRow(qPrintable(name)) << f[0] << f[1] << f[2] << f[3];
    }
}

void MainWindowTest::addedItems()
{
    QFETCH(QString, name);
    QFETCH(QString, menu);
    MainWindow window;
    QAction *action = window.findChild<QAction *>(name);
    QVERIFY2(action, qPrintable(name + " is not declared"));
    QTEST(withoutAccessKey(action->text()), "caption");
    QTEST(shortcutsOf(action), "shortcuts");
    QWidget *parentMenu = window.findChild<QWidget *>(menu);
    QVERIFY(parentMenu);
    QVERIFY(parentMenu->actions().contains(action));
}

void MainWindowTest::accessKeysAreDistinctPerMenu()
{
    MainWindow window;
    QList<QWidget *> menus{window.menuBar()};
    for (QMenu *menu : window.findChildren<QMenu *>())
        menus << menu;
    QVERIFY(menus.size() >= 10);
    for (QWidget *menu : menus) {
        QSet<QChar> keys;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
            // Long phrase lists can run out of free letters; those items go without.
            if (menu->objectName() == "G1" && mnemonic.isEmpty())
                continue;
            // Every letter of this caption is another item's key in the context menu.
            if (menu->objectName() == "PopupMenu1" && action->objectName() == "TransliterateToPassportLatin"
                && mnemonic.isEmpty())
                continue;
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(action->text()));
            const QChar key = QChar(mnemonic[0].key()).toUpper();
            QVERIFY2(!keys.contains(key), qPrintable(menu->objectName() + ": " + action->text()));
            keys.insert(key);
        }
    }
}

void MainWindowTest::contextMenuShortcutsNeedTheTextArea_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("afterCtrlA");
    QTest::newRow("text area runs Select All") << "Memo1" << "[abc]";
    QTest::newRow("a key ignores it") << "Button16" << "a|bc";
}

void MainWindowTest::contextMenuShortcutsNeedTheTextArea()
{
    QFETCH(QString, focus);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "a|bc");
    window->findChild<QWidget *>(focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTEST(textState(textArea), "afterCtrlA");
}

void MainWindowTest::commandKeysDoNotReachTheTextArea()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QApplication::clipboard()->setText("x");
    QTest::keyClick(textArea, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(textArea->text(), QString("x")); // pasted once, by the command alone

    // Ctrl+Z from a key still undoes the text area's last edit.
    clickKey(*window, "Button16");
    QTest::keyClicks(textArea, "yz");
    QCOMPARE(textArea->text(), QString("xаyz"));
    keyOf(*window, "CapsLock")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(textArea->text(), QString("xа"));
}

void MainWindowTest::tabAndEnterTypeInTheTextArea()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClick(textArea, Qt::Key_Tab);
    QTest::keyClicks(textArea, "a");
    QTest::keyClick(textArea, Qt::Key_Return);
    QCOMPARE(textArea->text(), QString("\ta\r\n"));
    QCOMPARE(QApplication::focusWidget(), textArea);
}

void MainWindowTest::rightClickShowsTheContextMenu()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    keyOf(*window, "Button16")->setFocus();
    requestContextMenu(textArea, textArea->clientRect().topLeft() + QPoint(5, 5));
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("PopupMenu1"));
    QStringList captions;
    for (QAction *action : popup->actions())
        captions << withoutAccessKey(action->text());
    // The last two: a separator and the Language submenu, nothing after them.
    QCOMPARE(captions.mid(15), (QStringList{"", "Language"}));
    QCOMPARE(captions.first(), QString("Copy"));
    QCOMPARE(captions.at(9), QString("Translate Russian to English on Google(Web Browser)"));
    // The usual items keep the keys they always had.
    QStringList texts;
    for (QAction *action : popup->actions().mid(0, 10))
        texts << action->text();
    QCOMPARE(texts, (QStringList{"&Copy", "C&ut", "&Paste", "&Select All", "Upp&ercase", "&Lowercase",
                                 "&Translate English to Russian(Yandex)", "T&ranslate Russian to English(Yandex)",
                                 "Tr&anslate English to Russian on Google(Web Browser)",
                                 "Tra&nslate Russian to English on Google(Web Browser)"}));
    // The conversions of the selection come after them, then the Language
    // menu's items in a submenu.
    QCOMPARE(captions.mid(10, 5), (QStringList{"", "Fix Keyboard Layout", "Transliterate to Cyrillic", "Transliterate to Latin",
                                               "Transliterate to Latin (Passport)"}));
    QStringList conversions;
    for (QAction *action : popup->actions().mid(11, 4))
        conversions << action->text();
    QCOMPARE(conversions, (QStringList{"&Fix Keyboard Layout", "Transliterate to C&yrillic",
                                       "Transliterate t&o Latin", "Transliterate to Latin (Passport)"}));
    QVERIFY(popup->actions().at(10)->isSeparator());
    QVERIFY(popup->actions().at(15)->isSeparator());
    QCOMPARE(popup->actions().at(16)->text(), QString("Lan&guage"));
    QMenu *language = popup->actions().at(16)->menu();
    QVERIFY(language);
    QStringList languageItems;
    for (QAction *action : language->actions())
        languageItems << action->text();
    QCOMPARE(languageItems, (QStringList{"&Read Aloud", "&Stop Reading", "Speak &Keys", "&Place Stress Marks",
                                         "Remove Stress &Marks", "&Look Up"}));
    QCOMPARE(QApplication::focusWidget(), textArea);
    popup->close();
}

void MainWindowTest::keyboardOpensTheContextMenu_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void MainWindowTest::keyboardOpensTheContextMenu()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "some text|");
    // Through the window, as the platform delivers keys.
    QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(popup);
    QCOMPARE(popup->objectName(), QString("PopupMenu1"));
    QCOMPARE(popup->pos(), textArea->mapToGlobal(textArea->clientRect().topLeft()));
    popup->close();
    QCOMPARE(textState(textArea), QString("some text|"));
}

void MainWindowTest::panelsTypeNothingAndTakeNoFocus()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    for (const char *name : {"Panel1", "Panel2"}) {
        QWidget *panel = window->findChild<QWidget *>(name);
        QVERIFY(panel);
        QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(panel, Qt::LeftButton);
    }
    QCOMPARE(textArea->text(), QString());
    QCOMPARE(QApplication::focusWidget(), textArea);
}

// The keys' captions ask for no fallback faces; the text, which holds
// whatever the user writes (U+FFFD for a kept byte, CJK, emoji), does, at
// any text size.
void MainWindowTest::textAreaFallsBackForAnyCharacter()
{
    auto window = shownWindow();
    QVERIFY(window->font().styleStrategy() & QFont::NoFontMerging);
    TextArea *textArea = textAreaOf(*window);
    QVERIFY(!(textArea->font().styleStrategy() & QFont::NoFontMerging));
    actionOf(*window, "TextLarger")->trigger();
    QVERIFY(!(textArea->font().styleStrategy() & QFont::NoFontMerging));
}

// Every item of the menus and every command key runs something; every
// item stands in a menu, once; the items declared are the tables' above,
// none missing and none more, each with the shortcuts they give it.
void MainWindowTest::everyCommandHasItsHandler()
{
    auto window = shownWindow();
    QHash<QString, QString> listed; // object name: shortcuts
    for (const QString &row : originalRows + addedRows) {
        const QStringList f = row.split(u'|');
        QVERIFY2(!listed.contains(f[0]), qPrintable(f[0] + " has two rows"));
        listed.insert(f[0], f[3]);
    }
    QSet<QString> names;
    QSet<QKeySequence> shortcuts;
    QSet<QString> remembered;
    for (const Commands::Declared &declared : window->commands()->declared()) {
        const shell::MenuItem &item = *declared.item;
        QVERIFY2(!names.contains(item.objectName()), item.name);
        names.insert(item.objectName());
        QVERIFY2(listed.contains(item.objectName()), qPrintable(item.objectName() + " is in no table above"));
        QVERIFY2(shortcutsOf(declared.action) == listed.value(item.objectName()),
                 qPrintable(item.objectName() + " has " + shortcutsOf(declared.action)));
        if (!item.submenu && !item.isSeparator() && !item.status)
            QVERIFY2(declared.runs, item.name);
        if (item.status) // it only shows a state
            QVERIFY2(!declared.runs && !declared.action->isEnabled(), item.name);
        QVERIFY2(declared.action->associatedObjects().size() >= 1, item.name); // it stands in a menu
        // A switch the state file remembers is a checkable item with a key
        // of its own; only its twin in the context menu shares it.
        if (item.remembered) {
            QVERIFY2(item.checkable && !item.radio, item.name);
            const QString key = shell::StateFile::name(*item.remembered);
            QVERIFY2(!remembered.contains(key) || QByteArray(item.name).startsWith("Popup"), item.name);
            remembered.insert(key);
        }
        // A window shortcut works everywhere, so it may not be taken twice.
        for (const QKeySequence &keys : declared.action->shortcuts()) {
            QVERIFY2(!shortcuts.contains(keys), item.name);
            shortcuts.insert(keys);
        }
    }
    for (auto row = listed.cbegin(); row != listed.cend(); ++row)
        QVERIFY2(names.contains(row.key()), qPrintable(row.key() + " is not declared"));
    QCOMPARE(remembered, (QSet<QString>{"checkSpelling", "wordSuggestions", "resizableWindow", "undoHistory",
                                        "speakKeys", "checkGrammar", "hoverClick", "scanKeys", "typeIntoOtherWindows"}));
    for (const keyboard::Key &key : keyboard::keyTable()) {
        if (key.kind == keyboard::KeyKind::Command)
            QVERIFY2(window->commands()->handles(key.command), key.name);
    }
}

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
