#include "caseconversion.h"

#include <QTest>

class CaseConversionTest : public QObject
{
    Q_OBJECT

private slots:
    void convert_data();
    void convert();
};

void CaseConversionTest::convert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");
    QTest::newRow("empty") << "" << "" << "";
    QTest::newRow("sharp s keeps its length") << u"straße"_qs << u"STRAßE"_qs << u"straße"_qs;
    QTest::newRow("yo") << u"ёлка"_qs << u"ЁЛКА"_qs << u"ёлка"_qs;
    QTest::newRow("mixed scripts, digits, breaks")
        << u"Привет, World 42!\r\nЁж"_qs << u"ПРИВЕТ, WORLD 42!\r\nЁЖ"_qs << u"привет, world 42!\r\nёж"_qs;
    QTest::newRow("outside the BMP") << u"𐐨a"_qs << u"𐐀A"_qs << u"𐐨a"_qs;
    QTest::newRow("lone surrogate stays") << QString(QChar(0xD800)) + u"b"_qs << QString(QChar(0xD800)) + u"B"_qs
                                          << QString(QChar(0xD800)) + u"b"_qs;
    QTest::newRow("no-break space stays") << u"a\u00A0b"_qs << u"A\u00A0B"_qs << u"a\u00A0b"_qs;
}

void CaseConversionTest::convert()
{
    QFETCH(QString, text);
    QTEST(keyboard::toUpperSimple(text), "upper");
    QTEST(keyboard::toLowerSimple(text), "lower");
}

QTEST_APPLESS_MAIN(CaseConversionTest)
#include "tst_caseconversion.moc"
