#include "aboutplacement.h"
#include "accesskeys.h"
#include "menuarrangement.h"

#include <QSet>
#include <QTest>

class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    void assign_data();
    void assign();
    void keysAlreadyTakenAreAvoided();
    void strip_data();
    void strip();
    void arrangedByGroupThenAsDeclared();
    void ownAndReservedKeysAreTakenFirst();
    void aboutPlacement_data();
    void aboutPlacement();
    void aboutPlacementCountsTheFrameToCome();
};

void ShellTest::assign_data()
{
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first letters") << QStringList{"File", "Edit", "Window"} << QStringList{"&File", "&Edit", "&Window"};
    QTest::newRow("clash takes the next free letter")
        << QStringList{"Copy", "Cut", "Paste", "Select All", "Undo"}
        << QStringList{"&Copy", "C&ut", "&Paste", "&Select All", "U&ndo"};
    QTest::newRow("separators are skipped") << QStringList{"About", "-", "Apple"} << QStringList{"&About", "-", "A&pple"};
    QTest::newRow("case-insensitive") << QStringList{"a", "A"} << QStringList{"&a", "A"};
    QTest::newRow("only ASCII letters and digits")
        << QStringList{u"Hi - Привет"_qs, u"Hello"_qs} << QStringList{u"&Hi - Привет"_qs, u"H&ello"_qs};
    QTest::newRow("literal ampersand doubled") << QStringList{"Tom & Jerry"} << QStringList{"&Tom && Jerry"};
}

void ShellTest::assign()
{
    QFETCH(QStringList, captions);
    QTEST(withAccessKeys(captions), "expected");
}

// Items added to a menu that already has its keys take the free ones.
void ShellTest::keysAlreadyTakenAreAvoided()
{
    const QSet<QChar> taken = accessKeysIn({"&Apple", "C&ut", "Tom && &Jerry", "None"});
    QCOMPARE(taken, (QSet<QChar>{u'A', u'U', u'J'}));
    QCOMPARE(withAccessKeys({"Add to Dictionary", "Ignore", "Just"}, taken),
             (QStringList{"A&dd to Dictionary", "&Ignore", "Ju&st"}));
}

void ShellTest::strip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("marker") << "E&xit " << "Exit ";
    QTest::newRow("doubled") << "&Tom && Jerry" << "Tom & Jerry";
    QTest::newRow("none") << "Forum -  форум" << "Forum -  форум";
}

void ShellTest::strip()
{
    QFETCH(QString, text);
    QTEST(withoutAccessKey(text), "caption");
}

// Features that share a menu meet by group; within a group, items stand as declared.
void ShellTest::arrangedByGroupThenAsDeclared()
{
    using shell::MenuItem;
    namespace groups = shell::groups;
    const MenuItem items[] = {
        {.name = "Exit", .in = groups::FileExit, .caption = u"Exit"},
        {.name = "Open", .in = groups::FileOpenSave, .caption = u"Open"},
        {.name = "Sep", .in = groups::FileRecent, .caption = u"-"},
        {.name = "Recent", .in = groups::FileRecent, .caption = u"Recent"},
        {.name = "Copy", .in = groups::EditClipboard, .caption = u"Copy"},
    };
    std::vector<const MenuItem *> pointers;
    for (const MenuItem &item : items)
        pointers.push_back(&item);
    const std::vector<shell::ArrangedMenu> menus = shell::arrangeMenus(pointers);
    QCOMPARE(menus.size(), std::size_t(2));
    QStringList file;
    for (const shell::ArrangedItem &item : menus.at(0).items)
        file << item.text;
    QCOMPARE(file, (QStringList{"&Open", "", "&Recent", "&Exit"}));
}

// An item's own key and the keys kept for items that come and go are taken
// first; the others take the first free letter in menu order.
void ShellTest::ownAndReservedKeysAreTakenFirst()
{
    using shell::MenuItem;
    const MenuItem items[] = {
        {.name = "a", .in = shell::Place::ownMenu("Popup"), .caption = u"Copy"},
        {.name = "b", .in = shell::Place::ownMenu("Popup"), .caption = u"Add"},
        {.name = "c", .in = shell::Place::ownMenu("Popup"), .caption = u"Cyrillic", .accessKey = 'y'},
        {.name = "d", .in = shell::Place::ownMenu("Popup"), .caption = u"Idea"},
    };
    std::vector<const MenuItem *> pointers;
    for (const MenuItem &item : items)
        pointers.push_back(&item);
    const shell::ReservedKey reserved[] = {{{"Popup"}, 'D'}, {{"Other"}, 'I'}};
    const std::vector<shell::ArrangedMenu> menus = shell::arrangeMenus(pointers, reserved);
    QStringList texts;
    for (const shell::ArrangedItem &item : menus.at(0).items)
        texts << item.text;
    QCOMPARE(texts, (QStringList{"&Copy", "&Add", "C&yrillic", "&Idea"}));
}

void ShellTest::aboutPlacement_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("at");
    const QList<QRect> one{QRect(0, 0, 1920, 1080)};
    QTest::newRow("centred") << QRect(100, 100, 774, 430) << one << QPoint(100 + 164, 100 + 133);
    QTest::newRow("halves round toward zero") << QRect(0, 0, 447, 165) << one << QPoint(0, 0);
    QTest::newRow("negative halves round toward zero")
        << QRect(500, 500, 300, 100) << one << QPoint(500 - 73, 500 - 32);
    QTest::newRow("kept off the left and top edges") << QRect(-300, -200, 774, 430) << one << QPoint(0, 0);
    QTest::newRow("desktop starting left of zero")
        << QRect(-1500, 10, 300, 100) << QList<QRect>{QRect(-1280, 0, 1280, 1024), QRect(0, 0, 1920, 1080)}
        << QPoint(-1280, 0);
    // Pushed right by the desktop's edge, the box would stand mostly on the
    // second monitor: it is centred on the main window's monitor instead.
    QTest::newRow("mostly on another monitor")
        << QRect(0, 100, 190, 200) << QList<QRect>{QRect(0, 0, 200, 800), QRect(200, 0, 1600, 800)}
        << QPoint((200 - 446) / 2, (800 - 164) / 2);
}

void ShellTest::aboutPlacement()
{
    QFETCH(QRect, main);
    QFETCH(QList<QRect>, screens);
    QTEST(aboutBoxPosition(main, QSize(446, 164), screens), "at");
}

// Before it shows, the box is only its client area; centred by outer frames
// it must stand as if it had the main window's decorations already.
void ShellTest::aboutPlacementCountsTheFrameToCome()
{
    const QRect mainFrame(100, 100, 757 + 2 * 4, 404 + 30 + 4);
    const QMargins decorations(4, 30, 4, 4);
    const QPoint at = aboutBoxPosition(mainFrame, decorations, QSize(446, 163), {QRect(0, 0, 1920, 1080)});
    // The box's frame is 454 x 197; the client area alone would stand 17 px lower.
    QCOMPARE(at, QPoint(100 + (765 - 454) / 2, 100 + (438 - 197) / 2));
}

QTEST_APPLESS_MAIN(ShellTest)
#include "tst_shell.moc"
