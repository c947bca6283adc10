#include "errorreport.h"
#include "textcodec.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QTreeView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>

static QByteArray hex(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

static void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Chooses `path` in the next file dialog, or cancels it when `path` is empty.
// A name the dialog refuses is added to `refused` and the dialog cancelled.
// `filter` picks an entry of the file types; `replace` answers the
// question before an existing file is replaced, and records that it came.
static void chooseInFileDialog(const QString &path, QStringList *refused, const QString &filter = QString(),
                               QMessageBox::StandardButton replace = QMessageBox::NoButton, bool *asked = nullptr)
{
    whenModalShows<QFileDialog>([=](QFileDialog *dialog) {
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        // Typed into the name box as a user would; selectFile() races the
        // dialog's file list as it loads. A name the dialog was opened with
        // is chosen away first, or the list selects it once it loads.
        dialog->selectFile(path);
        if (auto *nameBox = dialog->findChild<QLineEdit *>("fileNameEdit"))
            nameBox->setText(path);
        else
            dialog->selectFile(path);
        if (replace != QMessageBox::NoButton) {
            whenMessageBoxShows([=](QMessageBox *question) {
                if (asked)
                    *asked = question->text().contains("already exists");
                question->button(replace)->click();
            });
        }
        static_cast<QDialog *>(dialog)->accept(); // runs the file dialog's own checks
        if (dialog->isVisible()) {
            if (replace != QMessageBox::No) // declining leaves the dialog open, as it would for the user
                *refused << path;
            dialog->reject();
        }
    });
}

class FileCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void saveWritesExactBytesAndChangesNothing();
    void saveDialogSettings();
    void saveDialogShowsItsColumnsWhole();
    void saveEntriesAndTheOneRemembered();
    void saveAsksBeforeReplacing();
    void nameWithoutExtensionGetsTxt();
    void saveOverLongerFileLeavesOnlyNewBytes();
    void openReplacesText_data();
    void openReplacesText();
    void openDialogSettings();
    void openingAnEqualTextKeepsTheUndoRecord();
    void strayBytesComeBackAsTheyWere_data();
    void strayBytesComeBackAsTheyWere();
    void strayBytesSavedAsUtf16AreTold();
    void saveStartsAtTheFile_data();
    void saveStartsAtTheFile();
    void aFileIsWrittenBackAsItWasRead_data();
    void aFileIsWrittenBackAsItWasRead();
    void aCharacterTheEncodingCannotHoldIsSaid();
    void clearAllStartsANewText();
    void reopenWithEncoding();
    void reopenWithEncodingCaptions();
    void aFileWithoutExtensionIsSavedAsItself();
    void saveErrorIsReported();
    void cancelChangesNothing();
    void fileNamedAtStartOpensAsFileOpenWould();
    void separatorsComeBackAsTheyWent_data();
    void separatorsComeBackAsTheyWent();

private:
    QTemporaryDir m_dir;
    std::optional<ReportCollector> m_report;
    QStringList m_refusedNames;
};

void FileCommandsTest::init()
{
    m_report.emplace();
    m_refusedNames.clear();
}

void FileCommandsTest::cleanup()
{
    m_report.reset();
    QVERIFY2(m_refusedNames.isEmpty(), qPrintable(m_refusedNames.join(", ")));
}

void FileCommandsTest::saveWritesExactBytesAndChangesNothing()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    clickKey(*window, "ShiftLeft");
    clickKey(*window, "Button31"); // Д
    clickKey(*window, "Button16"); // а
    clickKey(*window, "Button47"); // Enter: a recorded edit
    textArea->setFocus();
    QTest::keyClicks(textArea, "ok");
    textArea->select(4, 5);
    keyOf(*window, "Button25")->setFocus();

    const QString path = m_dir.filePath("saved.txt");
    chooseInFileDialog(path, &m_refusedNames);
    actionOf(*window, "Save1")->trigger();

    QCOMPARE(readFile(path), hex("FF FE 14 04 30 04 0D 00 0A 00 6F 00 6B 00"));
    QCOMPARE(textState(textArea), u"Да\r\n[o]k"_qs);
    QCOMPARE(window->focusWidget()->objectName(), QString("Button25"));
    actionOf(*window, "U1")->trigger(); // the typed "ok" is still the last edit
    QCOMPARE(textArea->text(), u"Да\r\n"_qs);
    QVERIFY(m_report->messages.isEmpty());
}

