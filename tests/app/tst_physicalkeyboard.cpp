#include "windowdriver.h"

#include <QLabel>
#include <QTemporaryDir>

#include <algorithm>

using keyboard::PhysicalLayout;

namespace {

void choose(MainWindow &window, const char *item)
{
    actionOf(window, item)->trigger();
}

} // namespace

class PhysicalKeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void everyKeyByPosition_data();
    void everyKeyByPosition();
    void latinTypesAsPrinted();
    void transliteration_data();
    void transliteration();
    void typingWhatTransliterateToLatinWrote_data();
    void typingWhatTransliterateToLatinWrote();
    void somethingBetweenEndsACombination_data();
    void somethingBetweenEndsACombination();
    void caseKeysCount_data();
    void caseKeysCount();
    void shortcutsAndEditingKeysStayTheirs();
    void typingIsUndoneAsTyping();
    void letterKeyLightsUpWhileHeld();
    void switchShortcutAndIndicator();
    void modeSurvivesARestart();
    void brokenStateFileMeansLatin();
    void withoutAKeyCodeTheUsCharacterDecides();
};

void PhysicalKeyboardTest::everyKeyByPosition_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("layout");
    QTest::newRow("ЙЦУКЕН") << "KeyboardJcuken" << int(PhysicalLayout::Jcuken);
    QTest::newRow("phonetic YaWerT") << "KeyboardPhoneticYawert" << int(PhysicalLayout::PhoneticYawert);
    QTest::newRow("phonetic Windows") << "KeyboardPhoneticWindows" << int(PhysicalLayout::PhoneticWindows);
}

// Every key of the main block, unshifted and shifted, gives what the layout
// puts on it: all 33 letters, digits and punctuation.
void PhysicalKeyboardTest::everyKeyByPosition()
{
    QFETCH(QString, item);
    QFETCH(int, layout);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    choose(*window, qPrintable(item));
    QString expected;
    for (const keyboard::PositionRow &row : keyboard::positionTable()) {
        if (!row.us.plain)
            continue; // no key on a US keyboard
        press(textArea, row.x11Keycode, QString(QChar(row.us.plain)));
        press(textArea, row.x11Keycode, QString(QChar(row.us.shifted)), Qt::ShiftModifier);
        const keyboard::KeyCharacters ours = row.in(PhysicalLayout(layout));
        expected += QChar(ours.plain);
        expected += QChar(ours.shifted);
    }
    QCOMPARE(textArea->text(), expected);
    QString letters;
    for (QChar c : expected) {
        if (c.isLower() && c.script() == QChar::Script_Cyrillic && !letters.contains(c))
            letters += c;
    }
    std::sort(letters.begin(), letters.end());
    QCOMPARE(letters, u"абвгдежзийклмнопрстуфхцчшщъыьэюяё"_qs); // ё comes last by its code
}

void PhysicalKeyboardTest::latinTypesAsPrinted()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    typeLatin(textArea, "Hello, World!");
    QCOMPARE(textArea->text(), QString("Hello, World!"));
}

void PhysicalKeyboardTest::transliteration_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::newRow("privet") << "privet" << u"привет"_qs;
    QTest::newRow("zhizn'") << "zhizn'" << u"жизнь"_qs;
    QTest::newRow("shhi") << "shhi" << u"щи"_qs;
    QTest::newRow("shchuka") << "shchuka" << u"щука"_qs;
    QTest::newRow("yolka") << "yolka" << u"ёлка"_qs;
    QTest::newRow("chelovek") << "chelovek" << u"человек"_qs;
    QTest::newRow("ob''yavlenie") << "ob''yavlenie" << u"объявление"_qs;
    QTest::newRow("jeto") << "jeto" << u"это"_qs;
    QTest::newRow("s`hema") << "s`hema" << u"схема"_qs;
    QTest::newRow("dyadya") << "dyadya" << u"дядя"_qs;
    QTest::newRow("Moskva") << "Moskva" << u"Москва"_qs;
    QTest::newRow("khorosho") << "khorosho" << u"хорошо"_qs;
    QTest::newRow("ZHUK") << "ZHUK" << u"ЖУК"_qs;
    QTest::newRow("sentence with digits") << "Ya kupil 2 knigi." << u"Я купил 2 книги."_qs;
}

void PhysicalKeyboardTest::transliteration()
{
    QFETCH(QString, typed);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    choose(*window, "KeyboardTransliteration");
    typeLatin(textArea, typed);
    QTEST(textArea->text(), "text");
}

