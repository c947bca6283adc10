// Texts kept between runs, in the real window: written within a second and
// at every ending, listed in File > Recent Texts, restored as one edit,
// a hint at start, two windows, the switch in the settings, bad state.

#include "keepingsettings.h"
#include "keptfolder.h"
#include "settings.h"
#include "settingsdialog.h"
#include "keptwriter.h"
#include "textkeeper.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <QLockFile>
#include <QProcess>

#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The kept texts in a folder, by their contents, newest first.
QStringList keptIn(const QString &folder)
{
    QStringList texts;
    for (const keeping::KeptText &kept : keeping::KeptFolder(folder).list(100))
        texts << QString::fromUtf8(readFile(kept.path));
    return texts;
}

void writeKept(const QString &folder, const QString &id, const QByteArray &text, const QDateTime &changed)
{
    QDir().mkpath(folder);
    QFile file(folder + "/text-" + id + ".txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.flush(); // else closing would write, and change the time again
    QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
}

int modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

QMenu *recentMenu(MainWindow &window)
{
    auto *menu = window.menuBar()->findChild<QMenu *>("RecentTexts");
    if (!menu)
        qFatal("no Recent Texts menu");
    emit menu->aboutToShow(); // as opening it does
    return menu;
}

QStringList itemTexts(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

} // namespace

class KeepingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keptWithinASecondPrivately();
    void aChoiceRememberedMakesAPrivateFolder();
    void closingKeepsAtOnce();
    void fileMenuKeepsItsItems();
    void recentTextsNewestFirst();
    void restoringIsOneEditAndKeepsTheTextBefore();
    void restoredUnchangedIsNotKeptTwice();
    void hintNamesTheNewestText();
    void noHintAfterEndingEmpty();
    void twoWindowsKeepTheirOwn();
    void forgetAsksThenDeletes();
    void keepingOffWritesNothingAndForgets();
    void badFilesAreSkippedAndLeftAlone();
    void aFolderThatCannotBeWrittenIsToldOnce();
    void atMostTwentyAreKept();
    void snapshotKeepsItsText();
    void replacedTextStaysInRecentTexts_data();
    void replacedTextStaysInRecentTexts();
    void moreThanNineRecentTexts();
    void aTextTakenAwayWholeIsKept_data();
    void aTextTakenAwayWholeIsKept();
    void textsAlikeAreToldApart();
    void keptTextsNeverFollowALink();
    void foldersKeepTheirModes_data();
    void foldersKeepTheirModes();
    void aFullDiskIsToldAsSuch();
    void locksOfKilledWindowsAreRemoved();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_state;
    QString m_folder;
};

void KeepingTest::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_folder = m_home->filePath("Pellavine");
    m_state = m_folder + "/state";
}

void KeepingTest::keptWithinASecondPrivately()
{
    auto window = shownWindow(m_state);
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "Hello");
    clickKey(*window, "Button47"); // Enter
    clickKey(*window, "Button9");  // й
    QTRY_COMPARE_WITH_TIMEOUT(keptIn(m_folder), QStringList{u"Hello\r\nй"_qs}, 3000);
    const keeping::KeptText kept = keeping::KeptFolder(m_folder).list().front();
    QCOMPARE(modeOf(m_folder), 0700);
    QCOMPARE(modeOf(kept.path), 0600);
}

// The state folder holds the kept texts: made by a remembered choice
// before any text, it is the user's alone all the same.
void KeepingTest::aChoiceRememberedMakesAPrivateFolder()
{
    QVERIFY(!QFileInfo::exists(m_folder));
    auto window = shownWindow(m_state);
    actionOf(*window, "KeyboardJcuken")->trigger();
    QVERIFY(QFileInfo::exists(m_state));
    QCOMPARE(modeOf(m_folder), 0700);
    QCOMPARE(modeOf(m_state), 0600);
}

void KeepingTest::closingKeepsAtOnce()
{
    auto window = shownWindow(m_state);
    QTest::keyClicks(textAreaOf(*window), "last words");
    window->close(); // within a second of the last key
    QCOMPARE(keptIn(m_folder), QStringList{"last words"});
}

