/*
 * Checks the table of English and Russian phrases and the way the Russian text is taken out of a
 * caption. A caption holds both halves with "- " between them, and phraseFromCaption returns what
 * follows it. The table tests make sure that each caption can be split in just one way, and the
 * last one ties russianText to that same split.
 */
#include "phrasetable.h"

#include <QRegularExpression>
#include <QTest>

class PhraseTableTest : public QObject
{
    Q_OBJECT

private slots:
    void everyCaptionHasOneSeparator();
    void halvesHoldOnlyTheirScripts();
    void groupsHaveTheirCounts();
    void insertedText_data();
    void insertedText();
    void russianColumnFollowsTheCaption();
};

void PhraseTableTest::everyCaptionHasOneSeparator()
{
    // 33 is the sum of the group counts checked below, 23 + 5 + 5, so no phrase is left in some
    // other group.
    QCOMPARE(phrases::phraseTable().size(), size_t(33));
    for (const auto &phrase : phrases::phraseTable()) {
        const QString caption = phrase.captionText();
        QCOMPARE(caption.count(u"- "), 1);
    }
}

void PhraseTableTest::halvesHoldOnlyTheirScripts()
{
    // Because of the *, an empty Russian half would match too.
    static const QRegularExpression russian(u"^[\u0400-\u04FF ?!,.\\-]*$"_qs);
    for (const auto &phrase : phrases::phraseTable()) {
        const QString caption = phrase.captionText();
        const qsizetype sep = caption.indexOf(u"- ");
        const QString english = caption.left(sep);
        // This half keeps the space before the hyphen. An '&' is refused because menus read it as
        // an access-key marker.
        for (QChar c : english)
            QVERIFY2(c.unicode() < 128 && c != u'&', qPrintable(caption));
        QVERIFY2(russian.match(caption.mid(sep + 2)).hasMatch(), qPrintable(caption));
    }
}

void PhraseTableTest::groupsHaveTheirCounts()
{
    QMap<QString, int> counts;
    for (const auto &phrase : phrases::phraseTable())
        ++counts[QString::fromLatin1(phrase.group)];
    QCOMPARE(counts.value("G1"), 23);
    QCOMPARE(counts.value("M2"), 5);
    QCOMPARE(counts.value("I6"), 5);
    QStringList groups;
    for (const auto &group : phrases::phraseGroups())
        groups << group.objectName();
    // The order of the groups is checked as well, not only their names.
    QCOMPARE(groups, (QStringList{"G1", "M2", "I6"}));
}

void PhraseTableTest::insertedText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("phrase");
    QTest::newRow("example") << u"Good Morning - Доброе утро"_qs << u"Доброе утро"_qs;
    QTest::newRow("trailing space kept") << u"My name is.. - Меня зовут "_qs << u"Меня зовут "_qs;
    // The first space after the hyphen belongs to the separator, the second to the phrase.
    QTest::newRow("leading space kept") << u"Forum -  форум"_qs << u" форум"_qs;
    // The hyphen in "Good-bye" has no space after it, so it does not split the caption.
    QTest::newRow("hyphen in the English half") << u"Good-bye - До свидания"_qs << u"До свидания"_qs;
    QTest::newRow("hyphen in the Russian half") << u"I speak Russian - Я говорю по-русски"_qs
                                                << u"Я говорю по-русски"_qs;
    QTest::newRow("access-key marker before the separator") << u"&Hi - Привет"_qs << u"Привет"_qs;
    QTest::newRow("no separator") << u"Hello"_qs << QString();
}

void PhraseTableTest::insertedText()
{
    QFETCH(QString, caption);
    QTEST(phrases::phraseFromCaption(caption), "phrase");
}

void PhraseTableTest::russianColumnFollowsTheCaption()
{
    for (const auto &phrase : phrases::phraseTable())
        QCOMPARE(phrase.russianText(), phrases::phraseFromCaption(phrase.captionText()));
}

QTEST_APPLESS_MAIN(PhraseTableTest)
#include "tst_phrasetable.moc"
