/*
 * Triggers the main window's menu items and checks what they change: the text and selection, the
 * links opened, the errors reported, the stay-on-top flag and the About box. init puts recording
 * functions in place of the URL opener and the error presenter, so a test can compare the lists
 * they fill instead of starting a browser or showing a message. Tests that need the main window
 * get a new one from window(), with fixed settings. For the modal About box a test first arms a
 * callback, then triggers the menu item, and reads the results after the box has closed.
 */
#include "aboutbox.h"
#include "aboutplacement.h"
#include "errorreport.h"
#include "urlopener.h"
#include "windowdriver.h"

#include <QLabel>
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

    void webTranslation_data();
    void webTranslation();
    void webTranslationRefusesLoneSurrogate();
    void helpLinks_data();
    void helpLinks();

    void alwaysOnTop_data();
    void alwaysOnTop();
    void alwaysOnTopKeepsTheWindowAndText();

    void aboutBoxLayout();
    void aboutBoxKeys_data();
    void aboutBoxKeys();
    void aboutPlacement_data();
    void aboutPlacement();

private:
    std::unique_ptr<TForm12> window();

    // Filled by the functions that init installs and emptied before each test, so a test sees only
    // the links and messages it caused itself.
    QStringList m_opened;
    QStringList m_reported;
};

void MenuCommandsTest::init()
{
    m_opened.clear();
    m_reported.clear();
    // The URL is recorded in its encoded form, so the tests compare the percent escapes exactly
    // and not a prettified address.
    UrlOpener::setOpener([this](const QUrl &url) { m_opened << QString::fromLatin1(url.toEncoded()); });
    ErrorReport::setPresenter([this](const QString &text) { m_reported << text; });
}

// The installed functions capture this test object; replacing them with empty ones keeps them from
// being called after it is gone.
void MenuCommandsTest::cleanup()
{
    UrlOpener::setOpener({});
    ErrorReport::setPresenter({});
}

// The caller owns the window, and the memo and action pointers taken from it die with it. The
// settings are given after the window is shown, so the menu items must work from the values set
// last. The file: address is there for helpLinks, which expects it to be refused.
std::unique_ptr<TForm12> MenuCommandsTest::window()
{
    auto w = shownWindow();
    translate::Settings settings;
    settings.filePath = "/test/pellavine.ini";
    settings.webTranslateHost = "translate.example";
    settings.homepageUrl = "http://www.example.com";
    settings.donateUrl = "https://pay.example/cgi-bin/webscr?cmd=_s-xclick&hosted_button_id=X1";
    settings.proTranslationUrl = "file:///etc/passwd";
    w->setSettings(settings);
    return w;
}

void MenuCommandsTest::phrases_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("after");
    // The before and after columns use the notation of setMemoState: a bar is the caret, brackets
    // enclose the selection. Here the phrase goes in between b and c, and the caret ends up behind
    // it.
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
    Memo *memo = memoOf(*w);
    setMemoState(memo, before);
    actionOf(*w, item)->trigger();
    // QTEST fetches the named column itself, which is why "after" has no QFETCH.
    QTEST(memoState(memo), "after");
    actionOf(*w, "U1")->trigger(); // a phrase cannot be undone
    QTEST(memoState(memo), "after");
}

// Clicking a screen key moves the focus to it. Inserting a phrase must neither take the focus back
// to the text nor use up Shift: after two phrases ShiftLeft still has the focus and ShiftRight
// still reads Shift(On).
void MenuCommandsTest::phraseKeepsFocusAndShift()
{
    auto w = window();
    Memo *memo = memoOf(*w);
    clickKey(*w, "CapsLock");
    clickKey(*w, "CapsLock");
    clickKey(*w, "ShiftLeft");
    actionOf(*w, "Hi1")->trigger();
    actionOf(*w, "Hi1")->trigger();
    QCOMPARE(memo->text(), u"ПриветПривет"_qs);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("ShiftLeft"));
    QCOMPARE(keyOf(*w, "ShiftRight")->text(), QString("Shift(On)"));
}

