#include "logcapture.h"
#include "tlsfixture.h"
#include "translationsettings.h"
#include "windowdriver.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString key = QStringLiteral("lt-0123456789abcdef");


QByteArray json(int status, const QByteArray &reason, const QByteArray &body, const QByteArray &type = "application/json")
{
    return httpResponse("HTTP/1.1 " + QByteArray::number(status) + " " + reason, type, body);
}

} // namespace

// Online translation through a LibreTranslate service started by the test:
// plain HTTP on 127.0.0.1 (allowed for a service on this machine) and HTTPS
// with the tests' own authority.
class LibreTranslateOnlineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void itemsNameTheService();
    void translates_data();
    void translates();
    void failures_data();
    void failures();
    void translatesOverHttps();
    void stallEndsInTheTimeOut();
    void slowLocalServiceIsWaitedFor();
    void drippingReplyEndsAtTheDeadline();
    void escapeCancels();
    void untrustedCertificate();
    void plainHttpElsewhereIsRefusedBeforeSending();

private:
    std::unique_ptr<MainWindow> windowFor(const QString &address, const QString &serviceKey = key, int transferMs = 10000);

    CertificateSet m_certs;
    std::optional<ReportCollector> m_report;
    std::optional<LogCapture> m_log;
};

void LibreTranslateOnlineTest::initTestCase()
{
    QVERIFY(m_certs.dir.isValid());
    QVERIFY(m_certs.makeAuthority());
    QVERIFY(m_certs.make("untrusted", "IP:127.0.0.1,DNS:localhost", true));
    QVERIFY(m_certs.make("good", "IP:127.0.0.1,DNS:localhost"));
    m_log.emplace();
}

void LibreTranslateOnlineTest::cleanupTestCase()
{
    m_log.reset();
    for (const QString &line : std::as_const(LogCapture::lines()))
        QVERIFY2(!line.contains(key), "the key reached the log");
}

void LibreTranslateOnlineTest::init()
{
    m_report.emplace();
}

void LibreTranslateOnlineTest::cleanup()
{
    const QStringList messages = m_report->messages;
    m_report.reset();
    for (const QString &message : messages)
        QVERIFY2(!message.contains(key), qPrintable(message));
}

std::unique_ptr<MainWindow> LibreTranslateOnlineTest::windowFor(const QString &address, const QString &serviceKey,
                                                                int transferMs)
{
    auto w = shownWindow();
    settings::Settings settings;
    settings.filePath = "/test/pellavine.ini";
    settings.set(translate::setting::translateService, "libretranslate");
    settings.set(translate::setting::libreTranslateUrl, address);
    settings.set(translate::setting::libreTranslateKey, serviceKey);
    w->setSettings(settings);
    HttpsGetOptions options;
    options.extraCaCertificates = {m_certs.authority};
    options.connectTimeoutMs = 10000;
    options.transferTimeoutMs = transferMs;
    w->setNetworkOptions(options);
    return w;
}

void LibreTranslateOnlineTest::itemsNameTheService()
{
    auto w = windowFor("https://lt.example");
    QCOMPARE(withoutAccessKey(actionOf(*w, "T1")->text()), QString("Translate English to Russian(LibreTranslate)"));
    QCOMPARE(withoutAccessKey(actionOf(*w, "T2")->text()), QString("Translate Russian to English(LibreTranslate)"));
    w->setSettings(settings::Settings());
    QCOMPARE(withoutAccessKey(actionOf(*w, "T1")->text()), QString("Translate English to Russian(Yandex)"));
    QCOMPARE(actionOf(*w, "T2")->text(), QString("T&ranslate Russian to English(Yandex)"));
}

void LibreTranslateOnlineTest::translates_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("serviceKey");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("sentJson");
    QTest::newRow("English to Russian, lines kept, no key")
        << "T1" << "" << "x[Hello\r\nworld]y" << json(200, "OK", u"{\"translatedText\":\"Привет\\nмир\"}"_qs.toUtf8())
        << u"xПривет\r\nмир|y"_qs << R"({"format":"text","q":"Hello\nworld","source":"en","target":"ru"})";
    QTest::newRow("Russian to English with the key")
        << "T2" << key << u"[Привет]"_qs << json(200, "OK", R"({"translatedText":"Hello"})") << "Hello|"
        << u"{\"api_key\":\"lt-0123456789abcdef\",\"format\":\"text\",\"q\":\"Привет\",\"source\":\"ru\",\"target\":\"en\"}"_qs;
    QTest::newRow("control and direction characters never reach the text")
        << "T1" << "" << "[x]" << json(200, "OK", R"({"translatedText":"D\u202eEVIL\u202cF\u0000\u001b!\u0007"})")
        << "DEVILF!|" << R"({"format":"text","q":"x","source":"en","target":"ru"})";
}

