#include "casestate.h"

#include <QTest>

using keyboard::CaseState;

class CaseStateTest : public QObject
{
    Q_OBJECT

private slots:
    void transitions_data();
    void transitions();
    void characters_data();
    void characters();
    void capitalsAreThirtyTwoBelowExceptIo();
};

// Events: S = a Shift key, C = Caps Lock, w = a character typed by an on-screen key.
static void apply(CaseState &state, const QString &events)
{
    for (QChar e : events) {
        if (e == u'S')
            state.shiftClicked();
        else if (e == u'C')
            state.capsLockClicked();
        else if (e == u'w')
            state.characterWritten();
    }
}

void CaseStateTest::transitions_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("shiftOn");
    QTest::addColumn<int>("capsLockOn");
    QTest::addColumn<int>("caseOffset");
    QTest::addColumn<QString>("shiftCaption");
    QTest::addColumn<QString>("capsCaption");

    const QString off = u"Shift(Off)"_qs, on = u"Shift(On)"_qs;
    QTest::newRow("at start") << "" << 0 << 0 << 0 << off << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift") << "S" << 1 << 0 << 32 << on << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift twice") << "SS" << 0 << 0 << 0 << off << u"Caps Lock (Off)"_qs;
    QTest::newRow("shift then character releases") << "Sw" << 0 << 0 << 0 << off << u"Caps Lock (Off)"_qs;
    QTest::newRow("caps") << "C" << 0 << 1 << 32 << off << u"Caps Lock(On)"_qs;
    QTest::newRow("caps then shift is ignored") << "CS" << 0 << 1 << 32 << off << u"Caps Lock(On)"_qs;
    QTest::newRow("caps stays over characters") << "Cwww" << 0 << 1 << 32 << off << u"Caps Lock(On)"_qs;
    QTest::newRow("shift then caps") << "SC" << 0 << 1 << 32 << off << u"Caps Lock(On)"_qs;
    QTest::newRow("caps on and off loses the space") << "CC" << 0 << 0 << 0 << off << u"Caps Lock(Off)"_qs;
    QTest::newRow("caps off then shift") << "CCS" << 1 << 0 << 32 << on << u"Caps Lock(Off)"_qs;
    QTest::newRow("character in lower") << "w" << 0 << 0 << 0 << off << u"Caps Lock (Off)"_qs;
}

void CaseStateTest::transitions()
{
    QFETCH(QString, events);
    CaseState state;
    apply(state, events);
    QTEST(int(state.shiftOn), "shiftOn");
    QTEST(int(state.capsLockOn), "capsLockOn");
    QTEST(int(state.caseOffset), "caseOffset");
    QTEST(state.shiftCaption(), "shiftCaption");
    QTEST(state.capsLockCaption(), "capsCaption");
}

void CaseStateTest::characters_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("events");
    QTest::addColumn<QString>("typed");
    QTest::newRow("А lower") << "Button16" << "" << u"а"_qs;
    QTest::newRow("А shifted") << "Button16" << "S" << u"А"_qs;
    QTest::newRow("Я with caps") << "Button32" << "C" << u"Я"_qs;
    QTest::newRow("Ё lower") << "Button2" << "" << u"ё"_qs;
    QTest::newRow("Ё shifted") << "Button2" << "S" << u"Ё"_qs;
    QTest::newRow("Ё with caps") << "Button2" << "C" << u"Ё"_qs;
    QTest::newRow("comma key shifted") << "EqualsButton" << "S" << u","_qs;
    QTest::newRow("space shifted") << "KeySpace" << "S" << u" "_qs;
    QTest::newRow("digit with caps") << "Key1" << "C" << u"1"_qs;
}

void CaseStateTest::characters()
{
    QFETCH(QString, key);
    QFETCH(QString, events);
    CaseState state;
    apply(state, events);
    QTEST(QString(QChar(state.characterFor(*keyboard::findKey(key)))), "typed");
}

// The letter keys make capitals with QChar::toUpper; on every Cyrillic
// letter of the keyboard that is the same as "32 below, and Ё for ё", and
// toLower takes each capital back.
void CaseStateTest::capitalsAreThirtyTwoBelowExceptIo()
{
    QString lower = u"ё"_qs;
    for (char16_t c = u'а'; c <= u'я'; ++c)
        lower += QChar(c);
    QCOMPARE(lower, u"ёабвгдежзийклмнопрстуфхцчшщъыьэюя"_qs);
    for (QChar c : lower) {
        const char16_t capital = c == u'ё' ? u'Ё' : char16_t(c.unicode() - 32);
        QCOMPARE(QChar::toUpper(char32_t(c.unicode())), char32_t(capital));
        QCOMPARE(QChar::toLower(char32_t(capital)), char32_t(c.unicode()));
    }
    CaseState shifted;
    shifted.shiftClicked();
    for (const auto &key : keyboard::keyTable()) {
        if (key.kind == keyboard::KeyKind::Letter)
            QCOMPARE(shifted.characterFor(key), char16_t(key.character == u'ё' ? u'Ё' : key.character - 32));
    }
}

QTEST_APPLESS_MAIN(CaseStateTest)
#include "tst_casestate.moc"
