#include "aboutbox.h"
#include "errorreport.h"
#include "translationsettings.h"
#include "urlopener.h"
#include "windowdriver.h"

#include <QMenuBar>
#include <QPushButton>

class MenuCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void phrases_data();
    void phrases();
    void phraseKeepsFocusAndShift();
    void phraseSubmenusInOrder();

    void repairs_data();
    void repairs();
    void repairsNeedText();
    void webTranslation_data();
    void webTranslation();
    void webTranslationRefusesLoneSurrogate();
    void helpLinks_data();
    void helpLinks();

    void alwaysOnTop_data();
    void alwaysOnTop();
    void alwaysOnTopKeepsTheWindowAndText();

    void aboutBoxKeys_data();
    void aboutBoxKeys();

private:
    std::unique_ptr<MainWindow> window();

    std::optional<OpenedUrlCollector> m_urls;
    std::optional<ReportCollector> m_report;
};

void MenuCommandsTest::init()
{
    m_urls.emplace();
    m_report.emplace();
}

void MenuCommandsTest::cleanup()
{
    m_urls.reset();
    m_report.reset();
}

std::unique_ptr<MainWindow> MenuCommandsTest::window()
{
    auto w = shownWindow();
    settings::Settings settings;
    settings.filePath = "/test/pellavine.ini";
    settings.set(translate::setting::webTranslateHost, "translate.example");
    settings.set(translate::setting::homepageUrl, "http://www.example.com");
    settings.set(translate::setting::donateUrl, "https://pay.example/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=X1");
    settings.set(translate::setting::proTranslationUrl, "file:///etc/passwd");
    w->setSettings(settings);
    return w;
}

void MenuCommandsTest::phrases_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("after");
    QTest::newRow("at the caret inside a word") << "ab|cd" << "Hi1" << u"abПривет|cd"_qs;
    QTest::newRow("over the selection") << "a[bc]d" << "T3" << u"aСпасибо|d"_qs;
    QTest::newRow("trailing space") << "|" << "M1" << u"Меня зовут |"_qs;
    QTest::newRow("leading space") << "x|" << "F1" << u"x форум|"_qs;
    QTest::newRow("hyphenated English half") << "|" << "G5" << u"До свидания|"_qs;
}

void MenuCommandsTest::phrases()
{
    QFETCH(QString, before);
    QFETCH(QString, item);
    auto w = window();
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, before);
    actionOf(*w, item)->trigger();
    QTEST(textState(textArea), "after");
    actionOf(*w, "U1")->trigger(); // a phrase cannot be undone
    QTEST(textState(textArea), "after");
}

void MenuCommandsTest::phraseKeepsFocusAndShift()
{
    auto w = window();
    TextArea *textArea = textAreaOf(*w);
    clickKey(*w, "CapsLock");
    clickKey(*w, "CapsLock");
    clickKey(*w, "ShiftLeft");
    actionOf(*w, "Hi1")->trigger();
    actionOf(*w, "Hi1")->trigger();
    QCOMPARE(textArea->text(), u"ПриветПривет"_qs);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("ShiftLeft"));
    QCOMPARE(keyOf(*w, "ShiftRight")->text(), QString("Shift(On)"));
}

void MenuCommandsTest::phraseSubmenusInOrder()
{
    auto w = window();
    QMenu *phrasesMenu = w->findChild<QMenu *>("C3");
    QVERIFY(phrasesMenu);
    QStringList groups;
    for (QAction *a : phrasesMenu->actions())
        groups << a->objectName() + ":" + QString::number(a->menu()->actions().size());
    QCOMPARE(groups, (QStringList{"G1:23", "M2:5", "I6:5"}));
    QStringList top;
    for (QAction *a : w->menuBar()->actions())
        top << a->objectName();
    QCOMPARE(top, (QStringList{"File1", "Edit1", "Options1", "C3", "Language1", "About1"}));
    QCOMPARE(withoutAccessKey(actionOf(*w, "F1")->text()), u"Forum -  форум"_qs);
}

