#include "accesskeys.h"

#include <QTest>

class AccessKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void assign_data();
    void assign();
    void strip_data();
    void strip();
};

void AccessKeysTest::assign_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first letters") << QStringList{"File", "Edit", "Window"} << QStringList{"&File", "&Edit", "&Window"};
    QTest::newRow("clash takes the next free letter")
        << QStringList{"Copy", "Cut", "Paste", "Select All", "Undo"}
        << QStringList{"&Copy", "C&ut", "&Paste", "&Select All", "U&ndo"};
    QTest::newRow("separators are skipped") << QStringList{"About", "-", "Apple"} << QStringList{"&About", "-", "A&pple"};
    QTest::newRow("case-insensitive") << QStringList{"a", "A"} << QStringList{"&a", "A"};
    QTest::newRow("only ASCII letters and digits")
        << QStringList{u"Hi - Привет"_qs, u"Hello"_qs} << QStringList{u"&Hi - Привет"_qs, u"H&ello"_qs};
    QTest::newRow("literal ampersand doubled") << QStringList{"Tom & Jerry"} << QStringList{"&Tom && Jerry"};
}

void AccessKeysTest::assign()
{
    QFETCH(QStringList, captions);
    QTEST(withAccessKeys(captions), "expected");
}

void AccessKeysTest::strip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("marker") << "E&xit " << "Exit ";
    QTest::newRow("doubled") << "&Tom && Jerry" << "Tom & Jerry";
    QTest::newRow("none") << "Forum -  форум" << "Forum -  форум";
}

void AccessKeysTest::strip()
{
    QFETCH(QString, text);
    QTEST(withoutAccessKey(text), "caption");
}

QTEST_APPLESS_MAIN(AccessKeysTest)
#include "tst_accesskeys.moc"
