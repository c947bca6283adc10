// The view behind the text area, driven as a user and a program drive it:
// random edits, caret moves, selections and Undo against a plain model of
// the text; the mouse, the keys that move by rows, dropping text, input
// methods, and texts far longer than a screen.
#include "textarea.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <optional>

// Sends key, mouse, wheel, drag and input method events to a shown TextArea, mixed with direct
// calls, and checks the text, caret and visible range that result. The longest test applies 3000
// random steps to both the area and Model, a plain copy of its text, selection and undo record,
// and compares the two after each step. The order matters there: model updates use the selection
// the model held before the step. The remaining tests use fixed texts to check hit testing,
// wrapping, scrolling and the cost of a very long paragraph.
class TextViewTest : public QObject
{
    Q_OBJECT

private slots:
    void followsAPlainModel_data();
    void followsAPlainModel();
    void mouseSelects();
    void rowKeysMoveByRows();
    void droppedTextGoesWhereItFalls();
    void inputMethodComposesThenCommits();
    void longParagraphStaysCheap();
    void wheelScrollsByRows();
    void replacingTheScreensTextKeepsItFilled_data();
    void replacingTheScreensTextKeepsItFilled();
};

namespace {

// Puts a TextArea on screen with the focus, so that it has geometry and can take keys. Tests send
// keys to the area itself but mouse, wheel and drag events to the viewport of the scroll area
// inside it.
struct Shown {
    explicit Shown(QSize size = {300, 120})
    {
        area.resize(size);
        area.show();
        area.activateWindow();
        area.setFocus();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }
    QAbstractScrollArea *view() { return area.findChild<QAbstractScrollArea *>(); }
    QWidget *viewport() { return view()->viewport(); }
    // Rectangles from the area are in its own coordinates, while events sent to the viewport need
    // points measured from the viewport's corner.
    QPoint toViewport(QPoint inArea) { return viewport()->mapFrom(&area, inArea); }
    TextArea area;
};

// The text as a program reads it (CR LF breaks), the selection, and the
// single-level undo record, kept by the simplest means: whole texts.
struct Model {
    QString text;
    // The anchor is the end of the selection that stays put and the caret the end that moves.
    // Either may be the larger; when they are equal nothing is selected.
    int anchor = 0;
    int caret = 0;

    // Both whole texts are kept, so Undo can switch between them without working out a difference.
    // The state before has a selection; the state after has just a caret.
    struct Record {
        QString before;
        int anchorBefore = 0, caretBefore = 0;
        QString after;
        int caretAfter = 0;
        // Tells which side is in the text now: false means the edit is in place, true that Undo
        // has taken it back and the next Undo restores it.
        bool undone = false;
    };
    std::optional<Record> record;
    enum class Last { Insertion, Deletion, Other } last = Last::Other;
    // While this is true, further typing may still join the record. An Undo, an unrecorded edit or
    // an edit that is not plain typing closes it.
    bool open = false;
    int joinAt = 0; // where the next typed insertion or deletion joins the record

    int from() const { return std::min(anchor, caret); }
    int to() const { return std::max(anchor, caret); }
    // An offset between CR and LF stands for the place before the break.
    int normal(int offset) const
    {
        offset = std::clamp(offset, 0, int(text.size()));
        return offset > 0 && offset < text.size() && text.at(offset) == u'\n' && text.at(offset - 1) == u'\r'
            ? offset - 1
            : offset;
    }
    // Steps over a break as one: in "ab\r\ncd" 2 goes to 4. At the end of the text the offset
    // stays where it is.
    int nextOffset(int offset) const
    {
        if (offset >= text.size())
            return offset;
        return text.mid(offset, 2) == QLatin1String("\r\n") ? offset + 2 : offset + 1;
    }
    // The mirror of nextOffset: in "ab\r\ncd" 4 goes back to 2. At the start it stays 0.
    int previousOffset(int offset) const
    {
        if (offset <= 0)
            return 0;
        return offset >= 2 && text.mid(offset - 2, 2) == QLatin1String("\r\n") ? offset - 2 : offset - 1;
    }