void MenuCommandsTest::repairs_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("Latin typed for Russian") << "FixKeyboardLayout" << "x [Ghbdtn] y" << u"x Привет| y"_qs;
    QTest::newRow("Russian typed for English") << "FixKeyboardLayout" << u"[Руддщ]"_qs << "Hello|";
    QTest::newRow("to Cyrillic") << "TransliterateToCyrillic" << "[Zdravstvujte, Moskva!]" << u"Здравствуйте, Москва!|"_qs;
    QTest::newRow("to Latin, as transliteration types it") << "TransliterateToLatin" << u"[ЩИ и Щука]"_qs
                                                           << "SHCHI i Shchuka|";
    QTest::newRow("across a line break") << "TransliterateToLatin" << u"[Юг\r\nЯр]"_qs << "Yug\r\nYar|";
    QTest::newRow("to Latin, passport style") << "TransliterateToPassportLatin" << u"[ЩИ и Щука]"_qs
                                              << "SHCHI i Shchuka|";
    QTest::newRow("passport, across a line break") << "TransliterateToPassportLatin" << u"[Юг\r\nЯр]"_qs
                                                   << "Iug\r\nIar|";
    // Nothing selected: the word just before the caret, as layout switchers fix the last word.
    QTest::newRow("the last word typed") << "FixKeyboardLayout" << u"Мой Ghbdtn|"_qs << u"Мой Привет|"_qs;
    QTest::newRow("the last word, spaces after it stay") << "FixKeyboardLayout" << "x ghbdtn  |" << u"x привет  |"_qs;
    QTest::newRow("only what is before the caret") << "TransliterateToCyrillic" << "priv|et" << u"прив|et"_qs;
    QTest::newRow("on the line, not the one before") << "TransliterateToLatin" << u"Юг\r\nЯр|"_qs << u"Юг\r\nYar|"_qs;
    QTest::newRow("passport, on the line, not the one before") << "TransliterateToPassportLatin" << u"Юг\r\nЯр|"_qs
                                                              << u"Юг\r\nIar|"_qs;
}

// Each repair replaces the selection as one edit that Undo takes back.
void MenuCommandsTest::repairs()
{
    QFETCH(QString, item);
    QFETCH(QString, before);
    auto w = window();
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, before);
    const QString original = textArea->text();
    actionOf(*w, item)->trigger();
    QTEST(textState(textArea), "after");
    actionOf(*w, "U1")->trigger();
    QCOMPARE(textArea->text(), original);
}

// On an empty text the repairs have nothing to act on.
void MenuCommandsTest::repairsNeedText()
{
    auto w = window();
    for (const char *item : {"FixKeyboardLayout", "TransliterateToCyrillic", "TransliterateToLatin", "TransliterateToPassportLatin"})
        QVERIFY2(!actionOf(*w, item)->isEnabled(), item);
    QTest::keyClicks(textAreaOf(*w), "a");
    for (const char *item : {"FixKeyboardLayout", "TransliterateToCyrillic", "TransliterateToLatin", "TransliterateToPassportLatin"})
        QVERIFY2(actionOf(*w, item)->isEnabled(), item);
    // Nothing before the caret: nothing happens, nothing to undo.
    textAreaOf(*w)->setSelStart(0);
    actionOf(*w, "FixKeyboardLayout")->trigger();
    QCOMPARE(textState(textAreaOf(*w)), QString("|a"));
}

void MenuCommandsTest::webTranslation_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("link");
    QTest::newRow("English to Russian") << "TER1" << u"Привет, мир!"_qs
                                        << "https://translate.example/#en/ru/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82,%20%D0%BC%D0%B8%D1%80!";
    QTest::newRow("Russian to English") << "TRE1" << "Tom & Jerry = 100% #1"
                                        << "https://translate.example/#ru/en/Tom%20&%20Jerry%20=%20100%25%20%231";
    QTest::newRow("nothing selected") << "TER1" << "" << "https://translate.example/#en/ru/";
    QTest::newRow("across lines") << "TRE1" << "a\r\nb" << "https://translate.example/#ru/en/a%0D%0Ab";
}

void MenuCommandsTest::webTranslation()
{
    QFETCH(QString, item);
    QFETCH(QString, selection);
    QFETCH(QString, link);
    auto w = window();
    TextArea *textArea = textAreaOf(*w);
    const QString state = "x[" + selection + "]y";
    setTextState(textArea, selection.isEmpty() ? "x|y" : state);
    const QString before = textState(textArea);
    actionOf(*w, item)->trigger();
    QCOMPARE(m_urls->addresses, QStringList{link});
    QCOMPARE(textState(textArea), before);
    QVERIFY(m_report->messages.isEmpty());
}