void FileCommandsTest::saveDialogSettings()
{
    auto window = shownWindow();
    QString title, directory;
    QStringList filters;
    QString selected;
    QString suffix;
    bool confirmsOverwrite = false;
    QFileDialog::AcceptMode mode{};
    whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        selected = dialog->selectedNameFilter();
        suffix = dialog->defaultSuffix();
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        mode = dialog->acceptMode();
        dialog->reject();
    });
    QTest::keyClick(textAreaOf(*window), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(title, QString("Save your text or word file"));
    QCOMPARE(directory, QDir::currentPath());
    QCOMPARE(filters, (QStringList{"Text file (*.txt)", "UTF-8 text (*.txt)", "UTF-8 text, Windows line breaks (*.txt)",
                                   "UTF-8 text with mark (*.txt)",
                                   "UTF-8 text with mark, Windows line breaks (*.txt)"}));
    QCOMPARE(selected, QString("Text file")); // shown without its pattern
    QCOMPARE(suffix, QString("txt"));
    QVERIFY(confirmsOverwrite);
    QCOMPARE(mode, QFileDialog::AcceptSave);
}

// The file list's size, type and date are not cut, nor the places beside it.
void FileCommandsTest::saveDialogShowsItsColumnsWhole()
{
    QTemporaryDir folder;
    writeFile(folder.filePath("letter.txt"), "Привет");
    auto window = shownWindow();
    QStringList cut;
    bool loaded = false;
    QRect dialogPlace;
    // A text never saved is saved in the working folder.
    const QString working = QDir::currentPath();
    QDir::setCurrent(folder.path());
    whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
        auto *list = dialog->findChild<QTreeView *>("treeView");
        loaded = list && QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; });
        if (loaded) {
            QTest::qWait(50); // the rows laid out
            for (int column = 1; column <= 3; ++column) {
                // What the rows need, as the view measures them (public in the base).
                const int needed = static_cast<QAbstractItemView *>(list)->sizeHintForColumn(column);
                if (list->header()->sectionSize(column) < needed)
                    cut << list->model()->headerData(column, Qt::Horizontal).toString();
            }
            auto *places = dialog->findChild<QListView *>("sidebar");
            if (places && places->width() < places->sizeHintForColumn(0))
                cut << "places";
        }
        dialogPlace = dialog->frameGeometry();
        dialog->reject();
    });
    QTest::keyClick(textAreaOf(*window), Qt::Key_S, Qt::ControlModifier);
    QDir::setCurrent(working);
    QVERIFY(loaded);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    QVERIFY(window->screen()->availableGeometry().contains(dialogPlace));
}

// Each entry writes its bytes; the one chosen last is selected next time,
// also after a restart.
void FileCommandsTest::saveEntriesAndTheOneRemembered()
{
    QTemporaryDir stateFolder;
    const QString statePath = stateFolder.filePath("state");
    const QString text = u"Да\u2029\r\nok"_qs;
    struct Entry {
        const char *filter;
        QByteArray bytes;
    };
    const Entry entries[] = {
        {"UTF-8 text (*.txt)", hex("D0 94 D0 B0 E2 80 A9 0A 6F 6B")},
        {"UTF-8 text, Windows line breaks (*.txt)", hex("D0 94 D0 B0 E2 80 A9 0D 0A 6F 6B")},
        {"Text file (*.txt)", hex("FF FE 14 04 30 04 29 20 0D 00 0A 00 6F 00 6B 00")},
    };
    for (const Entry &entry : entries) {
        auto window = shownWindow(statePath);
        textAreaOf(*window)->replaceAllText(text);
        QString selected;
        whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
            selected = dialog->selectedNameFilter();
            dialog->reject();
        });
        actionOf(*window, "Save1")->trigger();
        const QString path = m_dir.filePath(QString::number(qHash(QByteArray(entry.filter))) + ".txt");
        chooseInFileDialog(path, &m_refusedNames, entry.filter);
        actionOf(*window, "Save1")->trigger();
        QCOMPARE(readFile(path), entry.bytes);
        if (&entry != entries)
            QCOMPARE(selected, QString((&entry - 1)->filter).section(" (*.txt)", 0, 0)); // chosen in the run before
    }
    QVERIFY(m_report->messages.isEmpty());
}

