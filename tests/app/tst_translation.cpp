#include "errorreport.h"
#include "logcapture.h"
#include "tlsfixture.h"
#include "translationsettings.h"
#include "windowdriver.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTcpServer>
#include <QSslSocket>

namespace {

const QString key = QStringLiteral("trnsl.1.1.20261215T000000Z.0123456789abcdef.0123456789abcdef0123456789abcdef01234567");


} // namespace

// Connects to the server once more and waits until that connection has
// arrived instead of waiting a fixed time: a connection the command had
// opened before it would have arrived too.
static std::unique_ptr<QSslSocket> probe(const TestHttpsServer &server)
{
    auto socket = std::make_unique<QSslSocket>();
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.port());
    return socket;
}

static void expectNoConnectionBut(const TestHttpsServer &server, const std::unique_ptr<QSslSocket> &)
{
    QTRY_VERIFY(server.connections >= 1);
    QCoreApplication::processEvents();
    QCOMPARE(server.connections, 1);
}

class TranslationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void replies_data();
    void replies();
    void requestOnTheWire();
    void failures_data();
    void failures();
    void refusedConnection();
    void missingKeySendsNothing();
    void keyNeverShows();

private:
    std::unique_ptr<MainWindow> windowFor(quint16 port, int transferTimeoutMs = 10000);

    CertificateSet m_certs;
    std::optional<ReportCollector> m_report;
    std::optional<LogCapture> m_log;
};

void TranslationTest::initTestCase()
{
    QVERIFY(m_certs.dir.isValid());
    QVERIFY(m_certs.makeAuthority());
    QVERIFY(m_certs.make("good", "IP:127.0.0.1,DNS:localhost"));
    QVERIFY(m_certs.make("otherhost", "DNS:other.example"));
    QVERIFY(m_certs.make("untrusted", "IP:127.0.0.1,DNS:localhost", true));
    m_log.emplace();
}

void TranslationTest::cleanupTestCase()
{
    m_log.reset();
    for (const QString &line : std::as_const(LogCapture::lines()))
        QVERIFY2(!line.contains(key), "the key reached the log");
}

void TranslationTest::init()
{
    m_report.emplace();
}

void TranslationTest::cleanup()
{
    const QStringList messages = m_report->messages;
    m_report.reset();
    for (const QString &message : messages)
        QVERIFY2(!message.contains(key) && !message.contains("0123456789abcdef"), qPrintable(message));
}

std::unique_ptr<MainWindow> TranslationTest::windowFor(quint16 port, int transferTimeoutMs)
{
    auto w = shownWindow();
    settings::Settings settings;
    settings.filePath = "/test/pellavine.ini";
    settings.set(translate::setting::translateHost, QStringLiteral("127.0.0.1:%1").arg(port));
    settings.set(translate::setting::translateKey, key);
    w->setSettings(settings);
    HttpsGetOptions options;
    options.extraCaCertificates = {m_certs.authority};
    options.connectTimeoutMs = 10000;
    options.transferTimeoutMs = transferTimeoutMs;
    w->setNetworkOptions(options);
    return w;
}

void TranslationTest::replies_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("textSent");

    const QByteArray json = "application/json; charset=utf-8";
    QTest::newRow("UTF-8 reply replaces the selection")
        << "T1" << "x[Hello]y"
        << httpResponse("HTTP/1.1 200 OK", json, u"{\"code\":200,\"lang\":\"en-ru\",\"text\":[\"Привет\"]}"_qs.toUtf8())
        << u"xПривет|y"_qs << "Hello";
    QTest::newRow("no charset reads bytes as Latin-1")
        << "T2" << "[x]" << httpResponse("HTTP/1.1 200 OK", "application/json", "{\"text\":[\"caf\xE9\"]}")
        << u"café|"_qs << "x";
    QTest::newRow("unknown charset reads bytes as Latin-1")
        << "T2" << "[x]" << httpResponse("HTTP/1.1 200 OK", "text/plain; charset=x-nonsense", "[\"\xC3\xA9\"]")
        << u"Ã©|"_qs << "x";
    QTest::newRow("line breaks both ways")
        << "T1" << "[a\r\nb]" << httpResponse("HTTP/1.1 200 OK", json, "{\"text\":[\"c\\nd\"]}")
        << u"c\r\nd|"_qs << "a%0D%0Ab";
    QTest::newRow("nothing selected inserts at the caret")
        << "T1" << "ab|" << httpResponse("HTTP/1.1 201 Created", json, "[\"!\"]") << u"ab!|"_qs << "";
    QTest::newRow("a reply without markers changes nothing")
        << "T1" << "a[b]c" << httpResponse("HTTP/1.1 200 OK", json, "{\"code\":200}") << u"a[b]c"_qs << "b";
}