    enum class Kind { Typing, OwnEdit, Unrecorded };
    // Expects start not above end, both inside the text and not within a break, and a piece whose
    // breaks are CR LF. It changes the text, leaves the caret after the piece, and then drops,
    // extends or replaces the undo record according to the kind.
    void replace(int start, int end, const QString &with, Kind kind)
    {
        if (start == end && with.isEmpty())
            return; // nothing happens, nothing is recorded
        // The old state is copied before the text changes, as a new record has to hold it.
        const QString before = text;
        const int anchorBefore = anchor, caretBefore = caret;
        text.replace(start, end - start, with);
        anchor = caret = start + int(with.size());
        // An unrecorded edit throws the record away, since its whole texts no longer match; Undo
        // then does nothing until another edit is recorded. An edit that changes nothing has
        // returned above and leaves the record alone.
        if (kind == Kind::Unrecorded) {
            record.reset();
            open = false;
            return;
        }
        // Neither flag is set for a piece with a line break or for a selection replaced by text.
        // Such an edit gets a record of its own, closed at once, so later typing starts another.
        const bool insertion = start == end && !with.isEmpty() && !with.contains(u'\n');
        const bool deletion = with.isEmpty() && start != end;
        if (kind == Kind::Typing && open && record && !record->undone) {
            // Typing joins where the last insertion ended. After "a" at 0 joinAt is 1, so "b" at 1
            // extends the record to "ab" and moves joinAt to 2. The state before is left
            // untouched, so one Undo takes both letters.
            if (insertion && last == Last::Insertion && start == joinAt) {
                record->after = text;
                record->caretAfter = joinAt = caret;
                return;
            }
            // Backspace ends at joinAt and Delete starts there, so both join. In "abc" with the
            // caret at 2, Backspace removes b and sets joinAt to 1; Delete then removes c from 1
            // and joins the same record.
            if (deletion && last == Last::Deletion && (end == joinAt || start == joinAt)) {
                record->after = text;
                record->caretAfter = joinAt = start;
                return;
            }
        }
        // There is a single level: a new record takes the place of the old one, whose edit can no
        // longer be undone.
        record = Record{before, anchorBefore, caretBefore, text, caret, false};
        open = kind == Kind::Typing && (insertion || deletion);
        last = insertion ? Last::Insertion : deletion ? Last::Deletion : Last::Other;
        joinAt = caret;
    }
    void undo()
    {
        if (!record)
            return;
        // Closed even when the edit is put back, so typing after an Undo begins a new record
        // instead of extending this one.
        open = false;
        if (!record->undone) {
            text = record->before;
            anchor = record->anchorBefore;
            caret = record->caretBefore;
        } else {
            text = record->after;
            anchor = caret = record->caretAfter;
        }
        // Turning the flag makes Undo go back and forth: the first call shows the text before, the
        // second the text after, and so on.
        record->undone = !record->undone;
    }
};

QString randomPiece(QRandomGenerator &random)
{
    static const QString alphabet = u"ab я\r\n\u2029"_qs;
    QString piece;
    // One piece in four has 0 to 11 characters, the others one or two. Empty pieces are wanted:
    // they delete a selection, or do nothing where there is none.
    const int length = random.bounded(4) == 0 ? random.bounded(12) : 1 + random.bounded(2);
    for (int i = 0; i < length; ++i)
        piece += alphabet.at(random.bounded(int(alphabet.size())));
    // As the text area reads them: every break CR LF.
    piece.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    // Breaks are first brought down to LF and then widened, so an existing pair is not doubled: CR
    // LF CR becomes two LFs and then two CR LF pairs.
    return piece.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

} // namespace

void TextViewTest::followsAPlainModel_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("width");
    // Fixed seeds repeat the same steps in each run. Odd seeds use a width of 300 and even ones
    // 90, where rows wrap far sooner.
    for (quint32 seed : {1u, 2u, 3u, 4u})
        QTest::addRow("seed %u", seed) << seed << (seed % 2 ? 300 : 90);
}

