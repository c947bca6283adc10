#pragma once

// A throw-away certificate authority and server certificates, made with the
// openssl command when the tests run, and a small HTTPS server on 127.0.0.1
// that answers each request with canned bytes.

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>

#include <functional>
#include <memory>

struct CertificateSet {
    QTemporaryDir dir;
    QSslCertificate authority;

    // Makes a key and a certificate for `subjectAltName`, signed by the
    // authority, or self-signed when `selfSigned`.
    bool make(const QString &name, const QString &subjectAltName, bool selfSigned = false)
    {
        const QString key = dir.filePath(name + ".key"), cert = dir.filePath(name + ".crt");
        const QString ext = dir.filePath(name + ".ext");
        QFile extFile(ext);
        if (!extFile.open(QIODevice::WriteOnly))
            return false;
        extFile.write(QStringLiteral("subjectAltName=%1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
                          .arg(subjectAltName)
                          .toLatin1());
        extFile.close();
        if (selfSigned)
            return run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=" + name, "-addext",
                        "subjectAltName=" + subjectAltName});
        const QString csr = dir.filePath(name + ".csr");
        return run({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                    key, "-out", csr, "-subj", "/CN=" + name})
            && run({"x509", "-req", "-in", csr, "-CA", dir.filePath("ca.crt"), "-CAkey", dir.filePath("ca.key"),
                    "-CAcreateserial", "-out", cert, "-days", "2", "-extfile", ext});
    }

    bool makeAuthority()
    {
        if (!run({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                  dir.filePath("ca.key"), "-out", dir.filePath("ca.crt"), "-days", "2", "-subj",
                  "/CN=Pellavine Test Authority", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                  "keyUsage=critical,keyCertSign,cRLSign"}))
            return false;
        authority = certificate("ca");
        return !authority.isNull();
    }

    QSslCertificate certificate(const QString &name) const
    {
        const auto list = QSslCertificate::fromPath(dir.filePath(name + ".crt"));
        return list.isEmpty() ? QSslCertificate() : list.first();
    }

    QSslKey key(const QString &name) const
    {
        QFile file(dir.filePath(name + ".key"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QSslKey(file.readAll(), QSsl::Ec);
    }

private:
    bool run(const QStringList &args)
    {
        QProcess openssl;
        openssl.start("openssl", args);
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            qWarning("openssl %s failed: %s", qPrintable(args.join(' ')), openssl.readAllStandardError().constData());
            return false;
        }
        return true;
    }
};

// Answers each request with canned bytes, after reading its head and, where
// the head announces one, its body. `Server` is QSslServer (HTTPS) or
// QTcpServer (plain HTTP).
template <typename Server>
class TestServer : public QObject
{
public:
    // Silent: never answers. Drip: sends the head at once, then one byte of
    // the body every `delayMs`.
    // Drip: a byte every `delayMs`; Flood: a chunked reply that never ends.
    enum class Mode { Respond, CloseMidBody, Silent, Drip, Flood };

    quint16 port() const { return m_server.serverPort(); }

    Mode mode = Mode::Respond;
    QByteArray response;
    QList<QByteArray> requestHeads;
    QList<QByteArray> requestBodies;
    int connections = 0;
    std::function<void()> onRequest;
    int delayMs = 0; // Respond: waits this long first; Drip: between bytes

protected:
    void listen()
    {
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] { accept(); });
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    Server m_server;

private:
    static qsizetype contentLength(const QByteArray &head)
    {
        for (const QByteArray &line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                return line.mid(15).trimmed().toLongLong();
        }
        return 0;
    }

    void accept()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            ++connections;
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                const QByteArray head = buffer->left(end);
                const qsizetype length = contentLength(head);
                if (buffer->size() < end + 4 + length)
                    return;
                requestHeads << head;
                requestBodies << buffer->mid(end + 4, length);
                buffer->clear();
                if (onRequest)
                    onRequest();
                if (mode == Mode::Silent)
                    return;
                if (mode == Mode::CloseMidBody) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 100\r\n\r\n[\"part");
                    socket->disconnectFromHost();
                    return;
                }
                if (mode == Mode::Flood) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
                    auto *flood = new QTimer(socket);
                    QObject::connect(flood, &QTimer::timeout, socket, [socket] {
                        if (socket->bytesToWrite() < (1 << 20))
                            socket->write("10000\r\n" + QByteArray(0x10000, ' ') + "\r\n");
                    });
                    flood->start(1);
                    return;
                }
                if (mode == Mode::Drip) {
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 1000\r\n\r\n");
                    auto *drip = new QTimer(socket);
                    QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
                    drip->start(delayMs);
                    return;
                }
                QTimer::singleShot(delayMs, socket, [this, socket] {
                    socket->write(response);
                    socket->disconnectFromHost();
                });
            });
        }
    }
};

class TestHttpsServer : public TestServer<QSslServer>
{
public:
    TestHttpsServer(const QSslCertificate &certificate, const QSslKey &key)
    {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate);
        tls.setPrivateKey(key);
        tls.setProtocol(QSsl::TlsV1_2OrLater);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(tls);
        m_server.setHandshakeTimeout(10000);
        listen();
    }
};

class TestHttpServer : public TestServer<QTcpServer>
{
public:
    TestHttpServer() { listen(); }
};

inline QByteArray httpResponse(const QByteArray &statusLine, const QByteArray &contentType, const QByteArray &body,
                               const QByteArray &extraHeaders = {})
{
    QByteArray r = statusLine + "\r\n";
    if (!contentType.isEmpty())
        r += "Content-Type: " + contentType + "\r\n";
    r += extraHeaders;
    r += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return r;
}

// A field of a form body (application/x-www-form-urlencoded) a test server received.
inline QString formValue(const QByteArray &body, const QString &name)
{
    const QUrlQuery query(QString::fromLatin1(body).replace(u'+', QLatin1String("%20")));
    return query.queryItemValue(name, QUrl::FullyDecoded);
}
