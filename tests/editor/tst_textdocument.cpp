// The document without a window: edits, the two undo policies with Redo,
// marks moving with the text, and ranges handed out with CR LF breaks.
#include "textdocument.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <array>

class TextDocumentTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsFollowWords_data();
    void stepsFollowWords();
    void singleLevelTakesBackAndPutsBack();
    void transliterationJoinsItsTyping();
    void redoGoesForwardUntilANewEdit();
    void caretMoveEndsAStep();
    void unrecordedEditsUnderEachPolicy();
    void historyStaysBounded();
    void historyGoesAllTheWayBackAndForth();
    void marksMoveWithTheText();
    void crLfRangesMatchAPlainConversion();
    void wordsForEditing_data();
    void wordsForEditing();
};

namespace {

using Kind = TextDocument::Kind;

// Edits as the view makes them: the caret after the last one.
struct Typist {
    TextDocument doc;
    int caret = 0;

    void type(const QString &text, Kind kind = Kind::Typing)
    {
        doc.replace(caret, caret, text, kind, {caret, caret});
        caret += int(text.size());
    }
    void backspace()
    {
        doc.replace(caret - 1, caret, {}, Kind::Typing, {caret, caret});
        --caret;
    }
    void undo()
    {
        if (const auto selection = doc.undo())
            caret = selection->caret;
    }
    void redo()
    {
        if (const auto selection = doc.redo())
            caret = selection->caret;
    }
    QString text() const { return doc.text(0, doc.size()); }
};

} // namespace

void TextDocumentTest::stepsFollowWords_data()
{
    // What is typed, one piece an edit, and the text after each Undo.
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("afterUndos");
    QTest::newRow("a word with its space") << QStringList{"п", "р", "и", " ", "м", "и", "р"}
                                           << QStringList{"при ", ""};
    QTest::newRow("a word with its marks") << QStringList{"д", "а", ",", " ", "н", "о"}
                                           << QStringList{"да, ", ""};
    QTest::newRow("a line break is a step") << QStringList{"д", "а", "\n", "н"}
                                            << QStringList{"да\n", "да", ""};
    QTest::newRow("a pasted word stands alone") << QStringList{"a", "b", "=cd", "e"}
                                                << QStringList{"abcd", "ab", ""};
    QTest::newRow("stress marks belong to the word") << QStringList{"за", "\u0301", "мок", " "}
                                                     << QStringList{""};
    QTest::newRow("a hyphen inside a word") << QStringList{"п", "о", "-", "р", "у", " ", "и"}
                                            << QStringList{"по-ру ", ""};
}

void TextDocumentTest::stepsFollowWords()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, afterUndos);
    Typist typist;
    typist.doc.history().setPolicy(UndoHistory::Policy::Steps);
    for (const QString &piece : typed) {
        if (piece.startsWith(u'='))
            typist.type(piece.mid(1), Kind::OwnEdit); // a paste
        else
            typist.type(piece);
    }
    const QString full = typist.text();
    for (const QString &expected : afterUndos) {
        QVERIFY(typist.doc.history().canUndo());
        typist.undo();
        QCOMPARE(typist.text(), expected);
    }
    QVERIFY(!typist.doc.history().canUndo());
    // And all the way forward again.
    while (typist.doc.history().canRedo())
        typist.redo();
    QCOMPARE(typist.text(), full);
    QCOMPARE(typist.caret, int(full.size()));
}

void TextDocumentTest::singleLevelTakesBackAndPutsBack()
{
    Typist typist;
    typist.type("one ");
    typist.type("two", Kind::OwnEdit);
    typist.undo();
    QCOMPARE(typist.text(), QString("one "));
    typist.undo(); // the next Undo puts it back
    QCOMPARE(typist.text(), QString("one two"));
    QVERIFY(!typist.doc.history().canRedo());
    typist.redo(); // nothing to go forward to
    QCOMPARE(typist.text(), QString("one two"));
    // Typing next to typing is one edit, however many words.
    Typist words;
    for (const char *piece : {"a", "b", " ", "c"})
        words.type(piece);
    words.backspace();
    words.backspace();
    words.undo();
    QCOMPARE(words.text(), QString("ab c"));
    words.undo();
    QCOMPARE(words.text(), QString("ab"));
}

