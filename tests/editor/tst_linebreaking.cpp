#include "linebreaker.h"
#include "paragraphlines.h"
#include "paragraphstarts.h"
#include "rowcache.h"
#include "textstore.h"

#include <QRandomGenerator>
#include <QTextLayout>
#include <QTest>

// The store against a plain QString, and the windowed line breaking
// against QTextLayout laying out the whole paragraph at once.
class LineBreakingTest : public QObject
{
    Q_OBJECT

private slots:
    void storeFollowsAPlainString();
    void paragraphStartsPayTheirDebtWherever();
    void offsetsCountBreaksAsTwo();
    void windowedStartsEqualWholeParagraph_data();
    void windowedStartsEqualWholeParagraph();
    void farRunsJoinTheExactLines();
    void editsKeepTheLinesExact();
    void rowCacheShowsTheExactRows();
    void aHugeClusterIsCutIntoRows();
    void aHugeClusterHasTheSameRowsFromAnywhere_data();
    void aHugeClusterHasTheSameRowsFromAnywhere();
};

namespace {

QString randomText(QRandomGenerator &random, int length, const QString &alphabet)
{
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text += alphabet.at(random.bounded(int(alphabet.size())));
    return text;
}

std::vector<int> walkedStarts(ParagraphLines &lines, const ParagraphText &text, const LineBreaker &breaker,
                              Qt::LayoutDirection direction)
{
    std::vector<int> starts;
    int position = 0;
    for (;;) {
        const ParagraphLines::Line line = lines.lineAt(text, position, direction, breaker);
        starts.push_back(line.start);
        if (line.end >= text.length())
            return starts;
        position = line.end;
    }
}

const QString prose = QStringLiteral("абвгд ежзий клмно prst uvw xyz ,.—-\t\u0301 ");

} // namespace

// Starts shifted lazily by edits near each other, a little way back and
// far back, against starts shifted at once.
void LineBreakingTest::paragraphStartsPayTheirDebtWherever()
{
    QRandomGenerator random(11);
    ParagraphStarts starts;
    std::vector<int> plain{0};
    for (int i = 1; i < 2000; ++i) {
        starts.append(i * 10);
        plain.push_back(i * 10);
    }
    int near = 1000;
    for (int step = 0; step < 4000; ++step) {
        // Mostly typing in one place, sometimes a jump.
        if (step % 50 == 0)
            near = random.bounded(int(plain.size()));
        const int first = std::clamp(near + random.bounded(-3, 4), 0, int(plain.size()) - 1);
        const int last = std::min(int(plain.size()) - 1, first + (random.bounded(10) == 0 ? random.bounded(3) : 0));
        const int delta = random.bounded(-2, 6);
        std::vector<int> fresh;
        for (int k = random.bounded(10) == 0 ? random.bounded(1, 3) : 0; k > 0; --k)
            fresh.push_back(plain[std::size_t(first)] + 1 + k);
        std::sort(fresh.begin(), fresh.end());
        starts.replace(first, last, fresh, delta);
        for (std::size_t p = std::size_t(last) + 1; p < plain.size(); ++p)
            plain[p] += delta;
        plain.erase(plain.begin() + first + 1, plain.begin() + last + 1);
        plain.insert(plain.begin() + first + 1, fresh.begin(), fresh.end());
        QCOMPARE(starts.count(), int(plain.size()));
        const int probe = random.bounded(int(plain.size()));
        QCOMPARE(starts.start(probe), plain[std::size_t(probe)]);
        if (step % 97 == 0) {
            for (int p = 0; p < starts.count(); ++p)
                QCOMPARE(starts.start(p), plain[std::size_t(p)]);
        }
    }
}