void TextViewTest::followsAPlainModel()
{
    QFETCH(quint32, seed);
    QFETCH(int, width);
    Shown shown({width, 120});
    TextArea &area = shown.area;
    Model model;
    QRandomGenerator random(seed);
    QStringList steps; // what happened, shown when a step goes wrong
    for (int step = 0; step < 3000; ++step) {
        // Taken before the step changes anything; the random offsets and the check for Delete at
        // the end rely on the size before the edit.
        const int size = int(model.text.size());
        QString done;
        switch (random.bounded(14)) {
        case 0:
        case 1: { // a selection or the caret somewhere
            const int anchor = random.bounded(size + 1), caret = random.bounded(size + 1);
            area.select(anchor, caret);
            // Offsets are drawn without regard to breaks, so one may fall between CR and LF; the
            // area must then agree with normal. Moving the caret leaves the record open: whether
            // typing joins depends on where it lands.
            model.anchor = model.normal(anchor);
            model.caret = model.normal(caret);
            done = QStringLiteral("select %1 %2").arg(anchor).arg(caret);
            break;
        }
        case 2:
        case 3:
        case 4: { // typing
            const QString piece = randomPiece(random);
            area.typeText(piece);
            model.replace(model.from(), model.to(), piece, Model::Kind::Typing);
            // Written as hex so that breaks, separators and spaces can be told apart in the list
            // of steps.
            done = QStringLiteral("type %1").arg(QString::fromLatin1(piece.toUtf8().toHex()));
            break;
        }
        case 5: // Backspace
            QTest::keyClick(&area, Qt::Key_Backspace);
            // A selection is removed as it is; without one, the character or whole break before
            // the caret goes. At the start of the text nothing happens and the record stays as it
            // was.
            if (model.from() != model.to())
                model.replace(model.from(), model.to(), {}, Model::Kind::Typing);
            else if (model.caret > 0)
                model.replace(model.previousOffset(model.caret), model.caret, {}, Model::Kind::Typing);
            done = QStringLiteral("backspace");
            break;
        case 6: // Delete
            QTest::keyClick(&area, Qt::Key_Delete);
            if (model.from() != model.to())
                model.replace(model.from(), model.to(), {}, Model::Kind::Typing);
            else if (model.caret < size)
                model.replace(model.caret, model.nextOffset(model.caret), {}, Model::Kind::Typing);
            done = QStringLiteral("delete");
            break;
        case 7: { // arrows, with and without Shift
            const bool right = random.bounded(2), shift = random.bounded(2);
            QTest::keyClick(&area, right ? Qt::Key_Right : Qt::Key_Left, shift ? Qt::ShiftModifier : Qt::NoModifier);
            // A plain arrow with a selection goes to the side it points at and no further: with 2
            // to 5 selected, Right gives 5 and Left gives 2. With Shift the caret moves and the
            // anchor stays.
            if (!shift && model.from() != model.to())
                model.anchor = model.caret = right ? model.to() : model.from();
            else {
                model.caret = right ? model.nextOffset(model.caret) : model.previousOffset(model.caret);
                if (!shift)
                    model.anchor = model.caret;
            }
            done = QStringLiteral("arrow %1 %2").arg(right).arg(shift);
            break;
        }
        case 8: { // one edit over a range
            const int a = random.bounded(size + 1), b = random.bounded(size + 1);
            const QString piece = randomPiece(random);
            area.replaceRangeAsOneEdit(TextRange::between(a, b), piece);
            const int start = model.normal(std::min(a, b)), end = model.normal(std::max(a, b));
            // The ends are compared after normal: in "ab\r\ncd" the offsets 2 and 3 both become 2,
            // so with an empty piece there is no edit to record.
            if (start != end || !piece.isEmpty())
                model.replace(start, end, piece, Model::Kind::OwnEdit);
            done = QStringLiteral("one edit %1 %2 %3").arg(a).arg(b).arg(QString::fromLatin1(piece.toUtf8().toHex()));
            break;
        }
        case 9: { // an on-screen key's write, out of the record
            const QString piece = randomPiece(random);
            area.setSelText(piece);
            model.replace(model.from(), model.to(), piece, Model::Kind::Unrecorded);
            done = QStringLiteral("unrecorded %1").arg(QString::fromLatin1(piece.toUtf8().toHex()));
            break;
        }
        case 10:
        case 11:
            area.undoLastEdit();
            model.undo();
            done = QStringLiteral("undo");
            break;
        case 12: { // cut, then paste back
            if (random.bounded(2)) {
                area.cutToClipboard();
                // Without a selection a cut leaves the text and the record alone, so the clipboard
                // is compared only when something was cut. It must hold the text with its CR LF
                // breaks.
                if (model.from() != model.to()) {
                    QCOMPARE(QGuiApplication::clipboard()->text(), model.text.mid(model.from(), model.to() - model.from()));
                    model.replace(model.from(), model.to(), {}, Model::Kind::OwnEdit);
                }
                done = QStringLiteral("cut");
            } else {
                const QString piece = randomPiece(random);
                QGuiApplication::clipboard()->setText(piece);
                area.pasteFromClipboard();
                // An empty paste also leaves the selection in place, unlike typing an empty piece,
                // which removes it.
                if (!piece.isEmpty()) // an empty clipboard pastes nothing
                    model.replace(model.from(), model.to(), piece, Model::Kind::OwnEdit);
                done = QStringLiteral("paste %1").arg(QString::fromLatin1(piece.toUtf8().toHex()));
            }
            break;
        }
        case 13: { // the start or the end of the text
            const bool end = random.bounded(2);
            QTest::keyClick(&area, end ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
            model.anchor = model.caret = end ? int(model.text.size()) : 0;
            done = end ? QStringLiteral("ctrl+end") : QStringLiteral("ctrl+home");
            break;
        }
        }
        steps.append(done);
        // The comparison is made by hand first so that the last eight steps are printed before a
        // QCOMPARE fails and leaves the test.
        if (area.text() != model.text || area.caretPosition() != model.caret
            || area.selection() != TextRange::between(model.anchor, model.caret)) {
            qWarning().noquote() << "last steps:" << steps.mid(std::max<qsizetype>(0, steps.size() - 8)).join(" | ");
            QCOMPARE(area.text(), model.text);
            QCOMPARE(area.caretPosition(), model.caret);
            QCOMPARE(area.selection(), TextRange::between(model.anchor, model.caret));
        }
        QCOMPARE(area.length(), int(model.text.size()));
    }
}

void TextViewTest::mouseSelects()
{
    Shown shown;
    TextArea &area = shown.area;
    area.replaceAllText(QStringLiteral("alpha beta gamma\r\ndelta"));
    QWidget *viewport = shown.viewport();
    // One pixel right of the caret's left edge falls in the near part of the character that starts
    // there, so a click should put the caret before it and not after.
    const auto pointBefore = [&](int offset) {
        const QRect caret = area.caretRect(offset);
        return shown.toViewport(QPoint(caret.left() + 1, caret.center().y()));
    };
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointBefore(6));
    QCOMPARE(area.caretPosition(), 6);
    QVERIFY(area.selection().isEmpty());
    // Shift+click extends from the caret.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, pointBefore(11));
    // The first click left the anchor at 6 and this one moves the caret to 11, which takes "beta"
    // and the space after it.
    QCOMPARE(area.selText(), QStringLiteral("beta "));
    // A drag from one place to another selects between them, over the break too.
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointBefore(12));
    QTest::mouseMove(viewport, pointBefore(20));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointBefore(20));
    QCOMPARE(area.selText(), QStringLiteral("amma\r\nde"));
    QCOMPARE(area.caretPosition(), 20);
    // A double click takes the word.
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, pointBefore(2));
    QCOMPARE(area.selText(), QStringLiteral("alpha"));
    // A third click right after takes the paragraph.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointBefore(2));
    // This click must follow the double click at the same point to count as the third. The
    // paragraph is taken without its break.
    QCOMPARE(area.selText(), QStringLiteral("alpha beta gamma"));
    // A click past the end of the text puts the caret at its end.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 5, viewport->height() - 5));
    QCOMPARE(area.caretPosition(), area.length());
}

