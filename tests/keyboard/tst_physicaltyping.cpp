// What a physical key types in each mode, under every case state, without
// a window.
#include "physicaltyping.h"

#include <QTest>

using keyboard::CaseState;
using keyboard::PhysicalKeyPress;
using keyboard::PhysicalLayout;
using keyboard::PhysicalTyping;

class PhysicalTypingTest : public QObject
{
    Q_OBJECT

private slots:
    void capital_data();
    void capital();
    void keys_data();
    void keys();
    void transliterationCombines();
};

// On-screen state: "" lower, "S" Shift pending, "C" Caps Lock.
static CaseState onScreen(const QString &state)
{
    CaseState caseState;
    if (state == u"S")
        caseState.shiftClicked();
    else if (state == u"C")
        caseState.capsLockClicked();
    return caseState;
}

void PhysicalTypingTest::capital_data()
{
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("capsLock");
    QTest::addColumn<QString>("onScreen");
    QTest::addColumn<bool>("capital");
    QTest::newRow("plain") << false << false << "" << false;
    QTest::newRow("physical Shift") << true << false << "" << true;
    QTest::newRow("physical Caps Lock") << false << true << "" << true;
    QTest::newRow("physical Shift under physical Caps Lock") << true << true << "" << false;
    QTest::newRow("on-screen Shift") << false << false << "S" << true;
    QTest::newRow("on-screen Shift beats physical Shift under Caps Lock") << true << true << "S" << true;
    QTest::newRow("on-screen Caps Lock") << false << false << "C" << true;
    QTest::newRow("physical Shift under on-screen Caps Lock") << true << false << "C" << false;
    QTest::newRow("on-screen Caps Lock ignores physical Caps Lock") << false << true << "C" << true;
}

void PhysicalTypingTest::capital()
{
    QFETCH(bool, shift);
    QFETCH(bool, capsLock);
    QFETCH(QString, onScreen);
    QTEST(keyboard::typesCapital(shift, capsLock, ::onScreen(onScreen)), "capital");
}

void PhysicalTypingTest::keys_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("onScreen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scanCode");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<bool>("otherModifiers");
    QTest::addColumn<QString>("typed"); // "-" when the key goes in as it comes
    QTest::addColumn<bool>("shiftLeft"); // the on-screen Shift still pending afterwards

    const int jcuken = int(PhysicalLayout::Jcuken);
    QTest::newRow("ЙЦУКЕН a") << jcuken << "" << "a" << 38 << false << false << u"ф"_qs << false;
    QTest::newRow("ЙЦУКЕН Shift+a") << jcuken << "" << "A" << 38 << true << false << u"Ф"_qs << false;
    QTest::newRow("ЙЦУКЕН a under Caps Lock") << jcuken << "" << "A" << 38 << false << false << u"Ф"_qs << false;
    QTest::newRow("ЙЦУКЕН a uses up the on-screen Shift") << jcuken << "S" << "a" << 38 << false << false << u"Ф"_qs
                                                          << false;
    QTest::newRow("ЙЦУКЕН digit leaves the on-screen Shift") << jcuken << "S" << "1" << 10 << false << false << "1"
                                                             << true;
    QTest::newRow("ЙЦУКЕН on-screen Caps Lock") << jcuken << "C" << "a" << 38 << false << false << u"Ф"_qs << false;
    QTest::newRow("ЙЦУКЕН Shift+/ is a comma, whatever the case state")
        << jcuken << "C" << "?" << 61 << true << false << "," << false;
    QTest::newRow("ЙЦУКЕН ; is ж") << jcuken << "" << ";" << 47 << false << false << u"ж"_qs << false;
    QTest::newRow("ЙЦУКЕН without a key code, by the US character")
        << jcuken << "" << "G" << 0 << true << false << u"П"_qs << false;
    QTest::newRow("phonetic YaWerT q") << int(PhysicalLayout::PhoneticYawert) << "" << "q" << 24 << false << false
                                       << u"я"_qs << false;
    QTest::newRow("phonetic Windows x") << int(PhysicalLayout::PhoneticWindows) << "" << "x" << 53 << false << false
                                        << u"х"_qs << false;
    QTest::newRow("transliteration a") << int(PhysicalLayout::Transliteration) << "" << "a" << 38 << false << false
                                       << u"а"_qs << false;
    QTest::newRow("Latin is the system's") << int(PhysicalLayout::Latin) << "" << "a" << 38 << false << false << "-"
                                           << false;
    QTest::newRow("Ctrl is a shortcut") << jcuken << "" << "a" << 38 << false << true << "-" << false;
    QTest::newRow("Cyrillic from a system layout") << jcuken << "" << u"ж"_qs << 47 << false << false << "-" << false;
    QTest::newRow("an editing key") << jcuken << "" << "\b" << 22 << false << false << "-" << false;
}

void PhysicalTypingTest::keys()
{
    QFETCH(int, layout);
    QFETCH(QString, onScreen);
    QFETCH(QString, text);
    QFETCH(int, scanCode);
    QFETCH(bool, shift);
    QFETCH(bool, otherModifiers);
    QFETCH(QString, typed);
    PhysicalTyping typing;
    typing.setLayout(PhysicalLayout(layout));
    CaseState caseState = ::onScreen(onScreen);
    const std::optional<PhysicalTyping::Typed> result
        = typing.keyPressed(PhysicalKeyPress{text, scanCode, shift, otherModifiers}, caseState);
    QCOMPARE(result ? result->text : QString("-"), typed);
    if (result)
        QCOMPARE(result->replaceBefore, 0);
    if (onScreen == u"S")
        QTEST(bool(caseState.shiftOn), "shiftLeft");
}

// z then h: the з written is replaced by ж; anything between ends it.
void PhysicalTypingTest::transliterationCombines()
{
    PhysicalTyping typing;
    typing.setLayout(PhysicalLayout::Transliteration);
    CaseState caseState;
    const auto z = typing.keyPressed({"z", 52, false, false}, caseState);
    QVERIFY(z);
    QCOMPARE(z->text, u"з"_qs);
    QCOMPARE(z->letter, u'з');
    const auto h = typing.keyPressed({"h", 43, false, false}, caseState);
    QVERIFY(h);
    QCOMPARE(h->text, u"ж"_qs);
    QCOMPARE(h->replaceBefore, 1);

    typing.keyPressed({"z", 52, false, false}, caseState);
    typing.endCombination();
    const auto apart = typing.keyPressed({"h", 43, false, false}, caseState);
    QVERIFY(apart);
    QCOMPARE(apart->text, u"х"_qs);
    QCOMPARE(apart->replaceBefore, 0);
}

QTEST_MAIN(PhysicalTypingTest)
#include "tst_physicaltyping.moc"