// Save asks before it replaces a file: No keeps it, Yes replaces it.
void FileCommandsTest::saveAsksBeforeReplacing()
{
    auto window = shownWindow();
    textAreaOf(*window)->replaceAllText("new");
    const QString path = m_dir.filePath("precious.txt");
    writeFile(path, "precious");
    bool asked = false;
    chooseInFileDialog(path, &m_refusedNames, QString(), QMessageBox::No, &asked);
    actionOf(*window, "Save1")->trigger();
    QVERIFY(asked);
    QCOMPARE(readFile(path), QByteArray("precious"));
    asked = false;
    chooseInFileDialog(path, &m_refusedNames, QString(), QMessageBox::Yes, &asked);
    actionOf(*window, "Save1")->trigger();
    QVERIFY(asked);
    QCOMPARE(readFile(path), hex("FF FE 6E 00 65 00 77 00"));
}

void FileCommandsTest::nameWithoutExtensionGetsTxt()
{
    auto window = shownWindow();
    textAreaOf(*window)->replaceAllText("x");
    chooseInFileDialog(m_dir.filePath("letter"), &m_refusedNames);
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(readFile(m_dir.filePath("letter.txt")), hex("FF FE 78 00"));
    QVERIFY(!QFile::exists(m_dir.filePath("letter")));
}

void FileCommandsTest::saveOverLongerFileLeavesOnlyNewBytes()
{
    auto window = shownWindow();
    const QString path = m_dir.filePath("long.txt");
    writeFile(path, QByteArray(4096, 'z'));
    chooseInFileDialog(path, &m_refusedNames, QString(), QMessageBox::Yes);
    actionOf(*window, "Save1")->trigger(); // empty text, replacing asked and agreed
    QCOMPARE(readFile(path), hex("FF FE"));
}

void FileCommandsTest::openReplacesText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8 with mark") << hex("EF BB BF D0 94 D0 B0 0A 6F 6B") << u"Да\r\nok"_qs;
    QTest::newRow("UTF-16 BE") << hex("FE FF 04 14 04 30 00 0D 00 0A 00 6F 00 6B") << u"Да\r\nok"_qs;
    QTest::newRow("Windows-1251") << hex("C4 E0 0A 6F 6B") << u"Да\r\nok"_qs;
    QTest::newRow("CR only") << QByteArray("a\rb") << u"a\r\nb"_qs;
    QTest::newRow("NULs are text") << hex("FF FE 61 00 00 00 62 00") << QString::fromUtf16(u"a\0b", 3);
    QTest::newRow("UTF-32 with mark") << hex("FF FE 00 00 41 00 00 00") << u"A"_qs;
    QTest::newRow("UTF-16 without mark") << hex("48 00 65 00 6C 00 6C 00 6F 00 2C 00 20 00 3F 04 40 04 38 04")
                                         << u"Hello, при"_qs;
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("no-break space kept") << hex("EF BB BF 61 C2 A0 62") << u"a\u00A0b"_qs;
}

void FileCommandsTest::openReplacesText()
{
    QFETCH(QByteArray, bytes);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "old text");
    clickKey(*window, "ShiftLeft");
    const QString path = m_dir.filePath("open.txt");
    writeFile(path, bytes);
    chooseInFileDialog(path, &m_refusedNames);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);

    QTEST(textArea->text(), "text");
    QCOMPARE(textArea->caretPosition(), 0);
    QVERIFY(textArea->selection().isEmpty());
    QCOMPARE(window->focusWidget()->objectName(), QString("ShiftLeft"));
    QCOMPARE(keyOf(*window, "ShiftLeft")->text(), QString("Shift(On)"));
    const QString opened = textArea->text();
    actionOf(*window, "U1")->trigger(); // nothing to undo after opening
    QCOMPARE(textArea->text(), opened);
    QVERIFY(m_report->messages.isEmpty());
}