// Transliterate to Latin, then the Latin typed on the physical keyboard in
// transliteration: the same Cyrillic comes back.
void PhysicalKeyboardTest::typingWhatTransliterateToLatinWrote_data()
{
    QTest::addColumn<QString>("cyrillic");
    QTest::newRow("the alphabet") << u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_qs;
    QTest::newRow("the alphabet in capitals") << u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_qs;
    QTest::newRow("words") << u"щука, подъезд, Щ, ЩУКА, район, выучить, веснушчатый, СЪЕЗД"_qs;
}

void PhysicalKeyboardTest::typingWhatTransliterateToLatinWrote()
{
    QFETCH(QString, cyrillic);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, u"["_qs + cyrillic + u"]"_qs);
    actionOf(*window, "TransliterateToLatin")->trigger();
    const QString latin = textArea->text();
    QVERIFY(!latin.contains(cyrillic.front()));
    setTextState(textArea, u"|"_qs);
    choose(*window, "KeyboardTransliteration");
    typeLatin(textArea, latin);
    QCOMPARE(textArea->text(), cyrillic);
}

void PhysicalKeyboardTest::somethingBetweenEndsACombination_data()
{
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing: s h is ш") << "" << u"ш"_qs;
    QTest::newRow("the caret moved away and back") << "arrows" << u"сх"_qs;
    QTest::newRow("a command") << "command" << u"сх"_qs;
    QTest::newRow("an on-screen key") << "key" << u"сах"_qs;
}

void PhysicalKeyboardTest::somethingBetweenEndsACombination()
{
    QFETCH(QString, between);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    choose(*window, "KeyboardTransliteration");
    typeLatin(textArea, "s");
    if (between == "arrows") {
        QTest::keyClick(textArea, Qt::Key_Left);
        QTest::keyClick(textArea, Qt::Key_Right);
    } else if (between == "command") {
        actionOf(*window, "SelectAll1")->trigger();
        textArea->setSelStart(textArea->length());
    } else if (between == "key") {
        clickKey(*window, "Button16"); // а
    }
    typeLatin(textArea, "h");
    QTEST(textArea->text(), "text");
}

// Steps: "S" on-screen Shift, "C" on-screen Caps Lock, then the key "a"
// (ЙЦУКЕН ф) typed with: "a" plain, "A" physical Shift, "c" physical Caps Lock.
void PhysicalKeyboardTest::caseKeysCount_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "aa" << u"фф"_qs;
    QTest::newRow("physical Shift") << "Aa" << u"Фф"_qs;
    QTest::newRow("physical Caps Lock") << "cc" << u"ФФ"_qs;
    QTest::newRow("on-screen Shift is used up by one letter") << "Saa" << u"Фф"_qs;
    QTest::newRow("on-screen Caps Lock") << "Caa" << u"ФФ"_qs;
    QTest::newRow("on-screen Caps Lock with physical Shift") << "CA" << u"ф"_qs;
}

void PhysicalKeyboardTest::caseKeysCount()
{
    QFETCH(QString, steps);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    choose(*window, "KeyboardJcuken");
    for (QChar step : steps) {
        if (step == u'S') {
            clickKey(*window, "ShiftLeft");
        } else if (step == u'C') {
            clickKey(*window, "CapsLock");
        } else {
            const bool shift = step == u'A';
            press(textArea, 38, step == u'a' ? "a" : "A", shift ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }
    QTEST(textArea->text(), "text");
    QCOMPARE(keyOf(*window, "ShiftLeft")->text(), QString("Shift(Off)"));
}

void PhysicalKeyboardTest::shortcutsAndEditingKeysStayTheirs()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    choose(*window, "KeyboardJcuken");
    typeLatin(textArea, "ab");
    QTest::keyClick(textArea, Qt::Key_Backspace);
    QTest::keyClick(textArea, Qt::Key_Return);
    QCOMPARE(textArea->text(), u"ф\r\n"_qs);
    QTest::keyClick(textArea, Qt::Key_A, Qt::ControlModifier); // Select All, not ф
    QCOMPARE(textState(textArea), u"[ф\r\n]"_qs);
    // Cyrillic from a system layout goes in as it comes.
    press(textArea, 38, u"ж"_qs);
    QCOMPARE(textArea->text(), u"ж"_qs);
}

void PhysicalKeyboardTest::typingIsUndoneAsTyping()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "x|");
    choose(*window, "KeyboardJcuken");
    typeLatin(textArea, "Ghbdtn");
    QCOMPARE(textArea->text(), u"xПривет"_qs);
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), QString("x"));
}