// New items come after Open and between Save and Exit; Open, Save and Exit
// keep their captions, access keys and order.
void KeepingTest::fileMenuKeepsItsItems()
{
    auto window = shownWindow(m_state);
    auto *file = window->menuBar()->findChild<QMenu *>("File1");
    QVERIFY(file);
    QCOMPARE(itemTexts(file),
             (QStringList{"&Open", "Reopen &With Encoding", "&Save", "-", "&Recent Texts", "&Exit "}));
    QCOMPARE(itemTexts(recentMenu(*window)), (QStringList{"(No kept texts)", "-", "&Forget Recent Texts"}));
}

void KeepingTest::recentTextsNewestFirst()
{
    const QDateTime now = QDateTime::currentDateTime();
    writeKept(m_folder, "1", "oldest", now.addDays(-2));
    writeKept(m_folder, "2", u"Привет, как дела? & всё такое, очень длинный текст письма"_qs.toUtf8(), now.addSecs(-60));
    writeKept(m_folder, "3", "middle\r\nsecond line", now.addDays(-1));
    auto window = shownWindow(m_state);
    const QStringList items = itemTexts(recentMenu(*window));
    const auto when = [&](int secs) { return QLocale::c().toString(now.addSecs(secs), "d MMM HH:mm"); };
    QCOMPARE(items.size(), 5);
    QCOMPARE(items.at(0), "&1 " + when(-60) + u" — Привет, как дела? && всё такое, очень дли…"_qs);
    QCOMPARE(items.at(1), "&2 " + when(-86400) + u" — middle second line"_qs);
    QCOMPARE(items.at(2), "&3 " + when(-2 * 86400) + u" — oldest"_qs);
    QCOMPARE(items.mid(3), (QStringList{"-", "&Forget Recent Texts"}));
}

void KeepingTest::restoringIsOneEditAndKeepsTheTextBefore()
{
    writeKept(m_folder, "old", u"Дорогая Маша,\r\nпишу тебе"_qs.toUtf8(), QDateTime::currentDateTime().addDays(-1));
    auto window = shownWindow(m_state);
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "draft");
    QMenu *menu = recentMenu(*window);
    menu->actions().first()->trigger();
    QCOMPARE(textState(textArea), u"Дорогая Маша,\r\nпишу тебе|"_qs);
    // The text before is kept, so it is in the list now.
    QCOMPARE(keptIn(m_folder), (QStringList{"draft", u"Дорогая Маша,\r\nпишу тебе"_qs}));
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), QString("draft"));
}

void KeepingTest::restoredUnchangedIsNotKeptTwice()
{
    writeKept(m_folder, "old", "kept once", QDateTime::currentDateTime().addDays(-1));
    {
        auto window = shownWindow(m_state);
        recentMenu(*window)->actions().first()->trigger();
        QCOMPARE(textAreaOf(*window)->text(), QString("kept once"));
        window->close();
    }
    QCOMPARE(keptIn(m_folder), QStringList{"kept once"});
    // Changed, it is kept as a text of its own beside the one it came from.
    auto window = shownWindow(m_state);
    recentMenu(*window)->actions().first()->trigger();
    QTest::keyClicks(textAreaOf(*window), "!");
    window->close();
    QCOMPARE(keptIn(m_folder), (QStringList{"kept once!", "kept once"}));
}

void KeepingTest::hintNamesTheNewestText()
{
    const QDateTime changed = QDateTime::currentDateTime().addSecs(-3600);
    writeKept(m_folder, "x", "yesterday's letter", changed);
    auto window = shownWindow(m_state);
    TextArea *textArea = textAreaOf(*window);
    QCOMPARE(textArea->hint(), "Your text from " + QLocale::c().toString(changed, "d MMM HH:mm")
                                   + " is kept: File > Recent Texts");
    // A hint, not text: the text is empty and Copy All copies nothing.
    QCOMPARE(textArea->text(), QString());
    QApplication::clipboard()->setText("before");
    clickKey(*window, "Button23"); // Copy All
    QCOMPARE(QApplication::clipboard()->text(), QString());
    clickKey(*window, "Button16"); // а
    QCOMPARE(textArea->hint(), QString());
    clickKey(*window, "Backspace");
    QCOMPARE(textArea->hint(), QString()); // gone for good
}

