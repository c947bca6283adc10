// The Russian grammar rules of our own, on the morphology the build made:
// each kind of slip found and set right by its first replacement, and
// correct sentences of the same shapes left alone.
#include "morphdictionary.h"
#include "russianrules.h"

#include <QTest>

using grammar::Finding;

class RussianRulesTest : public QObject
{
    Q_OBJECT

private:
    morphology::Dictionary m_dictionary;

    // The sentence with every finding's first replacement made.
    QString corrected(const QString &text, const std::vector<Finding> &findings)
    {
        QString result = text;
        for (auto it = findings.rbegin(); it != findings.rend(); ++it)
            result.replace(it->offset, it->length, it->replacements.value(0));
        return result;
    }

private slots:
    void initTestCase()
    {
        if (!m_dictionary.open(morphology::Dictionary::defaultPath())) {
#ifdef PELLAVINE_HAS_MORPHOLOGY
            QFAIL("the morphology was built but does not open");
#else
            QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
#endif
        }
    }

    void slipsSetRight_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("rule");
        QTest::newRow("adjective's gender") << "Это красивый машина." << "Это красивая машина." << "LOCAL_AGREEMENT";
        QTest::newRow("another sentence after") << "Я купила новый сумку. Мне нравится." << "Я купила новую сумку. Мне нравится." << "LOCAL_AGREEMENT";
        QTest::newRow("two before the noun") << "Мой новый квартира большая." << "Моя новая квартира большая." << "LOCAL_AGREEMENT";
        QTest::newRow("case after a preposition, kept") << "Мы были в старом школе." << "Мы были в старой школе." << "LOCAL_AGREEMENT";
        QTest::newRow("a capital kept") << "Новый книга лежит на столе." << "Новая книга лежит на столе." << "LOCAL_AGREEMENT";
        QTest::newRow("genitive after без") << "Я пью чай без сахар." << "Я пью чай без сахара." << "LOCAL_PREPOSITION_CASE";
        QTest::newRow("dative after к") << "Мы идём к врач." << "Мы идём к врачу." << "LOCAL_PREPOSITION_CASE";
        QTest::newRow("a name after из") << "Он приехал из Германия." << "Он приехал из Германии." << "LOCAL_PREPOSITION_CASE";
        QTest::newRow("after two") << "У меня две сестра." << "У меня две сестры." << "LOCAL_NUMERAL_NOUN";
        QTest::newRow("after five") << "Прошло пять минута." << "Прошло пять минут." << "LOCAL_NUMERAL_NOUN";
        QTest::newRow("after a figure") << "Это стоит 25 рубль." << "Это стоит 25 рублей." << "LOCAL_NUMERAL_NOUN";
        QTest::newRow("a pronoun's person") << "Мы живёт в Москве." << "Мы живём в Москве." << "LOCAL_SUBJECT_VERB";
        QTest::newRow("не between") << "Они не понимает." << "Они не понимают." << "LOCAL_SUBJECT_VERB";
        QTest::newRow("past tense gender") << "Она уже пришёл домой." << "Она уже пришла домой." << "LOCAL_SUBJECT_VERB";
        QTest::newRow("past tense with a noun") << "Бабушка позвонил вечером." << "Бабушка позвонила вечером." << "LOCAL_SUBJECT_VERB";
        QTest::newRow("-ться after a subject") << "Он учиться в университете." << "Он учится в университете." << "LOCAL_TSYA_TSYA";
        QTest::newRow("-ться after мне") << "Мне нравиться музыка." << "Мне нравится музыка." << "LOCAL_TSYA_TSYA";
        QTest::newRow("-тся after хочет") << "Она хочет научится плавать." << "Она хочет научиться плавать." << "LOCAL_TSYA_TSYA";
        QTest::newRow("-тся after надо") << "Надо торопится." << "Надо торопиться." << "LOCAL_TSYA_TSYA";
        QTest::newRow("the noun after a preposition and an adjective") << "Мы говорили о новом фильма."
                                                                     << "Мы говорили о новом фильме."
                                                                     << "LOCAL_PREPOSITION_CASE";
        QTest::newRow("the adjective's usual word") << "У нас большая дом." << "У нас большой дом." << "LOCAL_AGREEMENT";
    }

    void slipsSetRight()
    {
        QFETCH(QString, written);
        QFETCH(QString, right);
        QFETCH(QString, rule);
        const std::vector<Finding> findings = grammar::checkRussianGrammar(written, m_dictionary);
        QVERIFY2(!findings.empty(), qPrintable(written));
        QCOMPARE(findings.front().ruleId, rule);
        QVERIFY(findings.front().local);
        QCOMPARE(corrected(written, findings), right);
    }

    // Correct Russian of the same shapes, and what a rule could mistake.
    void rightLeftAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("agreement") << "Моя старая подруга живёт в большом городе.";
        QTest::newRow("a genitive after a noun") << "Номер нашего заказа у вас.";
        QTest::newRow("after two, a plural adjective") << "На столе два новых стола.";
        QTest::newRow("в гости") << "Мы пошли в гости к друзьям.";
        QTest::newRow("a list of subjects") << "Мама и папа ушли на работу.";
        QTest::newRow("a possessive after its noun") << "Муж твой свободен.";
        QTest::newRow("друг другу") << "Они помогают друг другу.";
        QTest::newRow("что такое") << "Что такое дружба?";
        QTest::newRow("an address") << "О люди! Что вы делаете?";
        QTest::newRow("a dash between") << "Красивая и добрая - диво.";
        QTest::newRow("years") << "Это было в 2020 году.";
        QTest::newRow("a figure after от") << "Цены от 5 рублей.";
        QTest::newRow("the infinitive after хочет") << "Она хочет учиться.";
        QTest::newRow("the third person after он") << "Он учится хорошо.";
        QTest::newRow("a name for a man") << "Вчера Никита пришёл поздно.";
        QTest::newRow("adjectives joined by и") << "В восточной и западной частях страны.";
        QTest::newRow("nouns joined by и") << "Со своими особыми объектом и методом.";
        QTest::newRow("a heading after a figure") << "3 Упражнение на сложение.";
        QTest::newRow("capitals") << "ДЛЯ НЕЕ НЕ ПРЕДОСТАВЛЯЕТСЯ ГАРАНТИИ.";
        QTest::newRow("что за") << "Что за птица этот соловей?";
        QTest::newRow("a possessive standing for its noun") << "Не ударили бы в твои дубиной.";
        QTest::newRow("a preposition, an adjective, a noun in -у") << "Мы гуляли в тёмном лесу.";
        QTest::newRow("a genitive after a prepositional phrase") << "Мы говорили о новом фильме режиссёра.";
        QTest::newRow("the infinitive of a verb before") << "Станет ли он учиться?";
        QTest::newRow("a list with adjectives") << "Голубой пилот и розовая девушка затянули песню.";
        QTest::newRow("English") << "This is a good book.";
        QTest::newRow("empty") << "";
    }

    void rightLeftAlone()
    {
        QFETCH(QString, text);
        const std::vector<Finding> findings = grammar::checkRussianGrammar(text, m_dictionary);
        QVERIFY2(findings.empty(), qPrintable(findings.empty() ? QString() : findings.front().ruleId + u' '
                                                   + text.mid(findings.front().offset, findings.front().length)));
    }
};

QTEST_GUILESS_MAIN(RussianRulesTest)
#include "tst_russianrules.moc"