void TextDocumentTest::transliterationJoinsItsTyping()
{
    // "kasha": k, a, s, then h turns the s into ш, a.
    for (const auto policy : {UndoHistory::Policy::SingleLevel, UndoHistory::Policy::Steps}) {
        Typist typist;
        typist.doc.history().setPolicy(policy);
        typist.type("к");
        typist.type("а");
        typist.type("с");
        typist.doc.replace(2, 3, "ш", Kind::Typing, {3, 3});
        typist.type("а");
        QCOMPARE(typist.text(), QString("каша"));
        typist.undo();
        QCOMPARE(typist.text(), QString());
    }
}

void TextDocumentTest::redoGoesForwardUntilANewEdit()
{
    Typist typist;
    typist.doc.history().setPolicy(UndoHistory::Policy::Steps);
    typist.type("раз ");
    typist.type("два ");
    typist.type("три");
    typist.undo();
    typist.undo();
    QCOMPARE(typist.text(), QString("раз "));
    typist.redo();
    QCOMPARE(typist.text(), QString("раз два "));
    QCOMPARE(typist.caret, 8);
    typist.type("пять");
    QVERIFY(!typist.doc.history().canRedo());
    typist.undo();
    QCOMPARE(typist.text(), QString("раз два "));
}

void TextDocumentTest::caretMoveEndsAStep()
{
    Typist typist;
    typist.doc.history().setPolicy(UndoHistory::Policy::Steps);
    typist.type("аб");
    typist.doc.history().caretMoved();
    typist.type("в");
    typist.undo();
    QCOMPARE(typist.text(), QString("аб"));
    // The single level keeps joining typing next to typing, as it always did.
    Typist single;
    single.type("аб");
    single.doc.history().caretMoved();
    single.type("в");
    single.undo();
    QCOMPARE(single.text(), QString());
}

void TextDocumentTest::unrecordedEditsUnderEachPolicy()
{
    // On-screen keys and commands: out of the single level, steps of the history.
    Typist single;
    single.type("аб");
    single.type("в", Kind::UnrecordedTyping);
    QVERIFY(!single.doc.history().canUndo());

    Typist steps;
    steps.doc.history().setPolicy(UndoHistory::Policy::Steps);
    steps.type("а", Kind::UnrecordedTyping);
    steps.type("б", Kind::UnrecordedTyping);
    steps.type("Привет!", Kind::UnrecordedCommand);
    steps.undo();
    QCOMPARE(steps.text(), QString("аб"));
    steps.undo();
    QCOMPARE(steps.text(), QString());
    // A text replaced whole without a record empties the history.
    steps.redo();
    steps.doc.assign("новый");
    QVERIFY(!steps.doc.history().canUndo());
    QVERIFY(!steps.doc.history().canRedo());
}