void FileCommandsTest::openDialogSettings()
{
    QTemporaryDir stateFolder;
    const QString statePath = stateFolder.filePath("state");
    auto window = shownWindow(statePath);
    QString directory;
    QStringList filters;
    QString selected;
    QFileDialog::FileMode fileMode{};
    QString suffix = "unset";
    auto look = [&] {
        whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
            directory = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
            selected = dialog->selectedNameFilter();
            fileMode = dialog->fileMode();
            suffix = dialog->defaultSuffix();
            dialog->reject();
        });
        actionOf(*window, "Open1")->trigger();
    };
    look();
    // The home folder, not the program's: that is a system folder.
    QCOMPARE(directory, QDir::homePath());
    QCOMPARE(filters, (QStringList{"Text files (*.txt) (*.txt)", "All files (*) (*)"}));
    QCOMPARE(selected, QString("Text files (*.txt)"));
    QCOMPARE(fileMode, QFileDialog::ExistingFile);
    QCOMPARE(suffix, QString());

    // Then the folder of the file opened last, also after a restart.
    QTemporaryDir notes;
    const QString path = notes.filePath("notes");
    writeFile(path, "a file without an extension");
    chooseInFileDialog(path, &m_refusedNames, "All files (*) (*)");
    actionOf(*window, "Open1")->trigger();
    QCOMPARE(textAreaOf(*window)->text(), QString("a file without an extension"));
    window = shownWindow(statePath);
    look();
    QCOMPARE(directory, QDir(notes.path()).absolutePath());
}

void FileCommandsTest::openingAnEqualTextKeepsTheUndoRecord()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QTest::keyClicks(textArea, "same");
    const QString path = m_dir.filePath("same.txt");
    writeFile(path, "same");
    chooseInFileDialog(path, &m_refusedNames);
    actionOf(*window, "Open1")->trigger();
    QCOMPARE(textState(textArea), QString("|same"));
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), QString());
}

// A UTF-8 file with a stray byte opens as UTF-8, says so over the text
// (no question), and saved unchanged in the entry Save offers gives back the
// same bytes.
void FileCommandsTest::strayBytesComeBackAsTheyWere_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("notice");
    const QByteArray letter = u"Здравствуйте, Анна!\nПишу вам из Берлина.\n"_qs.toUtf8();
    QTest::newRow("one byte, LF") << letter + "\x97 ok\n" << "1 byte of this file is not UTF-8";
    QTest::newRow("two bytes, CR LF") << QByteArray(letter).replace("\n", "\r\n") + "\xC0\xFF\r\n"
                                      << "2 bytes of this file are not UTF-8";
    QTest::newRow("after a UTF-8 mark") << "\xEF\xBB\xBF" + letter + "\xFE" << "1 byte of this file is not UTF-8";
    QTest::newRow("UTF-16 cut in the middle") << hex("FF FE 41 00 42") << "its last byte was dropped";
}

void FileCommandsTest::strayBytesComeBackAsTheyWere()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, notice);
    auto window = shownWindow();
    const QString path = m_dir.filePath("letter.txt");
    writeFile(path, bytes);
    window->openFromCommandLine(path);
    QVERIFY(m_report->messages.isEmpty());
    auto *bar = window->findChild<QWidget *>("NoticeBar");
    QVERIFY(bar && bar->isVisible());
    const QString told = window->findChild<QLabel *>("NoticeText")->text();
    QVERIFY2(told.contains(notice), qPrintable(told));
    QVERIFY(textAreaOf(*window)->text().startsWith(bytes.startsWith("\xFF") ? u"A"_qs : u"Здравствуйте"_qs));

    const QString copy = m_dir.filePath(QString("copy %1.txt").arg(QTest::currentDataTag()));
    chooseInFileDialog(copy, &m_refusedNames);
    actionOf(*window, "Save1")->trigger();
    if (bytes.startsWith("\xFF"))
        QCOMPARE(readFile(copy), hex("FF FE 41 00"));
    else
        QCOMPARE(readFile(copy), bytes);
}

// Saved in an entry that cannot hold them, the kept bytes become U+FFFD,
// and the bar says so.
void FileCommandsTest::strayBytesSavedAsUtf16AreTold()
{
    auto window = shownWindow();
    const QString path = m_dir.filePath("stray.txt");
    writeFile(path, u"Привет "_qs.toUtf8() + "\x97");
    window->openFromCommandLine(path);
    QCOMPARE(textAreaOf(*window)->text(), u"Привет \xDC97"_qs);
    const QString copy = m_dir.filePath("utf16.txt");
    chooseInFileDialog(copy, &m_refusedNames, "Text file (*.txt)");
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(files::decodeTextFile(readFile(copy)).text, u"Привет \uFFFD"_qs);
    const QString told = window->findChild<QLabel *>("NoticeText")->text();
    QVERIFY2(told.contains("1 was written as"), qPrintable(told));
    QVERIFY(window->findChild<QWidget *>("NoticeBar")->isVisible());
}

