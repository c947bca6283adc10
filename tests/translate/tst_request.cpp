#include "error.h"
#include "percentencoding.h"
#include "request.h"

#include <QTest>

using translate::Direction;

class RequestTest : public QObject
{
    Q_OBJECT

private slots:
    void queryValue_data();
    void queryValue();
    void url();
    void extraction_data();
    void extraction();
};

void RequestTest::queryValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("Russian example") << u"Привет, мир!"_qs
                                     << "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82%2C%20%D0%BC%D0%B8%D1%80%21";
    QTest::newRow("reserved example") << "Tom & Jerry = 100% #1" << "Tom%20%26%20Jerry%20%3D%20100%25%20%231";
    QTest::newRow("unreserved kept") << "AZaz09-._~" << "AZaz09-._~";
    QTest::newRow("plus escaped") << "a+b" << "a%2Bb";
    QTest::newRow("line break") << "a\r\nb" << "a%0D%0Ab";
    QTest::newRow("web link's kept characters are escaped here") << "!$'()*,/:;?@" << "%21%24%27%28%29%2A%2C%2F%3A%3B%3F%40";
    QTest::newRow("outside the BMP") << u"😀"_qs << "%F0%9F%98%80";
    QTest::newRow("empty") << "" << "";
}

void RequestTest::queryValue()
{
    QFETCH(QString, value);
    QTEST(translate::encodeQueryValue(value), "encoded");
}

void RequestTest::url()
{
    QCOMPARE(translate::translationRequestUrl("api.example", "trnsl.1.1.20200101T000000Z.0123456789abcdef.k",
                                              Direction::EnglishToRussian, u"Да & нет"),
             QString("https://api.example/api/v1.5/tr.json/translate?key=trnsl.1.1.20200101T000000Z."
                     "0123456789abcdef.k&lang=en-ru&text=%D0%94%D0%B0%20%26%20%D0%BD%D0%B5%D1%82"));
    QCOMPARE(translate::translationRequestUrl("api.example", "k", Direction::RussianToEnglish, u""),
             QString("https://api.example/api/v1.5/tr.json/translate?key=k&lang=ru-en&text="));
    // A key holding separators cannot add parameters.
    QCOMPARE(translate::translationRequestUrl("h", "a&lang=xx", Direction::RussianToEnglish, u"t"),
             QString("https://h/api/v1.5/tr.json/translate?key=a%26lang%3Dxx&lang=ru-en&text=t"));
    QVERIFY_THROWS_EXCEPTION(Error,
                             translate::translationRequestUrl("h", "k", Direction::EnglishToRussian,
                                                              QString(QChar(0xDC00))));
}

void RequestTest::extraction_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("translation");
    QTest::newRow("service reply") << u"{\"code\":200,\"lang\":\"en-ru\",\"text\":[\"Привет, мир!\"]}"_qs
                                   << u"Привет, мир!"_qs;
    QTest::newRow("empty reply") << "" << "";
    QTest::newRow("one character") << "[" << "";
    QTest::newRow("no markers") << "{\"code\":403}" << "";
    QTest::newRow("start marker only") << "[\"abc" << "";
    QTest::newRow("empty translation") << "[\"\"]" << "";
    QTest::newRow("markers share a quotation mark") << "x[\"]" << "";
    QTest::newRow("end marker before start marker") << "\"] [\"abc\"]" << "";
    QTest::newRow("end marker only") << "abcd\"]" << "bcd";
    QTest::newRow("end marker only at position 2") << "a\"]" << "";
    QTest::newRow("end marker only at position 3") << "ab\"]" << "b";
    QTest::newRow("several strings taken whole") << "{\"text\":[\"one\",\"two\"]}" << "one\",\"two";
    QTest::newRow("backslash-n") << "[\"a\\nb\"]" << "a\r\nb";
    QTest::newRow("backslash-N") << "[\"a\\Nb\"]" << "a\r\nb";
    QTest::newRow("escaped quotation mark kept") << "[\"say \\\"hi\\\" now\"]" << "say \\\"hi\\\" now";
    QTest::newRow("escaped backslash kept") << "[\"a\\\\b\"]" << "a\\\\b";
    QTest::newRow("escaped backslash then n") << "[\"a\\\\nb\"]" << "a\\\r\nb";
    QTest::newRow("tab and unicode escapes kept") << "[\"a\\tb\\u0416\"]" << "a\\tb\\u0416";
    QTest::newRow("quote and bracket inside is cut") << "[\"a\\\"]b\"]" << "a\\";
    QTest::newRow("outside the BMP") << u"[\"😀x😀\"]"_qs << u"😀x😀"_qs;
    QTest::newRow("backslash at the end") << "[\"a\\\"]" << "a\\";
    QTest::newRow("two escapes in a row") << "[\"\\n\\n\"]" << "\r\n\r\n";
}

void RequestTest::extraction()
{
    QFETCH(QString, reply);
    QTEST(translate::extractTranslation(reply), "translation");
}

QTEST_APPLESS_MAIN(RequestTest)
#include "tst_request.moc"