void LineBreakingTest::storeFollowsAPlainString()
{
    QRandomGenerator random(7);
    TextStore store;
    QString model;
    const QString alphabet = QStringLiteral("ab\ncd\u2029\n");
    for (int step = 0; step < 3000; ++step) {
        const int from = random.bounded(int(model.size()) + 1);
        const int to = from + random.bounded(int(model.size()) - from + 1);
        const QString text = randomText(random, random.bounded(step % 50 == 0 ? 6000 : 8), alphabet);
        store.replace(from, to, text);
        model.replace(from, to - from, text);
        QCOMPARE(store.size(), int(model.size()));
        if (step % 37 == 0) {
            QCOMPARE(store.text(), model);
            QCOMPARE(store.paragraphCount(), int(model.count(u'\n')) + 1);
            for (int p = 0, start = 0; p < store.paragraphCount(); ++p) {
                QCOMPARE(store.paragraphStart(p), start);
                const qsizetype end = model.indexOf(u'\n', start);
                QCOMPARE(store.paragraphEnd(p), end < 0 ? int(model.size()) : int(end));
                start = int(end) + 1;
            }
        }
        const int a = random.bounded(int(model.size()) + 1);
        const int b = a + random.bounded(int(model.size()) - a + 1);
        QCOMPARE(store.text(a, b), model.mid(a, b - a));
    }
}

void LineBreakingTest::offsetsCountBreaksAsTwo()
{
    TextStore store;
    store.assign(QStringLiteral("ab\n\ncd"));
    // Offsets: a0 b1 CR2 LF3 CR4 LF5 c6 d7 end8
    const QList<std::pair<int, int>> offsetToPosition{{0, 0}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {8, 6}};
    for (const auto &[offset, position] : offsetToPosition)
        QCOMPARE(store.positionOf(offset), position);
    QCOMPARE(store.offsetOf(4), 6);
    QCOMPARE(store.offsetLength(), 8);
}

void LineBreakingTest::windowedStartsEqualWholeParagraph_data()
{
    QTest::addColumn<QString>("alphabet");
    QTest::addColumn<int>("length");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("window");

    QTest::newRow("prose, narrow") << prose << 20000 << 120.0 << 256;
    QTest::newRow("prose, wide") << prose << 20000 << 700.0 << 512;
    QTest::newRow("prose, window of a line or two") << prose << 5000 << 300.0 << 40;
    QTest::newRow("one long word, broken anywhere") << QStringLiteral("abcdefgh") << 20000 << 200.0 << 256;
    QTest::newRow("long words and spaces") << QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab ") << 20000 << 90.0
                                           << 300;
    QTest::newRow("right to left and mixed") << QStringLiteral("שלום עולם abc 123 ") << 10000 << 250.0 << 256;
    QTest::newRow("separators kept as characters") << QStringLiteral("ab \u2028cd\u2029 \uFDD0e\uFDD1")
                                                   << 8000 << 150.0 << 256;
    QTest::newRow("narrower than a letter") << prose << 2000 << 1.0 << 64;
}

void LineBreakingTest::windowedStartsEqualWholeParagraph()
{
    QFETCH(QString, alphabet);
    QFETCH(int, length);
    QFETCH(qreal, width);
    QFETCH(int, window);
    QRandomGenerator random(length + int(width));
    const QString text = randomText(random, length, alphabet);
    LineBreaker breaker;
    breaker.setWidth(width);
    breaker.setWindowSize(window);
    const StringParagraph paragraph(text);
    const Qt::LayoutDirection direction = LineBreaker::directionOf(paragraph);
    ParagraphLines lines;
    QCOMPARE(walkedStarts(lines, paragraph, breaker, direction), breaker.wholeParagraphStarts(text, direction));
}

