// The scanning switches taken from the window in front: which keys, in
// which modifier states, a pair of switch keys grabs.
#include "keygrabs.h"

#include <QTest>

using typeinto::KeyGrab;
using typeinto::Keymap;
using typeinto::Keysym;

namespace {

constexpr unsigned numLock = 0x10; // Mod2, as most keymaps have it

// A US layout's few keys, as the X server maps them.
Keymap usLayout()
{
    Keymap map;
    map.minKeycode = 8;
    map.keys.resize(248);
    const auto put = [&](int keycode, Keysym plain, Keysym shifted) { map.keys[std::size_t(keycode - 8)] = {plain, shifted}; };
    put(10, '1', '!');
    put(36, 0xff0d, 0xff0d);   // Return
    put(104, 0xff8d, 0xff8d);  // the keypad's Enter
    put(38, 'a', 'A');
    put(56, 'b', 'B');
    put(65, ' ', ' ');
    put(71, 0xffc2, 0xffc2);   // F5
    put(72, 0xffc3, 0xffc3);   // F6
    put(66, 0xffe5, 0xffe5);   // Caps Lock
    put(50, 0xffe1, 0xffe1);   // Shift
    put(119, 0xffff, 0xffff);  // Delete
    put(44, 0x6c9, 0x6e9);     // Cyrillic_i, as a Russian group has it
    map.spare = {93, 97};
    return map;
}

// "keycode/modifiers", sorted as grabsFor() gives them.
QString written(const std::vector<KeyGrab> &grabs)
{
    QStringList each;
    for (const KeyGrab &grab : grabs)
        each << QStringLiteral("%1/%2").arg(grab.keycode).arg(grab.modifiers);
    return each.join(u' ');
}

} // namespace

class KeyGrabsTest : public QObject
{
    Q_OBJECT

private slots:
    void aPairOfSwitchesGrabs_data()
    {
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("step");
        QTest::addColumn<uint>("numLock");
        QTest::addColumn<QString>("pickGrabs");
        QTest::addColumn<QString>("stepGrabs");
        // Bare, with Caps Lock (2), Num Lock (16) and both.
        QTest::newRow("Space and Enter, the defaults: both Enters")
            << int(Qt::Key_Space) << int(Qt::Key_Return) << numLock << "65/0 65/2 65/16 65/18"
            << "36/0 36/2 36/16 36/18 104/0 104/2 104/16 104/18";
        QTest::newRow("Enter named as the keypad's is Return too")
            << int(Qt::Key_Enter) << int(Qt::Key_Space) << numLock
            << "36/0 36/2 36/16 36/18 104/0 104/2 104/16 104/18" << "65/0 65/2 65/16 65/18";
        QTest::newRow("two function keys") << int(Qt::Key_F5) << int(Qt::Key_F6) << numLock
                                           << "71/0 71/2 71/16 71/18" << "72/0 72/2 72/16 72/18";
        QTest::newRow("letters as their small ones, never with Shift")
            << int(Qt::Key_A) << int(Qt::Key_B) << numLock << "38/0 38/2 38/16 38/18" << "56/0 56/2 56/16 56/18";
        QTest::newRow("a mark only Shift types: with Shift (1)")
            << int(Qt::Key_Exclam) << int(Qt::Key_Delete) << numLock << "10/1 10/3 10/17 10/19"
            << "119/0 119/2 119/16 119/18";
        QTest::newRow("a Cyrillic letter on the key that types it")
            << int(0x418) << int(Qt::Key_Space) << numLock << "44/0 44/2 44/16 44/18" << "65/0 65/2 65/16 65/18";
        QTest::newRow("a keyboard without Num Lock: Caps Lock alone")
            << int(Qt::Key_Space) << int(Qt::Key_Return) << 0u << "65/0 65/2" << "36/0 36/2 104/0 104/2";
        QTest::newRow("a key the layout lacks is not grabbed")
            << int(Qt::Key_F20) << int(Qt::Key_Space) << numLock << "" << "65/0 65/2 65/16 65/18";
        QTest::newRow("the modifiers and locks themselves are never grabbed")
            << int(Qt::Key_CapsLock) << int(Qt::Key_Shift) << numLock << "" << "";
    }
    void aPairOfSwitchesGrabs()
    {
        QFETCH(int, pick);
        QFETCH(int, step);
        QFETCH(uint, numLock);
        QFETCH(QString, pickGrabs);
        QFETCH(QString, stepGrabs);
        const Keymap map = usLayout();
        QCOMPARE(written(typeinto::grabsFor(typeinto::keysymsOfKey(pick), map, numLock)), pickGrabs);
        QCOMPARE(written(typeinto::grabsFor(typeinto::keysymsOfKey(step), map, numLock)), stepGrabs);
    }

    // Where two keys type the switch's keysym, a press of either is the switch.
    void everyKeyThatTypesItIsGrabbed()
    {
        Keymap map = usLayout();
        map.keys[std::size_t(200 - map.minKeycode)] = {' ', ' '};
        QCOMPARE(written(typeinto::grabsFor(typeinto::keysymsOfKey(Qt::Key_Space), map, numLock)),
                 u"65/0 65/2 65/16 65/18 200/0 200/2 200/16 200/18"_qs);
    }
};

QTEST_APPLESS_MAIN(KeyGrabsTest)
#include "tst_keygrabs.moc"
