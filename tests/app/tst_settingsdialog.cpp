#include "grammarsettings.h"
#include "handsfreesettings.h"
#include "settingsdialog.h"
#include "tlsfixture.h"
#include "translationsettings.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

class SettingsDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void invalidFieldBlocksOk_data();
    void invalidFieldBlocksOk();
    void keysShowAsDots();
    void switchesChosenByPressing();
    void pickAndStepAreTwoKeys();
    void testReportsSuccessAndFailure();
    void okSavesAndAppliesAtOnce();
    void cancelChangesNothing();
    void sizeStaysPut();
    void longTestResultIsShownWhole();
    void testChecksTheGrammarServiceToo();
    void testSaysWhatItTests();
    void ignoredRulesCanBeCheckedAgain();
    void firstUseOffersTheSettings_data();
    void firstUseOffersTheSettings();
};

// The button names the services it tries, and keeps its access key.
void SettingsDialogTest::testSaysWhatItTests()
{
    settings::Settings settings;
    SettingsDialog dialog(settings, HttpsGetOptions(), nullptr);
    auto *test = dialog.findChild<QPushButton *>("TestButton");
    QCOMPARE(test->text(), QString("&Test Translation and Grammar Services"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Whole in the window: the caption is not cut.
    QVERIFY(test->width() >= test->sizeHint().width());
    QVERIFY(test->geometry().right() <= test->parentWidget()->width());
}

static QPushButton *okOf(QDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

void SettingsDialogTest::invalidFieldBlocksOk_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");
    QTest::newRow("host with a path") << "translateHost" << "evil.example/x" << "host name alone";
    QTest::newRow("empty web host") << "webTranslateHost" << "" << "is empty";
    QTest::newRow("key with a space") << "translateKey" << "a b" << "cannot have";
    QTest::newRow("Help address that is a file") << "homepageUrl" << "file:///etc/passwd" << "http or https";
    QTest::newRow("LibreTranslate over plain http elsewhere") << "libreTranslateUrl" << "http://lt.example"
                                                              << "plain http is only for a service on this machine";
    QTest::newRow("grammar service over plain http elsewhere") << "grammarServerUrl" << "http://lt.example"
                                                               << "plain http is only for a service on this machine";
    QTest::newRow("grammar user name with a line break") << "grammarUsername" << "me\nyou" << "cannot have";
    QTest::newRow("native language that is no code") << "grammarMotherTongue" << "German" << "language code";
    QTest::newRow("hover time too short") << "hoverClickMs" << "100" << "from 300 to 3000";
    QTest::newRow("scan step that is no number") << "scanStepMs" << "fast" << "from 300 to 3000";
    QTest::newRow("three switches") << "scanSwitches" << "3" << "1 or 2";
}

// The switches are chosen by pressing the key, the mouse button from a
// list; what is chosen is written as Qt names it.
void SettingsDialogTest::switchesChosenByPressing()
{
    SettingsDialog dialog(settings::Settings(), HttpsGetOptions(), nullptr);
    auto *pick = dialog.findChild<QKeySequenceEdit *>("scanPickKey");
    auto *step = dialog.findChild<QKeySequenceEdit *>("scanStepKey");
    QVERIFY(pick && step);
    QCOMPARE(pick->keySequence(), QKeySequence(Qt::Key_Space));
    QCOMPARE(step->keySequence(), QKeySequence(Qt::Key_Return));
    pick->setFocus();
    QTest::keyClick(pick, Qt::Key_F12);
    auto *mouse = dialog.findChild<QComboBox *>("scanPickMouse");
    QVERIFY(mouse);
    mouse->setCurrentIndex(mouse->findData("right"));
    const settings::Settings chosen = dialog.settings();
    QCOMPARE(chosen.text(handsfree::setting::scanPickKey), QString("F12"));
    QCOMPARE(chosen.text(handsfree::setting::scanStepKey), QString("Return"));
    QCOMPARE(chosen.text(handsfree::setting::scanPickMouse), QString("right"));
}

// The same key pressed for Pick and Step is refused with the reason, OK
// disabled, until Step is another key; a file that names one key for both
// opens refused.
void SettingsDialogTest::pickAndStepAreTwoKeys()
{
    SettingsDialog dialog(settings::Settings(), HttpsGetOptions(), nullptr);
    auto *step = dialog.findChild<QKeySequenceEdit *>("scanStepKey");
    auto *why = dialog.findChild<QLabel *>("scanStepKeyReason");
    QVERIFY(step && why);
    QVERIFY(okOf(dialog)->isEnabled());
    step->setFocus();
    QTest::keyClick(step, Qt::Key_Space); // Pick's key
    // Taken once the key is let go a moment; OK asks again at once.
    okOf(dialog)->click();
    QVERIFY(dialog.result() != QDialog::Accepted);
    QVERIFY(!okOf(dialog)->isEnabled());
    QCOMPARE(why->text(), u"This is the Pick button's key too: Pick and Step must be two different keys."_qs);
    QVERIFY(!why->isHidden());
    step->clear();
    QTest::keyClick(step, Qt::Key_F5);
    QVERIFY(okOf(dialog)->isEnabled());
    QVERIFY(why->isHidden());
    QCOMPARE(dialog.settings().text(handsfree::setting::scanStepKey), QString("F5"));

    settings::Settings byHand;
    byHand.set(handsfree::setting::scanPickKey, "F5");
    byHand.set(handsfree::setting::scanStepKey, "f5");
    SettingsDialog opened(byHand, HttpsGetOptions(), nullptr);
    QVERIFY(!okOf(opened)->isEnabled());
    QVERIFY(opened.findChild<QLabel *>("scanStepKeyReason")->text().contains("two different keys"));
}

void SettingsDialogTest::invalidFieldBlocksOk()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, reason);
    SettingsDialog dialog(settings::Settings(), HttpsGetOptions(), nullptr);
    QVERIFY(okOf(dialog)->isEnabled());
    auto *edit = dialog.findChild<QLineEdit *>(field);
    const QString before = edit->text();
    edit->setText(value);
    QVERIFY(!okOf(dialog)->isEnabled());
    auto *why = dialog.findChild<QLabel *>(field + "Reason");
    QVERIFY2(why->text().contains(reason), qPrintable(why->text()));
    edit->setText(before);
    QVERIFY(okOf(dialog)->isEnabled());
    QVERIFY(why->text().isEmpty());
}