void LineBreakingTest::farRunsJoinTheExactLines()
{
    QRandomGenerator random(3);
    const QString text = randomText(random, 200000, prose);
    LineBreaker breaker;
    breaker.setWidth(300);
    const StringParagraph paragraph(text);
    const std::vector<int> whole = breaker.wholeParagraphStarts(text, Qt::LeftToRight);
    ParagraphLines lines;
    // Jumps far into the paragraph first: lines from word starts near there.
    for (int position : {150000, 190000, 60000, 199999}) {
        const ParagraphLines::Line line = lines.lineAt(paragraph, position, Qt::LeftToRight, breaker);
        QVERIFY(line.start <= position && (position < line.end || line.end == int(text.size())));
    }
    // Followed from the start, the lines are the exact ones, and stay so.
    QCOMPARE(walkedStarts(lines, paragraph, breaker, Qt::LeftToRight), whole);
    QVERIFY(lines.isComplete());
    QCOMPARE(lines.startsFromTheBeginning(), whole);
}

void LineBreakingTest::editsKeepTheLinesExact()
{
    QRandomGenerator random(11);
    QString text = randomText(random, 30000, prose);
    LineBreaker breaker;
    breaker.setWidth(200);
    breaker.setWindowSize(512);
    ParagraphLines lines;
    for (int step = 0; step < 60; ++step) {
        const int from = random.bounded(int(text.size()) + 1);
        const int removed = random.bounded(std::min<int>(int(text.size()) - from, step % 10 == 0 ? 3000 : 5) + 1);
        const QString added = randomText(random, random.bounded(step % 7 == 0 ? 800 : 4), prose);
        // Some lines known around the edit, some far from it.
        lines.lineAt(StringParagraph(text), from, Qt::LeftToRight, breaker);
        lines.lineAt(StringParagraph(text), random.bounded(int(text.size()) + 1), Qt::LeftToRight, breaker);
        text.replace(from, removed, added);
        lines.edited(from, removed, int(added.size()));
        if (step % 6 == 0) {
            const StringParagraph paragraph(text);
            QCOMPARE(walkedStarts(lines, paragraph, breaker, Qt::LeftToRight),
                     breaker.wholeParagraphStarts(text, Qt::LeftToRight));
        }
    }
}

// The rows on screen, found through the row cache after far jumps and
// edits with and without breaks, against whole-paragraph layout; each
// row's layout holds that row's text.
void LineBreakingTest::rowCacheShowsTheExactRows()
{
    QRandomGenerator random(5);
    TextStore store;
    QString text = randomText(random, 40000, prose + QChar(u'\n'));
    store.assign(text);
    RowCache rows(store);
    rows.breaker().setWidth(180);
    rows.breaker().setWindowSize(256);
    rows.reset();
    const auto check = [&](int top) {
        const std::vector<RowCache::Row> &screen = rows.screen(rows.rowAt(top).start, 30);
        for (const RowCache::Row &row : screen) {
            const int start = store.paragraphStart(row.paragraph);
            const QString paragraph = store.text(start, store.paragraphEnd(row.paragraph));
            const std::vector<int> whole = rows.breaker().wholeParagraphStarts(paragraph, Qt::LeftToRight);
            QVERIFY2(std::binary_search(whole.begin(), whole.end(), row.start - start), "a row starts where layout does not");
            QCOMPARE(rows.layoutOf(row)->text(), LineBreaker::forLayout(store.text(row.start, row.end)));
        }
    };
    for (int step = 0; step < 80; ++step) {
        // Far jumps, then edits near the screen's rows.
        const int top = random.bounded(store.size() + 1);
        rows.screen(rows.rowAt(top).start, 30);
        const int from = std::min(store.size(), top + random.bounded(200));
        const int removed = random.bounded(std::min(store.size() - from, 40) + 1);
        const QString added = randomText(random, random.bounded(step % 5 == 0 ? 300 : 6), prose + QChar(u'\n'));
        const int removedBreaks = store.paragraphAt(from + removed) - store.paragraphAt(from);
        store.replace(from, from + removed, added);
        text.replace(from, removed, added);
        rows.textChanged(from, removed, int(added.size()), removedBreaks, int(added.count(u'\n')));
        // Walked from each paragraph's start, the rows are the exact ones.
        const int paragraph = store.paragraphAt(from);
        check(store.paragraphStart(paragraph));
        check(top);
    }
    QCOMPARE(store.text(), text);
}

