#include "aboutplacement.h"
#include "accesskeys.h"
#include "commandtable.h"
#include "phrasetable.h"

#include <QKeySequence>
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
    void everyItemStandsInAMenu();
    void shortcutsNeverCollide();
    void rememberedSwitchesAreCheckable();
    void phraseItemsPointAtTheirPhrase();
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

void ShellTest::everyItemStandsInAMenu()
{
    QSet<QString> menus{"MainMenu1", "PopupMenu1"}, names;
    for (const shell::CommandRow &row : shell::commandTable()) {
        if (row.command == Command::None && !row.isSeparator())
            menus.insert(row.objectName());
        QVERIFY2(!names.contains(row.objectName()), row.name);
        names.insert(row.objectName());
    }
    for (const shell::CommandRow &row : shell::commandTable())
        QVERIFY2(menus.contains(QString::fromLatin1(row.parent)), row.name);
    // items, Reopen With Encoding and its encodings, phrase submenus, phrases,
    // the Language menu and its items, their twins in the context menu
    QCOMPARE(names.size(), qsizetype(58 + 9 + 3 + 33 + 11 + 7));
}

// A window shortcut works everywhere, so it may not be taken twice, nor be
// one of the text area's own.
void ShellTest::shortcutsNeverCollide()
{
    QSet<QKeySequence> taken;
    for (const shell::CommandRow &row : shell::commandTable()) {
        if (!row.shortcut)
            continue;
        const QList<QKeySequence> list =
            QKeySequence::listFromString(QString::fromLatin1(row.shortcut), QKeySequence::PortableText);
        QVERIFY2(!list.isEmpty(), row.shortcut);
        for (const QKeySequence &keys : list) {
            QVERIFY2(!keys.isEmpty() && keys.count() == 1, row.shortcut);
            QVERIFY2(!taken.contains(keys), row.shortcut);
            taken.insert(keys);
        }
    }
    QCOMPARE(taken.size(), 19);
}

// A switch the state file remembers is a checkable item with a key of its
// own; only its twin in the context menu shares it.
void ShellTest::rememberedSwitchesAreCheckable()
{
    QHash<QString, const shell::CommandRow *> keys;
    for (const shell::CommandRow &row : shell::commandTable()) {
        if (!row.remembered)
            continue;
        QVERIFY2(row.checkable && !row.radio, row.name);
        const QString key = shell::StateFile::name(*row.remembered);
        if (const shell::CommandRow *first = keys.value(key)) {
            QVERIFY2(qstrcmp(row.parent, "PopupMenu1") == 0 && row.command == first->command, row.name);
            continue;
        }
        keys.insert(key, &row);
    }
    QCOMPARE(QSet<QString>(keys.keyBegin(), keys.keyEnd()),
             (QSet<QString>{"checkSpelling", "wordSuggestions", "resizableWindow", "undoHistory", "speakKeys",
                            "checkGrammar"}));
}

void ShellTest::phraseItemsPointAtTheirPhrase()
{
    int phrases = 0;
    for (const shell::CommandRow &row : shell::commandTable()) {
        if (row.command != Command::InsertPhrase)
            continue;
        ++phrases;
        const phrases::Phrase &phrase = phrases::phraseTable()[std::size_t(row.phraseRow)];
        QCOMPARE(row.name, phrase.name);
        QCOMPARE(row.parent, phrase.group);
    }
    QCOMPARE(phrases, 33);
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
