// Pick and Step are two keys: a pair naming one key is refused by the
// settings window's check and, read from a file, gives way to the defaults.
#include "handsfreesettings.h"
#include "settings.h"

#include <QTest>

using namespace handsfree::setting;

class SwitchKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void oneKeyForBothIsRefused_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the defaults") << "Space" << "Return" << false;
        QTest::newRow("two keys of one's own") << "F5" << "F6" << false;
        QTest::newRow("one key") << "F5" << "F5" << true;
        QTest::newRow("one key, as written by hand") << " space" << "Space " << true;
        QTest::newRow("Enter is Return") << "Enter" << "Return" << true;
        QTest::newRow("Step on Space, Pick on Return: two keys") << "Return" << "Space" << false;
    }

    void oneKeyForBothIsRefused()
    {
        QFETCH(QString, pick);
        QFETCH(QString, step);
        QFETCH(bool, refused);
        settings::Settings chosen;
        chosen.set(scanPickKey, pick);
        chosen.set(scanStepKey, step);
        const QString problem = settings::problem(scanStepKey, step, chosen);
        QCOMPARE(problem.contains(u"Pick and Step must be two different keys"_qs), refused);
        QVERIFY(settings::problem(scanPickKey, pick, chosen).isEmpty());
        const SwitchKeys keys = switchKeys(chosen);
        QCOMPARE(keys.refused, refused);
        QCOMPARE(keys.pick, refused ? u"Space"_qs : pick);
        QCOMPARE(keys.step, refused ? u"Return"_qs : step);
    }
};

QTEST_APPLESS_MAIN(SwitchKeysTest)
#include "tst_switchkeys.moc"