void KeepingTest::noHintAfterEndingEmpty()
{
    writeKept(m_folder, "x", "an older text", QDateTime::currentDateTime().addSecs(-3600));
    {
        auto window = shownWindow(m_state);
        QVERIFY(!textAreaOf(*window)->hint().isEmpty());
        window->close(); // ended empty
    }
    auto window = shownWindow(m_state);
    QCOMPARE(textAreaOf(*window)->hint(), QString());
}

void KeepingTest::twoWindowsKeepTheirOwn()
{
    auto first = shownWindow(m_state);
    auto second = shownWindow(m_state);
    QTest::keyClicks(textAreaOf(*first), "first");
    QTest::keyClicks(textAreaOf(*second), "second");
    first->textKeeper()->keepNow();
    second->textKeeper()->keepNow();
    QTest::keyClicks(textAreaOf(*first), " again");
    first->textKeeper()->keepNow();
    QStringList kept = keptIn(m_folder);
    kept.sort();
    QCOMPARE(kept, (QStringList{"first again", "second"}));
    // Each lists the other's text, not its own.
    const QStringList items = itemTexts(recentMenu(*first));
    QCOMPARE(items.size(), 3);
    QVERIFY2(items.first().endsWith(u"— second"_qs), qPrintable(items.first()));
}

