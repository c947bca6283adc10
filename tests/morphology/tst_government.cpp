// The government table every feature asks: the hand table's governors with
// what their object takes and whether a wrong one is marked, the learned
// part read from the texts' counts, and completion's cases kept as they
// were.
#include "government.h"

#include <QTest>

using morphology::Cases;
using morphology::Grammeme;
using enum morphology::Grammeme;

Q_DECLARE_METATYPE(morphology::Cases)

class GovernmentTest : public QObject
{
    Q_OBJECT

private slots:
    void handTable_data()
    {
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<Cases>("objects");
        QTest::addColumn<QString>("preposition");
        QTest::addColumn<int>("corrected"); // -1: none
        QTest::addColumn<bool>("sure");
        QTest::newRow("помогать кому") << u"помогать"_qs << Cases{Dative} << QString() << int(Dative) << true;
        QTest::newRow("бояться чего") << u"бояться"_qs << Cases{Genitive} << QString() << int(Genitive) << true;
        QTest::newRow("интересоваться чем") << u"интересоваться"_qs << Cases{Instrumental} << QString() << int(Instrumental)
                                            << true;
        QTest::newRow("рад чему") << u"рад"_qs << Cases{Dative} << QString() << int(Dative) << true;
        QTest::newRow("желать кому чего") << u"желать"_qs << Cases{Genitive, Dative} << QString() << int(Genitive) << true;
        QTest::newRow("свидетельствовать о чём") << u"свидетельствовать"_qs << Cases{} << u"о"_qs << int(Prepositional) << true;
        QTest::newRow("скучать по кому") << u"скучать"_qs << Cases{} << u"по"_qs << int(Dative) << true;
        QTest::newRow("состоять из чего") << u"состоять"_qs << Cases{} << u"из"_qs << int(Genitive) << true;
        QTest::newRow("надеяться на что") << u"надеяться"_qs << Cases{} << u"на"_qs << int(Accusative) << true;
        // Weighed by completion, never marked: an object is as often
        // elsewhere, or either case is right.
        QTest::newRow("ждать кого/чего") << u"ждать"_qs << Cases{Accusative, Genitive} << QString() << -1 << false;
        QTest::newRow("дать что кому") << u"дать"_qs << Cases{Accusative, Dative} << QString() << -1 << false;
        QTest::newRow("нравиться кому") << u"нравиться"_qs << Cases{Dative} << QString() << -1 << false;
        QTest::newRow("являться чем") << u"являться"_qs << Cases{Instrumental} << QString() << -1 << false;
    }

    void handTable()
    {
        QFETCH(QString, lemma);
        QFETCH(Cases, objects);
        QFETCH(QString, preposition);
        QFETCH(int, corrected);
        QFETCH(bool, sure);
        const std::optional<morphology::Government> government = morphology::governmentOf(lemma);
        QVERIFY(government);
        QCOMPARE(government->objects, objects);
        QCOMPARE(government->preposition, preposition);
        QCOMPARE(government->corrected ? int(*government->corrected) : -1, corrected);
        QCOMPARE(government->sure, sure);
        QVERIFY(!government->learned);
        // Completion weighs the same cases.
        QCOMPARE(morphology::casesAfterVerb(lemma), objects);
    }

    // What the texts show: a learned word's objects and preposition, sure
    // only for a verb whose objects are nearly all in one case.
    void learned_data()
    {
        QTest::addColumn<QString>("lemma");
        QTest::addColumn<Cases>("objects");
        QTest::addColumn<QString>("preposition");
        QTest::addColumn<bool>("sure");
        QTest::newRow("похожий на что") << u"похожий"_qs << Cases{} << u"на"_qs << false;
        QTest::newRow("следить за чем") << u"следить"_qs << Cases{} << u"за"_qs << false;
        QTest::newRow("подобный чему") << u"подобный"_qs << Cases{Dative} << QString() << false;
        QTest::newRow("определяться чем") << u"определяться"_qs << Cases{Instrumental} << QString() << true;
    }

    void learned()
    {
        QFETCH(QString, lemma);
        QFETCH(Cases, objects);
        QFETCH(QString, preposition);
        QFETCH(bool, sure);
        const std::optional<morphology::Government> government = morphology::governmentOf(lemma);
        QVERIFY(government);
        QVERIFY(government->learned);
        QVERIFY(government->seen >= 5);
        QCOMPARE(government->objects, objects);
        QCOMPARE(government->preposition, preposition);
        QCOMPARE(government->sure, sure);
        // A learned word is never completion's: its cases stay the hand table's.
        QVERIFY(morphology::casesAfterVerb(lemma).isEmpty());
    }

    // A case the texts show after a hand table's word is left unmarked
    // ("любить всем сердцем"), not made its object.
    void learnedCasesAreTolerated()
    {
        const std::optional<morphology::Government> government = morphology::governmentOf(u"любить");
        QVERIFY(government);
        QCOMPARE(government->objects, (Cases{Accusative, Genitive}));
        QVERIFY(government->tolerated.contains(Instrumental));
        QVERIFY(government->sure);
    }

    void unknownWord()
    {
        QVERIFY(!morphology::governmentOf(u"абракадабра"));
        QVERIFY(morphology::casesAfterVerb(u"абракадабра").isEmpty());
    }
};

QTEST_GUILESS_MAIN(GovernmentTest)
#include "tst_government.moc"