void MenuCommandsTest::phraseSubmenusInOrder()
{
    auto w = window();
    QMenu *phrasesMenu = w->findChild<QMenu *>("C3");
    QVERIFY(phrasesMenu);
    QStringList groups;
    // Each entry joins a submenu's object name with its number of items, so the order and the
    // sizes are compared at once: 23 + 5 + 5 = 33 phrases. Every action here must own a submenu,
    // because menu() is used without a check.
    for (QAction *a : phrasesMenu->actions())
        groups << a->objectName() + ":" + QString::number(a->menu()->actions().size());
    QCOMPARE(groups, (QStringList{"G1:23", "M2:5", "I6:5"}));
    QStringList top;
    for (QAction *a : w->menuBar()->actions())
        top << a->objectName();
    QCOMPARE(top, (QStringList{"File1", "Edit1", "Options1", "C3", "About1"}));
    // The action's text carries an access key marker, so it is stripped before comparing; both
    // spaces after the hyphen must survive.
    QCOMPARE(withoutAccessKey(actionOf(*w, "F1")->text()), u"Forum -  форум"_qs);
}

void MenuCommandsTest::webTranslation_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("link");
    QTest::newRow("English to Russian") << "TER1" << u"Привет, мир!"_qs
                                        << "https://translate.example/#en/ru/%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82,%20%D0%BC%D0%B8%D1%80!";
    // The text sits in the URL's fragment, so a percent sign or hash of its own must be escaped:
    // "100% #1" becomes "100%25%20%231", while the ampersand and the equals sign stay as they are.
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
    Memo *memo = memoOf(*w);
    const QString state = "x[" + selection + "]y";
    // The x and y around the selection must not turn up in the link, which shows that only the
    // selected text is sent.
    setMemoState(memo, selection.isEmpty() ? "x|y" : state);
    const QString before = memoState(memo);
    actionOf(*w, item)->trigger();
    QCOMPARE(m_opened, QStringList{link});
    QCOMPARE(memoState(memo), before);
    QVERIFY(m_reported.isEmpty());
}

