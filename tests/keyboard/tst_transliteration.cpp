#include "transliteration.h"

#include <QTest>

class TransliterationTest : public QObject
{
    Q_OBJECT

private slots:
    void toCyrillic_data();
    void toCyrillic();
    void typingReplacesTheLetterJustWritten();
    void combinationsNeedTheLetterJustWritten();
    void toLatin_data();
    void toLatin();
};

void TransliterationTest::toCyrillic_data()
{
    QTest::addColumn<QString>("latin");
    QTest::addColumn<QString>("cyrillic");
    QTest::newRow("privet") << "privet" << u"привет"_qs;
    QTest::newRow("zh and soft sign") << "zhizn'" << u"жизнь"_qs;
    QTest::newRow("sh then h is shch") << "shhi" << u"щи"_qs;
    QTest::newRow("yo") << "yolka" << u"ёлка"_qs;
    QTest::newRow("ch") << "chelovek" << u"человек"_qs;
    QTest::newRow("hard sign from two apostrophes") << "ob''yavlenie" << u"объявление"_qs;
    QTest::newRow("je is э") << "jeto" << u"это"_qs;
    QTest::newRow("grave accent keeps s and h apart") << "s`hema" << u"схема"_qs;
    QTest::newRow("ya twice") << "dyadya" << u"дядя"_qs;
    QTest::newRow("capital") << "Moskva" << u"Москва"_qs;
    QTest::newRow("kh") << "khorosho" << u"хорошо"_qs;
    QTest::newRow("ju stays apart across t") << "Zdravstvujte" << u"Здравствуйте"_qs;
    QTest::newRow("y alone is ы") << "Zdravstvuyte" << u"Здравствуыте"_qs;
    QTest::newRow("first letter's case decides: Zh") << "Zhuk" << u"Жук"_qs;
    QTest::newRow("first letter's case decides: ZH") << "ZHUK" << u"ЖУК"_qs;
    QTest::newRow("first letter's case decides: Ya") << "Ya" << u"Я"_qs;
    QTest::newRow("digits, spaces and others pass") << "2 doma, 3 kota!" << u"2 дома, 3 кота!"_qs;
    QTest::newRow("a space ends a combination") << "s h" << u"с х"_qs;
    QTest::newRow("# is the hard sign") << "pod#ezd" << u"подъезд"_qs;
    QTest::newRow("q is я") << "qbloko" << u"яблоко"_qs;
}

void TransliterationTest::toCyrillic()
{
    QFETCH(QString, latin);
    QTEST(keyboard::transliterateToCyrillic(latin), "cyrillic");
}

void TransliterationTest::typingReplacesTheLetterJustWritten()
{
    keyboard::TransliterationTyping typing;
    auto first = typing.type(u'z');
    QCOMPARE(first.replace, 0);
    QCOMPARE(first.text, u"з"_qs);
    auto second = typing.type(u'h');
    QCOMPARE(second.replace, 1);
    QCOMPARE(second.text, u"ж"_qs);
    auto digit = typing.type(u'1');
    QVERIFY(!digit.handled);
}

void TransliterationTest::combinationsNeedTheLetterJustWritten()
{
    keyboard::TransliterationTyping typing;
    typing.type(u's');
    typing.end(); // the caret moved, say
    const auto h = typing.type(u'h');
    QCOMPARE(h.replace, 0);
    QCOMPARE(h.text, u"х"_qs);
}

void TransliterationTest::toLatin_data()
{
    QTest::addColumn<QString>("cyrillic");
    QTest::addColumn<QString>("latin");
    QTest::newRow("every letter") << u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_qs
                                  << "abvgdeezhziiklmnoprstufkhtschshshchieyeiuia";
    QTest::newRow("capital gives a capital first letter") << u"Щука"_qs << "Shchuka";
    QTest::newRow("a word in capitals stays in capitals") << u"ЩИ"_qs << "SHCHI";
    QTest::newRow("one capital letter alone") << u"Я"_qs << "Ia";
    QTest::newRow("sentence") << u"Юлия Ёлкина, Москва 2024"_qs << "Iuliia Elkina, Moskva 2024";
    QTest::newRow("Latin and signs pass") << u"OK: объект!"_qs << "OK: obieekt!";
}

void TransliterationTest::toLatin()
{
    QFETCH(QString, cyrillic);
    QTEST(keyboard::transliterateToLatin(cyrillic), "latin");
}

QTEST_APPLESS_MAIN(TransliterationTest)
#include "tst_transliteration.moc"