// Save starts at the file the text came from, in the entry that writes it
// as it was read; a new text keeps the working folder and the entry chosen
// last.
void FileCommandsTest::saveStartsAtTheFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entry");
    QTest::newRow("UTF-8, LF") << QByteArray("a\nb\n") << "UTF-8 text";
    QTest::newRow("UTF-8, CR LF") << QByteArray("a\r\nb") << "UTF-8 text, Windows line breaks";
    QTest::newRow("UTF-8 with mark, LF") << QByteArray("\xEF\xBB\xBF\x61\n") << "UTF-8 text with mark";
    QTest::newRow("UTF-8 with mark, CR LF") << QByteArray("\xEF\xBB\xBF\x61\r\n")
                                            << "UTF-8 text with mark, Windows line breaks";
    QTest::newRow("UTF-16, CR LF") << hex("FF FE 61 00 0D 00 0A 00") << "Text file";
    QTest::newRow("UTF-16, LF") << hex("FF FE 61 00 0A 00") << "As it was read: UTF-16, LF line breaks";
    // Where no fixed entry writes the file as it was read, its own format
    // is offered.
    QTest::newRow("KOI8-R, LF") << hex("F0 D2 C9 D7 C5 D4 2C 20 CD C9 D2 0A")
                                << "As it was read: KOI8-R, LF line breaks";
    QTest::newRow("UTF-16 BE, LF") << hex("FE FF 00 61 00 0A") << "As it was read: UTF-16 big-endian, LF line breaks";
}

// Opened and saved with the entry offered: the same bytes come back.
void FileCommandsTest::aFileIsWrittenBackAsItWasRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("UTF-16 BE, LF") << hex("FE FF 04 1F 04 40 04 38 00 0A 00 61 00 0A");
    QTest::newRow("UTF-16 BE, CR LF") << hex("FE FF 04 1F 00 0D 00 0A 00 61");
    QTest::newRow("UTF-16 LE, LF") << hex("FF FE 1F 04 0A 00 61 00");
    QTest::newRow("UTF-32 LE") << hex("FF FE 00 00 1F 04 00 00 0A 00 00 00");
    QTest::newRow("KOI8-R, LF") << hex("F0 D2 C9 D7 C5 D4 2C 20 CD C9 D2 0A F0 D2 C9 D7 C5 D4 2C 20 CD C9 D2 0A");
    QTest::newRow("Windows-1251, CR LF") << hex("CF F0 E8 E2 E5 F2 2C 20 EC E8 F0 0D 0A CF F0 E8 E2 E5 F2 0D 0A");
}

void FileCommandsTest::aFileIsWrittenBackAsItWasRead()
{
    QFETCH(QByteArray, bytes);
    auto window = shownWindow();
    const QString path = m_dir.filePath("as-read.txt");
    writeFile(path, bytes);
    window->openFromCommandLine(path);
    chooseInFileDialog(path, &m_refusedNames, QString(), QMessageBox::Yes);
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(readFile(path).toHex(' '), bytes.toHex(' '));
    QVERIFY(m_report->messages.isEmpty());
}

// What a legacy encoding cannot hold is said before anything is written.
void FileCommandsTest::aCharacterTheEncodingCannotHoldIsSaid()
{
    auto window = shownWindow();
    const QString path = m_dir.filePath("cp1251.txt");
    const QByteArray bytes = hex("CF F0 E8 E2 E5 F2 2C 20 EC E8 F0 0D 0A CF F0 E8 E2 E5 F2 0D 0A");
    writeFile(path, bytes);
    window->openFromCommandLine(path);
    setTextState(textAreaOf(*window), u"Привет \u263A|"_qs);
    chooseInFileDialog(path, &m_refusedNames, QString(), QMessageBox::Yes);
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(readFile(path), bytes);
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.front().contains(u"Windows-1251"), qPrintable(m_report->messages.front()));
}

