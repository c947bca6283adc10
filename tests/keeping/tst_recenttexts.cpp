// The names File > Recent Texts gives kept texts: when and the first words,
// or a file's name and when; two that would read alike told apart.
#include "recenttexts.h"

#include <QTest>

class RecentTextsTest : public QObject
{
    Q_OBJECT

private slots:
    // Texts as "FILE|TIME|FIRST WORDS" (no file: typed), and what each is
    // called, joined by " / ".
    void captions_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("captions");
        QTest::newRow("typed: when and its first words")
            << QStringList{u"|2024-12-16T10:42:05|Привет, как дела…"_qs} << u"16 Dec 10:42 — Привет, как дела…"_qs;
        QTest::newRow("from a file: its name and when")
            << QStringList{u"/home/a/letter.txt|2024-12-16T10:42:05|Привет"_qs} << u"letter.txt — 16 Dec 10:42"_qs;
        QTest::newRow("two from one file in one minute: their first words")
            << QStringList{u"/home/a/letter.txt|2024-12-16T10:42:05|Дорогая мама"_qs,
                           u"/home/a/letter.txt|2024-12-16T10:42:50|Дорогой папа"_qs,
                           u"/home/a/other.txt|2024-12-16T10:42:50|Дорогой папа"_qs}
            << u"letter.txt — 16 Dec 10:42 — Дорогая мама / letter.txt — 16 Dec 10:42 — Дорогой папа / "
               u"other.txt — 16 Dec 10:42"_qs;
        QTest::newRow("one file at two minutes: as usual")
            << QStringList{u"/home/a/letter.txt|2024-12-16T10:42:05|Мама"_qs,
                           u"/home/a/letter.txt|2024-12-16T10:41:05|Папа"_qs}
            << u"letter.txt — 16 Dec 10:42 / letter.txt — 16 Dec 10:41"_qs;
        QTest::newRow("alike in the first words and the minute: the second too")
            << QStringList{u"|2024-12-16T10:42:05|Список покупок: хлеб, молоко, сыр, яйца…"_qs,
                           u"|2024-12-16T10:42:31|Список покупок: хлеб, молоко, сыр, яйца…"_qs,
                           u"|2024-12-16T10:40:31|Список покупок: хлеб, молоко, сыр, яйца…"_qs}
            << u"16 Dec 10:42:05 — Список покупок: хлеб, молоко, сыр, яйца… / "
               u"16 Dec 10:42:31 — Список покупок: хлеб, молоко, сыр, яйца… / "
               u"16 Dec 10:40 — Список покупок: хлеб, молоко, сыр, яйца…"_qs;
        QTest::newRow("one file, one minute, the same first words: the second too")
            << QStringList{u"/home/a/letter.txt|2024-12-16T10:42:05|Мама"_qs,
                           u"/home/a/letter.txt|2024-12-16T10:42:45|Мама"_qs}
            << u"letter.txt — 16 Dec 10:42:05 — Мама / letter.txt — 16 Dec 10:42:45 — Мама"_qs;
    }

    void captions()
    {
        QFETCH(QStringList, texts);
        QFETCH(QString, captions);
        std::vector<keeping::KeptText> kept;
        for (const QString &text : texts) {
            const QStringList parts = text.split(u'|');
            kept.push_back({QStringLiteral("id%1").arg(kept.size()), QString(),
                            QDateTime::fromString(parts[1], Qt::ISODate), parts[2], parts[0]});
        }
        QCOMPARE(keeping::recentTextCaptions(kept).join(u" / "), captions);
    }
};

QTEST_APPLESS_MAIN(RecentTextsTest)
#include "tst_recenttexts.moc"
