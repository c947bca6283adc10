// The window's layout, pinned: sizes, places, fonts, captions that fit,
// and the order Tab visits the keys in.
#include "aboutbox.h"
#include "windowdriver.h"

#include <QLabel>
#include <QPushButton>

class LayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void hasFixedClientAreaAndNoMaximise();
    void textAreaPlaceAndScrolling();
    void everyCaptionFitsItsKey();
    void physicalTabFollowsTheTableOrder();
    void aboutBoxLayout();
};

void LayoutTest::textAreaPlaceAndScrolling()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QCOMPARE(textArea->geometry(), QRect(16, 8, 724, 113));
}

void LayoutTest::hasFixedClientAreaAndNoMaximise()
{
    auto window = shownWindow();
    QCOMPARE(window->centralWidget()->size(), QSize(757, 380));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(window->font().family(), QString("Tahoma"));
    QCOMPARE(window->font().pointSize(), 8);
}


void LayoutTest::everyCaptionFitsItsKey()
{
    auto window = shownWindow();
    // The longest captions each case key can show, beside the ones at start.
    keyOf(*window, "CapsLock")->setText("Caps Lock (Off)");
    keyOf(*window, "ShiftLeft")->setText("Shift(Off)");
    const auto keys = window->findChildren<QPushButton *>();
    QCOMPARE(objectNamesOf(keys), keyButtonNames()); // each key of the table, and no other button
    for (QPushButton *key : keys) {
        const int textWidth = key->fontMetrics().horizontalAdvance(key->text());
        QVERIFY2(textWidth + 6 <= key->width(), qPrintable(key->objectName()));
    }
}


void LayoutTest::physicalTabFollowsTheTableOrder()
{
    auto window = shownWindow();
    keyOf(*window, "Key1")->setFocus();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, (QStringList{"Button2", "key5", "key2", "key4"}));

    // Past the up arrow (60) come Cut (63), skipping both panels.
    keyOf(*window, "UpButton")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("Button7"));
}


void LayoutTest::aboutBoxLayout()
{
    AboutBox box;
    box.show();
    QCOMPARE(box.windowTitle(), QString("About"));
    QCOMPARE(box.size(), QSize(446, 163));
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
    // The data's credits, where the data is there, within the box and clear of the rest.
    for (const char *credit : {"MorphologyCredit", "WordsCredit"}) {
        if (auto *label = box.findChild<QLabel *>(credit)) {
            QVERIFY2(box.rect().contains(label->geometry()), credit);
            QVERIFY2(!label->geometry().intersects(ok->geometry()), credit);
            QVERIFY2(!label->geometry().intersects(box.findChild<QLabel *>("Label2")->geometry()), credit);
            for (QLabel *other : box.findChildren<QLabel *>())
                QVERIFY2(other == label || other == image || !label->geometry().intersects(other->geometry()), credit);
        }
    }
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), ok);
}


QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
