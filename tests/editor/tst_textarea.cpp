// The text area on its own, through its interface: offsets in the text
// with CR LF breaks, the changes it reports, marks that move with the text,
// and what a screen reader reads. The look it is pinned to is checked here
// too, as only the editor may look inside.
#include "textarea.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <functional>

class TextAreaTest : public QObject
{
    Q_OBJECT

private slots:
    void undoingALongPasteFillsTheView();
    void scrollsVerticallyAndWrapsAtItsWidth();
    void offsetsCountBreaksAsTwo_data();
    void offsetsCountBreaksAsTwo();
    void reportsWhatChanged_data();
    void reportsWhatChanged();
    void marksMoveWithTheText();
    void correctionKeepsTheCaret_data();
    void correctionKeepsTheCaret();
    void oneReplaceKeepsWhatItIsAskedTo_data();
    void oneReplaceKeepsWhatItIsAskedTo();
    void marksOfOneKindLeaveTheOthers();
    void eachKindIsDrawnAsItsLookSays();
    void marksFollowTheirCharactersInAnyOrder_data();
    void marksFollowTheirCharactersInAnyOrder();
    void characterAtAndCaretRectAgree();
    void namedOperationsActAsTyped();
    void screenReaderReadsAndEdits();
    void screenReaderScrollsWithoutMovingTheCaret();
};

Q_DECLARE_METATYPE(TextArea::EditRecord)
Q_DECLARE_METATYPE(TextArea::CaretAfter)

namespace {

struct Shown {
    Shown()
    {
        area.resize(300, 120);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    TextArea area;
};

} // namespace

void TextAreaTest::scrollsVerticallyAndWrapsAtItsWidth()
{
    Shown shown;
    TextArea &area = shown.area;
    auto *view = area.findChild<QAbstractScrollArea *>();
    QVERIFY(view);
    QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(view->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The text area itself takes the focus and the keys.
    QCOMPARE(area.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(view->focusPolicy(), Qt::NoFocus);
    // A line longer than the width wraps at a word boundary and stays inside.
    const QString words = QString("word ").repeated(40);
    area.replaceAllText(words);
    const QRect first = area.caretRect(0);
    const QRect last = area.caretRect(words.size());
    QVERIFY(last.top() > first.top());
    QVERIFY(last.left() < area.clientRect().right());
    for (int i = 1; i < words.size(); ++i) {
        const QRect at = area.caretRect(i);
        if (at.top() > area.caretRect(i - 1).top()) {
            QCOMPARE(words.at(i - 1), QChar(' ')); // wrapped after a space
            break;
        }
    }
}

void TextAreaTest::offsetsCountBreaksAsTwo_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("selected");
    QTest::newRow("after a break") << "ab\r\ncd" << 4 << 6 << "cd";
    QTest::newRow("over a break") << "ab\r\ncd" << 1 << 5 << "b\r\nc";
    QTest::newRow("the break alone") << "ab\r\ncd" << 2 << 4 << "\r\n";
    QTest::newRow("after two breaks") << "a\r\n\r\nbc" << 5 << 7 << "bc";
    QTest::newRow("kept separators count one each") << u"a\u2029b\u2028c\r\nd"_qs << 1 << 7 << u"\u2029b\u2028c\r\n"_qs;
    QTest::newRow("past the end is the end") << "ab" << 1 << 9 << "b";
}

void TextAreaTest::offsetsCountBreaksAsTwo()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    TextArea area;
    area.replaceAllText(text);
    QCOMPARE(area.length(), text.size());
    QCOMPARE(area.text(), text);
    QTEST(area.text({from, to}), "selected");
    area.select(from, to);
    QTEST(area.selText(), "selected");
    QCOMPARE(area.selection(), TextRange::between(from, std::min(to, int(text.size()))));
    QCOMPARE(area.caretPosition(), std::min(to, int(text.size())));
}

void TextAreaTest::reportsWhatChanged_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");
    QTest::newRow("a letter typed") << "ab" << 1 << 1 << "x" << 1 << 0 << 1;
    QTest::newRow("a break typed") << "ab" << 1 << 1 << "\r\n" << 1 << 0 << 2;
    QTest::newRow("a break deleted") << "a\r\nb" << 1 << 3 << "" << 1 << 2 << 0;
    QTest::newRow("lines replaced by a word") << "x\r\ny\r\nz" << 1 << 6 << "ok" << 1 << 5 << 2;
    QTest::newRow("after a break") << "ab\r\ncd" << 5 << 6 << "XY" << 5 << 1 << 2;
}

