// Check Grammar in the real window against a LanguageTool stand-in on
// 127.0.0.1: the item and its switch, the question before text goes to
// another machine, blue marks, the context menu's replacement (undone in
// one step), message and Ignore This Rule (remembered), the status line
// when the service is not reached, and the key never shown.

#include "grammarchecker.h"
#include "grammarclient.h"
#include "grammarcontroller.h"
#include "grammarsettings.h"
#include "lookupcommands.h"
#include "lookupwindow.h"
#include "morphdictionary.h"
#include "noticebar.h"
#include "articleview.h"
#include "text/stressmark.h"

#include "tlsfixture.h"
#include "windowdriver.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

class GrammarWindowTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Marks "не смотря на" with "несмотря на" and one more replacement (a slip
    // the service knows and the rules of our own leave to it).
    static void standIn(TestHttpServer &server)
    {
        server.onRequest = [&server] {
            const QString text = formValue(server.requestBodies.last(), "text");
            QJsonArray matches;
            const qsizetype at = text.indexOf(u"не смотря на"_qs);
            if (at >= 0)
                matches.append(QJsonObject{{"message", "Правильно: «несмотря на»."},
                                           {"offset", int(at)},
                                           {"length", 12},
                                           {"replacements", QJsonArray{QJsonObject{{"value", "несмотря на"}},
                                                                       QJsonObject{{"value", "невзирая на"}}}},
                                           {"rule", QJsonObject{{"id", "NE_SMOTRYA"}}}});
            server.response = httpResponse("HTTP/1.1 200 OK", "application/json",
                                           QJsonDocument(QJsonObject{{"matches", matches}}).toJson());
        };
    }

    std::unique_ptr<MainWindow> windowFor(const QString &address, const QString &state = {})
    {
        auto window = shownWindow(state);
        settings::Settings settings;
        settings.set(grammar::setting::grammarServerUrl, address);
        settings.set(grammar::setting::grammarUsername, "writer@example.org");
        settings.set(grammar::setting::grammarApiKey, "SECRETKEY123456");
        settings.filePath = m_dir.filePath("settings.ini");
        window->setSettings(settings);
        window->grammar()->client()->setOptions({.timeoutMs = 1000, .firstRetryMs = 50});
        window->grammar()->checker()->setPause(50);
        return window;
    }

    static QList<TextRange> marks(MainWindow &window)
    {
        QList<TextRange> ranges;
        for (const grammar::GrammarChecker::Placed &placed : window.grammar()->checker()->findings())
            ranges << placed.range;
        return ranges;
    }

    // Opens the context menu over `position`, hands its actions to `use`.
    static void withContextMenu(TextArea *text, int position, const std::function<void(QMenu *)> &use)
    {
        bool done = false;
        pollUntil([&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup)
                return false;
            use(popup);
            popup->close();
            done = true;
            return true;
        });
        rightClick(text, text->caretRect(position).center() + QPoint(2, 0));
        QVERIFY(QTest::qWaitFor([&] { return done; }, 5000));
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void marksAReplacementAndUndo()
    {
        TestHttpServer server;
        standIn(server);
        const QString state = m_dir.filePath("state-marks");
        auto window = windowFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()), state);
        TextArea *text = textAreaOf(*window);
        setTextState(text, "Он ждал, не смотря на дождь.|");
        actionOf(*window, "CheckGrammar")->trigger(); // on this machine: no question
        QVERIFY(actionOf(*window, "CheckGrammar")->isChecked());
        QVERIFY(QTest::qWaitFor([&] { return marks(*window).size() == 1; }, 5000));
        QCOMPARE(marks(*window).front(), (TextRange{9, 21}));
        QCOMPARE(formValue(server.requestBodies.first(), "language"), QString("ru-RU"));
        QCOMPARE(formValue(server.requestBodies.first(), "username"), QString("writer@example.org"));

        QStringList captions;
        withContextMenu(text, 13, [&](QMenu *menu) {
            for (QAction *action : menu->actions())
                captions << (action->isSeparator() ? QString("-") : withoutAccessKey(action->text()) + (action->isEnabled() ? "" : " (off)"));
            menu->findChild<QAction *>("GrammarReplacement1")->trigger();
        });
        QCOMPARE(captions.mid(0, 6), (QStringList{"несмотря на", "невзирая на", u"Правильно: «несмотря на». (off)"_qs,
                                                  "Ignore This Rule", u"Word Forms of “смотря”"_qs, "-"}));
        QCOMPARE(captions.at(6), QString("Copy")); // then the usual items
        QCOMPARE(text->text(), QString("Он ждал, несмотря на дождь."));
        QVERIFY(marks(*window).isEmpty());
        text->undoLastEdit();
        QCOMPARE(text->text(), QString("Он ждал, не смотря на дождь."));
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("checkGrammar=on"));
    }

    void ignoreThisRuleIsRemembered()
    {
        TestHttpServer server;
        standIn(server);
        const QString state = m_dir.filePath("state-ignore");
        {
            auto window = windowFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()), state);
            TextArea *text = textAreaOf(*window);
            setTextState(text, "Ждал, не смотря на дождь...|");
            actionOf(*window, "CheckGrammar")->trigger();
            QVERIFY(QTest::qWaitFor([&] { return marks(*window).size() == 2; }, 5000)); // and the dots
            withContextMenu(text, 10, [](QMenu *menu) { menu->findChild<QAction *>("IgnoreGrammarRule")->trigger(); });
            QCOMPARE(marks(*window), (QList<TextRange>{{24, 27}}));
        }
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("grammarIgnoredRules=NE_SMOTRYA"));
        file.close();
        // A new window asks the service to leave it out, and shows none of it.
        // (Started with the switch off: its settings come after it starts.)
        const QString next = m_dir.filePath("state-ignore-next");
        QFile nextFile(next);
        QVERIFY(nextFile.open(QIODevice::WriteOnly));
        nextFile.write("grammarIgnoredRules=NE_SMOTRYA\n");
        nextFile.close();
        auto window = windowFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()), next);
        setTextState(textAreaOf(*window), "Ждал, не смотря на дождь.|");
        window->grammar()->setEnabled(false);
        QVERIFY(window->grammar()->setEnabled(true));
        QVERIFY(QTest::qWaitFor([&] { return window->grammar()->client()->isIdle() && server.requestBodies.size() >= 2; },
                                5000));
        QCOMPARE(formValue(server.requestBodies.last(), "disabledRules"), QString("NE_SMOTRYA"));
        QVERIFY(marks(*window).isEmpty());
    }

    void askedBeforeTextGoesElsewhere_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Check Here Only checks on this computer only") << false;
        QTest::newRow("Also Send to the Server turns it on, once") << true;
    }

    void askedBeforeTextGoesElsewhere()
    {
        QFETCH(bool, yes);
        const QString state = m_dir.filePath(yes ? "state-yes" : "state-no");
        // A server elsewhere that is never reached in this test.
        auto window = windowFor(QStringLiteral("https://grammar.example.invalid"), state);
        QString asked;
        QString defaultButton;
        QString escapeButton;
        QStringList answers;
        pollUntil([&] {
            const QList<QMessageBox *> boxes = visibleMessageBoxes();
            if (boxes.isEmpty())
                return false;
            QMessageBox *box = boxes.first();
            asked = box->text();
            defaultButton = box->defaultButton()->text();
            escapeButton = qobject_cast<QPushButton *>(box->escapeButton())->text();
            for (QAbstractButton *button : box->buttons())
                answers << button->text();
            box->findChild<QPushButton *>(yes ? "AlsoSendToTheServer" : "CheckHereOnly")->click();
            return true;
        });
        actionOf(*window, "CheckGrammar")->trigger();
        QVERIFY2(asked.contains("grammar.example.invalid") && asked.contains("what you type"), qPrintable(asked));
        // Each answer says what it does; No still checks here, and says so.
        answers.sort();
        QCOMPARE(answers, (QStringList{"Also &Send to the Server", "Check &Here Only"}));
        QVERIFY2(asked.contains("checked on this computer") && asked.contains("Check Here Only: nothing leaves"),
                 qPrintable(asked));
        QCOMPARE(defaultButton, QString("Check &Here Only"));
        QCOMPARE(escapeButton, QString("Check &Here Only"));
        QCOMPARE(withoutAccessKey(actionOf(*window, "GrammarStatus")->text()),
                 yes ? QString("Grammar: Also Sent to the Server") : QString("Grammar: Checked Here Only"));
        // Either way the check is on; after No nothing is sent.
        QVERIFY(actionOf(*window, "CheckGrammar")->isChecked());
        QVERIFY(window->grammar()->isEnabled());
        QCOMPARE(window->grammar()->checker()->isSending(), yes);
        if (!yes) {
            QVERIFY(window->findChild<NoticeBar *>()->message().contains("this computer only"));
            // Remembered, so the next start checks here only without asking.
            QFile kept(state);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QVERIFY(kept.readAll().contains("grammarLocalOnly=https://grammar.example.invalid"));
            return;
        }
        // Asked once: off and on again goes without the question.
        actionOf(*window, "CheckGrammar")->trigger();
        actionOf(*window, "CheckGrammar")->trigger();
        QVERIFY(window->grammar()->isEnabled());
    }

    // The bar that says the text stays here shows once, remembered in the
    // state file; after it the Language menu's status says so at every start,
    // and Check Grammar's caption never changes.
    void thisComputerOnlyIsSaidOnce()
    {
        const QString state = m_dir.filePath("state-told");
        QStringList captions;
        for (int start = 0; start < 2; ++start) {
            auto window = windowFor(QString(), state);
            QAction *status = actionOf(*window, "GrammarStatus");
            QVERIFY(!status->isEnabled());
            QCOMPARE(withoutAccessKey(status->text()), QString("Grammar: Off"));
            actionOf(*window, "CheckGrammar")->trigger();
            QVERIFY(window->grammar()->isEnabled());
            const QString said = window->findChild<NoticeBar *>()->message();
            if (start == 0)
                QVERIFY2(said.contains("this computer only"), qPrintable(said));
            else
                QVERIFY2(!said.contains("this computer only"), qPrintable(said));
            QCOMPARE(withoutAccessKey(status->text()), QString("Grammar: Checked Here Only"));
            QVERIFY(!status->isEnabled());
            captions << actionOf(*window, "CheckGrammar")->text();
            actionOf(*window, "CheckGrammar")->trigger();
            QCOMPARE(withoutAccessKey(status->text()), QString("Grammar: Off"));
        }
        QCOMPARE(captions, (QStringList{"Check &Grammar", "Check &Grammar"}));
        QFile kept(state);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll().contains("grammarLocalOnlyTold=on"));
    }

    // The Russian rules of our own mark a learner's slip with no service
    // answering: the blue mark, the right form first in the menu.
    void russianRulesWithoutAService()
    {
        if (!QFile::exists(morphology::Dictionary::defaultPath()))
            QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
        auto server = std::make_unique<TestHttpServer>();
        const quint16 port = server->port();
        server.reset(); // nothing listens
        auto window = windowFor(QStringLiteral("http://127.0.0.1:%1").arg(port));
        setTextState(textAreaOf(*window), "Я купила новый сумку.|");
        actionOf(*window, "CheckGrammar")->trigger();
        QTRY_COMPARE(marks(*window).size(), 1);
        QCOMPARE(marks(*window).front(), (TextRange{9, 20})); // the phrase: "новый сумку"
        bool offered = false;
        withContextMenu(textAreaOf(*window), 10, [&](QMenu *menu) {
            offered = !menu->actions().isEmpty() && menu->actions().front()->text().contains(u"новую"_qs);
        });
        QVERIFY(offered);
    }

    // From a mark to the word's forms: the context menu's Word Forms opens
    // Look Up on the word clicked, its forms table below whatever the
    // dictionary says, the form the mark asks for among them.
    void aMarksWordFormsInLookUp()
    {
        if (!QFile::exists(morphology::Dictionary::defaultPath()))
            QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
        auto window = windowFor(QString());
        TextArea *text = textAreaOf(*window);
        setTextState(text, "Я живу в моей квартира.|");
        actionOf(*window, "CheckGrammar")->trigger();
        QTRY_COMPARE(marks(*window).size(), 1);
        QCOMPARE(marks(*window).front(), (TextRange{14, 22}));
        QString caption;
        withContextMenu(text, 16, [&](QMenu *menu) {
            QAction *forms = menu->findChild<QAction *>("GrammarWordForms");
            QVERIFY(forms);
            caption = forms->text();
            forms->trigger();
        });
        QCOMPARE(caption, u"&Word Forms of “квартира”"_qs);
        QTRY_VERIFY(window->lookUp()->lookUpWindow() && window->lookUp()->lookUpWindow()->isVisible());
        LookUpWindow *answer = window->lookUp()->lookUpWindow();
        QCOMPARE(answer->windowTitle(), u"Look Up: квартира"_qs);
        // Stressed where that is known.
        QTRY_VERIFY2(text::withoutStressMarks(answer->view()->toPlainText()).contains(u"Forms of “квартира” (noun):"_qs),
                     qPrintable(answer->view()->toPlainText().right(300)));
        QVERIFY(text::withoutStressMarks(answer->view()->toPlainText()).contains(u"prepositional\tквартире"_qs));
    }

    // No service address: the check goes on without a question, sends
    // nothing, and the Russian rules mark what is wrong here (-ться where
    // the sentence wants -тся).
    void noAddressChecksOnThisComputerOnly()
    {
        auto window = windowFor(QString());
        ReportCollector reports;
        setTextState(textAreaOf(*window), "Мне очень нравиться эта книга.|");
        actionOf(*window, "CheckGrammar")->trigger();
        QVERIFY(visibleMessageBoxes().isEmpty());
        QVERIFY(reports.messages.isEmpty());
        QVERIFY(actionOf(*window, "CheckGrammar")->isChecked());
        QVERIFY(!window->grammar()->checker()->isSending());
        QVERIFY(window->findChild<NoticeBar *>()->message().contains("this computer only"));
        if (!QFile::exists(morphology::Dictionary::defaultPath()))
            return;
        QTRY_COMPARE(marks(*window).size(), 1);
        QCOMPARE(marks(*window).front(), (TextRange{10, 19}));
    }

    void notReachedIsOneLineAndTheModeStaysOn()
    {
        auto server = std::make_unique<TestHttpServer>();
        const quint16 port = server->port();
        server.reset(); // nothing listens
        auto window = windowFor(QStringLiteral("http://127.0.0.1:%1").arg(port));
        ReportCollector reports;
        setTextState(textAreaOf(*window), "Первая.\r\nВторая.\r\nТретья ...|");
        actionOf(*window, "CheckGrammar")->trigger();
        auto *bar = window->findChild<NoticeBar *>();
        QVERIFY(QTest::qWaitFor([&] { return bar->isVisible(); }, 5000));
        QVERIFY2(bar->message().startsWith("Grammar service not reachable: 127.0.0.1:"), qPrintable(bar->message()));
        QVERIFY(!bar->message().contains("SECRETKEY"));
        QVERIFY(reports.messages.isEmpty()); // no message box per paragraph
        QVERIFY(actionOf(*window, "CheckGrammar")->isChecked());
        // The typography rules still answer.
        QCOMPARE(marks(*window).size(), 1);
    }

    // Closed, the "not reachable" bar stays closed while the service keeps
    // failing; once it has answered, a new failure shows it again. The bar
    // never moves the text.
    void aClosedBarStaysClosedUntilTheServiceAnswers()
    {
        TestHttpServer server;
        server.response = httpResponse("HTTP/1.1 503 Service Unavailable", "text/plain", "busy");
        auto window = windowFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        TextArea *text = textAreaOf(*window);
        setTextState(text, "Первая строка.|");
        const int firstRowTop = text->caretRect(0).top();
        actionOf(*window, "CheckGrammar")->trigger();
        auto *bar = window->findChild<NoticeBar *>();
        QVERIFY(QTest::qWaitFor([&] { return bar->isVisible(); }, 5000));
        QCOMPARE(text->caretRect(0).top(), firstRowTop);
        QTest::mouseClick(bar->findChild<QToolButton *>("NoticeClose"), Qt::LeftButton);
        QVERIFY(!bar->isVisible());
        // Tried again (every 50 ms here, doubling): still failing, still closed.
        const int tried = server.connections;
        QVERIFY(QTest::qWaitFor([&] { return server.connections >= tried + 2; }, 5000));
        QVERIFY(!bar->isVisible());
        // It answers, then fails again: the bar comes back.
        server.response = httpResponse("HTTP/1.1 200 OK", "application/json", R"({"matches":[]})");
        QVERIFY(QTest::qWaitFor([&] { return window->grammar()->client()->isIdle(); }, 5000));
        server.response = httpResponse("HTTP/1.1 503 Service Unavailable", "text/plain", "busy");
        text->typeText(QStringLiteral(" Вторая"));
        QVERIFY(QTest::qWaitFor([&] { return bar->isVisible(); }, 5000));
    }

    // Paragraphs in Russian and English go in requests of their own
    // language.
    void eachParagraphInItsOwnLanguage()
    {
        TestHttpServer server;
        server.response = httpResponse("HTTP/1.1 200 OK", "application/json", R"({"matches":[]})");
        auto window = windowFor(QStringLiteral("http://127.0.0.1:%1").arg(server.port()));
        setTextState(textAreaOf(*window), "Я пишу письмо.\r\nI has a apple.\r\nЭто второе.|");
        actionOf(*window, "CheckGrammar")->trigger();
        QVERIFY(QTest::qWaitFor([&] { return server.requestBodies.size() >= 2 && window->grammar()->client()->isIdle(); }, 5000));
        QMap<QString, QString> textByLanguage;
        for (const QByteArray &body : std::as_const(server.requestBodies))
            textByLanguage[formValue(body, "language")] += formValue(body, "text");
        QVERIFY2(textByLanguage.value("en-US").contains("I has a apple."), qPrintable(textByLanguage.value("en-US")));
        QVERIFY(!textByLanguage.value("en-US").contains("письмо"));
        QVERIFY(textByLanguage.value("ru-RU").contains("письмо"));
        QVERIFY(!textByLanguage.value("ru-RU").contains("apple"));
    }

    void aBadAddressIsReportedAndLeavesItOff()
    {
        auto window = windowFor(QStringLiteral("http://grammar.example.org"));
        ReportCollector reports;
        actionOf(*window, "CheckGrammar")->trigger();
        QCOMPARE(reports.messages.size(), 1);
        QVERIFY2(reports.messages.first().contains("grammarServerUrl"), qPrintable(reports.messages.first()));
        QVERIFY(!actionOf(*window, "CheckGrammar")->isChecked());
        QVERIFY(!window->grammar()->isEnabled());
    }
};

QTEST_MAIN(GrammarWindowTest)
#include "tst_grammarwindow.moc"