// A reason that comes and goes leaves the window as it was; the width never
// changes.
void SettingsDialogTest::sizeStaysPut()
{
    SettingsDialog dialog(settings::Settings(), HttpsGetOptions(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize before = dialog.size();
    auto *address = dialog.findChild<QLineEdit *>("libreTranslateUrl");
    address->setText("http://a-rather-long-host-name.translate.example.org/with/a/path");
    QVERIFY(dialog.findChild<QLabel *>("libreTranslateUrlReason")->isVisible());
    QCOMPARE(dialog.width(), before.width());
    QVERIFY(dialog.height() > before.height());
    address->clear();
    QTRY_COMPARE(dialog.size(), before);
}

// The service's words, 200 characters, wrap within the window at spaces.
void SettingsDialogTest::longTestResultIsShownWhole()
{
    TestHttpServer server;
    QByteArray words;
    for (int i = 0; i < 20; ++i)
        words += "refusing ";
    server.response = httpResponse("HTTP/1.1 403 Forbidden", "application/json", "{\"error\":\"" + words + "\"}");
    settings::Settings settings;
    settings.set(translate::setting::translateService, "libretranslate");
    settings.set(translate::setting::libreTranslateUrl, QString("http://127.0.0.1:%1").arg(server.port()));
    SettingsDialog dialog(settings, HttpsGetOptions(), nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const int width = dialog.width();
    dialog.findChild<QPushButton *>("TestButton")->click();
    auto *result = dialog.findChild<QLabel *>("TestResult");
    QVERIFY(result->text().contains(words.trimmed()));
    QCOMPARE(dialog.width(), width);
    QVERIFY(result->width() <= width);
    QTRY_VERIFY2(result->height() >= result->heightForWidth(result->width()),
                 qPrintable(QString("%1 < %2").arg(result->height()).arg(result->heightForWidth(result->width()))));
}

// Test tries the grammar service with the fields' values too, and says
// which of the two works.
void SettingsDialogTest::testChecksTheGrammarServiceToo()
{
    TestHttpServer grammarServer;
    grammarServer.response = httpResponse("HTTP/1.1 200 OK", "application/json", R"({"matches":[]})");
    settings::Settings settings;
    settings.set(grammar::setting::grammarServerUrl, QString("http://127.0.0.1:%1").arg(grammarServer.port()));
    SettingsDialog dialog(settings, HttpsGetOptions(), nullptr);
    auto *result = dialog.findChild<QLabel *>("GrammarTestResult");
    dialog.findChild<QPushButton *>("TestButton")->click();
    QVERIFY2(result->text().startsWith("Grammar: it works"), qPrintable(result->text()));
    QCOMPARE(grammarServer.requestBodies.size(), 1);
    QCOMPARE(formValue(grammarServer.requestBodies.first(), "language"), QString("ru-RU"));
    QVERIFY(grammarServer.requestHeads.first().contains("User-Agent: Pellavine/"));

    grammarServer.response = httpResponse("HTTP/1.1 500 Internal Server Error", "text/plain", "down");
    dialog.findChild<QPushButton *>("TestButton")->click();
    QVERIFY2(result->text().startsWith("Grammar: it does not work: HTTP/1.1 500"), qPrintable(result->text()));

    dialog.findChild<QLineEdit *>("grammarServerUrl")->setText(QString());
    dialog.findChild<QPushButton *>("TestButton")->click();
    QVERIFY2(result->text().contains("on this computer only"), qPrintable(result->text()));
}

// The rules Ignore This Rule hid are listed; Check Again brings one back.
void SettingsDialogTest::ignoredRulesCanBeCheckedAgain()
{
    SettingsDialog dialog(settings::Settings(), HttpsGetOptions(), nullptr, {"EN_A_VS_AN", "RU_COMMA"});
    QVERIFY(!dialog.findChild<QLabel *>("NoIgnoredRules"));
    dialog.findChild<QPushButton *>("CheckRuleAgain1")->click();
    QTRY_COMPARE(dialog.ignoredGrammarRules(), QStringList{"RU_COMMA"});
    QTRY_VERIFY(!dialog.findChild<QPushButton *>("CheckRuleAgain2"));
    dialog.findChild<QPushButton *>("CheckRuleAgain1")->click();
    QTRY_VERIFY(dialog.findChild<QLabel *>("NoIgnoredRules"));
    QVERIFY(dialog.ignoredGrammarRules().isEmpty());
}

void SettingsDialogTest::keysShowAsDots()
{
    settings::Settings settings;
    settings.set(translate::setting::translateKey, "secret");
    SettingsDialog dialog(settings, HttpsGetOptions(), nullptr);
    auto *key = dialog.findChild<QLineEdit *>("translateKey");
    QCOMPARE(key->echoMode(), QLineEdit::Password);
    dialog.findChild<QToolButton *>("translateKeyShow")->click();
    QCOMPARE(key->echoMode(), QLineEdit::Normal);
    QCOMPARE(dialog.findChild<QLineEdit *>("libreTranslateKey")->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.findChild<QLineEdit *>("grammarApiKey")->echoMode(), QLineEdit::Password);
    // Every label has a letter of its own.
    QSet<QChar> keys;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(label->text());
        if (mnemonic.isEmpty())
            continue;
        const QChar key = QChar(mnemonic[0].key()).toUpper();
        QVERIFY2(!keys.contains(key), qPrintable(label->text()));
        keys.insert(key);
    }
    QVERIFY(keys.size() >= 13);
}

void SettingsDialogTest::testReportsSuccessAndFailure()
{
    TestHttpServer server;
    server.response = httpResponse("HTTP/1.1 200 OK", "application/json", u"{\"translatedText\":\"привет\"}"_qs.toUtf8());
    SettingsDialog dialog(settings::Settings(), HttpsGetOptions(), nullptr);
    dialog.findChild<QComboBox *>("translateService")->setCurrentIndex(1);
    QVERIFY(!okOf(dialog)->isEnabled()); // LibreTranslate needs its address
    dialog.findChild<QLineEdit *>("libreTranslateUrl")->setText(QString("http://127.0.0.1:%1").arg(server.port()));
    QVERIFY(okOf(dialog)->isEnabled());
    dialog.findChild<QPushButton *>("TestButton")->click();
    QCOMPARE(dialog.findChild<QLabel *>("TestResult")->text(), u"It works: \"hello\" is \"привет\"."_qs);
    QVERIFY(server.requestBodies.first().contains("\"q\":\"hello\""));

    server.response = httpResponse("HTTP/1.1 403 Forbidden", "application/json", R"({"error":"Invalid API key"})");
    dialog.findChild<QPushButton *>("TestButton")->click();
    const QString failed = dialog.findChild<QLabel *>("TestResult")->text();
    QVERIFY2(failed.startsWith("It does not work: ") && failed.contains("Invalid API key"), qPrintable(failed));
}

void SettingsDialogTest::okSavesAndAppliesAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pellavine.ini");
    QFile ini(path);
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[General]\nmySetting=kept\n");
    ini.close();
    auto window = shownWindow();
    window->setSettings(settings::Settings::loadFrom(path));
    whenModalShows<SettingsDialog>([](SettingsDialog *dialog) {
        dialog->findChild<QComboBox *>("translateService")->setCurrentIndex(1);
        dialog->findChild<QLineEdit *>("libreTranslateUrl")->setText("https://lt.example");
        dialog->findChild<QLineEdit *>("homepageUrl")->setText("https://home.example/?a=1,2");
        okOf(*dialog)->click();
    });
    actionOf(*window, "Settings1")->trigger();
    const settings::Settings saved = settings::Settings::loadFrom(path);
    QVERIFY(translate::usesLibreTranslate(saved));
    QCOMPARE(saved.text(translate::setting::libreTranslateUrl), QString("https://lt.example"));
    QCOMPARE(saved.text(translate::setting::homepageUrl), QString("https://home.example/?a=1,2"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QVERIFY(ini.readAll().contains("mySetting=kept"));
    ini.close();
    QVERIFY(!(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
    // In effect at once: the items name the new service.
    QCOMPARE(withoutAccessKey(actionOf(*window, "T1")->text()), QString("Translate English to Russian(LibreTranslate)"));
}

void SettingsDialogTest::cancelChangesNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pellavine.ini");
    auto window = shownWindow();
    settings::Settings settings;
    settings.filePath = path;
    window->setSettings(settings);
    whenModalShows<SettingsDialog>([](SettingsDialog *dialog) {
        dialog->findChild<QComboBox *>("translateService")->setCurrentIndex(1);
        dialog->reject();
    });
    actionOf(*window, "Settings1")->trigger();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(withoutAccessKey(actionOf(*window, "T1")->text()), QString("Translate English to Russian(Yandex)"));
}

void SettingsDialogTest::firstUseOffersTheSettings_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("setting");
    QTest::newRow("Yandex without its key") << "yandex" << "translateKey";
    QTest::newRow("LibreTranslate without its address") << "libretranslate" << "libreTranslateUrl";
}

void SettingsDialogTest::firstUseOffersTheSettings()
{
    QFETCH(QString, service);
    QFETCH(QString, setting);
    ReportCollector report;
    report.takeRemedy = true;
    auto window = shownWindow();
    settings::Settings settings;
    settings.filePath = "/test/pellavine.ini";
    settings.set(translate::setting::translateService, service);
    window->setSettings(settings);
    setTextState(textAreaOf(*window), "[hello]");
    bool dialogShown = false;
    whenModalShows<SettingsDialog>([&](SettingsDialog *dialog) {
        dialogShown = true;
        dialog->reject();
    });
    actionOf(*window, "T1")->trigger();
    QCOMPARE(report.messages.size(), 1);
    QVERIFY2(report.messages.first().contains("\"" + setting + "\""), qPrintable(report.messages.first()));
    QCOMPARE(report.remedies.first(), u"Open Settings\u2026"_qs);
    QVERIFY(dialogShown);
    QCOMPARE(textState(textAreaOf(*window)), QString("[hello]"));
}

QTEST_MAIN(SettingsDialogTest)
#include "tst_settingsdialog.moc"