void KeepingTest::forgetAsksThenDeletes()
{
    writeKept(m_folder, "x", "private", QDateTime::currentDateTime());
    auto window = shownWindow(m_state);
    whenMessageBoxShows([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    actionOf(*window, "ForgetRecentTexts")->trigger();
    QCOMPARE(keptIn(m_folder), QStringList{"private"});
    QString asked;
    whenMessageBoxShows([&](QMessageBox *box) {
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    actionOf(*window, "ForgetRecentTexts")->trigger();
    QVERIFY(asked.startsWith("Delete every kept text"));
    QCOMPARE(keptIn(m_folder), QStringList());
}

void KeepingTest::keepingOffWritesNothingAndForgets()
{
    writeKept(m_folder, "x", "kept before", QDateTime::currentDateTime().addSecs(-60));
    auto window = shownWindow(m_state);
    const QString ini = m_home->filePath("pellavine.ini");
    settings::Settings settings;
    settings.filePath = ini;
    window->setSettings(settings);
    whenModalShows<SettingsDialog>([](SettingsDialog *dialog) {
        auto *keep = dialog->findChild<QCheckBox *>("keepTexts");
        if (keep && keep->isChecked())
            keep->click();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    actionOf(*window, "Settings1")->trigger();
    QCOMPARE(settings::Settings::loadFrom(ini).text(keeping::setting::keepTexts), QString("false"));
    QCOMPARE(keptIn(m_folder), QStringList()); // deleted at once
    QTest::keyClicks(textAreaOf(*window), "secret");
    window->close();
    QCOMPARE(keptIn(m_folder), QStringList());
    QCOMPARE(QDir(m_folder).entryList({"text-*"}), QStringList());
}

void KeepingTest::badFilesAreSkippedAndLeftAlone()
{
    const QDateTime now = QDateTime::currentDateTime();
    writeKept(m_folder, "good", "good text", now.addSecs(-300));
    writeKept(m_folder, "bytes", "\xff\xfe\x00not UTF-8", now.addSecs(-200));
    writeKept(m_folder, "empty", "", now.addSecs(-100));
    QFile foreign(m_folder + "/notes.txt");
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.write("someone else's");
    foreign.close();
    auto window = shownWindow(m_state);
    const QStringList items = itemTexts(recentMenu(*window));
    // A text with bytes that are not UTF-8 is listed: they are kept.
    QCOMPARE(items.size(), 4);
    QVERIFY2(items.first().endsWith(u"— \uFFFD\uFFFD"_qs), qPrintable(items.first()));
    QVERIFY(items.at(1).endsWith(u"— good text"_qs));
    window->close();
    QVERIFY(QFile::exists(m_folder + "/text-bytes.txt"));
    QVERIFY(QFile::exists(m_folder + "/notes.txt"));
}

void KeepingTest::aFolderThatCannotBeWrittenIsToldOnce()
{
    // A file where the folder should be: nothing can be written there.
    QFile blocker(m_folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ReportCollector report;
    auto window = shownWindow(m_home->filePath("Pellavine/state"));
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "one");
    window->textKeeper()->keepNow();
    QTRY_COMPARE(report.messages.size(), 1);
    QTest::keyClicks(textArea, " two");
    window->textKeeper()->keepNow();
    QTest::qWait(50);
    QCOMPARE(report.messages.size(), 1); // once, not at every key
    QVERIFY2(report.messages.first().startsWith("Your text cannot be kept"), qPrintable(report.messages.first()));
    QCOMPARE(textArea->text(), QString("one two")); // typing goes on
}

void KeepingTest::atMostTwentyAreKept()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < 25; ++i)
        writeKept(m_folder, QString("old%1").arg(i), QByteArray("old ") + QByteArray::number(i), now.addSecs(-1000 + i));
    auto window = shownWindow(m_state);
    QTest::keyClicks(textAreaOf(*window), "newest");
    window->textKeeper()->keepNow();
    const QStringList kept = keptIn(m_folder);
    QCOMPARE(kept.size(), 20);
    QCOMPARE(kept.first(), QString("newest"));
    QCOMPARE(kept.last(), QString("old 6"));
}

// What the keeper writes from is the text as it was when it was taken,
// whatever the edits after it; and the text written is the text read back.
void KeepingTest::snapshotKeepsItsText()
{
    QRandomGenerator random(20261216);
    const QString alphabet = u"ab\r\nя😀 "_qs;
    const auto randomText = [&](int length) {
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        return text;
    };
    TextArea area;
    area.replaceAllText(randomText(200000));
    for (int step = 0; step < 1000; ++step) {
        const int length = area.length();
        const int position = random.bounded(length + 1);
        const int removed = random.bounded(std::min(length - position, step % 50 == 0 ? 150000 : 40) + 1);
        const QString added = randomText(step % 97 == 0 ? 100000 : random.bounded(30));
        const TextSnapshot snapshot = area.snapshot(); // what a writer holds meanwhile
        const QString before = area.text();
        area.replaceRangeAsOneEdit({position, position + removed}, added);
        if (step % 100 == 0) {
            // Halves of pairs that the random cuts left become what any encoder makes of them.
            QStringEncoder utf8(QStringConverter::Utf8);
            QCOMPARE(snapshot.toUtf8WithCrLf(), QByteArray(utf8.encode(before)));
            QCOMPARE(area.snapshot().toString(), area.textWithLf());
        }
    }
}

QTEST_MAIN(KeepingTest)
#include "tst_keeping.moc"

// Whatever the text area held that is not on disk is kept as a text of its
// own before a file or an empty text replaces it; a file opened and left
// unchanged is not kept (it is on disk), a changed one is, named by it.
void KeepingTest::replacedTextStaysInRecentTexts_data()
{
    QTest::addColumn<bool>("byOpening");
    QTest::newRow("Open") << true;
    QTest::newRow("Clear All") << false;
}

void KeepingTest::replacedTextStaysInRecentTexts()
{
    QFETCH(bool, byOpening);
    const QString letter = m_home->filePath("letter.txt");
    QFile file(letter);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Dear Anna");
    file.close();
    auto window = shownWindow(m_state);
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "typed before");
    if (byOpening) {
        window->openFromCommandLine(letter);
        QCOMPARE(textArea->text(), QString("Dear Anna"));
    } else {
        clickKey(*window, "ClearButton");
        QTRY_COMPARE(visibleMessageBoxes().size(), 1);
        visibleMessageBoxes().first()->button(QMessageBox::Yes)->click();
        QCOMPARE(textArea->text(), QString());
    }
    QCOMPARE(keptIn(m_folder), QStringList{"typed before"});
    window->textKeeper()->keepNow();
    QCOMPARE(keptIn(m_folder), QStringList{"typed before"}); // the file as it is on disk is not kept

    textArea->setSelStart(textArea->length());
    QTest::keyClicks(textArea, ", hello");
    window->textKeeper()->keepNow();
    const QStringList items = itemTexts(recentMenu(*window));
    QCOMPARE(items.size(), 3); // the text on screen is not offered; the one typed before is
    QVERIFY2(items.first().startsWith(u"&1 "_qs) && items.first().endsWith(u"— typed before"_qs),
             qPrintable(items.first()));
    window->close();
    if (byOpening) {
        // Kept once changed, and named by its file.
        auto second = shownWindow(m_state);
        const QString newest = itemTexts(recentMenu(*second)).first();
        QVERIFY2(newest.startsWith(u"&1 letter.txt — "_qs), qPrintable(newest));
        QCOMPARE(keptIn(m_folder).first(), QString("Dear Anna, hello"));
    }
}

// Nothing typed is lost: a text taken away whole in one edit (selected and
// deleted, typed over or cut; undone) is in Recent Texts after the next
// start, beside what was typed after it; one erased key by key goes.
void KeepingTest::aTextTakenAwayWholeIsKept_data()
{
    QTest::addColumn<QString>("keys"); // typed; ^A Ctrl+A, ^X Ctrl+X, ^Z Ctrl+Z, < Backspace
    QTest::addColumn<QStringList>("kept"); // newest first
    QTest::newRow("a letter, Ctrl+A, Backspace, another letter") << "a ^A < b" << QStringList{"b", "a"};
    QTest::newRow("selected and typed over") << "abc ^A x" << QStringList{"x", "abc"};
    QTest::newRow("selected and cut") << "abc ^A ^X d" << QStringList{"d", "abc"};
    QTest::newRow("undone at once, another typed") << "abc ^Z d" << QStringList{"d", "abc"};
    QTest::newRow("undone and redone: one text") << "abc ^Z ^Z" << QStringList{"abc"};
    QTest::newRow("erased key by key: only what follows") << "ab < < c" << QStringList{"c"};
}

void KeepingTest::aTextTakenAwayWholeIsKept()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, kept);
    {
        auto window = shownWindow(m_state);
        TextArea *textArea = textAreaOf(*window);
        textArea->setFocus();
        for (const QString &key : keys.split(u' ')) {
            QWidget *focus = QApplication::focusWidget();
            if (key == "^A")
                QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            else if (key == "^X")
                QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
            else if (key == "^Z")
                QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
            else if (key == "<")
                QTest::keyClick(focus, Qt::Key_Backspace);
            else
                QTest::keyClicks(focus, key);
        }
        window->close();
    }
    QCOMPARE(keptIn(m_folder), kept);
    auto again = shownWindow(m_state);
    QCOMPARE(itemTexts(recentMenu(*again)).size(), kept.size() + 2); // and the separator, Forget Recent Texts
}

// Two texts named alike (one file, one minute) are told apart by their
// first words.
void KeepingTest::textsAlikeAreToldApart()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime minute(now.date(), QTime(now.time().hour(), now.time().minute()));
    const QDateTime first = minute.addSecs(-120 + 5);
    const QDateTime second = minute.addSecs(-120 + 25);
    writeKept(m_folder, "a", "Dear Anna, hello", first);
    writeKept(m_folder, "b", "Dear Boris, hi", second);
    for (const char *id : {"a", "b"}) {
        QFile from(m_folder + "/text-" + id + ".from");
        QVERIFY(from.open(QIODevice::WriteOnly));
        from.write(QFile::encodeName(m_home->filePath("letter.txt")));
    }
    auto window = shownWindow(m_state);
    const QString when = QLocale::c().toString(first, "d MMM HH:mm");
    const QStringList items = itemTexts(recentMenu(*window));
    QCOMPARE(items.mid(0, 2), (QStringList{u"&1 letter.txt — "_qs + when + u" — Dear Boris, hi"_qs,
                                           u"&2 letter.txt — "_qs + when + u" — Dear Anna, hello"_qs}));
}