void TextAreaTest::reportsWhatChanged()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, inserted);
    TextArea area;
    area.replaceAllText(before);
    area.select(from, to);
    QSignalSpy changes(&area, &TextArea::changed);
    area.typeText(inserted);
    QVERIFY(!changes.isEmpty());
    // Summed up, the reports turn the old text into the new one.
    int position = INT_MAX, removed = 0, added = 0;
    for (const QList<QVariant> &change : changes) {
        position = std::min(position, change.at(0).toInt());
        removed += change.at(1).toInt();
        added += change.at(2).toInt();
    }
    QTEST(position, "position");
    QTEST(removed, "removed");
    QTEST(added, "added");
    QCOMPARE(area.text(), before.left(from) + inserted + before.mid(to));
}

void TextAreaTest::marksMoveWithTheText()
{
    TextArea area;
    area.replaceAllText("one\r\ntwo three");
    MarkKind *kind = area.addMarkKind(MarkLook::wave(Qt::red));
    kind->setRanges({{5, 8}, {9, 14}});
    area.setSelStart(0);
    area.typeText("zero\r\n");
    const QList<TextRange> marks = kind->ranges();
    QCOMPARE(marks.size(), 2);
    QCOMPARE(area.text(marks.at(0)), QString("two"));
    QCOMPARE(area.text(marks.at(1)), QString("three"));
    QCOMPARE(marks.at(0), (TextRange{11, 14}));
    // The marks are not part of the text.
    QCOMPARE(area.text(), QString("zero\r\none\r\ntwo three"));
    kind->clear();
    QVERIFY(kind->ranges().isEmpty());
}

// A correction keeps the caret where the writer types; after the word it
// moves by the change in length.
void TextAreaTest::correctionKeepsTheCaret_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("after");
    QTest::newRow("caret after, longer") << "моя семя живёт|" << 4 << 8 << "семья" << "моя семья живёт|";
    QTest::newRow("caret after, shorter") << "a bigg dog|" << 2 << 6 << "big" << "a big dog|";
    QTest::newRow("caret before") << "|a bigg dog" << 2 << 6 << "big" << "|a big dog";
    QTest::newRow("caret inside goes to its end") << "a bi|gg dog" << 2 << 6 << "big" << "a big| dog";
    QTest::newRow("caret right after the word") << "a bigg| dog" << 2 << 6 << "big" << "a big| dog";
    QTest::newRow("selection after moves whole") << "a bigg [dog]" << 2 << 6 << "big" << "a big [dog]";
    QTest::newRow("across a line break") << "ab\r\ncd|" << 0 << 2 << "xyz" << "xyz\r\ncd|";
}

void TextAreaTest::correctionKeepsTheCaret()
{
    QFETCH(QString, before);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, replacement);
    TextArea area;
    const qsizetype caret = before.indexOf(u'|');
    const qsizetype open = before.indexOf(u'[');
    QString text = before;
    text.remove(u'|').remove(u'[').remove(u']');
    area.replaceAllText(text);
    if (open >= 0)
        area.select(int(open), int(before.indexOf(u']') - 1));
    else
        area.setSelStart(int(caret));
    area.correctRange({from, to}, replacement);
    const TextRange selected = area.selection();
    const QString shown = area.text();
    const QString state = selected.isEmpty()
        ? shown.left(selected.start) + u'|' + shown.mid(selected.start)
        : shown.left(selected.start) + u'[' + shown.mid(selected.start, selected.length()) + u']' + shown.mid(selected.end);
    QTEST(state, "after");
    area.undoLastEdit();
    QCOMPARE(area.text(), text);
}

