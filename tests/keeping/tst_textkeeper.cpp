// One window's keeper of its text, as edits come: what stays kept when the
// whole text goes at once, what goes when it is erased key by key, and a
// text that comes back as it was being that text again, not a copy.
#include "keptfolder.h"
#include "keptwriter.h"
#include "textkeeper.h"

#include <QTemporaryDir>
#include <QTest>

using keeping::TextKeeper;

namespace {

TextSnapshot snapshotOf(const QString &text)
{
    return TextSnapshot(text, text.size(), 0, text.size());
}

// The kept texts in the folder, by their contents, sorted.
QString keptIn(const keeping::KeptFolder &folder)
{
    QStringList texts;
    for (const keeping::KeptText &kept : folder.list(100))
        texts << folder.read(kept);
    texts.sort();
    return texts.join(u'|');
}

} // namespace

class TextKeeperTest : public QObject
{
    Q_OBJECT

private slots:
    // Edits, each as the window tells them, with no second passing between
    // them (so nothing is written but where an edit asks for it), then an
    // ending. The kept texts, sorted.
    //   type:T  T typed at the end        all     the whole text selected
    //   erase   the text deleted, typed    over:T  the text replaced by T, typed
    //   back    Backspace on the last character
    //   undo:T  Undo leaves T             keep    written now (a second passed)
    //   clear   Clear All (kept first, then cleared)
    void keptAfterEdits_data()
    {
        QTest::addColumn<QString>("edits");
        QTest::addColumn<QString>("kept");
        QTest::newRow("selected, deleted, another typed: both") << "type:а all erase type:б" << "а|б";
        QTest::newRow("selected and deleted, nothing more") << "type:а all erase" << "а";
        QTest::newRow("selected and typed over") << "type:abc all over:x" << "abc|x";
        QTest::newRow("selected to copy, then typing on: one text") << "type:ab all type:c" << "abc";
        QTest::newRow("erased key by key: gone") << "type:ab keep back back" << "";
        QTest::newRow("erased key by key, another typed: only it") << "type:ab keep back back type:c" << "c";
        QTest::newRow("undone to empty: kept") << "type:abc keep undo:" << "abc";
        QTest::newRow("undone and redone: one text") << "type:abc keep undo: undo:abc" << "abc";
        QTest::newRow("undone, redone, typed on: the same text changed") << "type:abc keep undo: undo:abc type:d"
                                                                        << "abcd";
        QTest::newRow("undone, another typed: both") << "type:abc keep undo: type:x" << "abc|x";
        QTest::newRow("cleared and undone: one text") << "type:abc clear undo:abc" << "abc";
        QTest::newRow("cleared, then typed: both") << "type:abc clear type:d" << "abc|d";
    }

    void keptAfterEdits()
    {
        QFETCH(QString, edits);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        QString text;
        const keeping::KeptFolder folder(dir.path());
        {
            TextKeeper keeper(dir.path(), [&text] { return snapshotOf(text); });
            for (const QString &edit : edits.split(u' ')) {
                const QString verb = edit.section(u':', 0, 0);
                const QString argument = edit.section(u':', 1);
                const bool hadText = !text.isEmpty();
                if (verb == u"type") {
                    text += argument;
                    keeper.textChanged({.tookAll = false, .typing = true});
                } else if (verb == u"all") {
                    keeper.mayBeTakenWhole();
                } else if (verb == u"erase" || verb == u"over") {
                    text = argument;
                    keeper.textChanged({.tookAll = hadText, .typing = true});
                } else if (verb == u"back") {
                    text.chop(1);
                    keeper.textChanged({.tookAll = text.isEmpty(), .typing = true});
                } else if (verb == u"undo") {
                    text = argument;
                    keeper.textChanged({.tookAll = hadText && argument.isEmpty(), .typing = false});
                } else if (verb == u"keep") {
                    keeper.keepNow();
                } else if (verb == u"clear") {
                    keeper.keepNow();
                    text.clear();
                    keeper.restored();
                } else {
                    QFAIL(qPrintable("no such edit: " + edit));
                }
            }
            keeper.keepNow();
        }
        QCOMPARE(keptIn(folder), kept);
    }

    // Texts written one after another within a millisecond, as a text taken
    // away whole and the next one typed are, list newest first all the same.
    void textsWrittenAtOnceListInTheirOrder()
    {
        QTemporaryDir dir;
        const keeping::KeptFolder folder(dir.path());
        QStringList written;
        for (int i = 0; i < 30; ++i) {
            const QString id = QStringLiteral("t%1").arg(i);
            keeping::KeptTextWriter::Job job{dir.path(), folder.pathOf(id), snapshotOf(id), 0, {}};
            QCOMPARE(keeping::KeptTextWriter::writeNow(job), QString());
            written.prepend(id);
        }
        QStringList listed;
        for (const keeping::KeptText &kept : folder.list(100))
            listed << kept.id;
        QCOMPARE(listed, written);
    }

    // A long text is not held to be compared: taken away and brought back,
    // it is kept again, and nothing of it is lost.
    void aLongTextBroughtBackIsKeptAgain()
    {
        QTemporaryDir dir;
        QString text(70000, u'ж');
        const keeping::KeptFolder folder(dir.path());
        {
            TextKeeper keeper(dir.path(), [&text] { return snapshotOf(text); });
            keeper.textChanged();
            keeper.keepNow();
            const QString before = text;
            text.clear();
            keeper.textChanged({.tookAll = true, .typing = false});
            text = before;
            keeper.textChanged({.tookAll = false, .typing = false});
            keeper.keepNow();
        }
        const std::vector<keeping::KeptText> texts = folder.list();
        QCOMPARE(texts.size(), std::size_t(2));
        QCOMPARE(folder.read(texts[0]), text);
        QCOMPARE(folder.read(texts[1]), text);
    }
};

QTEST_GUILESS_MAIN(TextKeeperTest)
#include "tst_textkeeper.moc"
