// Texts kept between runs, in the real window: written within a second and
// at every ending, listed in File > Recent Texts, restored as one edit,
// a hint at start, two windows, the switch in the settings, bad state.

#include "keptfolder.h"
#include "settings.h"
#include "settingsdialog.h"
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

#include <sys/stat.h>

namespace {

// A file that cannot be opened gives "<missing>" and not an empty array, so a comparison with an
// empty text cannot pass by accident.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The kept texts in a folder, by their contents, newest first.
QStringList keptIn(const QString &folder)
{
    QStringList texts;
    // The limit of 100 is above the 26 files the fullest test makes, so files left over the
    // allowed number show up here instead of being cut off by the list.
    for (const keeping::KeptText &kept : keeping::KeptFolder(folder).list(100))
        texts << QString::fromUtf8(readFile(kept.path));
    return texts;
}

// Puts a text in the folder as an earlier run would have left it. The tests take their order from
// the modification time, so it is set by hand and not left to the moment of writing. A failed
// QVERIFY returns from this helper only: the calling test is marked as failed but runs on.
void writeKept(const QString &folder, const QString &id, const QByteArray &text, const QDateTime &changed)
{
    QDir().mkpath(folder);
    QFile file(folder + "/text-" + id + ".txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.flush(); // else closing would write, and change the time again
    QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
}

// Gives the permission bits alone, without the file type that stat() puts in the same number. The
// -1 for a path that cannot be read equals no real mode.
int modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The signal stands in for opening the menu, so call this again after the folder changes and do
// not hold on to an older list. A missing menu ends the whole run through qFatal, since QVERIFY's
// bare return does not compile in a function with a result.
QMenu *recentMenu(MainWindow &window)
{
    auto *menu = window.menuBar()->findChild<QMenu *>("RecentTexts");
    if (!menu)
        qFatal("no Recent Texts menu");
    emit menu->aboutToShow(); // as opening it does
    return menu;
}

// Separators become "-", so one comparison of lists checks captions, order and grouping together.
// Captions keep their & marks.
QStringList itemTexts(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QString("-") : action->text());
    return texts;
}

} // namespace

// QTest runs init() before each of the other private slots, so every test starts with a new home
// folder and none depends on what another wrote.
class KeepingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void keptWithinASecondPrivately();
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

private:
    // Removes its directory when it is replaced or destroyed, which takes the files of the test
    // before with it.
    std::unique_ptr<QTemporaryDir> m_home;
    // Windows opened with this same path act as runs of one program, or as two windows of it side
    // by side.
    QString m_state;
    // The parent of m_state, where the text files lie.
    QString m_folder;
};

// Sets the paths only and does not create m_folder. The test of permissions needs the program to
// create it, and the test of a blocked folder needs the name free for a plain file.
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
    // Writing happens some time after the last key, so the folder is polled. The limit of 3
    // seconds leaves room for a slow machine. The bytes on disk are compared: Enter must be there
    // as CR LF, and й as UTF-8.
    QTRY_COMPARE_WITH_TIMEOUT(keptIn(m_folder), QStringList{u"Hello\r\nй"_qs}, 3000);
    const keeping::KeptText kept = keeping::KeptFolder(m_folder).list().front();
    // Octal modes: only the owner may enter the folder or read the file.
    QCOMPARE(modeOf(m_folder), 0700);
    QCOMPARE(modeOf(kept.path), 0600);
}

void KeepingTest::closingKeepsAtOnce()
{
    auto window = shownWindow(m_state);
    QTest::keyClicks(textAreaOf(*window), "last words");
    window->close(); // within a second of the last key
    // Compared without waiting, so the text must have been written by the time close() returned.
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
    // With nothing kept, a placeholder takes the first place, so the first item of this menu is
    // not always a text to restore.
    QCOMPARE(itemTexts(recentMenu(*window)), (QStringList{"(No kept texts)", "-", "&Forget Recent Texts"}));
}

void KeepingTest::recentTextsNewestFirst()
{
    const QDateTime now = QDateTime::currentDateTime();
    // The files are written in the order oldest, newest, middle, so neither the ids nor the order
    // of writing gives the expected list by chance.
    writeKept(m_folder, "1", "oldest", now.addDays(-2));
    writeKept(m_folder, "2", u"Привет, как дела? & всё такое, очень длинный текст письма"_qs.toUtf8(), now.addSecs(-60));
    writeKept(m_folder, "3", "middle\r\nsecond line", now.addDays(-1));
    auto window = shownWindow(m_state);
    const QStringList items = itemTexts(recentMenu(*window));
    // Builds the expected time from the same moment as the files, with the month names of the C
    // locale whatever the machine's language.
    const auto when = [&](int secs) { return QLocale::c().toString(now.addSecs(secs), "d MMM HH:mm"); };
    // Three texts, the separator and the Forget item.
    QCOMPARE(items.size(), 5);
    // The caption takes the first 40 characters of the text, up to "дли", then an ellipsis. The &
    // is doubled because a menu would take a single one as an access key; it counts as one of the
    // 40.
    QCOMPARE(items.at(0), "&1 " + when(-60) + u" — Привет, как дела? && всё такое, очень дли…"_qs);
    // The line break turns into one space, as a caption has a single line.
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
    // The draft has not been kept by an explicit call here, so the restoring itself has to keep it
    // before replacing it.
    menu->actions().first()->trigger();
    QCOMPARE(textState(textArea), u"Дорогая Маша,\r\nпишу тебе|"_qs);
    // The text before is kept, so it is in the list now.
    QCOMPARE(keptIn(m_folder), (QStringList{"draft", u"Дорогая Маша,\r\nпишу тебе"_qs}));
    // One trigger must bring the draft back whole, so taking it out and putting the letter in has
    // to be a single step.
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), QString("draft"));
}