// The one replace, by the record Undo keeps and where the caret goes: the
// text after it, where the caret and selection stand ([ ] and |), and the
// text after one Undo, under either policy. Before it, "zero " was typed at
// the start of "one two", and the caret put down.
void TextAreaTest::oneReplaceKeepsWhatItIsAskedTo_data()
{
    using Record = TextArea::EditRecord;
    using Caret = TextArea::CaretAfter;
    QTest::addColumn<bool>("history");
    QTest::addColumn<int>("caretBefore");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Record>("record");
    QTest::addColumn<Caret>("caret");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("undone");
    QTest::newRow("a step") << false << 8 << 9 << 12 << "2" << Record::Step << Caret::NewText << "zero one 2|"
                            << "zero one two";
    QTest::newRow("typing joins typing") << false << 8 << 5 << 5 << "x" << Record::Typing << Caret::NewText
                                         << "zero x|one two" << "one two";
    QTest::newRow("unrecorded, single level") << false << 8 << 9 << 12 << "2" << Record::UnrecordedStep
                                              << Caret::NewText << "zero one 2|" << "zero one 2";
    QTest::newRow("unrecorded, with the history") << true << 8 << 9 << 12 << "2" << Record::UnrecordedStep
                                                  << Caret::NewText << "zero one 2|" << "zero one two";
    QTest::newRow("fresh, with the history") << true << 8 << 9 << 12 << "2" << Record::Fresh << Caret::NewText
                                             << "zero one 2|" << "zero one 2";
    QTest::newRow("at the start of the new text") << false << 8 << 9 << 12 << "2" << Record::Step
                                                  << Caret::TextStart << "zero one |2" << "zero one two";
    QTest::newRow("kept, a break in the new text") << false << 8 << 0 << 4 << "ze\r\nro" << Record::Step
                                                   << Caret::Kept << "ze\r\nro one| two" << "zero one two";
    QTest::newRow("kept, a lone LF in the new text") << false << 8 << 0 << 4 << "ze\nro" << Record::Step
                                                     << Caret::Kept << "ze\r\nro one| two" << "zero one two";
    QTest::newRow("kept, inside the range") << false << 7 << 5 << 12 << "1 2" << Record::Step << Caret::Kept
                                            << "zero 1 2|" << "zero one two";
}

void TextAreaTest::oneReplaceKeepsWhatItIsAskedTo()
{
    QFETCH(bool, history);
    QFETCH(int, caretBefore);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, text);
    QFETCH(TextArea::EditRecord, record);
    QFETCH(TextArea::CaretAfter, caret);
    TextArea area;
    area.setUndoHistory(history);
    area.replaceAllText("one two");
    area.typeText("zero ");
    area.setSelStart(caretBefore);
    area.replace({from, to}, text, record, caret);
    const TextRange selected = area.selection();
    const QString shown = area.text();
    const QString state = selected.isEmpty()
        ? shown.left(selected.start) + u'|' + shown.mid(selected.start)
        : shown.left(selected.start) + u'[' + shown.mid(selected.start, selected.length()) + u']' + shown.mid(selected.end);
    QTEST(state, "after");
    area.undoLastEdit();
    QTEST(area.text(), "undone");
}

void TextAreaTest::marksOfOneKindLeaveTheOthers()
{
    // Setting one kind again replaces its marks only; each keeps its datum.
    TextArea area;
    area.replaceAllText("abc def");
    MarkKind *first = area.addMarkKind(MarkLook::wave(Qt::red));
    MarkKind *second = area.addMarkKind(MarkLook::unseen());
    first->setRanges({{0, 3}});
    second->set({{{0, 7}, 42}});
    first->setRanges({{4, 7}});
    QCOMPARE(first->ranges(), (QList<TextRange>{{4, 7}}));
    QCOMPARE(second->marks(), (QList<MarkedRange>{{{0, 7}, 42}}));
    QCOMPARE(first->look().line, MarkLook::Line::Wave);
    QCOMPARE(second->look().line, MarkLook::Line::None);
}

namespace {

// The spans of columns of `image` where some pixel of the rows `band`
// holds is of the colour asked for (antialiased on white); a column or two
// a glyph's stem covers from top to bottom does not part a span.
QList<std::pair<int, int>> columnsOf(const QImage &image, QRect band, const std::function<bool(QColor)> &isIt)
{
    QList<std::pair<int, int>> spans;
    for (int x = 0; x < image.width(); ++x) {
        bool found = false;
        for (int y = std::max(0, band.top()); y <= std::min(image.height() - 1, band.bottom()) && !found; ++y)
            found = isIt(image.pixelColor(x, y));
        if (!found)
            continue;
        if (!spans.isEmpty() && spans.back().second >= x - 3)
            spans.back().second = x;
        else
            spans.append({x, x});
    }
    return spans;
}

bool isGreenish(QColor c)
{
    return c.green() > 200 && c.red() < 190 && c.blue() < 190 && std::abs(c.red() - c.blue()) < 40;
}

bool isMagentaish(QColor c)
{
    return c.red() > 200 && c.blue() > 200 && c.green() < 190;
}

// Where the characters [from, to) of a left-to-right row are drawn.
std::pair<int, int> drawnBetween(TextArea &area, int from, int to)
{
    return {area.caretRect(from).left(), area.caretRect(to).left()};
}

} // namespace

