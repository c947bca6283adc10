#include "errorreport.h"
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
static void chooseInFileDialog(const QString &path, QFileDialog **seen = nullptr)
{
    whenModalShows<QFileDialog>([path, seen](QFileDialog *dialog) {
        if (seen)
            *seen = dialog;
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed into the name box as a user would; selectFile() races the
        // dialog's file list as it loads.
        if (auto *nameBox = dialog->findChild<QLineEdit *>("fileNameEdit"))
            nameBox->setText(path);
        else
            dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // runs the file dialog's own checks
        QVERIFY2(!dialog->isVisible(), qPrintable(path));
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
    void nameWithoutExtensionGetsTxt();
    void saveOverLongerFileLeavesOnlyNewBytes();
    void openReplacesText_data();
    void openReplacesText();
    void openDialogSettings();
    void openingAnEqualTextKeepsTheUndoRecord();
    void malformedUtf8IsReportedAndKeepsTheText();
    void saveErrorIsReported();
    void cancelChangesNothing();

private:
    QTemporaryDir m_dir;
    QStringList m_reported;
};

void FileCommandsTest::init()
{
    m_reported.clear();
    ErrorReport::setPresenter([this](const QString &text) { m_reported << text; });
}

void FileCommandsTest::cleanup()
{
    ErrorReport::setPresenter({});
}

void FileCommandsTest::saveWritesExactBytesAndChangesNothing()
{
    auto window = shownWindow();
    Memo *memo = memoOf(*window);
    clickKey(*window, "ShiftLeft");
    clickKey(*window, "Button31"); // Д
    clickKey(*window, "Button16"); // а
    clickKey(*window, "Button47"); // Enter: a recorded edit
    memo->setFocus();
    QTest::keyClicks(memo, "ok");
    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(3);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    keyOf(*window, "Button25")->setFocus();

    const QString path = m_dir.filePath("saved.txt");
    chooseInFileDialog(path);
    actionOf(*window, "Save1")->trigger();

    QCOMPARE(readFile(path), hex("FF FE 14 04 30 04 0D 00 0A 00 6F 00 6B 00"));
    QCOMPARE(memoState(memo), u"Да\r\n[o]k"_qs);
    QCOMPARE(window->focusWidget()->objectName(), QString("Button25"));
    actionOf(*window, "U1")->trigger(); // the typed "ok" is still the last edit
    QCOMPARE(memo->text(), u"Да\r\n"_qs);
    QVERIFY(m_reported.isEmpty());
}

void FileCommandsTest::saveDialogSettings()
{
    auto window = shownWindow();
    QString title, directory;
    QStringList filters;
    QString suffix;
    bool confirmsOverwrite = true;
    QFileDialog::AcceptMode mode{};
    whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        suffix = dialog->defaultSuffix();
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        mode = dialog->acceptMode();
        dialog->reject();
    });
    QTest::keyClick(memoOf(*window), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(title, QString("Save your text or word file"));
    QCOMPARE(directory, QDir::currentPath());
    QCOMPARE(filters, QStringList{"Text file (*.txt)"});
    QCOMPARE(suffix, QString("txt"));
    QVERIFY(!confirmsOverwrite);
    QCOMPARE(mode, QFileDialog::AcceptSave);
}

void FileCommandsTest::nameWithoutExtensionGetsTxt()
{
    auto window = shownWindow();
    memoOf(*window)->replaceAllText("x");
    chooseInFileDialog(m_dir.filePath("letter"));
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(readFile(m_dir.filePath("letter.txt")), hex("FF FE 78 00"));
    QVERIFY(!QFile::exists(m_dir.filePath("letter")));
}

void FileCommandsTest::saveOverLongerFileLeavesOnlyNewBytes()
{
    auto window = shownWindow();
    const QString path = m_dir.filePath("long.txt");
    writeFile(path, QByteArray(4096, 'z'));
    chooseInFileDialog(path);
    actionOf(*window, "Save1")->trigger(); // empty text, no question asked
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
    Memo *memo = memoOf(*window);
    QTest::keyClicks(memo, "old text");
    clickKey(*window, "ShiftLeft");
    const QString path = m_dir.filePath("open.txt");
    writeFile(path, bytes);
    chooseInFileDialog(path);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);

    QTEST(memo->text(), "text");
    QCOMPARE(memo->textCursor().position(), 0);
    QVERIFY(!memo->textCursor().hasSelection());
    QCOMPARE(window->focusWidget()->objectName(), QString("ShiftLeft"));
    QCOMPARE(keyOf(*window, "ShiftLeft")->text(), QString("Shift(On)"));
    const QString opened = memo->text();
    actionOf(*window, "U1")->trigger(); // nothing to undo after opening
    QCOMPARE(memo->text(), opened);
    QVERIFY(m_reported.isEmpty());
}