void TranslationTest::replies()
{
    QFETCH(QString, item);
    QFETCH(QString, before);
    QFETCH(QByteArray, response);
    QFETCH(QString, textSent);
    TestHttpsServer server(m_certs.certificate("good"), m_certs.key("good"));
    server.response = response;
    bool busyWhileWaiting = false;
    server.onRequest = [&] {
        busyWhileWaiting = QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    auto w = windowFor(server.port());
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, before);
    clickKey(*w, "ShiftLeft");
    actionOf(*w, item)->trigger();

    QCOMPARE(m_report->messages, QStringList());
    QTEST(textState(textArea), "after");
    QCOMPARE(server.requestHeads.size(), 1);
    const QString pair = item == "T1" ? "en-ru" : "ru-en";
    QVERIFY2(server.requestHeads.first().contains(("&lang=" + pair + "&text=" + textSent + " HTTP/1.1").toLatin1()),
             server.requestHeads.first().constData());
    QVERIFY(busyWhileWaiting);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(keyOf(*w, "ShiftLeft")->text(), QString("Shift(On)"));
    actionOf(*w, "U1")->trigger(); // a translation cannot be undone
    QTEST(textState(textArea), "after");
    // With the undo history, it is a step of its own, taken back and put back.
    actionOf(*w, "UndoHistory")->trigger();
    setTextState(textArea, before);
    actionOf(*w, item)->trigger();
    const QString translated = textArea->text();
    actionOf(*w, "U1")->trigger();
    QCOMPARE(textArea->text(), QString(before).remove(u'[').remove(u']').remove(u'|'));
    actionOf(*w, "Redo")->trigger();
    QCOMPARE(textArea->text(), translated);
}