void TextViewTest::rowKeysMoveByRows()
{
    Shown shown({200, 120});
    TextArea &area = shown.area;
    const QString words = QString("word ").repeated(30);
    area.replaceAllText(words);
    const int rowTop = area.caretRect(0).top();
    int secondRow = 0; // where the second row starts
    // The first offset drawn lower than the first row starts the second. If nothing wrapped,
    // secondRow stays 0 and the check below fails.
    for (int i = 1; i <= words.size() && !secondRow; ++i) {
        if (area.caretRect(i).top() > rowTop)
            secondRow = i;
    }
    QVERIFY(secondRow > 0);
    area.setSelStart(2);
    QTest::keyClick(&area, Qt::Key_End);
    QCOMPARE(area.caretRect(area.caretPosition()).top(), rowTop); // the end of this row, not the paragraph
    // The offset where the second row starts is drawn on that row, so the end of the first row has
    // to be a smaller one.
    QVERIFY(area.caretPosition() < secondRow);
    QTest::keyClick(&area, Qt::Key_Home);
    QCOMPARE(area.caretPosition(), 0);
    area.setSelStart(2);
    QTest::keyClick(&area, Qt::Key_Down);
    // Both rows begin with "word", as lines wrap after a space, so the third letter has the same
    // horizontal place in both and the column holds in any font.
    QCOMPARE(area.caretPosition(), secondRow + 2); // the same column a row down
    QTest::keyClick(&area, Qt::Key_Up, Qt::ShiftModifier);
    // The anchor stays at secondRow + 2 while the caret goes back up to 2; between puts the ends
    // in order.
    QCOMPARE(area.selection(), TextRange::between(2, secondRow + 2));
    // Page Down moves a screen of rows; Ctrl+Right moves by words.
    area.setSelStart(0);
    QTest::keyClick(&area, Qt::Key_PageDown);
    QVERIFY(area.caretRect(area.caretPosition()).top() > rowTop + area.caretRect(0).height());
    area.setSelStart(0);
    QTest::keyClick(&area, Qt::Key_Right, Qt::ControlModifier);
    // From 0, Ctrl+Right passes "word" and its space, to the start of the next word. Going back
    // with Shift then leaves the anchor at 5 and the caret at 0.
    QCOMPARE(area.caretPosition(), 5);
    QTest::keyClick(&area, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(area.selection(), TextRange::between(0, 5));
}

void TextViewTest::droppedTextGoesWhereItFalls()
{
    Shown shown;
    TextArea &area = shown.area;
    area.replaceAllText(QStringLiteral("one three"));
    QWidget *viewport = shown.viewport();
    const QRect at = area.caretRect(4);
    const QPoint point = shown.toViewport(QPoint(at.left() + 1, at.center().y()));
    QMimeData data;
    data.setText(QStringLiteral("two\r\n"));
    // The events come in the order of a real drag: enter, move, drop. The text is dropped at 4,
    // just before "three", and one Undo has to take it out whole.
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    QCOMPARE(area.text(), QStringLiteral("one two\r\nthree"));
    area.undoLastEdit();
    QCOMPARE(area.text(), QStringLiteral("one three"));
}

void TextViewTest::inputMethodComposesThenCommits()
{
    Shown shown;
    TextArea &area = shown.area;
    area.replaceAllText(QStringLiteral("ab"));
    area.setSelStart(1);
    QSignalSpy changed(&area, &TextArea::changed);
    // An event with composing text and no commit string: it is shown at the caret but must not
    // enter the text or be reported as a change.
    QInputMethodEvent compose(QStringLiteral("ни"), {});
    QApplication::sendEvent(&area, &compose);
    QCOMPARE(area.text(), QStringLiteral("ab")); // composing is not text yet
    QCOMPARE(changed.count(), 0);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("нихао"));
    QApplication::sendEvent(&area, &commit);
    QCOMPARE(area.text(), QStringLiteral("aнихаоb"));
    // The commit replaces what was being composed: five characters go in at 1, so the caret ends
    // at 6, and the input method must be told the same place.
    QCOMPARE(area.caretPosition(), 6);
    QCOMPARE(area.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("aнихаоb"));
    QCOMPARE(area.inputMethodQuery(Qt::ImCursorPosition).toInt(), 6);
    QVERIFY(area.inputMethodQuery(Qt::ImCursorRectangle).toRect().intersects(area.clientRect()));
}