void TextDocumentTest::historyStaysBounded()
{
    Typist typist;
    typist.doc.history().setPolicy(UndoHistory::Policy::Steps);
    const QString big(UndoHistory::keptCharacters / 3, u'x');
    for (int i = 0; i < 5; ++i)
        typist.type(big, Kind::OwnEdit);
    QVERIFY(typist.doc.history().characterCount() <= UndoHistory::keptCharacters);
    QCOMPARE(typist.doc.history().stepCount(), std::size_t(3));
    // The oldest went first: three steps back, two pastes are left.
    for (int i = 0; i < 3; ++i)
        typist.undo();
    QCOMPARE(typist.text().size(), 2 * big.size());
    QVERIFY(!typist.doc.history().canUndo());
    // A step larger than the bound is still kept, alone.
    const QString huge(UndoHistory::keptCharacters + 1, u'y');
    typist.doc.replace(0, typist.doc.size(), huge, Kind::OwnEdit, {});
    QCOMPARE(typist.doc.history().stepCount(), std::size_t(1));
    typist.undo();
    QCOMPARE(typist.text().size(), 2 * big.size());
    // Many small steps: the count is bounded too.
    Typist many;
    many.doc.history().setPolicy(UndoHistory::Policy::Steps);
    for (std::size_t i = 0; i < UndoHistory::keptSteps + 10; ++i)
        many.type("a", Kind::OwnEdit);
    QCOMPARE(many.doc.history().stepCount(), UndoHistory::keptSteps);
}

// Random edits of every kind: all the way back gives the text before them,
// all the way forward the text after them, and any number of steps back and
// forward again the same.
void TextDocumentTest::historyGoesAllTheWayBackAndForth()
{
    QRandomGenerator random(20261216);
    const QStringList pieces{"а", "б", " ", ",", "\n", "слово", "x y", "\u0301"};
    for (int round = 0; round < 40; ++round) {
        TextDocument doc;
        doc.assign("начало текста\nвторая строка");
        doc.history().setPolicy(UndoHistory::Policy::Steps);
        const QString before = doc.text(0, doc.size());
        int caret = doc.size();
        for (int step = 0; step < 60; ++step) {
            const int what = random.bounded(10);
            if (what == 0)
                doc.history().caretMoved();
            if (what <= 1)
                caret = random.bounded(doc.size() + 1);
            const Kind kind = std::array{Kind::Typing, Kind::Typing, Kind::Typing, Kind::OwnEdit, Kind::UnrecordedTyping,
                                         Kind::UnrecordedCommand}[random.bounded(6)];
            if (what == 2 && caret > 0) { // Backspace
                doc.replace(caret - 1, caret, {}, kind, {caret, caret});
                --caret;
            } else if (what == 3 && caret > 0) { // a combination replacing what was just typed
                const QString piece = pieces.at(random.bounded(int(pieces.size())));
                doc.replace(caret - 1, caret, piece, kind, {caret, caret});
                caret += int(piece.size()) - 1;
            } else if (what == 4) { // a selection replaced
                const int from = random.bounded(doc.size() + 1);
                const int to = from + random.bounded(doc.size() - from + 1);
                const QString piece = pieces.at(random.bounded(int(pieces.size())));
                doc.replace(from, to, piece, kind, {from, to});
                caret = from + int(piece.size());
            } else {
                const QString piece = pieces.at(random.bounded(int(pieces.size())));
                doc.replace(caret, caret, piece, kind, {caret, caret});
                caret += int(piece.size());
            }
        }
        const QString after = doc.text(0, doc.size());
        const int back = random.bounded(int(doc.history().stepCount()) + 1);
        for (int i = 0; i < back; ++i)
            QVERIFY(doc.undo());
        for (int i = 0; i < back; ++i)
            QVERIFY(doc.redo());
        QCOMPARE(doc.text(0, doc.size()), after);
        while (doc.history().canUndo())
            doc.undo();
        QCOMPARE(doc.text(0, doc.size()), before);
        while (doc.history().canRedo())
            doc.redo();
        QCOMPARE(doc.text(0, doc.size()), after);
    }
}

