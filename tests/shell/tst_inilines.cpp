// "key=value" files rewritten line by line: what the program does not own
// stays byte for byte.
#include "inilines.h"
#include "statefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Three layers are tested: withIniValues changes bytes, iniValues reads them, and StateFile does
// both on a real file.
class IniLinesTest : public QObject
{
    Q_OBJECT

private slots:
    void rewrite_data();
    void rewrite();
    void readsValuesAsWritten();
    void stateFileKeepsOtherLinesAndWindows();
};

void IniLinesTest::rewrite_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("empty file") << QByteArray() << "a" << "1" << QByteArray("a=1\n");
    // A known key is changed in place; only a new key adds a line.
    QTest::newRow("replaced where it stands") << QByteArray("x=0\na=old\ny=2\n") << "a" << "new"
                                              << QByteArray("x=0\na=new\ny=2\n");
    QTest::newRow("comments and unknown lines kept") << QByteArray("; mine\n#too\nnot a pair\nb=2\n") << "a" << "1"
                                                     << QByteArray("; mine\n#too\nnot a pair\nb=2\na=1\n");
    // Only the line of the key may be written anew. Decoding the whole file as UTF-8 and encoding
    // it again would spoil these bytes.
    QTest::newRow("bytes that are not UTF-8 kept") << QByteArray("; \xCF\xF0\xE8\xE2\xE5\xF2\nother=\xFF\xFE\na=1\n")
                                                   << "a" << "2"
                                                   << QByteArray("; \xCF\xF0\xE8\xE2\xE5\xF2\nother=\xFF\xFE\na=2\n");
    QTest::newRow("CR LF lines keep their ends") << QByteArray("a=1\r\nb=2\r\n") << "a" << "3"
                                                 << QByteArray("a=3\r\nb=2\r\n");
    // The last line is given its missing end first, otherwise the result would be "b=2a=1".
    QTest::newRow("no end on the last line") << QByteArray("b=2") << "a" << "1" << QByteArray("b=2\na=1\n");
    // The new line goes after the last pair of the section and before the blank line. The "a"
    // under [Other] is another key and stays 9.
    QTest::newRow("at the end of [General]") << QByteArray("[General]\nb=2\n\n[Other]\na=9\n") << "a" << "1"
                                             << QByteArray("[General]\nb=2\na=1\n\n[Other]\na=9\n");
    // Lines above the first header count as general, so the key must go there and not to the end
    // of the file, where it would fall into [Other].
    QTest::newRow("before the first section") << QByteArray("b=2\n[Other]\nc=3\n") << "a" << "1"
                                              << QByteArray("b=2\na=1\n[Other]\nc=3\n");
    // 70 * 1024 is 71680 bytes, above 65536, so reading through a 64 KiB line buffer would cut it.
    const QByteArray longLine = "long=" + QByteArray(70 * 1024, 'x') + "\n";
    QTest::newRow("a line over 64 KiB") << longLine << "a" << "1" << longLine + "a=1\n";
}

void IniLinesTest::rewrite()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QTEST(withIniValues(before, {{key, value}}), "after");
}

void IniLinesTest::readsValuesAsWritten()
{
    // Spaces around key and value go, as do the outer quotes, and \" becomes a plain quote. Pairs
    // before a header and under [General] are read together; [Other] is left out, and so is a
    // comment, even one with '=' in it.
    const QHash<QString, QString> values = iniValues(
        "; comment=no\n a = spaced \nq=\"quoted \\\" value\"\nlist=a,b\n[General]\ng=1\n[Other]\no=2\n");
    QCOMPARE(values.value("a"), QString("spaced"));
    QCOMPARE(values.value("q"), QString("quoted \" value"));
    QCOMPARE(values.value("list"), QString("a,b"));
    QCOMPARE(values.value("g"), QString("1"));
    QVERIFY(!values.contains("o"));
    QVERIFY(!values.contains("; comment"));
}

// Two windows remember different choices in one file; the user's lines stay.
void IniLinesTest::stateFileKeepsOtherLinesAndWindows()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Pellavine/state");
    // QFile does not create folders, so this one must exist before the file is opened for writing.
    QVERIFY(QDir().mkpath(dir.filePath("Pellavine")));
    const QByteArray longLine = "future=" + QByteArray(70 * 1024, 'y') + "\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# my notes\n" + longLine);
    }
    using shell::StateKey;
    // Both are made before either writes, so neither has seen the other's choice when it was
    // created.
    shell::StateFile first(path), second(path);
    QVERIFY(first.setValue(StateKey{"physicalKeyboard"}, "jcuken"));
    QVERIFY(second.setOn(StateKey{"checkSpelling"}, true));
    // The first object writes again after the second: checkSpelling, which it did not set itself,
    // must survive.
    QVERIFY(first.setValue(StateKey{"lastRussianKeyboard"}, "jcuken"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), "# my notes\n" + longLine
                                 + "physicalKeyboard=jcuken\ncheckSpelling=on\nlastRussianKeyboard=jcuken\n");
    // A fresh object can know these values only from the file, not from memory.
    shell::StateFile third(path);
    QCOMPARE(third.value(StateKey{"physicalKeyboard"}), QString("jcuken"));
    QVERIFY(third.isOn(StateKey{"checkSpelling"}));
}

QTEST_GUILESS_MAIN(IniLinesTest)
#include "tst_inilines.moc"