void LibreTranslateOnlineTest::translates()
{
    QFETCH(QString, item);
    QFETCH(QString, serviceKey);
    QFETCH(QString, before);
    QFETCH(QByteArray, reply);
    QFETCH(QString, sentJson);
    TestHttpServer server;
    server.response = reply;
    auto w = windowFor(QString("http://127.0.0.1:%1").arg(server.port()), serviceKey);
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, before);
    actionOf(*w, item)->trigger();
    QCOMPARE(m_report->messages, QStringList());
    QTEST(textState(textArea), "after");
    QCOMPARE(server.requestHeads.size(), 1);
    QVERIFY2(server.requestHeads.first().startsWith("POST /translate HTTP/1.1"), server.requestHeads.first().constData());
    QVERIFY(server.requestHeads.first().toLower().contains("content-type: application/json"));
    QCOMPARE(QJsonDocument::fromJson(server.requestBodies.first()).object(),
             QJsonDocument::fromJson(sentJson.toUtf8()).object());
}

void LibreTranslateOnlineTest::failures_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("400 with the service's words")
        << json(400, "Bad Request", R"({"error":"Invalid request: missing q"})")
        << "refused the request (HTTP/1.1 400 Bad Request): Invalid request: missing q.";
    QTest::newRow("403 echoing the key hides it")
        << json(403, "Forbidden", R"({"error":"Invalid API key lt-0123456789abcdef"})")
        << "refused the request (HTTP/1.1 403 Forbidden): Invalid API key (key)";
    QTest::newRow("429 asks to try later") << json(429, "Too Many Requests", R"({"error":"Slowdown"})")
                                           << "limits how often it may be asked; try again later.";
    QTest::newRow("500 without JSON") << json(500, "Internal Server Error", "oops", "text/plain")
                                      << "refused the request (HTTP/1.1 500 Internal Server Error)";
    QTest::newRow("a reply that is not JSON") << json(200, "OK", "<html>hi</html>", "text/html")
                                              << "is not a translation; nothing was changed.";
    QTest::newRow("JSON without translatedText") << json(200, "OK", R"({"text":"x"})")
                                                 << "is not a translation; nothing was changed.";
    QTest::newRow("the key across the 200th character of the service's words")
        << json(403, "Forbidden", "{\"error\":\"" + QByteArray(190, 'x') + key.toLatin1() + "\"}")
        << "(HTTP/1.1 403 Forbidden): " + QString(190, u'x') + "(key)";
    QTest::newRow("a 5000-character reason phrase is cut")
        << json(500, QByteArray(5000, 'r'), "oops", "text/plain") << "(HTTP/1.1 500 " + QString(200, u'r') + ")";
    QTest::newRow("a redirect is not followed")
        << httpResponse("HTTP/1.1 301 Moved Permanently", "text/html", "moved", "Location: http://127.0.0.1:1/\r\n")
        << "refused the request (HTTP/1.1 301 Moved Permanently)";
}

void LibreTranslateOnlineTest::failures()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    TestHttpServer server;
    server.response = reply;
    auto w = windowFor(QString("http://127.0.0.1:%1").arg(server.port()));
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, "keep [this] text");
    actionOf(*w, "T1")->trigger();
    QCOMPARE(textState(textArea), QString("keep [this] text"));
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().endsWith(message), qPrintable(m_report->messages.first()));
    QVERIFY(m_report->messages.first().contains(QString("127.0.0.1:%1").arg(server.port())));
    QCOMPARE(server.requestHeads.size(), 1);
}

void LibreTranslateOnlineTest::translatesOverHttps()
{
    TestHttpsServer server(m_certs.certificate("good"), m_certs.key("good"));
    server.response = json(200, "OK", u"{\"translatedText\":\"Доброе утро\"}"_qs.toUtf8());
    auto w = windowFor(QString("https://127.0.0.1:%1").arg(server.port()));
    setTextState(textAreaOf(*w), "[Good morning]");
    actionOf(*w, "T1")->trigger();
    QCOMPARE(m_report->messages, QStringList());
    QCOMPARE(textState(textAreaOf(*w)), u"Доброе утро|"_qs);
    QCOMPARE(QJsonDocument::fromJson(server.requestBodies.first()).object().value("api_key").toString(), key);
}