// Any kind a feature registers is drawn as its look says, the third and
// fourth as well as the first; a kind not to be seen leaves no trace.
void TextAreaTest::eachKindIsDrawnAsItsLookSays()
{
    Shown shown;
    TextArea &area = shown.area;
    area.replaceAllText("alpha beta gamma delta");
    MarkKind *checked = area.addMarkKind(MarkLook::unseen());
    MarkKind *pending = area.addMarkKind(MarkLook::unseen());
    MarkKind *green = area.addMarkKind(MarkLook::wave(QColor(0, 255, 0)));
    MarkKind *magenta = area.addMarkKind(MarkLook::wave(QColor(255, 0, 255)));
    const QImage plain = area.grab().toImage();
    checked->setRanges({{0, 22}});
    pending->setRanges({{6, 10}});
    QCOMPARE(area.grab().toImage(), plain);
    green->setRanges({{6, 10}});
    magenta->setRanges({{17, 22}});
    const QImage marked = area.grab().toImage();
    const QRect row = area.caretRect(0);
    const QRect band(0, row.top(), marked.width(), row.height() + 3);
    const auto expect = [&](const QList<std::pair<int, int>> &spans, std::pair<int, int> wanted) {
        QCOMPARE(spans.size(), 1);
        QVERIFY2(std::abs(spans.front().first - wanted.first) <= 2 && std::abs(spans.front().second - wanted.second) <= 2,
                 qPrintable(QString("%1..%2 for %3..%4").arg(spans.front().first).arg(spans.front().second)
                                .arg(wanted.first).arg(wanted.second)));
    };
    expect(columnsOf(marked, band, isGreenish), drawnBetween(area, 6, 10));
    expect(columnsOf(marked, band, isMagentaish), drawnBetween(area, 17, 22));
}

void TextAreaTest::characterAtAndCaretRectAgree()
{
    Shown shown;
    TextArea &area = shown.area;
    area.replaceAllText("abc\r\ndef");
    for (int offset : {0, 2, 5, 7}) {
        const QRect caret = area.caretRect(offset);
        const QRect next = area.caretRect(offset + 1);
        const QPoint middle((caret.left() + next.left()) / 2, caret.center().y());
        QCOMPARE(area.characterAt(middle), offset);
    }
    QVERIFY(area.clientRect().contains(area.caretRect(0).topLeft()));
    // Beyond the end of a line there is no character.
    const QRect endOfFirst = area.caretRect(3);
    QCOMPARE(area.characterAt(QPoint(area.clientRect().right() - 5, endOfFirst.center().y())), -1);
    QCOMPARE(area.visibleRange(), (TextRange{0, 8}));
}

// After Undo takes a long paste away, the text left fills the view from the
// top rather than one row at the top of an empty area.
void TextAreaTest::undoingALongPasteFillsTheView()
{
    Shown shown;
    TextArea &area = shown.area;
    area.replaceAllText("one\r\ntwo\r\nthree");
    area.setSelStart(area.length());
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QString("pasted line %1").arg(i);
    QGuiApplication::clipboard()->setText(lines.join("\n"));
    area.pasteFromClipboard();
    QVERIFY(area.visibleRange().start > 0); // scrolled to the caret at the end
    area.undoLastEdit();
    QCOMPARE(area.text(), QString("one\r\ntwo\r\nthree"));
    QCOMPARE(area.visibleRange(), (TextRange{0, area.length()}));
}

void TextAreaTest::namedOperationsActAsTyped()
{
    TextArea area;
    area.replaceAllText("ab");
    area.setSelStart(2);
    area.typeText("\r\n");
    area.typeText("\t");
    QCOMPARE(area.text(), QString("ab\r\n\t"));
    area.moveCaret(CaretMove::PreviousCharacter);
    area.moveCaret(CaretMove::PreviousCharacter);
    QCOMPARE(area.caretPosition(), 2);
    area.deleteText(Deletion::PreviousCharacter);
    QCOMPARE(area.text(), QString("a\r\n\t"));
    // Typing, as Undo sees it.
    area.undoLastEdit();
    QCOMPARE(area.text(), QString("ab\r\n\t"));
}

void TextAreaTest::screenReaderReadsAndEdits()
{
    Shown shown;
    TextArea &area = shown.area;
    area.setAccessibleName("Text");
    area.replaceAllText(u"Привет\r\nмир"_qs);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(&area);
    QVERIFY(a11y);
    QCOMPARE(a11y->role(), QAccessible::EditableText);
    QCOMPARE(a11y->text(QAccessible::Name), QString("Text"));
    QCOMPARE(a11y->childCount(), 0);
    QAccessibleTextInterface *text = a11y->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 11);
    QCOMPARE(text->text(8, 11), u"мир"_qs);
    text->setSelection(0, 0, 6);
    QCOMPARE(area.selText(), u"Привет"_qs);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, 6);
    text->setCursorPosition(8);
    QCOMPARE(area.caretPosition(), 8);
    QCOMPARE(text->offsetAtPoint(text->characterRect(9).center()), 9);
    QAccessibleEditableTextInterface *editable = a11y->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(8, 11, u"друг"_qs);
    QCOMPARE(area.text(), u"Привет\r\nдруг"_qs);
}

