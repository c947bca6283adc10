#pragma once

#include "finding.h"
#include "languagetool.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QTimer>
#include <QUrl>

#include <deque>

class QNetworkAccessManager;
namespace network {
class ReplyLimits;
}


namespace grammar {

// Sends texts to a LanguageTool server one request at a time, never
// waiting on the caller's thread: within the public server's limits per
// minute, each request given up after its time-out. A failed request (no
// connection, a time-out, 429, 5xx) is tried again after a pause that
// doubles each time, up to a minute; what the server sends back is
// outside input (languagetool.h reads it).
class GrammarClient : public QObject
{
    Q_OBJECT

public:
    struct Account {
        QUrl endpoint; // checkEndpoint()
        QString username;
        QString apiKey;
        QString motherTongue;
    };
    struct Options {
        int timeoutMs = 10000;      // no data for this long
        int totalTimeoutMs = 30000; // the whole exchange
        qint64 mostReplyBytes = 8 * 1024 * 1024;
        int firstRetryMs = 2000;
        // Trusted beside the system's roots; tests bring their own authority.
        QList<QSslCertificate> extraCaCertificates = {};
    };

    explicit GrammarClient(QObject *parent = nullptr);
    ~GrammarClient() override;

    void setAccount(const Account &account);
    void setOptions(const Options &options) { m_options = options; }
    void setDisabledRules(const QStringList &rules) { m_disabledRules = rules; }

    // Queues a check of `text` (in its language, by script); `tag` comes
    // back with its findings.
    void check(quint64 tag, const QString &text);
    // Forgets everything queued and the request in flight.
    void clear();
    bool isIdle() const { return m_queue.empty() && !m_reply; }

signals:
    void checked(quint64 tag, const QList<grammar::Finding> &findings);
    // Why the service was not reached ("Grammar service not reachable: …");
    // it is tried again.
    void unreachable(const QString &message);
    // Reached again after being unreachable.
    void reachable();

private:
    struct Job {
        quint64 tag;
        QString text;
    };
    void sendNext();
    void finished(QNetworkReply *reply, const network::ReplyLimits &bounds);
    void retryLater(const QString &why);
    // How long until one more request of `characters` fits the limits.
    int waitForLimits(int characters) const;

    QNetworkAccessManager *m_network = nullptr;
    Account m_account;
    Options m_options;
    QStringList m_disabledRules;
    std::deque<Job> m_queue;
    QPointer<QNetworkReply> m_reply;
    QTimer m_next;
    int m_retryMs = 0;
    bool m_unreachable = false;
    struct Sent {
        qint64 at;
        int characters;
    };
    std::deque<Sent> m_sent; // the last minute's requests
};

} // namespace grammar

Q_DECLARE_METATYPE(QList<grammar::Finding>)
