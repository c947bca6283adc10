#include "errorreport.h"
#include "textcodec.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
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
        // dialog's file list as it loads.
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
    void saveEntriesAndTheOneRemembered();
    void saveAsksBeforeReplacing();
    void nameWithoutExtensionGetsTxt();
    void saveOverLongerFileLeavesOnlyNewBytes();
    void openReplacesText_data();
    void openReplacesText();
    void openDialogSettings();
    void openingAnEqualTextKeepsTheUndoRecord();
    void malformedUtf8IsReportedAndKeepsTheText();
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
    QCOMPARE(filters, (QStringList{"Text file (*.txt)", "UTF-8 text (*.txt)", "UTF-8 text, Windows line breaks (*.txt)"}));
    QCOMPARE(selected, QString("Text file")); // shown without its pattern
    QCOMPARE(suffix, QString("txt"));
    QVERIFY(confirmsOverwrite);
    QCOMPARE(mode, QFileDialog::AcceptSave);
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
    QTest::newRow("text stops at a NUL") << hex("FF FE 61 00 00 00 62 00") << u"a"_qs;
    QTest::newRow("UTF-32 mark gives an empty text") << hex("FF FE 00 00 41 00") << QString();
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

void FileCommandsTest::malformedUtf8IsReportedAndKeepsTheText()
{
    auto window = shownWindow();
    TextArea *textArea = textAreaOf(*window);
    setTextState(textArea, "keep|me");
    const QString path = m_dir.filePath("broken.txt");
    writeFile(path, hex("EF BB BF 61 FF 62"));
    chooseInFileDialog(path, &m_refusedNames);
    actionOf(*window, "Open1")->trigger();
    QCOMPARE(textState(textArea), QString("keep|me"));
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().startsWith(QString("Cannot open file \"%1\". ").arg(path)),
             qPrintable(m_report->messages.first()));
    QVERIFY(m_report->messages.first().contains("not valid UTF-8"));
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
    QCOMPARE(textState(textArea), u"|Да\r\nok"_qs);
    QVERIFY(m_report->messages.isEmpty());

    window->openFromCommandLine(m_dir.filePath("missing.txt"));
    QCOMPARE(m_report->messages.size(), 1);
    QVERIFY2(m_report->messages.first().startsWith("Cannot open file"), qPrintable(m_report->messages.first()));
    QCOMPARE(textArea->text(), u"Да\r\nok"_qs);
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