void FileCommandsTest::openDialogSettings()
{
    auto window = shownWindow();
    QString directory;
    QStringList filters;
    QFileDialog::FileMode fileMode{};
    QString suffix = "unset";
    whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
        directory = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        fileMode = dialog->fileMode();
        suffix = dialog->defaultSuffix();
        dialog->reject();
    });
    actionOf(*window, "Open1")->trigger();
    QCOMPARE(directory, QDir(QCoreApplication::applicationDirPath()).absolutePath());
    QCOMPARE(filters, QStringList{"Text files (*.txt) (*.txt)"});
    QCOMPARE(fileMode, QFileDialog::ExistingFile);
    QCOMPARE(suffix, QString());
}

void FileCommandsTest::openingAnEqualTextKeepsTheUndoRecord()
{
    auto window = shownWindow();
    Memo *memo = memoOf(*window);
    QTest::keyClicks(memo, "same");
    const QString path = m_dir.filePath("same.txt");
    writeFile(path, "same");
    chooseInFileDialog(path);
    actionOf(*window, "Open1")->trigger();
    QCOMPARE(memoState(memo), QString("|same"));
    actionOf(*window, "U1")->trigger();
    QCOMPARE(memo->text(), QString());
}

void FileCommandsTest::malformedUtf8IsReportedAndKeepsTheText()
{
    auto window = shownWindow();
    Memo *memo = memoOf(*window);
    setMemoState(memo, "keep|me");
    const QString path = m_dir.filePath("broken.txt");
    writeFile(path, hex("EF BB BF 61 FF 62"));
    chooseInFileDialog(path);
    actionOf(*window, "Open1")->trigger();
    QCOMPARE(memoState(memo), QString("keep|me"));
    QCOMPARE(m_reported.size(), 1);
    QVERIFY2(m_reported.first().startsWith(QString("Cannot open file \"%1\". ").arg(path)),
             qPrintable(m_reported.first()));
    QVERIFY(m_reported.first().contains("not valid UTF-8"));
}

void FileCommandsTest::saveErrorIsReported()
{
    auto window = shownWindow();
    const QString path = "/sys/kernel/notes";
    if (!QFileInfo::exists(path))
        QSKIP("no folder here that refuses new files");
    chooseInFileDialog(path);
    actionOf(*window, "Save1")->trigger();
    QCOMPARE(m_reported.size(), 1);
    QVERIFY2(m_reported.first().startsWith("Cannot create file \"/sys/kernel/notes"), qPrintable(m_reported.first()));
    QVERIFY(m_reported.first().endsWith(u'.'));
}

void FileCommandsTest::cancelChangesNothing()
{
    auto window = shownWindow();
    Memo *memo = memoOf(*window);
    setMemoState(memo, "a[b]c");
    const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
    for (const char *command : {"Open1", "Save1"}) {
        chooseInFileDialog({});
        actionOf(*window, command)->trigger();
    }
    QCOMPARE(memoState(memo), QString("a[b]c"));
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
    QVERIFY(m_reported.isEmpty());
}

QTEST_MAIN(FileCommandsTest)
#include "tst_filecommands.moc"