void LibreTranslateOnlineTest::stallEndsInTheTimeOut()
{
    TestHttpServer server;
    server.mode = TestHttpServer::Mode::Silent;
    auto w = windowFor(QString("http://127.0.0.1:%1").arg(server.port()), key, 1500);
    setTextState(textAreaOf(*w), "[x]");
    actionOf(*w, "T1")->trigger();
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().contains("in time"), qPrintable(m_report->messages.first()));
    QCOMPARE(textState(textAreaOf(*w)), QString("[x]"));
}

// Connected at once, answering after longer than the connection may take:
// the request arrived, so the answer is waited for.
void LibreTranslateOnlineTest::slowLocalServiceIsWaitedFor()
{
    TestHttpServer server;
    server.response = json(200, "OK", R"({"translatedText":"slow"})");
    server.delayMs = 1500;
    auto w = windowFor(QString("http://127.0.0.1:%1").arg(server.port()));
    HttpsGetOptions options;
    options.connectTimeoutMs = 500;
    options.transferTimeoutMs = 10000;
    w->setNetworkOptions(options);
    setTextState(textAreaOf(*w), "[x]");
    actionOf(*w, "T1")->trigger();
    QCOMPARE(m_report->messages, QStringList());
    QCOMPARE(textState(textAreaOf(*w)), QString("slow|"));
}

// One byte now and then never trips the transfer time-out; the deadline
// for the whole exchange ends it.
void LibreTranslateOnlineTest::drippingReplyEndsAtTheDeadline()
{
    TestHttpServer server;
    server.mode = TestHttpServer::Mode::Drip;
    server.delayMs = 200;
    auto w = windowFor(QString("http://127.0.0.1:%1").arg(server.port()));
    HttpsGetOptions options;
    options.transferTimeoutMs = 1000;
    options.totalTimeoutMs = 2000;
    w->setNetworkOptions(options);
    setTextState(textAreaOf(*w), "[x]");
    QElapsedTimer clock;
    clock.start();
    actionOf(*w, "T1")->trigger();
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().contains("did not finish its reply within 2 seconds"),
             qPrintable(m_report->messages.first()));
    QCOMPARE(textState(textAreaOf(*w)), QString("[x]"));
}

// While the service is silent, only Escape reaches the window, and it
// ends the wait with the text as it was and nothing to report.
void LibreTranslateOnlineTest::escapeCancels()
{
    TestHttpServer server;
    server.mode = TestHttpServer::Mode::Silent;
    auto w = windowFor(QString("http://127.0.0.1:%1").arg(server.port()));
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, "[x]");
    QStringList seen;
    server.onRequest = [&] {
        // Typing and clicks meanwhile are held back; Escape is not.
        QTimer::singleShot(50, textArea, [&] {
            QTest::keyClick(textArea, Qt::Key_A);
            clickKey(*w, "Button16");
            seen << textState(textArea);
            QTest::keyClick(textArea, Qt::Key_Escape);
        });
    };
    QElapsedTimer clock;
    clock.start();
    actionOf(*w, "T1")->trigger();
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(seen, QStringList{"[x]"});
    QCOMPARE(m_report->messages, QStringList());
    QCOMPARE(textState(textArea), QString("[x]"));
    // The window takes input again.
    QTest::keyClick(textArea, Qt::Key_B);
    QCOMPARE(textArea->text(), QString("b"));
}

void LibreTranslateOnlineTest::untrustedCertificate()
{
    TestHttpsServer server(m_certs.certificate("untrusted"), m_certs.key("untrusted"));
    auto w = windowFor(QString("https://127.0.0.1:%1").arg(server.port()));
    setTextState(textAreaOf(*w), "[x]");
    actionOf(*w, "T1")->trigger();
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().contains("secure connection to 127.0.0.1"), qPrintable(m_report->messages.first()));
    QCOMPARE(server.requestHeads.size(), 0);
}

void LibreTranslateOnlineTest::plainHttpElsewhereIsRefusedBeforeSending()
{
    auto w = windowFor("http://translate.example.org");
    setTextState(textAreaOf(*w), "[x]");
    actionOf(*w, "T1")->trigger();
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY(m_report->messages.first().contains("\"libreTranslateUrl\""));
    QVERIFY(m_report->messages.first().contains("https"));
    QVERIFY(m_report->messages.first().contains("/test/pellavine.ini"));
}

QTEST_MAIN(LibreTranslateOnlineTest)
#include "tst_libretranslateonline.moc"
