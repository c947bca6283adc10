// The resizable window and the text's size, in the real window.
#include "windowdriver.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWheelEvent>

class SizingTest : public QObject
{
    Q_OBJECT

private slots:
    void windowMenuOrder();
    void resizableWindowGrowsAndComesBack();
    void resizableSizeAndPlaceRemembered();
    void textSize_data();
    void textSize();
    void textSizeStepsAndBounds();
    void wheelWithCtrlSizesTheText();
    void textSizeRemembered();
};

namespace {

double textPoints(MainWindow &window)
{
    return textAreaOf(window)->font().pointSizeF();
}

} // namespace

// The new items come after Check Spelling, before the separator of Settings….
void SizingTest::windowMenuOrder()
{
    auto window = shownWindow();
    QStringList texts;
    for (const QAction *action : window->menuBar()->findChild<QMenu *>("Options1")->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(texts, (QStringList{"&Always On Top", "-", "&Physical Keyboard", "&Check Spelling", "&Word Suggestions", "&Resizable Window",
                                 u"&Text Size"_qs, "-", u"&Settings…"_qs, "-", "&Hover to Click",
                                 "Sca&n Through Keys", "-", "T&ype into Other Windows"}));
    QVERIFY(actionOf(*window, "ResizableWindow")->isCheckable());
    QVERIFY(!actionOf(*window, "ResizableWindow")->isChecked());
    QStringList sizes;
    for (const QAction *action : window->menuBar()->findChild<QMenu *>("TextSize")->actions())
        sizes << action->text() + " " + action->shortcut().toString(QKeySequence::PortableText);
    QCOMPARE(sizes, (QStringList{"&Larger Ctrl++", "&Smaller Ctrl+-", "&Default Ctrl+0"}));
    QCOMPARE(actionOf(*window, "TextLarger")->shortcuts().value(1), QKeySequence("Ctrl+="));
}

void SizingTest::resizableWindowGrowsAndComesBack()
{
    auto window = shownWindow();
    QCOMPARE(window->minimumSize(), window->maximumSize());
    actionOf(*window, "ResizableWindow")->trigger();
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(window->minimumSize() != window->maximumSize());
    QCOMPARE(window->centralWidget()->minimumSize(), QSize(757, 380));
    window->resize(1514, 900);
    QTRY_COMPARE(window->centralWidget()->width(), 1514);
    // The keyboard twice as large at the bottom, keys in their places.
    const QWidget *client = window->centralWidget();
    QAbstractButton *backspace = keyOf(*window, "Backspace");
    QCOMPARE(backspace->geometry(), QRect(627 * 2, client->height() - (380 - 136) * 2, 113 * 2, 41 * 2));
    QCOMPARE(keyOf(*window, "Button2")->geometry().topLeft(), QPoint(32, client->height() - 244 * 2));
    QCOMPARE(backspace->font().pointSizeF(), 16.0);
    // The text area takes the rest of the height.
    const QRect text = textAreaOf(*window)->geometry();
    QCOMPARE(text.top(), 8);
    QCOMPARE(text.left(), 32);
    QCOMPARE(text.width(), 724 * 2);
    QCOMPARE(text.bottom() + 1 + 15 * 2, keyOf(*window, "Button2")->geometry().top());
    // Off again: the window as designed.
    actionOf(*window, "ResizableWindow")->trigger();
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QTRY_COMPARE(window->centralWidget()->size(), QSize(757, 380));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(keyOf(*window, "Backspace")->geometry(), QRect(627, 136, 113, 41));
    QCOMPARE(textAreaOf(*window)->geometry(), QRect(16, 8, 724, 113));
    QCOMPARE(keyOf(*window, "Backspace")->font().pointSizeF(), 8.0);
}

void SizingTest::resizableSizeAndPlaceRemembered()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("Pellavine/state");
    {
        auto window = shownWindow(state);
        actionOf(*window, "ResizableWindow")->trigger();
        window->resize(1000, 700);
        QTRY_COMPARE(window->size(), QSize(1000, 700));
        window->close();
    }
    auto window = shownWindow(state);
    QVERIFY(actionOf(*window, "ResizableWindow")->isChecked());
    QTRY_COMPARE(window->size(), QSize(1000, 700));
    actionOf(*window, "ResizableWindow")->trigger();
    window->close();
    auto fixed = shownWindow(state);
    QVERIFY(!actionOf(*fixed, "ResizableWindow")->isChecked());
    QCOMPARE(fixed->centralWidget()->size(), QSize(757, 380));
}

void SizingTest::textSize_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("points");
    QTest::newRow("Ctrl++") << "+" << 9.0;
    QTest::newRow("Ctrl+=") << "=" << 9.0;
    QTest::newRow("Ctrl+-") << "-" << 7.0;
    QTest::newRow("Ctrl++ three times") << "+++" << 11.0;
    QTest::newRow("larger, then Ctrl+0") << "++0" << 8.0;
}

void SizingTest::textSize()
{
    QFETCH(QString, keys);
    auto window = shownWindow();
    QCOMPARE(textPoints(*window), 8.0);
    for (QChar key : keys) {
        const Qt::Key code = key == u'+' ? Qt::Key_Plus : key == u'=' ? Qt::Key_Equal : key == u'-' ? Qt::Key_Minus : Qt::Key_0;
        QTest::keyClick(textAreaOf(*window), code, Qt::ControlModifier);
    }
    QTEST(textPoints(*window), "points");
    QCOMPARE(textAreaOf(*window)->text(), QString()); // keys of commands, not text
}

void SizingTest::textSizeStepsAndBounds()
{
    auto window = shownWindow();
    QList<double> seen;
    for (int i = 0; i < 25; ++i) {
        actionOf(*window, "TextLarger")->trigger();
        seen << textPoints(*window);
    }
    QCOMPARE(seen.mid(0, 6), (QList<double>{9, 10, 11, 12, 14, 16}));
    QCOMPARE(seen.last(), 48.0);
    for (int i = 0; i < 30; ++i)
        actionOf(*window, "TextSmaller")->trigger();
    QCOMPARE(textPoints(*window), 6.0);
    // The keys' captions keep their size.
    QCOMPARE(keyOf(*window, "Button2")->font().pointSizeF(), 8.0);
}

void SizingTest::wheelWithCtrlSizesTheText()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    const QPoint at = textArea->clientRect().center();
    QWidget *target = textArea->childAt(at);
    QVERIFY(target);
    const auto wheel = [&](int notches, Qt::KeyboardModifiers modifiers) {
        const QPoint local = target->mapFrom(textArea, at);
        QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(2, Qt::ControlModifier);
    QCOMPARE(textPoints(*window), 10.0);
    wheel(-1, Qt::ControlModifier);
    QCOMPARE(textPoints(*window), 9.0);
    wheel(3, Qt::NoModifier); // scrolls, sizes nothing
    QCOMPARE(textPoints(*window), 9.0);
}

void SizingTest::textSizeRemembered()
{
    QTemporaryDir dir;
    const QString state = dir.filePath("Pellavine/state");
    {
        auto window = shownWindow(state);
        actionOf(*window, "TextLarger")->trigger();
        actionOf(*window, "TextLarger")->trigger();
    }
    auto window = shownWindow(state);
    QCOMPARE(textPoints(*window), 10.0);
}

QTEST_MAIN(SizingTest)
#include "tst_sizing.moc"