// Items 1 to 9 take the digits, the tenth "1&0", later ones no key: a digit
// shared with an earlier item would only move between them.
void KeepingTest::moreThanNineRecentTexts()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 1; i <= 13; ++i)
        writeKept(m_folder, QString("t%1").arg(i), QByteArray("text ") + QByteArray::number(i), now.addSecs(-i * 60));
    auto window = shownWindow(m_state);
    QStringList keys;
    for (const QString &item : itemTexts(recentMenu(*window)).mid(0, 13))
        keys << item.section(u' ', 0, 0);
    QCOMPARE(keys, (QStringList{"&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9", "1&0", "11", "12", "13"}));
}

// A kept text replaced by a link: the link is replaced, its target left as
// it was, contents and mode.
void KeepingTest::keptTextsNeverFollowALink()
{
    QVERIFY(QDir().mkpath(m_folder));
    const QString target = m_home->filePath("precious.txt");
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    const QString link = keeping::KeptFolder(m_folder).pathOf("linked");
    QVERIFY(QFile::link(target, link));
    keeping::KeptTextWriter::Job job{m_folder, link, TextSnapshot(u"window text"_qs, 11, 0, 11), 0, {}};
    QCOMPARE(keeping::KeptTextWriter::writeNow(job), QString());
    QCOMPARE(readFile(target), QByteArray("precious"));
    QCOMPARE(modeOf(target), 0604);
    QVERIFY(!QFileInfo(link).isSymLink());
    QCOMPARE(readFile(link), QByteArray("window text"));
    QCOMPARE(modeOf(link), 0600);
}