// A screen reader asks for a place far down to be shown: the text scrolls
// there and the caret stays where the user left it.
void TextAreaTest::screenReaderScrollsWithoutMovingTheCaret()
{
    Shown shown;
    TextArea &area = shown.area;
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    area.replaceAllText(lines.join(QStringLiteral("\r\n")));
    area.setSelStart(0);
    const int far = int(area.text().indexOf(QStringLiteral("line 150")));
    QVERIFY(!area.visibleRange().contains(far));
    QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(&area)->textInterface();
    text->scrollToSubstring(far, far + 8);
    QVERIFY(area.visibleRange().contains(far));
    QCOMPARE(area.caretPosition(), 0);
}

// Under a right-to-left override or embedding, or beside Hebrew, the
// characters are shown in another order than the text's: a mark is drawn
// under the characters it covers, where a selection of them is drawn, in
// as many pieces.
void TextAreaTest::marksFollowTheirCharactersInAnyOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<int>("pieces");
    const QString rlo(QChar(0x202E)), rle(QChar(0x202B)), pdf(QChar(0x202C));
    QTest::newRow("a word under an override") << "abc " + rlo + "def ghi" + pdf + " jkl" << "ghi" << 1;
    QTest::newRow("the first word under an override") << "abc " + rlo + "def ghi" + pdf + " jkl" << "def" << 1;
    QTest::newRow("into an override") << "abc " + rlo + "def" + pdf + " ghi" << "c " + rlo + "de" << 2;
    QTest::newRow("a word in an embedding") << "abc " + rle + "def ghi" + pdf + " jkl" << "ghi" << 1;
    QTest::newRow("Hebrew among Latin") << u"abc שלום עולם def"_qs << u"עולם"_qs << 1;
    QTest::newRow("over Hebrew and Latin") << u"abc שלום עולם def"_qs << u"עולם def"_qs << 2;
    QTest::newRow("a tab under an override") << "ab " + rlo + "cd\tef" + pdf + " gh" << "cd\tef" << 1;
    QTest::newRow("left to right with a tab") << "ab\tcd ef" << "b\tcd" << 1;
}

void TextAreaTest::marksFollowTheirCharactersInAnyOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, marked);
    Shown shown;
    TextArea &area = shown.area;
    area.resize(600, 120);
    area.replaceAllText(text);
    const int from = int(text.indexOf(marked));
    const int to = from + int(marked.size());
    QVERIFY(from >= 0);
    const QRect row = area.caretRect(0);
    const QRect band(0, row.top(), area.width(), row.height() + 3);

    // Where a selection of the same characters is drawn.
    area.activateWindow();
    area.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&area));
    area.select(from, to);
    const QColor highlight = area.palette().color(QPalette::Active, QPalette::Highlight);
    const QList<std::pair<int, int>> selected =
        columnsOf(area.grab().toImage(), band, [&](QColor c) { return c == highlight; });
    area.setSelStart(0);
    area.clearFocus();

    MarkKind *kind = area.addMarkKind(MarkLook::wave(QColor(0, 255, 0)));
    kind->setRanges({{from, to}});
    const QList<std::pair<int, int>> waved = columnsOf(area.grab().toImage(), band, isGreenish);
    const auto shown_ = [](const QList<std::pair<int, int>> &spans) {
        QStringList out;
        for (const auto &[left, right] : spans)
            out << QString("%1..%2").arg(left).arg(right);
        return out.join(u' ');
    };
    const QString both = "waves " + shown_(waved) + ", selection " + shown_(selected);
    QVERIFY2(waved.size() == selected.size(), qPrintable(both));
    QTEST(int(waved.size()), "pieces");
    for (qsizetype i = 0; i < waved.size(); ++i) {
        QVERIFY2(std::abs(waved[i].first - selected[i].first) <= 2, qPrintable(both));
        QVERIFY2(std::abs(waved[i].second - selected[i].second) <= 2, qPrintable(both));
    }
}

QTEST_MAIN(TextAreaTest)
#include "tst_textarea.moc"
