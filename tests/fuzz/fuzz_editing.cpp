// Any sequence of edits, caret moves, selections, Undo and width changes,
// through the text area's own interface and keys: nothing crashes, and
// after every step the text, its offsets and the selection agree with
// each other and with what the step asked for.

#include "fuzztext.h"
#include "textarea.h"

#include <QApplication>
#include <QKeyEvent>


namespace {

// Turns the fuzzer's bytes into choices. Reading past the end gives zeros instead of failing, so a
// step begun on the last byte still gets all its arguments.
struct Reader {
    const uint8_t *data;
    size_t size;
    size_t at = 0;
    bool atEnd() const { return at >= size; }
    int byte() { return at < size ? data[at++] : 0; }
    // Takes two bytes, so bounds above 256 are reachable; the result lies in 0 to bound - 1, and a
    // bound of zero or less gives 0.
    int number(int bound) { return bound <= 0 ? 0 : ((byte() << 8) | byte()) % bound; }
    QString piece()
    {
        // The emoji takes two code units, at 13 and 14. Pick 14 adds the whole pair, while pick 13
        // adds its high half alone, so lone surrogates are tried as well.
        static const char16_t alphabet[] = u"ab \t.яЁ\u0301\n\r\u2028\u2029\uFDD0\U0001F600";
        const int length = byte() % 24;
        QString text;
        for (int i = 0; i < length; ++i) {
            const int pick = byte() % 15;
            if (pick == 14)
                text += QString::fromUtf16(u"\U0001F600");
            else
                text += QChar(alphabet[pick]);
        }
        return text;
    }
};

TextArea *area()
{
    // Kept to the end of the process: closing it after the application has
    // gone would reach torn-down parts of Qt.
    static TextArea *shown = [] {
        auto *made = new TextArea;
        made->resize(200, 100);
        made->show();
        return made;
    }();
    return shown;
}

// sendEvent delivers before it returns, so the event can live on the stack and the caller may
// check the result at once.
void key(int code, Qt::KeyboardModifiers modifiers, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(area(), &press);
}

// Breaks are first brought down to LF and only then widened: "a\r\nb\rc" becomes "a\nb\nc", then
// "a\r\nb\r\nc". Widening at once would turn CR LF into CR CR LF. U+2028 and U+2029 stay as they
// are.
QString asTyped(QString text)
{
    // The text area keeps every break as CR LF.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text.replace(QLatin1String("\n"), QLatin1String("\r\n"));
}

void checkAgreement()
{
    TextArea *a = area();
    const QString text = a->text();
    FUZZ_CHECK(a->length() == text.size());
    FUZZ_CHECK(a->textWithLf() == QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // Breaks separate paragraphs, so an empty text still counts as one.
    FUZZ_CHECK(a->paragraphCount() == text.count(QLatin1String("\r\n")) + 1);
    const TextRange selected = a->selection();
    FUZZ_CHECK(selected.start >= 0 && selected.start <= selected.end && selected.end <= text.size());
    // A selection can be made backwards, so the caret may stand at either end of it.
    FUZZ_CHECK(a->caretPosition() == selected.start || a->caretPosition() == selected.end);
    FUZZ_CHECK(a->selText() == text.mid(selected.start, selected.length()));
    const TextRange shown = a->visibleRange();
    FUZZ_CHECK(shown.start >= 0 && shown.start <= shown.end && shown.end <= text.size());
    const QRect client = a->clientRect();
    for (QPoint point : {client.topLeft(), client.center(), client.bottomRight()}) {
        const int under = a->characterAt(point);
        // Accepts -1 and also the position just after the last character.
        FUZZ_CHECK(under >= -1 && under < qsizetype(text.size()) + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Must come before the application is made, since Qt picks its platform plugin in that
    // constructor.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's teardown after main has returned would crash.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TextArea *a = area();
    // One widget serves every input, so the size and text left by the last one are reset first.
    a->resize(200, 100);
    a->clearText();
    Reader in{data, size};
    for (int step = 0; step < 200 && !in.atEnd(); ++step) {
        // Taken before the step changes anything; draws use length + 1 so that the end of the text
        // can be picked too.
        const int length = a->length();
        switch (in.byte() % 11) {
        case 0:
            a->select(in.number(length + 1), in.number(length + 1));
            break;
        case 1: {
            const QString piece = in.piece();
            // Typing replaces the selection, so its start, read beforehand, is where the new text
            // must stand.
            const int start = a->selection().start;
            a->typeText(piece);
            const QString typed = asTyped(piece);
            FUZZ_CHECK(a->text().mid(start, typed.size()) == typed);
            FUZZ_CHECK(a->caretPosition() == start + typed.size());
            break;
        }
        case 2:
            key(in.byte() % 2 ? Qt::Key_Backspace : Qt::Key_Delete, Qt::NoModifier);
            break;
        case 3: {
            static const int moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                                        Qt::Key_Home, Qt::Key_End,   Qt::Key_PageUp, Qt::Key_PageDown};
            const int pick = in.byte();
            // The low three bits pick the key, the next two the modifiers: 27 is 16 + 8 + 3,
            // Ctrl+Shift+Down.
            const Qt::KeyboardModifiers modifiers = (pick & 8 ? Qt::ShiftModifier : Qt::NoModifier)
                | (pick & 16 ? Qt::ControlModifier : Qt::NoModifier);
            key(moves[pick % 8], modifiers);
            break;
        }
        case 4: {
            const TextRange range = TextRange::between(in.number(length + 1), in.number(length + 1));
            const QString piece = in.piece();
            const QString before = a->text();
            a->replaceRangeAsOneEdit(range, piece);
            // If the text came out the same, Undo might take back an earlier step, so nothing is
            // asked of it.
            if (a->text() != before) {
                // One edit: Undo gives back the text before it.
                a->undoLastEdit();
                FUZZ_CHECK(a->text() == before);
            }
            break;
        }
        case 5:
            a->setSelText(in.piece());
            break;
        case 6:
            a->undoLastEdit();
            break;
        case 7:
            // Widths run from 20 to 530 and heights from 40 to 295.
            a->resize(20 + in.byte() * 2, 40 + in.byte());
            break;
        case 8:
            a->replaceAllText(in.piece().repeated(1 + in.byte() % 40));
            break;
        case 9:
            key(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            break;
        case 10: {
            const QString before = a->text();
            // Read before the edit, because the replacement moves the selection.
            const TextRange selected = a->selection();
            a->replaceSelectionAsOneEdit(in.piece());
            // Undo gives back the text and the selection before the edit.
            if (a->text() != before) {
                a->undoLastEdit();
                FUZZ_CHECK(a->text() == before);
                FUZZ_CHECK(a->selection() == selected);
            }
            break;
        }
        }
        checkAgreement();
    }
    return 0;
}