void KeepingTest::restoredUnchangedIsNotKeptTwice()
{
    writeKept(m_folder, "old", "kept once", QDateTime::currentDateTime().addDays(-1));
    {
        // The block destroys the first window before the second one opens, as if the program had
        // ended and been started again.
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
    // The changed text goes to a new file and comes first as the newest; the file it was restored
    // from stays as it was.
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
    // Puts something on the clipboard first, so the empty result below shows that Copy All
    // replaced it and did not merely leave it alone.
    QApplication::clipboard()->setText("before");
    clickKey(*window, "Button23"); // Copy All
    QCOMPARE(QApplication::clipboard()->text(), QString());
    clickKey(*window, "Button16"); // а
    QCOMPARE(textArea->hint(), QString());
    // The text is empty again after this, so a hint that depended on emptiness alone would come
    // back.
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
    // The older text still lies in the folder, so the hint depends on how the last window ended
    // and not just on there being a kept text.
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
    // The first window goes on with its own text: "first again" must take the place of "first",
    // with no third file and no change to the other window's.
    QTest::keyClicks(textAreaOf(*first), " again");
    first->textKeeper()->keepNow();
    QStringList kept = keptIn(m_folder);
    // Sorted by content, because which window wrote last is not the point here.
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
    // The answer is set up before the trigger, because the box is shown and closed while trigger()
    // is still running.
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
    translate::Settings settings;
    // Points the settings at a file in the temporary home, so that OK writes there and the test
    // can read the result back.
    settings.filePath = ini;
    window->setSettings(settings);
    whenModalShows<SettingsDialog>([](SettingsDialog *dialog) {
        auto *keep = dialog->findChild<QCheckBox *>("keepTexts");
        // Clicked only when checked, so the box ends unchecked whatever it started as.
        if (keep && keep->isChecked())
            keep->click();
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    actionOf(*window, "Settings1")->trigger();
    QCOMPARE(translate::Settings::loadFrom(ini).keepTexts, QString("false"));
    QCOMPARE(keptIn(m_folder), QStringList()); // deleted at once
    QTest::keyClicks(textAreaOf(*window), "secret");
    window->close();
    QCOMPARE(keptIn(m_folder), QStringList());
    // Looks at the file names themselves, since keptIn() shows only what KeptFolder lists and an
    // empty file, for one, would not be seen.
    QCOMPARE(QDir(m_folder).entryList({"text-*"}), QStringList());
}

void KeepingTest::badFilesAreSkippedAndLeftAlone()
{
    const QDateTime now = QDateTime::currentDateTime();
    writeKept(m_folder, "good", "good text", now.addSecs(-300));
    // The literal becomes a QByteArray up to its zero byte, so the file holds the two bytes FF and
    // FE. Neither can occur in UTF-8, and each shows as one replacement character in the caption
    // checked below.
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
    // Being skipped or unreadable must not get a file deleted, even after the window has listed
    // the folder and closed.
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
    // The message may come after keepNow() has returned, so it is waited for.
    QTRY_COMPARE(report.messages.size(), 1);
    QTest::keyClicks(textArea, " two");
    window->textKeeper()->keepNow();
    // Gives a second message time to arrive; without the wait the count could be checked too early
    // and pass for nothing.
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
    // The new text and 19 old ones make 20, so "old 24" down to "old 6" stay and the six oldest,
    // "old 0" to "old 5", are gone.
    QCOMPARE(kept.last(), QString("old 6"));
}

// What the keeper writes from is the text as it was when it was taken,
// whatever the edits after it; and the text written is the text read back.
void KeepingTest::snapshotKeepsItsText()
{
    // A fixed seed gives the same edits in every run, so a failure can be repeated.
    QRandomGenerator random(20261216);
    const QString alphabet = u"ab\r\nя😀 "_qs;
    const auto randomText = [&](int length) {
        QString text;
        // Picks single UTF-16 units. The emoji is two of them, so lone halves occur, as do CR and
        // LF apart from each other.
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        return text;
    };
    TextArea area;
    area.replaceAllText(randomText(200000));
    for (int step = 0; step < 1000; ++step) {
        const int length = area.length();
        // bounded() leaves out its upper limit, hence the + 1 here and below: the position may be
        // the very end, and the removed length runs from 0 to what is left, at most 40 or, at
        // every 50th step, 150000.
        const int position = random.bounded(length + 1);
        const int removed = random.bounded(std::min(length - position, step % 50 == 0 ? 150000 : 40) + 1);
        const QString added = randomText(step % 97 == 0 ? 100000 : random.bounded(30));
        // Must be taken before the edit and stay alive through it, or the test would show nothing
        // about later edits reaching the snapshot.
        const TextSnapshot snapshot = area.snapshot(); // what a writer holds meanwhile
        const QString before = area.text();
        area.replaceRangeAsOneEdit({position, position + removed}, added);
        if (step % 100 == 0) {
            // Halves of pairs that the random cuts left become what any encoder makes of them.
            QStringEncoder utf8(QStringConverter::Utf8);
            QCOMPARE(snapshot.toUtf8WithCrLf(), QByteArray(utf8.encode(before)));
            // The same content with LF alone, this time from a new snapshot taken after the edit.
            QCOMPARE(area.snapshot().toString(), area.textWithLf());
        }
    }
}

// QTEST_MAIN creates the application object, which the windows and the clipboard need.
QTEST_MAIN(KeepingTest)
#include "tst_keeping.moc"
