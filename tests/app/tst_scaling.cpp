// The window on screens of every scale (run once per QT_SCALE_FACTOR, on
// the screen the offscreen platform's configuration file gives): it fits
// the screen's free area, every caption fits its key and no two keys
// overlap, as designed and at the sizes the resizable window may take.
#include "suggestionstrip.h"
#include "symbolkeys.h"
#include "windowdriver.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

class ScalingTest : public QObject
{
    Q_OBJECT

private slots:
    void windowFitsTheScreen();
    void captionsFitAndKeysStayApart_data();
    void captionsFitAndKeysStayApart();
    void dialogsFitTheScreen_data();
    void dialogsFitTheScreen();
};

void ScalingTest::windowFitsTheScreen()
{
    auto window = shownWindow();
    QTRY_VERIFY2(window->screen()->availableGeometry().contains(window->frameGeometry()),
                 qPrintable(QString("window %1x%2 at %3,%4 on a free area of %5x%6")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->screen()->availableGeometry().width())
                                .arg(window->screen()->availableGeometry().height())));
    // Where the design fits, nothing changes.
    const QSize free = window->screen()->availableGeometry().size();
    if (free.width() >= 800 && free.height() >= 450)
        QCOMPARE(window->centralWidget()->size(), QSize(757, 380));
    // Every key can be reached: Enter types a line break.
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "a");
    clickKey(*window, "Button47");
    QCOMPARE(textArea->text(), QString("a\r\n"));
}

void ScalingTest::captionsFitAndKeysStayApart_data()
{
    QTest::addColumn<bool>("resizable");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("strip");
    QTest::newRow("fixed") << false << QSize() << false;
    QTest::newRow("fixed, with suggestions") << false << QSize() << true;
    QTest::newRow("resizable, least") << true << QSize(757, 400) << false;
    QTest::newRow("resizable, wide") << true << QSize(1400, 600) << false;
    QTest::newRow("resizable, tall") << true << QSize(900, 1000) << false;
    QTest::newRow("resizable, large") << true << QSize(1900, 1000) << false;
    QTest::newRow("resizable, large, with suggestions") << true << QSize(1900, 1000) << true;
}

void ScalingTest::captionsFitAndKeysStayApart()
{
    QFETCH(bool, resizable);
    QFETCH(QSize, size);
    QFETCH(bool, strip);
    auto window = shownWindow();
    if (strip)
        actionOf(*window, "WordSuggestions")->trigger();
    if (resizable) {
        actionOf(*window, "ResizableWindow")->trigger();
        window->resize(size);
        QTRY_COMPARE(window->size(), size.expandedTo(window->minimumSizeHint()));
    }
    // The longest captions each case key can show.
    keyOf(*window, "CapsLock")->setText("Caps Lock (Off)");
    keyOf(*window, "ShiftLeft")->setText("Shift(Off)");
    // Each key of the table and, with the strip, its words and symbols; no other button.
    QStringList expected = keyButtonNames();
    if (strip) {
        for (int i = 1; i <= SuggestionStrip::candidateCount; ++i)
            expected << QString("Suggestion%1").arg(i);
        for (const keyboard::SymbolKey &symbol : keyboard::symbolKeys())
            expected << symbol.objectName();
        expected.sort();
    }
    QCOMPARE(objectNamesOf(window->findChildren<QPushButton *>()), expected);
    QList<QWidget *> keys;
    for (QPushButton *key : window->findChildren<QPushButton *>()) {
        const QFontMetrics metrics = key->fontMetrics();
        QVERIFY2(metrics.horizontalAdvance(key->text()) + 6 <= key->width(),
                 qPrintable(key->objectName() + ": " + key->text()));
        QVERIFY2(metrics.height() <= key->height(), qPrintable(key->objectName()));
        keys << key;
    }
    keys << window->findChild<QLabel *>("Panel1") << window->findChild<QLabel *>("Panel2");
    if (strip) // hidden candidates have no caption yet, but a place
        QVERIFY(window->findChild<QWidget *>("SuggestionStrip")->geometry().bottom()
                < keyOf(*window, "Button2")->geometry().top());
    // In the client area's coordinates: the strip's buttons are the strip's children.
    QWidget *client = window->centralWidget();
    const auto placed = [client](QWidget *w) { return QRect(w->mapTo(client, QPoint(0, 0)), w->size()); };
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QVERIFY(client->rect().contains(placed(keys[i])));
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            QVERIFY2(!placed(keys[i]).intersects(placed(keys[j])),
                     qPrintable(keys[i]->objectName() + " and " + keys[j]->objectName()));
    }
    // The text area lies above the keys.
    QVERIFY(textAreaOf(*window)->geometry().bottom() < keyOf(*window, "Button2")->geometry().top());
}


void ScalingTest::dialogsFitTheScreen_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("Settings") << "Settings1";
    QTest::newRow("Save") << "Save1";
    QTest::newRow("Open") << "Open1";
}

// Every dialog opens wholly on the screen, its buttons in sight.
void ScalingTest::dialogsFitTheScreen()
{
    QFETCH(QString, item);
    auto window = shownWindow();
    QRect dialogGeometry, free, buttons;
    whenModalShows<QDialog>([&](QDialog *dialog) {
        dialogGeometry = dialog->frameGeometry();
        free = dialog->screen()->availableGeometry();
        QWidget *box = dialog->findChild<QDialogButtonBox *>();
        if (box && box->isVisible())
            buttons = QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        dialog->reject();
    });
    actionOf(*window, item)->trigger();
    QVERIFY(!dialogGeometry.isEmpty());
    QVERIFY2(free.contains(dialogGeometry), qPrintable(QString("%1x%2 at %3,%4 on %5x%6")
                                                           .arg(dialogGeometry.width())
                                                           .arg(dialogGeometry.height())
                                                           .arg(dialogGeometry.x())
                                                           .arg(dialogGeometry.y())
                                                           .arg(free.width())
                                                           .arg(free.height())));
    QVERIFY(buttons.isEmpty() || free.contains(buttons));
}

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