void PhysicalKeyboardTest::letterKeyLightsUpWhileHeld()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    choose(*window, "KeyboardJcuken");
    press(textArea, 38, "a", Qt::NoModifier, false); // held
    QVERIFY(keyOf(*window, "Button19")->isDown()); // Ф
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a");
    QApplication::sendEvent(textArea, &up);
    QVERIFY(!keyOf(*window, "Button19")->isDown());

    // Transliteration lights the key of the resulting letter.
    choose(*window, "KeyboardTransliteration");
    press(textArea, 52, "z", Qt::NoModifier, false);
    QVERIFY(keyOf(*window, "Button20")->isDown()); // З
    QKeyEvent upZ(QEvent::KeyRelease, Qt::Key_Z, Qt::NoModifier, 52, 0, 0, "z");
    QApplication::sendEvent(textArea, &upZ);
    QVERIFY(!keyOf(*window, "Button20")->isDown());

    // Nothing lights up in Latin mode.
    choose(*window, "KeyboardLatin");
    press(textArea, 38, "a", Qt::NoModifier, false);
    QVERIFY(!keyOf(*window, "Button19")->isDown());
}

void PhysicalKeyboardTest::switchShortcutAndIndicator()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    auto *indicator = window->findChild<QLabel *>("Panel1");
    QVERIFY(indicator);
    const QRect place = indicator->geometry();
    QCOMPARE(indicator->text(), QString("EN"));
    QCOMPARE(indicator->accessibleName(), QString("Physical keyboard: Latin (as printed on your keys). Click to switch Latin / Russian (Ctrl+Shift+K)"));
    choose(*window, "KeyboardPhoneticWindows");
    QCOMPARE(indicator->text(), QString("RU"));
    QCOMPARE(indicator->toolTip(), QString("Physical keyboard: Russian Phonetic (Windows). Click to switch Latin / Russian (Ctrl+Shift+K)"));
    QTest::keyClick(textArea, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window->physicalLayout(), PhysicalLayout::Latin);
    QCOMPARE(indicator->text(), QString("EN"));
    QVERIFY(actionOf(*window, "KeyboardLatin")->isChecked());
    QTest::keyClick(textArea, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window->physicalLayout(), PhysicalLayout::PhoneticWindows);
    QVERIFY(actionOf(*window, "KeyboardPhoneticWindows")->isChecked());
    QCOMPARE(indicator->geometry(), place);
    // A click on the panel switches as the shortcut does.
    QTest::mouseClick(indicator, Qt::LeftButton);
    QCOMPARE(window->physicalLayout(), PhysicalLayout::Latin);
    QCOMPARE(indicator->text(), QString("EN"));
    QTest::mouseClick(indicator, Qt::LeftButton);
    QCOMPARE(window->physicalLayout(), PhysicalLayout::PhoneticWindows);
    QCOMPARE(textArea->text(), QString());
}

void PhysicalKeyboardTest::modeSurvivesARestart()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("Pellavine/state");
    {
        auto window = shownWindow(state);
        choose(*window, "KeyboardTransliteration");
        choose(*window, "KeyboardLatin");
    }
    {
        auto window = shownWindow(state);
        QCOMPARE(window->physicalLayout(), PhysicalLayout::Latin);
        QTest::keyClick(textAreaOf(*window), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(window->physicalLayout(), PhysicalLayout::Transliteration); // the last Russian mode
    }
    auto window = shownWindow(state);
    QCOMPARE(window->physicalLayout(), PhysicalLayout::Transliteration);
    QVERIFY(actionOf(*window, "KeyboardTransliteration")->isChecked());
}

void PhysicalKeyboardTest::brokenStateFileMeansLatin()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("state");
    QFile file(state);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xff\xfe\0physicalKeyboard=klingon\n===\n", 32));
    file.close();
    auto window = shownWindow(state);
    QCOMPARE(window->physicalLayout(), PhysicalLayout::Latin);
    QVERIFY(actionOf(*window, "KeyboardLatin")->isChecked());
}

void PhysicalKeyboardTest::withoutAKeyCodeTheUsCharacterDecides()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    choose(*window, "KeyboardJcuken");
    for (QChar c : QString("Ghbdtn"))
        press(textArea, 0, QString(c), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(textArea->text(), u"Привет"_qs);
}

QTEST_MAIN(PhysicalKeyboardTest)
#include "tst_physicalkeyboard.moc"