void TextViewTest::longParagraphStaysCheap()
{
    Shown shown;
    TextArea &area = shown.area;
    // Two million characters in one paragraph: what is shown is a screen, not the paragraph.
    const QString text = QStringLiteral("слово и word ").repeated(160000);
    area.replaceAllText(text);
    const TextRange shownFirst = area.visibleRange();
    QCOMPARE(shownFirst.start, 0);
    // A screen holds far fewer than 2000 characters at this size, while the paragraph has
    // 2,080,000. A larger range would mean that far more is laid out than shown.
    QVERIFY2(shownFirst.length() < 2000, qPrintable(QString::number(shownFirst.length())));
    QTest::keyClick(&area, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(area.caretPosition(), int(text.size()));
    const TextRange shownLast = area.visibleRange();
    QCOMPARE(shownLast.end, int(text.size()));
    QVERIFY(shownLast.length() < 2000);
    QVERIFY(area.clientRect().contains(area.caretRect(area.caretPosition()).center()));
    QTest::keyClicks(&area, QStringLiteral("ok"));
    // The range begins two places before the old end, on the last letter of "word" and its space,
    // followed by the two typed letters.
    QCOMPARE(area.text(TextRange{int(text.size()) - 2, int(text.size()) + 2}), QStringLiteral("d ok"));
    // The scroll bar counts characters: its middle shows the middle of the paragraph.
    QScrollBar *bar = shown.view()->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const TextRange middle = area.visibleRange();
    // The first visible place is the start of a row and need not be the exact middle, so it may be
    // up to 200 characters off.
    QVERIFY(std::abs(middle.start - int(text.size()) / 2) < 200);
    // What is shown there is the text there, wrapped at word starts.
    const QRect first = area.caretRect(middle.start);
    const int under = area.characterAt(QPoint(first.left() + 1, first.center().y()));
    // Going from offset to rectangle and back must also hold deep inside the paragraph, where the
    // rows shown do not start from its beginning.
    QCOMPARE(under, middle.start);
}

void TextViewTest::wheelScrollsByRows()
{
    Shown shown;
    TextArea &area = shown.area;
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QString::number(i);
    area.replaceAllText(lines.join("\r\n"));
    QWidget *viewport = shown.viewport();
    // An angle of 120 is one notch of a common wheel, and a negative one scrolls down. The pixel
    // distance is left empty, so the angle has to be used.
    QWheelEvent down(QPointF(20, 20), viewport->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    // A notch is three rows.
    QCOMPARE(area.text(TextRange{area.visibleRange().start, area.visibleRange().start + 1}), QStringLiteral("3"));
}

// A selection longer than the screen replaced as one edit and selected again
// (stress marks placed on it): the screen shows rows, not one and then
// nothing, and the caret at its end.
void TextViewTest::replacingTheScreensTextKeepsItFilled_data()
{
    // The same sentences are laid out as many short paragraphs or as a single one, so that the
    // view is refilled both across paragraphs and inside one.
    QTest::addColumn<bool>("oneParagraph");
    QTest::newRow("lines") << false;
    QTest::newRow("one long paragraph") << true;
}

void TextViewTest::replacingTheScreensTextKeepsItFilled()
{
    QFETCH(bool, oneParagraph);
    Shown shown;
    TextArea &area = shown.area;
    QStringList sentences;
    for (int i = 0; i < 80; ++i)
        sentences << QStringLiteral("Я пишу письмо номер %1.").arg(i);
    const QString text = sentences.join(oneParagraph ? QStringLiteral(" ") : QStringLiteral("\r\n"));
    area.replaceAllText(text);
    // The selection starts inside sentence 40 and runs to the end, about half of the text and much
    // more than the view can show.
    const int from = int(text.indexOf(QStringLiteral("номер 40")));
    area.select(from, int(text.size()));
    const TextRange range = area.selection();
    QString after = area.text(range);
    // The mark is added in sentences 41 to 79; in sentence 40 the word comes before the selection.
    // The text grows by 39 places, so the second select takes its end from the new size.
    after.replace(QStringLiteral("пишу"), QStringLiteral("пишу\u0301"));
    area.replaceRangeAsOneEdit(range, after);
    area.select(range.start, range.start + int(after.size()));
    const TextRange visible = area.visibleRange();
    // A sentence here has about 23 characters, so more than 60 visible means at least parts of
    // three; a view left with one short line would fail.
    QVERIFY2(visible.end - visible.start > 3 * 20, qPrintable(area.text(visible)));
    // The end is included, as the caret stands after the last character of the text, where the
    // visible range may end too.
    QVERIFY(visible.start <= area.caretPosition() && area.caretPosition() <= visible.end);
}

QTEST_MAIN(TextViewTest)
#include "tst_textview.moc"
