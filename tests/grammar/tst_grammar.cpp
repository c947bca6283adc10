// Check Grammar without a window: the LanguageTool request and reply, the
// pieces of a long paragraph, the typography rules, the client against a
// stand-in server on 127.0.0.1 (faults included), and the checker's
// paragraphs and findings on a plain text model.

#include "error.h"
#include "grammarchecker.h"
#include "grammarclient.h"
#include "languagetool.h"
#include "tlsfixture.h"
#include "typography.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace grammar;

namespace {

// A reply marking `stretch` wherever it stands in the text sent.
QByteArray replyMarking(const QString &text, const QString &stretch, const QString &replacement,
                        const QString &rule = QStringLiteral("TEST_RULE"))
{
    QJsonArray matches;
    for (qsizetype at = text.indexOf(stretch); at >= 0 && !stretch.isEmpty(); at = text.indexOf(stretch, at + 1)) {
        matches.append(QJsonObject{{"message", "Test message"},
                                   {"offset", int(at)},
                                   {"length", int(stretch.size())},
                                   {"replacements", QJsonArray{QJsonObject{{"value", replacement}}}},
                                   {"rule", QJsonObject{{"id", rule}}}});
    }
    return QJsonDocument(QJsonObject{{"matches", matches}}).toJson(QJsonDocument::Compact);
}

QString described(const std::vector<Finding> &findings)
{
    QStringList out;
    for (const Finding &f : findings)
        out << QStringLiteral("%1@%2+%3>%4").arg(f.ruleId).arg(f.offset).arg(f.length).arg(f.replacements.value(0));
    return out.join(u' ');
}

// A text the checker reads and marks, edited as the text area would
// report it, its marks following the edit as the text area's do.
struct TextModel {
    QString text;
    TextRange visible{0, 1 << 30};
    GrammarChecker *checker = nullptr;
    QHash<GrammarChecker::Layer, QList<MarkedRange>> marks;

    GrammarChecker::Access access()
    {
        return {[this](int from, int to) { return text.mid(from, to - from); },
                [this] { return TextRange{visible.start, std::min(visible.end, int(text.size()))}; },
                [this] { return int(text.size()); },
                [this](GrammarChecker::Layer layer) { return marks.value(layer); },
                [this](GrammarChecker::Layer layer, const QList<MarkedRange> &set) { marks.insert(layer, set); }};
    }
    void replace(int from, int removed, const QString &added)
    {
        text.replace(from, removed, added);
        for (QList<MarkedRange> &layer : marks) {
            QList<MarkedRange> kept;
            for (MarkedRange mark : std::as_const(layer)) {
                if (markFollowsEdit(mark.range.start, mark.range.end, from, from + removed, int(added.size())))
                    kept.append(mark);
            }
            layer = kept;
        }
        checker->textChanged();
    }
};

} // namespace

class GrammarTest : public QObject
{
    Q_OBJECT

private:
    // A stand-in that marks `stretch` in whatever it is sent.
    QString m_stretch = QStringLiteral("ошибка");
    void answerMarking(TestHttpServer &server)
    {
        server.onRequest = [this, &server] {
            const QString text = formValue(server.requestBodies.last(), "text");
            server.response = httpResponse("HTTP/1.1 200 OK", "application/json", replyMarking(text, m_stretch, "верно"));
        };
    }

    static GrammarClient::Account localAccount(const TestHttpServer &server)
    {
        return {QUrl(QStringLiteral("http://127.0.0.1:%1/v2/check").arg(server.port())), {}, {}, {}};
    }

    // A checker on a text model, its client talking to the stand-in.
    // Named by references where a lambda needs them: clang 14, which builds
    // the sanitizer suites, cannot capture structured bindings.
    struct Rig {
        TestHttpServer server;
        GrammarClient client;
        TextModel model;
        std::unique_ptr<GrammarChecker> checker;