void MenuCommandsTest::webTranslationRefusesLoneSurrogate()
{
    auto w = window();
    TextArea *textArea = textAreaOf(*w);
    textArea->replaceAllText(QString("a") + QChar(0xD800));
    textArea->selectAll();
    actionOf(*w, "TER1")->trigger();
    QVERIFY(m_urls->addresses.isEmpty());
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().contains("UTF-8"), qPrintable(m_report->messages.first()));
}

void MenuCommandsTest::helpLinks_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("reportedSetting");
    QTest::newRow("homepage") << "H1" << "http://www.example.com" << "";
    QTest::newRow("donate") << "D3" << "https://pay.example/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=X1" << "";
    QTest::newRow("a file address is not opened") << "L1" << "" << "proTranslationUrl";
}

void MenuCommandsTest::helpLinks()
{
    QFETCH(QString, item);
    QFETCH(QString, opened);
    QFETCH(QString, reportedSetting);
    auto w = window();
    actionOf(*w, item)->trigger();
    QCOMPARE(m_urls->addresses, opened.isEmpty() ? QStringList() : QStringList{opened});
    if (reportedSetting.isEmpty()) {
        QVERIFY(m_report->messages.isEmpty());
    } else {
        QCOMPARE(m_report->messages.size(), 1);
        QVERIFY(m_report->messages.first().contains(reportedSetting));
        QVERIFY(m_report->messages.first().contains("/test/pellavine.ini"));
    }
}

// Steps: "t" Always On Top from the menu, "k" Ctrl+T, "a" the About box
// (checked while open, then closed with OK).
void MenuCommandsTest::alwaysOnTop_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("onTop");
    QTest::newRow("at start") << "" << false << false;
    QTest::newRow("once") << "t" << true << true;
    QTest::newRow("twice") << "tt" << false << false;
    QTest::newRow("Ctrl+T twice") << "kk" << false << false;
    QTest::newRow("Ctrl+T once") << "k" << true << true;
    QTest::newRow("about while on top") << "ta" << true << true;
    QTest::newRow("about while off") << "a" << false << false;
}

void MenuCommandsTest::alwaysOnTop()
{
    QFETCH(QString, steps);
    auto w = window();
    QAction *item = actionOf(*w, "AlwaysOnTop1");
    for (QChar step : steps) {
        if (step == u't') {
            item->trigger();
        } else if (step == u'k') {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        } else if (step == u'a') {
            const bool wasOnTop = w->staysOnTop();
            bool onTopWhileOpen = true, checkedWhileOpen = false;
            whenModalShows<AboutBox>([&](AboutBox *box) {
                onTopWhileOpen = w->staysOnTop();
                checkedWhileOpen = item->isChecked();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier); // main window disabled
                box->findChild<QPushButton *>("Button1")->click();
            });
            actionOf(*w, "A1")->trigger();
            QVERIFY(!onTopWhileOpen);
            QCOMPARE(checkedWhileOpen, wasOnTop);
        }
    }
    QTEST(item->isChecked(), "checked");
    QTEST(w->staysOnTop(), "onTop");
    QTEST(bool(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint), "onTop");
}

void MenuCommandsTest::alwaysOnTopKeepsTheWindowAndText()
{
    auto w = window();
    TextArea *textArea = textAreaOf(*w);
    setTextState(textArea, "one [two] three");
    const WId id = w->winId();
    const QWindow *native = w->windowHandle();
    const QRect geometry = w->geometry();
    actionOf(*w, "AlwaysOnTop1")->trigger();
    QVERIFY(w->isVisible());
    QCOMPARE(w->winId(), id);
    QCOMPARE(w->windowHandle(), native);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(textState(textArea), QString("one [two] three"));
    QCOMPARE(QApplication::focusWidget(), textArea);
}

void MenuCommandsTest::aboutBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void MenuCommandsTest::aboutBoxKeys()
{
    QFETCH(int, key);
    auto w = window();
    QString focused;
    bool stillOpen = false;
    whenModalShows<AboutBox>([&](AboutBox *box) {
        if (!QTest::qWaitForWindowActive(box))
            qWarning("About box did not become active");
        focused = QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        stillOpen = box->isVisible(); // OK's click and Escape act at once
        if (stillOpen)
            box->findChild<QPushButton *>("Button1")->click();
    });
    actionOf(*w, "A1")->trigger();
    QCOMPARE(focused, QString("Button1"));
    QTEST(!stillOpen, "closes");
}

QTEST_MAIN(MenuCommandsTest)
#include "tst_menucommands.moc"