// A letter with twenty thousand combining marks is one grapheme: it is cut
// into rows of at most 1024 code units (never between the halves of a
// pair) instead of being shaped whole; text around it breaks as before.
void LineBreakingTest::aHugeClusterIsCutIntoRows()
{
    const QString cluster = u"a"_qs + QString(20000, QChar(0x0301));
    const QString text = u"до "_qs + cluster + u" после и ещё слова"_qs + u" 😀"_qs + QString(3000, QChar(0x200D));
    LineBreaker breaker;
    breaker.setWidth(300);
    breaker.setWindowSize(256);
    ParagraphLines lines;
    const StringParagraph paragraph(text);
    const std::vector<int> starts = walkedStarts(lines, paragraph, breaker, Qt::LeftToRight);
    QVERIFY(starts.size() >= 20);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        QVERIFY(starts[i] > starts[i - 1]);
        QVERIFY(starts[i] - starts[i - 1] <= 1024);
        QVERIFY(!(text.at(starts[i]).isLowSurrogate() && text.at(starts[i] - 1).isHighSurrogate()));
    }
    // Ordinary prose at the same width is not cut: its rows are the whole layout's.
    const QString prose = u"Съешь же ещё этих мягких французских булок, да выпей чаю. "_qs.repeated(200);
    ParagraphLines proseLines;
    QCOMPARE(walkedStarts(proseLines, StringParagraph(prose), breaker, Qt::LeftToRight),
             breaker.wholeParagraphStarts(prose, Qt::LeftToRight));
}

// Rows asked for first far into a huge cluster (the caret put at the end of
// a letter with a million marks, a jump of the scroll bar) are the rows
// walked from the start: none found before gives way, so a key there never
// finds the rows above it again. The last row is cut like the others.
void LineBreakingTest::aHugeClusterHasTheSameRowsFromAnywhere_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("asked");
    const QString marks(60000, QChar(0x0301));
    QTest::newRow("letter and marks") << u"a"_qs + marks << QList<int>{60000, 59000, 30500, 30000, 4000};
    QTest::newRow("after a word") << u"до a"_qs + marks << QList<int>{60002, 31000, 12345};
    QTest::newRow("astral marks") << u"a"_qs + QString::fromUcs4(U"\U0001D167").repeated(30000)
                                  << QList<int>{60000, 30721, 20000};
}

void LineBreakingTest::aHugeClusterHasTheSameRowsFromAnywhere()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, asked);
    LineBreaker breaker;
    breaker.setWidth(300);
    breaker.setWindowSize(256);
    const StringParagraph paragraph(text);
    ParagraphLines lines;
    std::vector<ParagraphLines::Line> given;
    for (int position : asked) {
        given.push_back(lines.lineAt(paragraph, position, Qt::LeftToRight, breaker));
        QVERIFY(!lines.takeLinesMoved());
    }
    ParagraphLines fresh;
    const std::vector<int> starts = walkedStarts(fresh, paragraph, breaker, Qt::LeftToRight);
    QCOMPARE(walkedStarts(lines, paragraph, breaker, Qt::LeftToRight), starts);
    QVERIFY(!lines.takeLinesMoved());
    for (const ParagraphLines::Line &line : given)
        QVERIFY(std::binary_search(starts.begin(), starts.end(), line.start));
    for (std::size_t i = 1; i <= starts.size(); ++i) {
        const int end = i < starts.size() ? starts[i] : int(text.size());
        QVERIFY2(end - starts[i - 1] <= 1024, qPrintable(QString::number(starts[i - 1])));
        QVERIFY(end == int(text.size()) || !(text.at(end).isLowSurrogate() && text.at(end - 1).isHighSurrogate()));
    }
}

QTEST_MAIN(LineBreakingTest)
#include "tst_linebreaking.moc"