// A text cleared is a new text: Save starts with no name, in the working
// folder, in the entry chosen last.
void FileCommandsTest::clearAllStartsANewText()
{
    auto window = shownWindow();
    QVERIFY(QDir(m_dir.path()).mkpath("old"));
    const QString path = m_dir.filePath("old/letter.txt");
    writeFile(path, "a\n");
    window->openFromCommandLine(path);
    whenMessageBoxShows([](QMessageBox *question) { question->button(QMessageBox::Yes)->click(); });
    clickKey(*window, "ClearButton");
    QTRY_VERIFY(textAreaOf(*window)->text().isEmpty());
    QString name = "unseen";
    QString directory;
    whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
        directory = dialog->directory().absolutePath();
        name = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        dialog->reject();
    });
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(name, QString());
    QCOMPARE(directory, QDir::currentPath());
    QVERIFY(!window->menuBar()->findChild<QMenu *>("ReopenWithEncoding")->menuAction()->isEnabled());
}

void FileCommandsTest::saveStartsAtTheFile()
{
    QFETCH(QByteArray, bytes);
    auto window = shownWindow();
    QVERIFY(QDir(m_dir.path()).mkpath("letters/drafts"));
    const QString path = m_dir.filePath("letters/drafts/letter.txt");
    writeFile(path, bytes);
    window->openFromCommandLine(path);
    QString directory, name, selected;
    whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
        directory = dialog->directory().absolutePath();
        name = dialog->findChild<QLineEdit *>("fileNameEdit")->text();
        selected = dialog->selectedNameFilter();
        dialog->reject();
    });
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(directory, QFileInfo(path).absolutePath());
    QCOMPARE(name, QString("letter.txt"));
    QTEST(selected, "entry");
}

// Reopen With Encoding reads the file again as chosen, as one edit; a
// changed text is asked about first.
void FileCommandsTest::reopenWithEncoding()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    QAction *reopenMenu = window->menuBar()->findChild<QMenu *>("ReopenWithEncoding")->menuAction();
    QVERIFY(!reopenMenu->isEnabled()); // no file yet
    const QString path = m_dir.filePath("koi8.txt");
    writeFile(path, hex("F0 D2 C9 D7 C5 D4")); // "Привет" in KOI8-R, too short to tell
    window->openFromCommandLine(path);
    QVERIFY(reopenMenu->isEnabled());
    QCOMPARE(textArea->text(), u"рТЙЧЕФ"_qs);
    // The encoding it was read in is checked, and only that one.
    const auto checked = [&] {
        QStringList names;
        for (QAction *item : window->menuBar()->findChild<QMenu *>("ReopenWithEncoding")->actions()) {
            if (item->isChecked())
                names << item->objectName();
        }
        return names;
    };
    QCOMPARE(checked(), QStringList{"ReopenWindows1251"});
    actionOf(*window, "ReopenKoi8R")->trigger();
    QCOMPARE(textArea->text(), u"Привет"_qs);
    QCOMPARE(checked(), QStringList{"ReopenKoi8R"});
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), u"рТЙЧЕФ"_qs);

    // Changed since: asked, and No leaves the text.
    setTextState(textArea, "changed|");
    QString asked;
    whenMessageBoxShows([&](QMessageBox *question) {
        asked = question->text();
        question->button(QMessageBox::No)->click();
    });
    actionOf(*window, "ReopenCp866")->trigger();
    QVERIFY2(asked.contains("koi8.txt"), qPrintable(asked));
    QCOMPARE(textArea->text(), u"changed"_qs);
    QCOMPARE(checked(), QStringList{"ReopenKoi8R"}); // No: nothing was read again
    whenMessageBoxShows([&](QMessageBox *question) { question->button(QMessageBox::Yes)->click(); });
    actionOf(*window, "ReopenUtf16Le")->trigger();
    QCOMPARE(textArea->text(), u"\uD2F0\uD7C9\uD4C5"_qs);
    QVERIFY(m_report->messages.isEmpty());
}

// The encodings' captions in the menu, in their order, with their keys.
void FileCommandsTest::reopenWithEncodingCaptions()
{
    auto window = shownWindow();
    QStringList captions;
    for (QAction *item : window->menuBar()->findChild<QMenu *>("ReopenWithEncoding")->actions())
        captions << item->text();
    QCOMPARE(captions, (QStringList{"&UTF-8", "&Windows-1251", "&KOI8-R", "&CP866 (DOS)", "&ISO 8859-5",
                                    "&Mac Cyrillic", "UTF-&16 LE", "UTF-16 &BE"}));
}

