/*
 * Checks the functions that build a LibreTranslate request, read a translation or an error text
 * out of an answer, and turn a service address into an endpoint. The tests pass in plain strings
 * and bytes, so no service has to run. Each test is a pair: the slot ending in _data fills a
 * table, and QTest runs its partner once per row. The partner fetches columns by name, so names
 * and types must agree in both. Rows that expect failure hold "!" for a translation and an empty
 * string for an endpoint.
 */
#include "error.h"
#include "libretranslate.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using translate::Direction;

class LibreTranslateTest : public QObject
{
    Q_OBJECT

private slots:
    void requestBody_data();
    void requestBody();
    void translation_data();
    void translation();
    void errorText_data();
    void errorText();
    void endpoint_data();
    void endpoint();
};

void LibreTranslateTest::requestBody_data()
{
    QTest::addColumn<QString>("text");
    // The direction is stored as an int and cast back to Direction in requestBody().
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("json");
    // CR LF goes out as a lone LF, and without a key there is no api_key member at all, not an
    // empty one.
    QTest::newRow("English to Russian, no key") << "Hello\r\nworld" << int(Direction::EnglishToRussian) << ""
                                                << R"({"format":"text","q":"Hello\nworld","source":"en","target":"ru"})";
    QTest::newRow("Russian to English with a key")
        << u"Привет \"мир\""_qs << int(Direction::RussianToEnglish) << "k-1"
        << u"{\"api_key\":\"k-1\",\"format\":\"text\",\"q\":\"Привет \\\"мир\\\"\",\"source\":\"ru\",\"target\":\"en\"}"_qs;
}

void LibreTranslateTest::requestBody()
{
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(QString, key);
    QFETCH(QString, json);
    // A body that is not JSON would parse to an empty object, which equals none of the expected
    // ones, so it fails too.
    const QByteArray body = translate::libreTranslateRequestBody(text, Direction(direction), key);
    // Compared as JSON: the order of the members is not part of the format.
    QCOMPARE(QJsonDocument::fromJson(body).object(), QJsonDocument::fromJson(json.toUtf8()).object());
}

void LibreTranslateTest::translation_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("translation");
    QTest::newRow("plain") << QByteArray(R"({"translatedText":"Привет"})") << u"Привет"_qs;
    // Both a lone LF and a CR LF end as one CR LF; the second must not become CR CR LF.
    QTest::newRow("line breaks come back as CR LF") << QByteArray(R"({"translatedText":"a\nb\r\nc"})") << "a\r\nb\r\nc";
    QTest::newRow("other members are ignored")
        << QByteArray(R"({"detectedLanguage":{"language":"en"},"translatedText":"x"})") << "x";
    QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << "!";
    QTest::newRow("no translatedText") << QByteArray(R"({"text":"x"})") << "!";
    QTest::newRow("translatedText is not a string") << QByteArray(R"({"translatedText":["x"]})") << "!";
    QTest::newRow("a JSON array") << QByteArray(R"(["x"])") << "!";
}

void LibreTranslateTest::translation()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, translation);
    if (translation == "!") {
        QVERIFY_THROWS_EXCEPTION(Error, translate::libreTranslateTranslation(body));
        // Without this return the call below would throw again, this time uncaught.
        return;
    }
    QCOMPARE(translate::libreTranslateTranslation(body), translation);
}

void LibreTranslateTest::errorText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("the service's words") << QByteArray(R"({"error":"Invalid API key"})") << "Invalid API key";
    // BEL, ESC, the line feed and the direction override U+202E go; the printable "[31m" after ESC
    // stays.
    QTest::newRow("control characters removed")
        << QByteArray("{\"error\":\"bad\\u0007\\u001b[31m\\nthing\\u202e\"}") << "bad[31mthing";
    QTest::newRow("at most 200 characters") << ("{\"error\":\"" + QByteArray(300, 'x') + "\"}") << QString(200, u'x');
    // Unlike a translation, an unreadable error answer throws nothing and gives an empty text.
    QTest::newRow("no error member") << QByteArray(R"({"message":"x"})") << "";
    QTest::newRow("not JSON") << QByteArray("Internal Server Error") << "";
}

void LibreTranslateTest::errorText()
{
    QFETCH(QByteArray, body);
    QTEST(translate::libreTranslateErrorText(body), "text");
}

void LibreTranslateTest::endpoint_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("https") << "https://translate.example.org" << "https://translate.example.org/translate";
    // The path is kept and its closing slash is not doubled.
    QTest::newRow("https with a path and slash") << "https://example.org/lt/" << "https://example.org/lt/translate";
    QTest::newRow("plain http on localhost") << "http://localhost:5000" << "http://localhost:5000/translate";
    QTest::newRow("plain http on 127.0.0.2") << "http://127.0.0.2:5000" << "http://127.0.0.2:5000/translate";
    QTest::newRow("plain http on ::1") << "http://[::1]:5000" << "http://[::1]:5000/translate";
    QTest::newRow("plain http elsewhere is refused") << "http://translate.example.org" << "";
    QTest::newRow("plain http on a private address is refused") << "http://192.168.1.2:5000" << "";
    QTest::newRow("user information refused") << "https://user:pw@example.org" << "";
    QTest::newRow("query refused") << "https://example.org/?x=1" << "";
    QTest::newRow("other scheme refused") << "file:///etc/passwd" << "";
    QTest::newRow("empty") << "" << "";
}

void LibreTranslateTest::endpoint()
{
    QFETCH(QString, address);
    QFETCH(QString, endpoint);
    QString problem;
    const QUrl url = translate::libreTranslateEndpoint(address, &problem);
    QCOMPARE(url.toString(), endpoint);
    // A problem must be told exactly when there is no endpoint: never both, never neither.
    QCOMPARE(problem.isEmpty(), !endpoint.isEmpty());
}

// No application object is created, as these functions work without one.
QTEST_APPLESS_MAIN(LibreTranslateTest)
#include "tst_libretranslate.moc"
