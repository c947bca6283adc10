#include "windowdriver.h"

class TypingTest : public QObject
{
    Q_OBJECT

private slots:
    void letterKeys_data();
    void letterKeys();
    void characterKeys_data();
    void characterKeys();
    void caseSequences_data();
    void caseSequences();
    void caseKeysKeepTheFocus();
    void keyReplacesTheSelection();
    void typedKeyCannotBeUndone();
};

void TypingTest::letterKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("lower");
    // Each key with the letter it must type, written out apart from the key table.
    const QString rows = u"Button2 ё Button9 й Button8 ц Button11 у Button12 к Button10 е Button13 н "
                         u"Button15 г Button14 ш Button21 щ Button20 з Button3 х Button1 ъ Button19 ф "
                         u"Button18 ы Button17 в Button16 а Button27 п Button29 р Button28 о Button30 л "
                         u"Button31 д Button4 ж Button5 э Button32 я Button34 ч Button36 с Button33 м "
                         u"Button35 и Button40 т Button39 ь Button37 б Button6 ю"_qs;
    const QStringList f = rows.split(u' ');
    for (qsizetype i = 0; i + 1 < f.size(); i += 2) {
        const QString row = QStringLiteral("%1 key types %2, then %1 with Shift and Caps Lock").arg(f[i + 1].toUpper(), f[i + 1]);
        QTest::newRow(qPrintable(row)) << f[i] << f[i + 1];
    }
}

void TypingTest::letterKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, lower);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    clickKey(*window, key);
    clickKey(*window, "ShiftLeft");
    clickKey(*window, key);
    clickKey(*window, "CapsLock");
    clickKey(*window, key);
    clickKey(*window, key);
    QCOMPARE(textArea->text(), lower + lower.toUpper() + lower.toUpper() + lower.toUpper());
    QCOMPARE(keyOf(*window, key)->text(), lower.toUpper());
}

void TypingTest::characterKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    const QStringList rows = {"Key1 1", "key2 2", "key3 3", "key4 4", "key5 5", "key6 6", "key7 7",
                              "key8 8", "key9 9", "key0 0", "MinusButton -", "EqualsButton ,",
                              "Button24 ?", "Button25 !", "PeriodButton ."};
    for (const QString &row : rows) {
        const QString typed = row.section(u' ', 1);
        QTest::newRow(qPrintable(typed + " key types " + typed)) << row.section(u' ', 0, 0) << typed;
    }
    QTest::newRow("Space key types a space") << "KeySpace" << " ";
}

void TypingTest::characterKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, typed);
    auto window = shownWindow();
    clickKey(*window, key);
    QTEST(textAreaOf(*window)->text(), "typed");
}

void TypingTest::caseSequences_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shiftCaption");
    QTest::addColumn<QString>("capsCaption");

    const QString off = u"Shift(Off)"_qs, on = u"Shift(On)"_qs;
    QTest::newRow("shift then А then А") << QStringList{"ShiftLeft", "Button16", "Button16"} << u"Аа"_qs << off
                                          << u"Caps Lock (Off)"_qs;
    QTest::newRow("right shift is the same shift") << QStringList{"ShiftRight", "Button16"} << u"А"_qs << off
                                                    << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift then space releases it") << QStringList{"ShiftLeft", "KeySpace", "Button16"} << u" а"_qs
                                                   << off << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift then 9 keeps it pending") << QStringList{"ShiftLeft", "key9"} << u"9"_qs << on
                                                    << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift, 9, letter") << QStringList{"ShiftLeft", "key9", "Button16"} << u"9А"_qs << off
                                       << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift survives editing keys")
        << QStringList{"ShiftLeft", "Button26", "Backspace", "Button42", "Button47", "LeftButton"} << u"\t\r\n"_qs
        << on << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift twice") << QStringList{"ShiftLeft", "ShiftRight", "Button16"} << u"а"_qs << off
                                  << u"Caps Lock (Off)"_qs;
    QTest::newRow("caps then shift is ignored") << QStringList{"CapsLock", "ShiftLeft", "Button16", "Button16"}
                                                 << u"АА"_qs << off << u"Caps Lock(On)"_qs;
    QTest::newRow("shift then caps") << QStringList{"ShiftLeft", "CapsLock", "Button2", "Button2"} << u"ЁЁ"_qs
                                      << off << u"Caps Lock(On)"_qs;
    QTest::newRow("caps on and off") << QStringList{"CapsLock", "CapsLock", "Button16"} << u"а"_qs << off
                                      << u"Caps Lock(Off)"_qs;
}

void TypingTest::caseSequences()
{
    QFETCH(QStringList, clicks);
    auto window = shownWindow();
    for (const QString &key : clicks)
        clickKey(*window, key);
    QTEST(textAreaOf(*window)->text(), "text");
    QTEST(keyOf(*window, "ShiftLeft")->text(), "shiftCaption");
    QTEST(keyOf(*window, "ShiftRight")->text(), "shiftCaption");
    QTEST(keyOf(*window, "CapsLock")->text(), "capsCaption");
}

void TypingTest::caseKeysKeepTheFocus()
{
    auto window = shownWindow();
    clickKey(*window, "ShiftLeft");
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("ShiftLeft"));
    clickKey(*window, "CapsLock");
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("CapsLock"));
    clickKey(*window, "Button16");
    QCOMPARE(QApplication::focusWidget(), textAreaOf(*window));
}

void TypingTest::keyReplacesTheSelection()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "ab[cd]e");
    clickKey(*window, "Button4");
    QCOMPARE(textState(textArea), u"abж|e"_qs);
}

void TypingTest::typedKeyCannotBeUndone()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    clickKey(*window, "Button16");
    clickKey(*window, "Button26");
    QCOMPARE(textArea->text(), u"а"_qs);
    QTest::keyClick(textArea, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(textArea->text(), u"а"_qs);
}

QTEST_MAIN(TypingTest)
#include "tst_typing.moc"