        Rig(GrammarTest &test, const QString &text)
        {
            test.answerMarking(server);
            client.setAccount(localAccount(server));
            model.text = text;
            checker = std::make_unique<GrammarChecker>(&client, model.access());
            model.checker = checker.get();
        }
    };

private slots:
    void requestBody()
    {
        CheckRequest request;
        request.text = u"Я пошёл & купила? a+b=c"_qs;
        request.language = "ru-RU";
        request.motherTongue = "de-DE";
        request.username = "me@example.org";
        request.apiKey = "KEY123";
        request.disabledRules = QStringList{"A", "B"};
        const QByteArray body = checkRequestBody(request);
        QCOMPARE(formValue(body, "text"), request.text);
        QCOMPARE(formValue(body, "language"), QString("ru-RU"));
        QCOMPARE(formValue(body, "motherTongue"), QString("de-DE"));
        QCOMPARE(formValue(body, "username"), QString("me@example.org"));
        QCOMPARE(formValue(body, "apiKey"), QString("KEY123"));
        QCOMPARE(formValue(body, "disabledRules"), QString("A,B"));
        // Optional fields left out when not set; a name without a key is no account.
        request.motherTongue.clear();
        request.apiKey.clear();
        request.disabledRules.clear();
        const QByteArray plain = checkRequestBody(request);
        QVERIFY(!plain.contains("motherTongue") && !plain.contains("username") && !plain.contains("disabledRules"));
    }

