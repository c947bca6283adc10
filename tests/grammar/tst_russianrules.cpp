// The Russian grammar rules of our own, on the morphology the build made:
// every rule's examples (each slip found and set right by the first
// replacement, each right sentence left alone), every exception keeping its
// example unmarked, and what no rule should mark.
#include "morphdictionary.h"
#include "rules/rule.h"
#include "russianrules.h"

#include <QSet>
#include <QTest>

using grammar::Finding;
using grammar::rules::Rule;

class RussianRulesTest : public QObject
{
    Q_OBJECT

private:
    morphology::Dictionary m_dictionary;

    // The sentence with every finding's first replacement made.
    static QString corrected(const QString &text, const std::vector<Finding> &findings)
    {
        QString result = text;
        for (auto it = findings.rbegin(); it != findings.rend(); ++it)
            result.replace(it->offset, it->length, it->replacements.value(0));
        return result;
    }

    static QString described(const QString &text, const std::vector<Finding> &findings)
    {
        return findings.empty() ? QString()
                                : findings.front().ruleId + u' ' + text.mid(findings.front().offset, findings.front().length);
    }

    // `written` checked by all the rules: left alone where `right` is
    // empty, else first marked by `rule`, whose replacements make `right`.
    void checkMarks(const QString &written, const QString &right, const QString &rule)
    {
        const std::vector<Finding> findings = grammar::checkRussianGrammar(written, m_dictionary);
        if (right.isEmpty()) {
            QVERIFY2(findings.empty(), qPrintable(described(written, findings)));
            return;
        }
        QVERIFY2(!findings.empty(), qPrintable(written));
        QCOMPARE(findings.front().ruleId, rule);
        QVERIFY(findings.front().local);
        QCOMPARE(corrected(written, findings), right);
    }

    static const Rule *ruleNamed(const QString &id)
    {
        for (const Rule *rule : grammar::rules::russianRules()) {
            if (id == QLatin1String(rule->id))
                return rule;
        }
        return nullptr;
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

    // Each rule is a unit: an id of its own, what it checks, slips it sets
    // right and right sentences it leaves alone.
    void rulesAreUnits()
    {
        QSet<QString> ids;
        for (const Rule *rule : grammar::rules::russianRules()) {
            ids.insert(QLatin1String(rule->id));
            QVERIFY2(rule->description && *rule->description, rule->id);
            QVERIFY2(std::any_of(rule->examples.begin(), rule->examples.end(), [](const auto &e) { return e.corrected; }),
                     rule->id);
            for (const auto &exception : rule->exceptions)
                QVERIFY2(exception.why && exception.applies && exception.example, rule->id);
        }
        QCOMPARE(ids.size(), qsizetype(grammar::rules::russianRules().size()));
    }

    void examples_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("right"); // empty: stays unmarked
        for (const Rule *rule : grammar::rules::russianRules()) {
            for (const auto &example : rule->examples) {
                const QString written = QString::fromUtf16(example.written);
                QTest::newRow(qPrintable(QString::fromLatin1(rule->id) + QStringLiteral(": ") + written))
                    << QString::fromLatin1(rule->id) << written
                    << (example.corrected ? QString::fromUtf16(example.corrected) : QString());
            }
        }
    }

    void examples()
    {
        QFETCH(QString, rule);
        QFETCH(QString, written);
        QFETCH(QString, right);
        checkMarks(written, right, rule);
    }

    // Each exception keeps its example unmarked by its rule, and is what
    // keeps it so: the rule without it marks the example (which another
    // rule may be the one to set right).
    void exceptions_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<int>("exception");
        for (const Rule *rule : grammar::rules::russianRules()) {
            for (std::size_t i = 0; i < rule->exceptions.size(); ++i)
                QTest::newRow(qPrintable(QString::fromLatin1(rule->id) + QStringLiteral(": ") + QString::fromUtf8(rule->exceptions[i].why)))
                    << QString::fromLatin1(rule->id) << int(i);
        }
    }

    void exceptions()
    {
        QFETCH(QString, rule);
        QFETCH(int, exception);
        const Rule *own = ruleNamed(rule);
        QVERIFY(own);
        const QString example = QString::fromUtf16(own->exceptions[std::size_t(exception)].example);
        const grammar::rules::Tokens tokens = grammar::rules::tokensOf(example, m_dictionary);
        std::vector<Finding> findings;
        own->check(*own, tokens, m_dictionary, findings);
        QVERIFY2(findings.empty(), qPrintable(described(example, findings)));
        std::vector<grammar::rules::Exception> others(own->exceptions.begin(), own->exceptions.end());
        others.erase(others.begin() + exception);
        Rule without = *own;
        without.exceptions = others;
        std::vector<Finding> marked;
        without.check(without, tokens, m_dictionary, marked);
        QVERIFY2(!marked.empty(), qPrintable(example));
    }

    // A word Place Stress Marks has marked is one word to every rule, read
    // without its marks; the marks of the words left as they are stay.
    void stressMarks_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("right"); // empty: stays unmarked
        QTest::addColumn<QString>("rule");
        QTest::newRow("agreement") << u"Это краси\u0301вый маши\u0301на."_qs << u"Это красивая маши\u0301на."_qs
                                   << "LOCAL_AGREEMENT";
        QTest::newRow("a verb's person") << u"Мы живё\u0301т в Москве\u0301."_qs << u"Мы живём в Москве\u0301."_qs
                                         << "LOCAL_SUBJECT_VERB";
        QTest::newRow("a preposition's case") << u"Я пью чай без са\u0301хар."_qs << u"Я пью чай без сахара."_qs
                                              << "LOCAL_PREPOSITION_CASE";
        QTest::newRow("a comma, the marks kept") << u"Я ду\u0301маю что он прав."_qs << u"Я ду\u0301маю, что он прав."_qs
                                                 << "LOCAL_COMMA_CLAUSE";
        QTest::newRow("a secondary stress") << u"Это краси\u0300вый маши\u0301на."_qs << u"Это красивая маши\u0301на."_qs
                                            << "LOCAL_AGREEMENT";
        QTest::newRow("right, marked throughout") << u"Моя\u0301 ста\u0301рая подру\u0301га живёт в большо\u0301м го\u0301роде."_qs
                                                  << QString() << QString();
        QTest::newRow("a mark after the last letter") << u"Мы пошли\u0301 в го\u0301сти."_qs << QString() << QString();
    }

    void stressMarks()
    {
        QFETCH(QString, written);
        QFETCH(QString, right);
        QFETCH(QString, rule);
        checkMarks(written, right, rule);
    }

    // What no rule is about: marks, shouts, another language, nothing.
    void rightLeftAlone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a dash between") << "Красивая и добрая - диво.";
        QTest::newRow("capitals") << "ДЛЯ НЕЕ НЕ ПРЕДОСТАВЛЯЕТСЯ ГАРАНТИИ.";
        QTest::newRow("English") << "This is a good book.";
        QTest::newRow("empty") << "";
    }

    void rightLeftAlone()
    {
        QFETCH(QString, text);
        const std::vector<Finding> findings = grammar::checkRussianGrammar(text, m_dictionary);
        QVERIFY2(findings.empty(), qPrintable(described(text, findings)));
    }
};

QTEST_GUILESS_MAIN(RussianRulesTest)
#include "tst_russianrules.moc"