// Opened as "notes", saved back as "notes", not "notes.txt".
void FileCommandsTest::aFileWithoutExtensionIsSavedAsItself()
{
    auto window = shownWindow();
    const QString path = m_dir.filePath("notes");
    writeFile(path, "old\n");
    window->openFromCommandLine(path);
    setTextState(textAreaOf(*window), "new|");
    chooseInFileDialog(path, &m_refusedNames, QString(), QMessageBox::Yes);
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(readFile(path), QByteArray("new"));
    QVERIFY(!QFile::exists(path + ".txt"));
}

void FileCommandsTest::saveErrorIsReported()
{
    auto window = shownWindow();
    const QString path = "/sys/kernel/notes";
    if (!QFileInfo::exists(path))
        QSKIP("no folder here that refuses new files");
    chooseInFileDialog(path, &m_refusedNames);
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().startsWith("Cannot create file \"/sys/kernel/notes"), qPrintable(m_report->messages.first()));
    QVERIFY(m_report->messages.first().endsWith(u'.'));
}

void FileCommandsTest::cancelChangesNothing()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "a[b]c");
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    for (const char *command : {"Open1", "Save1"}) {
        chooseInFileDialog({}, &m_refusedNames);
        actionOf(*window, command)->trigger();
    }
    QCOMPARE(textState(textArea), QString("a[b]c"));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    QVERIFY(m_report->messages.isEmpty());
}

void FileCommandsTest::fileNamedAtStartOpensAsFileOpenWould()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    const QString path = m_dir.filePath("start.txt");
    writeFile(path, hex("C4 E0 0D 0A 6F 6B 00 7A")); // Windows-1251, CR LF, a NUL
    window->openFromCommandLine(path);
    QCOMPARE(textState(textArea), QString::fromUtf16(u"|Да\r\nok\0z", 9));
    QVERIFY(m_report->messages.isEmpty());

    window->openFromCommandLine(m_dir.filePath("missing.txt"));
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().startsWith("Cannot open file"), qPrintable(m_report->messages.first()));
    QCOMPARE(textArea->text(), QString::fromUtf16(u"Да\r\nok\0z", 8));
}

void FileCommandsTest::separatorsComeBackAsTheyWent_data()
{
    QTest::addColumn<QString>("text");
    for (char16_t c : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'}) {
        const QString name = QString("U+%1 between letters and beside a break").arg(uint(c), 4, 16, QChar('0')).toUpper();
        QTest::newRow(qPrintable(name)) << u"a"_qs + QChar(c) + u"b\r\n"_qs + QChar(c) + QChar(c);
    }
    QTest::newRow("all four") << QString::fromUtf16(u"\u2028\u2029\uFDD0\uFDD1\r\nx\u2029");
}

// Characters the text widget would take for breaks are kept as they are:
// open, save, copy and paste give back the same code units.
void FileCommandsTest::separatorsComeBackAsTheyWent()
{
    QFETCH(QString, text);
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    const QString in = m_dir.filePath("in.txt");
    const QString out = m_dir.filePath(QString("out-%1.txt").arg(qHash(QByteArray(QTest::currentDataTag()))));
    writeFile(in, files::encodeForSave(text));
    window->openFromCommandLine(in);
    QCOMPARE(textArea->text(), text);
    chooseInFileDialog(out, &m_refusedNames);
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(readFile(out), files::encodeForSave(text));

    actionOf(*window, "S1")->trigger();
    actionOf(*window, "C1")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), text);
    textArea->setSelStart(0);
    actionOf(*window, "p1")->trigger();
    QCOMPARE(textArea->text(), text + text);
    textArea->selectAll();
    QCOMPARE(textArea->selText(), text + text);
    // A part away from both ends: every row starts and ends with one code unit.
    textArea->select(1, textArea->length() - 1);
    const QString both = text + text;
    QCOMPARE(textArea->selText(), both.mid(1, both.size() - 2));
    QVERIFY(m_report->messages.isEmpty());

    // A stand-in typed right after a kept character is typing, not a copy of it.
    textArea->setSelStart(textArea->length());
    textArea->setFocus();
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xFFFD)));
    QApplication::sendEvent(textArea, &typed);
    QTest::keyClicks(textArea, "z");
    QCOMPARE(textArea->text(), text + text + QChar(0xFFFD) + "z");
}

QTEST_MAIN(FileCommandsTest)
#include "tst_filecommands.moc"
