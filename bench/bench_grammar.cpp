// What Check Grammar costs in the window, against a LanguageTool stand-in
// on 127.0.0.1 that runs on a thread of its own:
//   - the time from the last key to the marks, with the one-second pause,
//     and how long the window's thread was busy in that time;
//   - what checking adds to each key while typing (grammar on against off,
//     same window, medians).
// Run without arguments.

#include "grammarchecker.h"
#include "grammarclient.h"
#include "grammarcontroller.h"
#include "grammarsettings.h"
#include "mainwindow.h"
#include "measure.h"
#include "settings.h"
#include "textarea.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrlQuery>

#include <QEventLoop>

#include <cstdio>
#include <future>
#include <memory>

namespace {

// Time spent handling events on the window's thread, outermost calls only.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth++ > 0) {
            const bool done = QApplication::notify(receiver, event);
            --m_depth;
            return done;
        }
        QElapsedTimer timer;
        timer.start();
        const bool done = QApplication::notify(receiver, event);
        busyNs += timer.nsecsElapsed();
        --m_depth;
        return done;
    }
    qint64 busyNs = 0;

private:
    int m_depth = 0;
};

// Marks every "ошибка" in what it is sent.
class StandIn : public QTcpServer
{
public:
    StandIn()
    {
        connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
                    *buffer += socket->readAll();
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    qsizetype length = 0;
                    for (const QByteArray &line : buffer->left(end).split('\n')) {
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    }
                    if (buffer->size() < end + 4 + length)
                        return;
                    const QUrlQuery form(QString::fromLatin1(buffer->mid(end + 4, length)).replace(u'+', u' '));
                    const QString text = form.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
                    QJsonArray matches;
                    for (qsizetype at = text.indexOf(u"ошибка"); at >= 0; at = text.indexOf(u"ошибка", at + 1))
                        matches.append(QJsonObject{{"message", "m"}, {"offset", int(at)}, {"length", 6},
                                                   {"replacements", QJsonArray{QJsonObject{{"value", "x"}}}},
                                                   {"rule", QJsonObject{{"id", "R"}}}});
                    const QByteArray body = QJsonDocument(QJsonObject{{"matches", matches}}).toJson();
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
};

} // namespace

int main(int argc, char **argv)
{
    TimedApplication app(argc, argv);
    // The stand-in on a thread of its own, so its work is not the window's.
    std::promise<quint16> listening;
    std::unique_ptr<QThread> serverThread(QThread::create([&listening] {
        StandIn standIn;
        standIn.listen(QHostAddress::LocalHost, 0);
        listening.set_value(standIn.serverPort());
        QEventLoop loop;
        loop.exec();
    }));
    serverThread->start();
    const quint16 port = listening.get_future().get();

    MainWindow window(nullptr, QString());
    settings::Settings settings;
    settings.set(grammar::setting::grammarServerUrl, QStringLiteral("http://127.0.0.1:%1").arg(port));
    window.setSettings(settings);
    window.show();
    QApplication::processEvents();
    TextArea *text = window.textArea();
    QString page;
    for (int i = 0; i < 40; ++i)
        page += QStringLiteral("Строка %1 с текстом без ошибок, и ещё немного слов.\r\n").arg(i);
    text->replaceAllText(page);
    text->setSelStart(text->length());

    // Typing: the same keys with the switch off and on.
    const auto typeKeys = [&](int count) {
        std::vector<double> times;
        for (int i = 0; i < count; ++i) {
            QElapsedTimer timer;
            timer.start();
            text->typeText(i % 10 == 9 ? QStringLiteral(" ") : QStringLiteral("а"));
            QApplication::processEvents();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        return median(times);
    };
    QAction *item = window.findChild<QAction *>(QStringLiteral("CheckGrammar"));
    std::vector<double> off, on;
    for (int round = 0; round < 5; ++round) {
        off.push_back(typeKeys(100));
        item->trigger();
        on.push_back(typeKeys(100));
        item->trigger();
    }
    std::printf("per key while typing: %.3f ms with Check Grammar off, %.3f ms on: +%.3f ms (goal under 0.2 ms)\n",
                median(off), median(on), median(on) - median(off));

    // Latency: the last key, then the marks.
    item->trigger();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    std::vector<double> latencies, busy;
    for (int round = 0; round < 10; ++round) {
        text->setSelStart(text->length());
        const auto findings = [&] { return window.grammar()->checker()->findings().size(); };
        const qsizetype before = findings();
        app.busyNs = 0;
        QElapsedTimer timer;
        timer.start();
        text->typeText(QStringLiteral(" ошибка"));
        while (findings() <= before && timer.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        latencies.push_back(double(timer.nsecsElapsed()) / 1e6);
        busy.push_back(double(app.busyNs) / 1e6);
    }
    // The same wait with the switch off: what the window does anyway
    // (the caret blinking, the key itself).
    item->trigger();
    std::vector<double> idle;
    for (int round = 0; round < 10; ++round) {
        app.busyNs = 0;
        QElapsedTimer timer;
        timer.start();
        text->typeText(QStringLiteral(" ошибка"));
        while (timer.elapsed() < median(latencies))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        idle.push_back(double(app.busyNs) / 1e6);
    }
    std::printf("last key to marks: median %.0f ms, worst %.0f ms (goal under 1200 ms with the 1 s pause); "
                "the window busy %.2f ms in that time, %.2f ms with Check Grammar off: %.2f ms for the check "
                "(medians; goal under 2 ms)\n",
                median(latencies), *std::max_element(latencies.begin(), latencies.end()), median(busy), median(idle),
                median(busy) - median(idle));
    serverThread->quit();
    serverThread->wait();
    return 0;
}
