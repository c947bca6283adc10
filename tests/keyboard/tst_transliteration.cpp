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
    void toPassportLatin_data();
    void toPassportLatin();
    void typingTheLatinGivesItBack_data();
    void typingTheLatinGivesItBack();
    void aCapitalAfterASignMakesItOne();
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
    QTest::newRow("shch is щ") << "shchuka" << u"щука"_qs;
    QTest::newRow("shch in capitals") << "SHCHUKA" << u"ЩУКА"_qs;
    QTest::newRow("Shch alone") << "Shch" << u"Щ"_qs;
    QTest::newRow("sh`ch keeps ш and ч apart") << "vesnush`chatyj" << u"веснушчатый"_qs;
    QTest::newRow("ch after other letters is still ч") << "ochen' tch" << u"очень тч"_qs;
    QTest::newRow("a sign in a word in capitals") << "POD''EZD MOL'" << u"ПОДЪЕЗД МОЛЬ"_qs;
    QTest::newRow("a sign after the first capital") << "S''EZD D'YAVOL" << u"СЪЕЗД ДЬЯВОЛ"_qs;
    QTest::newRow("a sign in a word with a capital") << "D'yavol Ol'ga" << u"Дьявол Ольга"_qs;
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
                                  << "abvgdeyozhzijklmnoprstufkhcchshshch''y'jeyuya";
    QTest::newRow("capital gives a capital first letter") << u"Щука"_qs << "Shchuka";
    QTest::newRow("a word in capitals stays in capitals") << u"ЩИ"_qs << "SHCHI";
    QTest::newRow("one capital letter alone") << u"Я"_qs << "Ya";
    QTest::newRow("sentence") << u"Юлия Ёлкина, Москва 2024"_qs << "Yuliya Yolkina, Moskva 2024";
    QTest::newRow("Latin and signs pass") << u"OK: объект!"_qs << "OK: ob''ekt!";
    QTest::newRow("a grave accent where letters would combine") << u"район, выучить, веснушчатый"_qs
                                                                << "raj`on, vy`uchit', vesnush`chatyj";
}

void TransliterationTest::toLatin()
{
    QFETCH(QString, cyrillic);
    QTEST(keyboard::transliterateToLatin(cyrillic), "latin");
}

// The passport's spelling (ICAO Doc 9303), as Transliterate to Latin wrote
// it before it wrote what typing reads back.
void TransliterationTest::toPassportLatin_data()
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
    QTest::newRow("a soft sign in capitals is nothing") << u"ИГОРЬ Ольга"_qs << "IGOR Olga";
    QTest::newRow("a hard sign in capitals") << u"ОБЪЕКТ"_qs << "OBIEEKT";
}

void TransliterationTest::toPassportLatin()
{
    QFETCH(QString, cyrillic);
    QTEST(keyboard::transliterateToPassportLatin(cyrillic), "latin");
}

// Typing what Transliterate to Latin writes gives back the same Cyrillic:
// the whole alphabet either case, and words.
void TransliterationTest::typingTheLatinGivesItBack_data()
{
    QTest::addColumn<QString>("cyrillic");
    const QString alphabet = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"_qs;
    QTest::newRow("the alphabet") << alphabet;
    QTest::newRow("the alphabet in capitals") << alphabet.toUpper();
    QTest::newRow("the alphabet, a capital first") << QString(alphabet.front().toUpper() + alphabet.mid(1));
    // The signs' keys have no case: a sign takes it from the letters around
    // it, so two signs together (never in Russian) or a capital sign alone
    // are left out.
    const auto isSign = [](QChar c) { return c == u'ъ' || c == u'ь'; };
    QString pairs; // every letter after every letter, as words
    for (QChar first : alphabet) {
        for (QChar second : alphabet) {
            if (!(isSign(first) && isSign(second)))
                pairs += u"а"_qs + first + second + u' ';
        }
    }
    QTest::newRow("every letter after every letter") << pairs;
    QTest::newRow("every letter after every letter, in capitals") << pairs.toUpper();
    QString alone;
    for (QChar letter : alphabet) {
        if (!isSign(letter))
            alone += letter.toUpper() + u" "_qs + letter + u", "_qs;
    }
    QTest::newRow("each letter alone") << alone;
    QTest::newRow("щука") << u"щука"_qs;
    QTest::newRow("подъезд") << u"подъезд"_qs;
    QTest::newRow("Щ alone") << u"Щ"_qs;
    QTest::newRow("ЩУКА") << u"ЩУКА"_qs;
    QTest::newRow("Щука") << u"Щука"_qs;
    QTest::newRow("signs in capitals") << u"ПОДЪЕЗД, СЪЕЗД, ДЬЯВОЛ, ОБЪЁМ, МОЛЬ, ЖИЗНЬ"_qs;
    QTest::newRow("letters that would combine") << u"район, выучить, веснушчатый, Йемен, схема, сходка"_qs;
    QTest::newRow("a sentence") << u"Съешь же ещё этих мягких французских булок, да выпей чаю! 2024 г."_qs;
    QTest::newRow("names") << u"Юлия Ёлкина, Эдуард Щукин, ЮЛИЯ ЁЛКИНА"_qs;
}

void TransliterationTest::typingTheLatinGivesItBack()
{
    QFETCH(QString, cyrillic);
    const QString latin = keyboard::transliterateToLatin(cyrillic);
    QCOMPARE(keyboard::transliterateToCyrillic(latin), cyrillic);
    // As typed key by key, each edit made as the keyboard makes it.
    keyboard::TransliterationTyping typing;
    QString typed;
    for (QChar c : latin) {
        const auto edit = typing.type(c);
        if (!edit.handled) {
            typed += c;
            continue;
        }
        QVERIFY(edit.replace <= typed.size());
        typed.chop(edit.replace);
        typed += edit.text;
    }
    QCOMPARE(typed, cyrillic);
}

void TransliterationTest::aCapitalAfterASignMakesItOne()
{
    keyboard::TransliterationTyping typing;
    QCOMPARE(typing.type(u'S').text, u"С"_qs);
    QCOMPARE(typing.type(u'\'').text, u"ь"_qs); // not known yet
    const auto capital = typing.type(u'Y');
    QCOMPARE(capital.replace, 1);
    QCOMPARE(capital.text, u"ЬЫ"_qs);
    const auto combined = typing.type(u'A');
    QCOMPARE(combined.replace, 1);
    QCOMPARE(combined.text, u"Я"_qs);
}

QTEST_APPLESS_MAIN(TransliterationTest)
#include "tst_transliteration.moc"