void TranslationTest::requestOnTheWire()
{
    TestHttpsServer server(m_certs.certificate("good"), m_certs.key("good"));
    server.response = httpResponse("HTTP/1.1 200 OK", "application/json", "[\"x\"]", "Set-Cookie: id=1\r\n");
    auto w = windowFor(server.port());
    setTextState(textAreaOf(*w), "[Tom & Jerry]");
    actionOf(*w, "T1")->trigger();
    setTextState(textAreaOf(*w), "[again]");
    actionOf(*w, "T2")->trigger();

    QCOMPARE(server.requestHeads.size(), 2);
    const QList<QByteArray> lines = server.requestHeads.first().split('\n');
    QCOMPARE(lines.first().trimmed(),
             "GET /api/v1.5/tr.json/translate?key=" + key.toLatin1() + "&lang=en-ru&text=Tom%20%26%20Jerry HTTP/1.1");
    QMap<QByteArray, QByteArray> headers;
    for (const QByteArray &line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    QCOMPARE(headers.value("host"), QByteArray("127.0.0.1:") + QByteArray::number(server.port()));
    QCOMPARE(headers.value("accept"), QByteArray("text/html, */*"));
    QCOMPARE(headers.value("accept-encoding"), QByteArray("identity"));
    QCOMPARE(headers.value("user-agent"), QByteArray("Pellavine/3.0"));
    for (const QByteArray &name : headers.keys())
        QVERIFY2(QList<QByteArray>({"host", "accept", "accept-encoding", "user-agent", "connection", "accept-language"})
                     .contains(name),
                 name.constData());
    // The second command starts afresh: no cookie from the first reply.
    QVERIFY(!server.requestHeads.last().toLower().contains("cookie"));
}

void TranslationTest::failures_data()
{
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requestsSeen");

    const int respond = int(TestHttpsServer::Mode::Respond);
    QTest::newRow("403 shows the status line") << "good" << respond
        << httpResponse("HTTP/1.1 403 Forbidden", "application/json", "{\"code\":401,\"message\":\"API key is invalid\"}")
        << "=HTTP/1.1 403 Forbidden." << 1;
    QTest::newRow("301 is not followed") << "good" << respond
        << httpResponse("HTTP/1.1 301 Moved Permanently", "text/html", "moved", "Location: https://127.0.0.1:1/\r\n")
        << "=HTTP/1.1 301 Moved Permanently." << 1;
    QTest::newRow("500") << "good" << respond << httpResponse("HTTP/1.1 500 Internal Server Error", "", "")
                         << "=HTTP/1.1 500 Internal Server Error." << 1;
    QTest::newRow("connection closed mid-reply") << "good" << int(TestHttpsServer::Mode::CloseMidBody) << QByteArray()
                                                 << "~closed the connection before its reply was complete" << 1;
    QTest::newRow("server never answers") << "good" << int(TestHttpsServer::Mode::Silent) << QByteArray()
                                          << "~did not answer in time" << 1;
    QTest::newRow("untrusted certificate") << "untrusted" << respond << QByteArray()
                                           << "~secure connection to 127.0.0.1" << 0;
    QTest::newRow("certificate for another host") << "otherhost" << respond << QByteArray()
                                                  << "~host name did not match" << 0;
}

void TranslationTest::failures()
{
    QFETCH(QString, certificate);
    QFETCH(int, mode);
    QFETCH(QByteArray, response);
    QFETCH(QString, message);
    QFETCH(int, requestsSeen);
    TestHttpsServer server(m_certs.certificate(certificate), m_certs.key(certificate));
    server.mode = TestHttpsServer::Mode(mode);
    server.response = response;
    auto w = windowFor(server.port(), 1500);
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, "keep [this] text");
    actionOf(*w, "T1")->trigger();

    QCOMPARE(textState(textArea), QString("keep [this] text"));
    QCOMPARE(m_report->messages.size(), 1);
    if (message.startsWith(u'='))
        QCOMPARE(m_report->messages.first(), message.mid(1));
    else
        QVERIFY2(m_report->messages.first().contains(message.mid(1), Qt::CaseInsensitive), qPrintable(m_report->messages.first()));
    QCOMPARE(server.requestHeads.size(), requestsSeen);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TranslationTest::refusedConnection()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    auto w = windowFor(port);
    setTextState(textAreaOf(*w), "[x]");
    actionOf(*w, "T2")->trigger();
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().contains("refused the connection"), qPrintable(m_report->messages.first()));
    QCOMPARE(textState(textAreaOf(*w)), QString("[x]"));
}

void TranslationTest::missingKeySendsNothing()
{
    TestHttpsServer server(m_certs.certificate("good"), m_certs.key("good"));
    auto w = windowFor(server.port());
    settings::Settings settings;
    settings.filePath = "/test/pellavine.ini";
    settings.set(translate::setting::translateHost, QStringLiteral("127.0.0.1:%1").arg(server.port()));
    w->setSettings(settings);
    actionOf(*w, "T1")->trigger();
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY(m_report->messages.first().contains("\"translateKey\""));
    QVERIFY(m_report->messages.first().contains("/test/pellavine.ini"));
    expectNoConnectionBut(server, probe(server));
}

void TranslationTest::keyNeverShows()
{
    // A lone surrogate ends the command before anything is sent, with a
    // message that still must not carry the key.
    TestHttpsServer server(m_certs.certificate("good"), m_certs.key("good"));
    auto w = windowFor(server.port());
    textAreaOf(*w)->replaceAllText(QString(QChar(0xD800)));
    textAreaOf(*w)->selectAll();
    actionOf(*w, "T1")->trigger();
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY(m_report->messages.first().contains("UTF-8"));
    expectNoConnectionBut(server, probe(server));
}

QTEST_MAIN(TranslationTest)
#include "tst_translation.moc"