void TextDocumentTest::marksMoveWithTheText()
{
    TextDocument doc;
    doc.assign("один два три");
    doc.setMarks(0, {{5, 8, 0, 7}, {9, 12, 0, 8}});
    doc.setMarks(2, {{0, 4, 0, 1}});
    QSignalSpy changed(&doc, &TextDocument::changed);
    doc.replace(6, 6, "x", Kind::Typing, {});
    QCOMPARE(changed.size(), 1);
    // The mark edited goes, the one after moves with its datum; another
    // style's marks follow the same rule.
    QCOMPARE(doc.marks(0), (QList<TextDocument::Mark>{{10, 13, 0, 8}}));
    QCOMPARE(doc.marks(2), (QList<TextDocument::Mark>{{0, 4, 2, 1}}));
    // Typing right at a mark's end touches it: its word changes.
    doc.replace(13, 13, "a", Kind::Typing, {});
    QVERIFY(doc.marks(0).isEmpty());
    doc.replace(0, 0, "z ", Kind::Typing, {});
    QVERIFY(doc.marks(2).isEmpty());
    doc.setMarks(1, {{3, 5, 0, 9}});
    doc.assign({});
    QVERIFY(doc.marks(1).isEmpty());
}

void TextDocumentTest::crLfRangesMatchAPlainConversion()
{
    TextDocument doc;
    QRandomGenerator random(7);
    QString plain;
    for (int step = 0; step < 400; ++step) {
        const int at = int(random.bounded(plain.size() + 1));
        const QString piece = QStringList{"a", "\n", "бв", "\n\n", "x y"}.at(int(random.bounded(5)));
        doc.replace(at, at, piece, Kind::Typing, {});
        plain.insert(at, piece);
        const int from = int(random.bounded(plain.size() + 1));
        const int to = from + int(random.bounded(plain.size() - from + 1));
        QCOMPARE(doc.textWithCrLf(from, to), plain.mid(from, to - from).replace("\n", "\r\n"));
    }
    QCOMPARE(doc.textWithCrLf(0, doc.size()), QString(plain).replace("\n", "\r\n"));
}

// What a double click selects and where Ctrl+Right and Ctrl+Left go (also
// what Ctrl+Delete and Ctrl+Backspace take): "|" is the caret.
void TextDocumentTest::wordsForEditing_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("doubleClick");
    QTest::addColumn<QString>("right"); // the text with the caret after Ctrl+Right
    QTest::addColumn<QString>("left");
    QTest::newRow("a hyphenated word is one") << u"говорю п|о-русски, да"_qs << u"по-русски"_qs
                                              << u"говорю по-русски, |да"_qs << u"говорю |по-русски, да"_qs;
    QTest::newRow("из-за") << u"из-з|а дождя"_qs << u"из-за"_qs << u"из-за |дождя"_qs << u"|из-за дождя"_qs;
    QTest::newRow("a stress mark inside") << u"моло\u0301|ко и"_qs << u"моло\u0301ко"_qs << u"моло\u0301ко |и"_qs
                                          << u"|моло\u0301ко и"_qs;
    QTest::newRow("an apostrophe") << u"I do|n't"_qs << "don't" << "I don't|" << "I |don't";
    QTest::newRow("a dash parts words") << u"д|а—нет"_qs << u"да"_qs << u"да—|нет"_qs << u"|да—нет"_qs;
    QTest::newRow("two figures are two") << u"1990|-2000"_qs << "-" << "1990-|2000" << "|1990-2000";
    QTest::newRow("digits and letters") << u"3|-х томах"_qs << u"3-х"_qs << u"3-х |томах"_qs << u"|3-х томах"_qs;
}

void TextDocumentTest::wordsForEditing()
{
    QFETCH(QString, marked);
    const int caret = int(marked.indexOf(u'|'));
    const QString text = QString(marked).remove(caret, 1);
    TextDocument doc;
    doc.replace(0, 0, text, Kind::OwnEdit, {0, 0});
    const auto [from, to] = doc.wordAt(caret);
    QTEST(text.mid(from, to - from), "doubleClick");
    QTEST(QString(text).insert(doc.nextWordStart(caret), u'|'), "right");
    QTEST(QString(text).insert(doc.previousWordStart(caret), u'|'), "left");
}

QTEST_GUILESS_MAIN(TextDocumentTest)
#include "tst_textdocument.moc"