// Only a folder the program makes is made private; one that is there (the
// user's own, or a link to one) keeps its mode.
void KeepingTest::foldersKeepTheirModes_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<int>("mode");
    QTest::newRow("a link to a shared folder") << true << 0755;
    QTest::newRow("the user's own read-only folder") << false << 0500;
}

void KeepingTest::foldersKeepTheirModes()
{
    QFETCH(bool, linked);
    QFETCH(int, mode);
    const QString real = linked ? m_home->filePath("shared") : m_folder;
    QVERIFY(QDir().mkpath(real));
    QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
    if (linked)
        QVERIFY(QFile::link(real, m_folder));
    keeping::KeptTextWriter::Job job{m_folder, keeping::KeptFolder(m_folder).pathOf("x"),
                                     TextSnapshot(u"text"_qs, 4, 0, 4), 0, {}};
    keeping::KeptTextWriter::writeNow(job); // refused by the mode, unless run as root
    QCOMPARE(modeOf(real), mode);
    ::chmod(QFile::encodeName(real).constData(), 0700); // for the clean-up
}

// On a full disk the reason is the disk, and the old kept text stays whole.
void KeepingTest::aFullDiskIsToldAsSuch()
{
    const QString small = m_home->filePath("small");
    QVERIFY(QDir().mkpath(small));
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", small}) != 0)
        QSKIP("cannot mount a small file system here");
    const auto unmount = qScopeGuard([&] { QProcess::execute("umount", {small}); });
    const QString path = keeping::KeptFolder(small).pathOf("full");
    keeping::KeptTextWriter::Job first{small, path, TextSnapshot(u"old text"_qs, 8, 0, 8), 0, {}};
    QCOMPARE(keeping::KeptTextWriter::writeNow(first), QString());
    const QString big(200 * 1024, u'x');
    keeping::KeptTextWriter::Job second{small, path, TextSnapshot(big, big.size(), 0, big.size()), 0, {}};
    const QString problem = keeping::KeptTextWriter::writeNow(second);
    QVERIFY2(problem.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(problem));
    QCOMPARE(readFile(path), QByteArray("old text"));
    QCOMPARE(QDir(small).entryList(QDir::Files), QStringList{"text-full.txt"}); // no piece left behind
}

// A window killed outright leaves its lock; the next one removes it, and
// leaves the locks of running windows.
void KeepingTest::locksOfKilledWindowsAreRemoved()
{
    QVERIFY(QDir().mkpath(m_folder));
    const keeping::KeptFolder folder(m_folder);
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(folder.lockPathOf("killed"));
        lock.tryLock(0);
        ::_exit(0); // as a killed window would: the lock is never let go
    }
    QVERIFY(child > 0);
    ::waitpid(child, nullptr, 0);
    QVERIFY(QFile::exists(folder.lockPathOf("killed")));
    QLockFile running(folder.lockPathOf("running"));
    QVERIFY(running.tryLock(0));

    keeping::TextKeeper keeper(m_folder, [] { return TextSnapshot(); });
    QVERIFY(!QFile::exists(folder.lockPathOf("killed")));
    QVERIFY(QFile::exists(folder.lockPathOf("running")));
}
