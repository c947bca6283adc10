#include "error.h"
#include "libretranslate.h"
#include "request.h"
#include "servicetext.h"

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
    void keyNeverShows_data();
    void keyNeverShows();
    void translationsAreCleaned_data();
    void translationsAreCleaned();
    void endpoint_data();
    void endpoint();
};

void LibreTranslateTest::requestBody_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("json");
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
    const QByteArray body = translate::libreTranslateRequestBody(text, Direction(direction), key);
    // Compared as JSON: the order of the members is not part of the format.
    QCOMPARE(QJsonDocument::fromJson(body).object(), QJsonDocument::fromJson(json.toUtf8()).object());
}

void LibreTranslateTest::translation_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("translation");
    QTest::newRow("plain") << QByteArray(R"({"translatedText":"Привет"})") << u"Привет"_qs;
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
        return;
    }
    QCOMPARE(translate::libreTranslateTranslation(body), translation);
}

void LibreTranslateTest::errorText_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::newRow("the service's words") << QByteArray(R"({"error":"Invalid API key"})") << "Invalid API key";
    QTest::newRow("control characters removed")
        << QByteArray("{\"error\":\"bad\\u0007\\u001b[31m\\nthing\\u202e\"}") << "bad[31mthing";
    QTest::newRow("at most 200 characters") << ("{\"error\":\"" + QByteArray(300, 'x') + "\"}") << QString(200, u'x');
    QTest::newRow("no error member") << QByteArray(R"({"message":"x"})") << "";
    QTest::newRow("not JSON") << QByteArray("Internal Server Error") << "";
}

void LibreTranslateTest::errorText()
{
    QFETCH(QByteArray, body);
    QTEST(translate::libreTranslateErrorText(body), "text");
}

void LibreTranslateTest::keyNeverShows_data()
{
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("shown");
    const QString key = "SECRETKEY-0123456789abcdef";
    QTest::newRow("the whole key") << "bad key " + key << "bad key (key)";
    QTest::newRow("the key across the 200th character")
        << QString(190, u'x') + key << QString(190, u'x') + "(key)";
    QTest::newRow("the key's start") << "key SECRETK..." << "key (key)...";
    QTest::newRow("six characters of its middle") << "a 012345 b" << "a (key) b";
    QTest::newRow("five characters are not the key") << "a 01234 b" << "a 01234 b";
    QTest::newRow("two pieces") << "SECRETKEY and 6789abcdef" << "(key) and (key)";
    QTest::newRow("cut after the key is gone") << key + QString(300, u'y') << "(key)" + QString(195, u'y');
}

void LibreTranslateTest::keyNeverShows()
{
    QFETCH(QString, said);
    QTEST(network::shownServiceText(said, u"SECRETKEY-0123456789abcdef"), "shown");
    const QByteArray body = QJsonDocument(QJsonObject{{"error", said}}).toJson();
    QTEST(translate::libreTranslateErrorText(body, u"SECRETKEY-0123456789abcdef"), "shown");
}

void LibreTranslateTest::translationsAreCleaned_data()
{
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("inserted");
    QTest::newRow("NUL, ESC and BEL") << u"a\0b\x1b[31mc\ad"_qs << "ab[31mcd";
    QTest::newRow("C1 controls") << QString(u"a\u0085b\u009bc"_qs) << "abc";
    QTest::newRow("a right-to-left override") << QString(u"D\u202EEVIL\u202CF"_qs) << "DEVILF";
    QTest::newRow("isolates") << QString(u"\u2066x\u2069\u2067y\u2068z"_qs) << "xyz";
    QTest::newRow("tabs and breaks stay") << QString("a\tb\r\nc\nd") << "a\tb\r\nc\nd";
    QTest::newRow("marks people use stay") << QString(u"молоко\u0301 «да» \u200D"_qs) << QString(u"молоко\u0301 «да» \u200D"_qs);
}

void LibreTranslateTest::translationsAreCleaned()
{
    QFETCH(QString, sent);
    QTEST(translate::cleanTranslation(sent), "inserted");
    // Through a LibreTranslate reply (line breaks become CR LF there).
    QFETCH(QString, inserted);
    const QByteArray body = QJsonDocument(QJsonObject{{"translatedText", sent}}).toJson();
    QCOMPARE(translate::libreTranslateTranslation(body),
             inserted.replace("\r\n", "\n").replace('\n', "\r\n"));
}

void LibreTranslateTest::endpoint_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("https") << "https://translate.example.org" << "https://translate.example.org/translate";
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
    QCOMPARE(problem.isEmpty(), !endpoint.isEmpty());
}

QTEST_APPLESS_MAIN(LibreTranslateTest)
#include "tst_libretranslate.moc"