    void languageByScript_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::newRow("Cyrillic") << u"Я пошёл домой."_qs << "ru-RU";
        QTest::newRow("Latin") << u"I went home."_qs << "en-US";
        QTest::newRow("mixed, mostly Russian") << u"Я люблю Linux и Qt"_qs << "ru-RU";
    }

    void languageByScript()
    {
        QFETCH(QString, text);
        QTEST(languageFor(text), "language");
    }

    void replies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("textLength");
        QTest::addColumn<QString>("findings");
        QTest::newRow("one match") << QByteArray(R"({"matches":[{"message":"Use «в течение».","offset":2,"length":8,)"
                                                 R"("replacements":[{"value":"течение"}],"rule":{"id":"V_TECHENIE"}}]})")
                                   << 20 << "V_TECHENIE@2+8>течение";
        QTest::newRow("outside the text") << QByteArray(R"({"matches":[{"offset":15,"length":8,"rule":{"id":"X"}}]})")
                                          << 20 << "";
        QTest::newRow("negative, empty, fractional") << QByteArray(
            R"({"matches":[{"offset":-1,"length":2},{"offset":1,"length":0},{"offset":1.5,"length":2}]})")
                                                     << 20 << "";
        QTest::newRow("a replacement with a control character is dropped")
            << QByteArray(R"({"matches":[{"offset":0,"length":1,"replacements":[{"value":"a\u0007b"},{"value":"ok"},)"
                          R"({"value":"x\u202Ey"}],"rule":{"id":"R"}}]})")
            << 5 << "R@0+1>ok";
        QTest::newRow("at most five replacements")
            << QByteArray(R"({"matches":[{"offset":0,"length":1,"replacements":[{"value":"1"},{"value":"2"},)"
                          R"({"value":"3"},{"value":"4"},{"value":"5"},{"value":"6"}],"rule":{"id":"R"}}]})")
            << 5 << "R@0+1>1";
    }

    void replies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, textLength);
        const std::vector<Finding> findings = parseCheckReply(body, textLength);
        QTEST(described(findings), "findings");
        for (const Finding &f : findings)
            QVERIFY(f.replacements.size() <= 5);
    }

    void repliesThatAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>");
        QTest::newRow("no matches") << QByteArray(R"({"software":{}})");
        QTest::newRow("an array") << QByteArray("[]");
    }

    void repliesThatAreNotRead()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(Error, parseCheckReply(body, 10));
    }

    void messagesAreMadeSafe()
    {
        const QByteArray body = R"({"matches":[{"message":"Bad\u202E word\u0000","offset":0,"length":1}]})";
        QCOMPARE(parseCheckReply(body, 3).front().message, QString("Bad word"));
    }

    void endpoints_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("the public server") << "https://api.languagetool.org" << "https://api.languagetool.org/v2/check";
        QTest::newRow("a path kept") << "https://example.org/lt/" << "https://example.org/lt/v2/check";
        QTest::newRow("plain http on this machine") << "http://localhost:8081" << "http://localhost:8081/v2/check";
        QTest::newRow("plain http elsewhere refused") << "http://example.org" << "";
        QTest::newRow("a query refused") << "https://example.org/?x=1" << "";
        QTest::newRow("user information refused") << "https://me:pw@example.org" << "";
    }

    void endpoints()
    {
        QFETCH(QString, address);
        QString problem;
        QTEST(checkEndpoint(address, &problem).toString(), "endpoint");
    }

    void pieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QList<int>>("starts");
        QTest::newRow("within the limit") << u"Раз. Два."_qs << 20 << QList<int>{0};
        QTest::newRow("sentences kept whole") << u"Раз два. Три четыре. Пять."_qs << 22 << QList<int>{0, 21};
        QTest::newRow("a long sentence at a space") << u"Один два три четыре"_qs << 10 << QList<int>{0, 9};
        QTest::newRow("no space at all") << u"абвгдежзий"_qs << 4 << QList<int>{0, 4, 8};
        QTest::newRow("never inside a pair") << u"ab😀cd"_qs << 3 << QList<int>{0, 2, 5};
    }

    void pieces()
    {
        QFETCH(QString, text);
        QFETCH(int, limit);
        const QList<int> starts = pieceStarts(text, limit);
        QTEST(starts, "starts");
        for (qsizetype i = 0; i < starts.size(); ++i) {
            const int end = i + 1 < starts.size() ? starts[i + 1] : int(text.size());
            QVERIFY(end - starts[i] <= limit);
        }
    }

    void typography_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QString>("findings");
        QTest::newRow("straight quotes around Russian words")
            << u"Он сказал \"привет\" ей."_qs << true << u"TYPO_RUSSIAN_QUOTES@10+8>«привет»"_qs;
        QTest::newRow("straight quotes around English words are left") << u"Он читал \"Hamlet\"."_qs << true << "";
        QTest::newRow("a hyphen between spaces") << u"Москва - столица."_qs << true << u"TYPO_DASH@6+3> — "_qs;
        QTest::newRow("a hyphen inside a word is right") << u"по-русски, кто-то"_qs << true << "";
        QTest::newRow("two spaces") << u"Да  нет."_qs << false << u"TYPO_TWO_SPACES@2+2> "_qs;
        QTest::newRow("a space before a mark") << u"Да , нет !"_qs << false
                                               << u"TYPO_SPACE_BEFORE_MARK@2+1> TYPO_SPACE_BEFORE_MARK@8+1>"_qs;
        QTest::newRow("a smiley and a decimal are not marks") << u"Ура :) Цена .5 рубля"_qs << false << "";
        QTest::newRow("No before a number") << u"Дом No 5 и No.7"_qs << true
                                            << u"TYPO_NUMERO@4+2>№ TYPO_NUMERO@11+3>№"_qs;
        QTest::newRow("No in English is English") << u"Room No 5"_qs << false << "";
        QTest::newRow("three dots") << u"Ну... ладно.... да"_qs << false << u"TYPO_ELLIPSIS@2+3>…"_qs;
    }

    void typography()
    {
        QFETCH(QString, text);
        QFETCH(bool, russian);
        QTEST(described(checkTypography(text, russian)), "findings");
    }

    // A page of a classic novel, typeset as it should be: no typography mark.
    void noFalseAlarmsOnCorrectProse()
    {
        QFile file(QStringLiteral(PELLAVINE_TEST_DATA "/anna-karenina-page.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList paragraphs = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(paragraphs.size() >= 5);
        int words = 0;
        for (const QString &paragraph : paragraphs) {
            words += int(paragraph.split(u' ', Qt::SkipEmptyParts).size());
            const std::vector<Finding> found = checkTypography(paragraph, true);
            QVERIFY2(found.empty(), qPrintable(described(found) + " in " + paragraph.left(80)));
        }
        QVERIFY(words > 300);
    }

    void clientSendsTheFields()
    {
        TestHttpServer server;
        answerMarking(server);
        GrammarClient client;
        GrammarClient::Account account = localAccount(server);
        account.motherTongue = "de";
        client.setAccount(account);
        client.setDisabledRules({"RULE_A"});
        QSignalSpy checked(&client, &GrammarClient::checked);
        client.check(7, u"Это ошибка."_qs);
        QVERIFY(checked.wait(5000));
        QCOMPARE(checked.first().at(0).toULongLong(), quint64(7));
        const auto findings = checked.first().at(1).value<QList<Finding>>();
        QCOMPARE(findings.size(), 1);
        QCOMPARE(findings.front().offset, 4);
        QCOMPARE(findings.front().replacements, QStringList{"верно"});
        const QByteArray head = server.requestHeads.first();
        QVERIFY(head.startsWith("POST /v2/check HTTP/1.1"));
        QVERIFY(head.toLower().contains("content-type: application/x-www-form-urlencoded"));
        QVERIFY(head.contains("User-Agent: Pellavine/"));
        const QByteArray body = server.requestBodies.first();
        QCOMPARE(formValue(body, "text"), u"Это ошибка."_qs);
        QCOMPARE(formValue(body, "language"), QString("ru-RU"));
        QCOMPARE(formValue(body, "motherTongue"), QString("de"));
        QCOMPARE(formValue(body, "disabledRules"), QString("RULE_A"));
    }

    void faultsAreToldAndTriedAgain_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("said");
        QTest::newRow("refused") << "refused" << "the connection was refused";
        QTest::newRow("time-out") << "silent" << "no answer within";
        QTest::newRow("too many requests") << "429" << "HTTP 429";
        QTest::newRow("server error") << "503" << "HTTP 503";
        // A reply that drips a byte at a time, and one that never ends.
        QTest::newRow("dripping reply") << "drip" << "no complete answer within";
        QTest::newRow("endless reply") << "flood" << "larger than 1 MB";
    }

    void faultsAreToldAndTriedAgain()
    {
        QFETCH(QString, fault);
        auto server = std::make_unique<TestHttpServer>();
        const quint16 port = server->port();
        GrammarClient client;
        client.setOptions({.timeoutMs = 1000, .totalTimeoutMs = 1500, .mostReplyBytes = 1024 * 1024, .firstRetryMs = 50});
        client.setAccount({QUrl(QStringLiteral("http://127.0.0.1:%1/v2/check").arg(port)), "me", "SECRETKEY123", {}});
        if (fault == "refused") {
            server.reset(); // nothing listens there any more
        } else if (fault == "silent") {
            server->mode = TestHttpServer::Mode::Silent;
        } else if (fault == "drip") {
            server->mode = TestHttpServer::Mode::Drip;
            server->delayMs = 100;
        } else if (fault == "flood") {
            server->mode = TestHttpServer::Mode::Flood;
        } else
            server->response = httpResponse("HTTP/1.1 " + fault.toLatin1() + " Busy", "text/plain", "busy");
        QSignalSpy unreachable(&client, &GrammarClient::unreachable);
        QSignalSpy reachable(&client, &GrammarClient::reachable);
        QSignalSpy checked(&client, &GrammarClient::checked);
        client.check(1, u"Это ошибка."_qs);
        QVERIFY(unreachable.wait(5000));
        QFETCH(QString, said);
        const QString message = unreachable.first().first().toString();
        QVERIFY2(message.startsWith("Grammar service not reachable: 127.0.0.1:") && message.contains(said),
                 qPrintable(message));
        QVERIFY(!message.contains("SECRETKEY"));
        QCOMPARE(checked.count(), 0);
        // Tried again; once the service answers, the text gets its findings.
        if (!server) {
            QVERIFY(unreachable.wait(5000)); // still refused
            return;
        }
        answerMarking(*server);
        server->mode = TestHttpServer::Mode::Respond;
        QVERIFY(QTest::qWaitFor([&] { return checked.count() == 1; }, 10000));
        QCOMPARE(reachable.count(), 1);
        QVERIFY(server->requestBodies.size() >= 2);
        QCOMPARE(checked.first().at(1).value<QList<Finding>>().size(), 1);
    }

    // A flood of findings for a short text: no more are read than the text
    // can hold, so the window does not stall on them.
    void aFloodOfFindingsIsCut()
    {
        QJsonArray matches;
        for (int i = 0; i < 20000; ++i)
            matches.append(QJsonObject{{"message", "m"}, {"offset", i % 30}, {"length", 1}, {"rule", QJsonObject{{"id", "R"}}}});
        const QByteArray body = QJsonDocument(QJsonObject{{"matches", matches}}).toJson(QJsonDocument::Compact);
        const std::vector<Finding> findings = parseCheckReply(body, 40);
        QVERIFY2(findings.size() <= 110, qPrintable(QString::number(findings.size())));
        QVERIFY(!findings.empty());
    }

    void aReplyThatIsNotJsonGivesNoFindings()
    {
        TestHttpServer server;
        server.response = httpResponse("HTTP/1.1 200 OK", "text/html", "<html>oops</html>");
        GrammarClient client;
        client.setAccount(localAccount(server));
        QSignalSpy unreachable(&client, &GrammarClient::unreachable);
        QSignalSpy checked(&client, &GrammarClient::checked);
        client.check(3, u"Текст."_qs);
        QVERIFY(checked.wait(5000));
        QVERIFY(checked.first().at(1).value<QList<Finding>>().isEmpty());
        QCOMPARE(unreachable.count(), 0);
    }

    void httpsIsVerified()
    {
        CertificateSet certificates;
        QVERIFY(certificates.makeAuthority());
        QVERIFY(certificates.make("server", "IP:127.0.0.1"));
        TestHttpsServer server(certificates.certificate("server"), certificates.key("server"));
        server.onRequest = [&server] {
            server.response = httpResponse("HTTP/1.1 200 OK", "application/json", R"({"matches":[]})");
        };
        const QUrl endpoint(QStringLiteral("https://127.0.0.1:%1/v2/check").arg(server.port()));
        {
            GrammarClient trusting;
            trusting.setOptions({.timeoutMs = 5000, .firstRetryMs = 50, .extraCaCertificates = {certificates.authority}});
            trusting.setAccount({endpoint, {}, {}, {}});
            QSignalSpy checked(&trusting, &GrammarClient::checked);
            trusting.check(1, u"Текст."_qs);
            QVERIFY(checked.wait(5000));
        }
        GrammarClient strict;
        strict.setOptions({.timeoutMs = 5000, .firstRetryMs = 60000});
        strict.setAccount({endpoint, {}, {}, {}});
        QSignalSpy unreachable(&strict, &GrammarClient::unreachable);
        strict.check(1, u"Текст."_qs);
        QVERIFY(unreachable.wait(5000));
        QVERIFY2(unreachable.first().first().toString().contains("certificate"),
                 qPrintable(unreachable.first().first().toString()));
    }

    void onlyChangedParagraphsAreSent()
    {
        Rig rig(*this, u"Первая ошибка.\r\nВторая строка.\r\nТретья ошибка."_qs);
        TestHttpServer &server = rig.server;
        GrammarClient &client = rig.client;
        TextModel &model = rig.model;
        GrammarChecker &checker = *rig.checker;
        checker.setPause(10);
        checker.setEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return checker.findings().size() == 2 && client.isIdle(); }, 5000));
        // The three lines in one request, a blank line between them.
        QCOMPARE(server.requestBodies.size(), 1);
        QCOMPARE(formValue(server.requestBodies.first(), "text"),
                 u"Первая ошибка.\n\nВторая строка.\n\nТретья ошибка."_qs);
        // Marks from offsets, counted with CR LF.
        QCOMPARE(checker.findings().at(0).range, (TextRange{7, 13}));
        QCOMPARE(checker.findings().at(1).range, (TextRange{39, 45}));
        // Typing in the second line sends the second line alone.
        model.replace(22, 0, u"ая"_qs);
        QVERIFY(QTest::qWaitFor([&] { return server.requestBodies.size() == 2 && client.isIdle(); }, 5000));
        QTest::qWait(50);
        QCOMPARE(server.requestBodies.size(), 2);
        QCOMPARE(formValue(server.requestBodies.last(), "text"), u"Втораяая строка."_qs);
        // The third line's finding moved with the text.
        QCOMPARE(checker.findings().at(1).range, (TextRange{41, 47}));
    }

    void findingsMoveAndGoWhenEdited()
    {
        m_stretch = u"😀 ошибка"_qs;
        Rig rig(*this, u"Смайл 😀 ошибка тут."_qs);
        auto &[server, client, model, checkerOwner] = rig;
        GrammarChecker &checker = *checkerOwner;
        checker.setPause(60000); // no check again in this test
        checker.setEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return !checker.findings().isEmpty(); }, 5000));
        m_stretch = u"ошибка"_qs;
        // UTF-16 offsets: the emoji is two units.
        QCOMPARE(checker.findings().front().range, (TextRange{6, 15}));
        model.replace(0, 0, u"Ну, "_qs);
        QCOMPARE(checker.findings().front().range, (TextRange{10, 19}));
        model.replace(13, 1, u"О"_qs); // inside the stretch
        QVERIFY(checker.findings().isEmpty());
    }

    void anAnswerForChangedTextIsDropped()
    {
        Rig rig(*this, u"Это ошибка."_qs);
        TestHttpServer &server = rig.server;
        GrammarClient &client = rig.client;
        TextModel &model = rig.model;
        GrammarChecker &checker = *rig.checker;
        server.delayMs = 300;
        checker.setPause(60000);
        checker.setEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return server.requestBodies.size() == 1; }, 5000));
        model.replace(0, 3, u"Там"_qs); // while the answer is on its way
        QVERIFY(QTest::qWaitFor([&] { return client.isIdle(); }, 5000));
        QVERIFY(checker.findings().isEmpty());
    }

    void ignoredRulesGo()
    {
        Rig rig(*this, u"Это ошибка ... да."_qs);
        GrammarChecker &checker = *rig.checker;
        checker.setEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return checker.findings().size() == 2; }, 5000)); // the service's and the dots
        checker.setIgnoredRules({"TYPO_ELLIPSIS"});
        QCOMPARE(checker.findings().size(), 1);
        QCOMPARE(checker.findings().front().finding.ruleId, QString("TEST_RULE"));
    }

    void aLongParagraphGoesInPieces()
    {
        QString text;
        for (int i = 0; text.size() < 30000; ++i)
            text += u"Предложение номер %1 без ошибок. "_qs.arg(i);
        text += u"Тут ошибка."_qs;
        Rig rig(*this, text);
        TestHttpServer &server = rig.server;
        GrammarClient &client = rig.client;
        TextModel &model = rig.model;
        GrammarChecker &checker = *rig.checker;
        checker.setEnabled(true);
        QVERIFY(QTest::qWaitFor([&] { return server.requestBodies.size() >= 2 && client.isIdle(); }, 10000));
        for (const QByteArray &body : std::as_const(server.requestBodies)) {
            const QString text = formValue(body, "text");
            QVERIFY(text.size() <= mostCharactersPerRequest);
            QVERIFY2(text.trimmed().endsWith(u'.'), qPrintable(text.right(30))); // sentences whole
        }
        QCOMPARE(checker.findings().size(), 1);
        QCOMPARE(model.text.mid(checker.findings().front().range.start, 6), u"ошибка"_qs);
    }
};

QTEST_GUILESS_MAIN(GrammarTest)
#include "tst_grammar.moc"