void MenuCommandsTest::webTranslationRefusesLoneSurrogate()
{
    auto w = window();
    Memo *memo = memoOf(*w);
    // U+D800 is the first half of a surrogate pair; without its second half it has no UTF-8 form,
    // so no link can be built. Exactly one report must appear and nothing may be opened.
    memo->replaceAllText(QString("a") + QChar(0xD800));
    memo->selectAll();
    actionOf(*w, "TER1")->trigger();
    QVERIFY(m_opened.isEmpty());
    QCOMPARE(m_reported.size(), 1);
    QVERIFY2(m_reported.first().contains("UTF-8"), qPrintable(m_reported.first()));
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
    // An empty column means that no link is expected. It needs its own case, since a list holding
    // one empty string is not an empty list.
    QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    if (reportedSetting.isEmpty()) {
        QVERIFY(m_reported.isEmpty());
    } else {
        QCOMPARE(m_reported.size(), 1);
        QVERIFY(m_reported.first().contains(reportedSetting));
        QVERIFY(m_reported.first().contains("/test/pellavine.ini"));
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
            // While the About box is open the window gives up staying on top, but the menu item
            // keeps its check mark; both are back in step afterwards. For "ta" that means checked
            // but not on top inside the callback, then checked and on top at the end.
            const bool wasOnTop = w->staysOnTop();
            // The starting values are the failing ones for the on-top check, so a callback that
            // never ran could not pass it.
            bool onTopWhileOpen = true, checkedWhileOpen = false;
            // The callback has to be armed before A1 is triggered, because the trigger returns
            // only once the box is closed. That is also why capturing locals by reference works.
            whenModalShows<TForm1>([&](TForm1 *box) {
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
    // The native window's flag is checked as well, since the item and the window's own answer
    // could agree while the window system was never told.
    QTEST(bool(w->windowHandle()->flags() & Qt::WindowStaysOnTopHint), "onTop");
}

void MenuCommandsTest::alwaysOnTopKeepsTheWindowAndText()
{
    auto w = window();
    Memo *memo = memoOf(*w);
    setMemoState(memo, "one [two] three");
    // QWidget::setWindowFlags hides a shown widget and can recreate its native window. The same
    // id, handle, visibility and focus show that the switch avoids those effects.
    const WId id = w->winId();
    const QWindow *native = w->windowHandle();
    const QRect geometry = w->geometry();
    actionOf(*w, "AlwaysOnTop1")->trigger();
    QVERIFY(w->isVisible());
    QCOMPARE(w->winId(), id);
    QCOMPARE(w->windowHandle(), native);
    QCOMPARE(w->geometry(), geometry);
    QCOMPARE(memoState(memo), QString("one [two] three"));
    QCOMPARE(QApplication::focusWidget(), memo);
}

void MenuCommandsTest::aboutBoxLayout()
{
    TForm1 box;
    box.show();
    QCOMPARE(box.windowTitle(), QString("About"));
    QCOMPARE(box.size(), QSize(446, 163));
    // Equal minimum and maximum sizes mean the user cannot resize the box.
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QVERIFY(!(box.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    auto *image = box.findChild<QLabel *>("Image1");
    QCOMPARE(image->geometry(), QRect(0, 13, 129, 127));
    const QImage picture = image->pixmap().toImage();
    QCOMPARE(picture.size(), QSize(128, 128));
    QVERIFY(picture.hasAlphaChannel());
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0); // transparent corner
    auto *name = box.findChild<QLabel *>("Label1");
    QCOMPARE(name->text(), QString("Pellavine 3.0"));
    QCOMPARE(name->pos(), QPoint(168, 52));
    QCOMPARE(name->font().family(), QString("Tahoma"));
    QCOMPARE(name->font().pointSize(), 12);
    QCOMPARE(box.findChild<QLabel *>("Label2")->pos(), QPoint(146, 77));
    auto *ok = box.findChild<QPushButton *>("Button1");
    QCOMPARE(ok->text(), QString("OK"));
    QCOMPARE(ok->geometry(), QRect(352, 127, 75, 25));
    // QApplication::focusWidget() answers only for an active window, so the focus check has to
    // wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), ok);
}

void MenuCommandsTest::aboutBoxKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    // A plain QDialog closes on Escape; this box must stay open.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
}

void MenuCommandsTest::aboutBoxKeys()
{
    QFETCH(int, key);
    auto w = window();
    bool stillOpen = false;
    whenModalShows<TForm1>([&](TForm1 *box) {
        if (!QTest::qWaitForWindowActive(box))
            qWarning("About box did not become active");
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Lets pending events run, so that a close set off by the key has taken effect before
        // visibility is read.
        QTest::qWait(0);
        stillOpen = box->isVisible();
        // A box that ignored the key has to be closed here, or the trigger below would not return.
        if (stillOpen)
            box->findChild<QPushButton *>("Button1")->click();
    });
    actionOf(*w, "A1")->trigger();
    QTEST(!stillOpen, "closes");
}

void MenuCommandsTest::aboutPlacement_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("at");
    const QList<QRect> one{QRect(0, 0, 1920, 1080)};
    // The offset is half the difference in size: (774 - 446) / 2 = 164 and (430 - 164) / 2 = 133.
    QTest::newRow("centred") << QRect(100, 100, 774, 430) << one << QPoint(100 + 164, 100 + 133);
    QTest::newRow("halves round toward zero") << QRect(0, 0, 447, 165) << one << QPoint(0, 0);
    QTest::newRow("negative halves round toward zero")
        << QRect(500, 500, 300, 100) << one << QPoint(500 - 73, 500 - 32);
    // Centring alone would give (-136, -67); each coordinate is raised to the desktop's edge at 0.
    QTest::newRow("kept off the left and top edges") << QRect(-300, -200, 774, 430) << one << QPoint(0, 0);
    // Centring gives x = -1500 - 73 = -1573 and y = 10 - 32 = -22. The left limit is the leftmost
    // screen's edge, -1280, and not zero.
    QTest::newRow("desktop starting left of zero")
        << QRect(-1500, 10, 300, 100) << QList<QRect>{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)}
        << QPoint(-1280, 0);
    // Pushed right by the desktop's edge, the box would stand mostly on the
    // second monitor: it is centred on the main window's monitor instead.
    QTest::newRow("mostly on another monitor")
        << QRect(0, 100, 190, 200) << QList<QRect>{QRect(0, 0, 200, 800), QRect(200, 0, 1600, 800)}
        << QPoint((200 - 446) / 2, (800 - 164) / 2);
}

void MenuCommandsTest::aboutPlacement()
{
    QFETCH(QRect, main);
    QFETCH(QList<QRect>, screens);
    QTEST(aboutBoxPosition(main, QSize(446, 164), screens), "at");
}

// These tests need widgets, hence the main function that creates a QApplication. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MenuCommandsTest)
#include "tst_menucommands.moc"
