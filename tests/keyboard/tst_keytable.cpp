#include "keytable.h"

#include <QSet>
#include <QTest>

#include <cstdio>

using keyboard::KeyKind;

class KeyTableTest : public QObject
{
    Q_OBJECT

private slots:
    void hasEveryLetterOnce();
    void letterCaptionsAreTheirCapitals();
    void tabOrderIsOneToSixtySeven();
    void namesAreUniqueAndFindable();
    void keysStayInsideTheClientArea();
    void rowsReadAsOnATypewriter_data();
    void rowsReadAsOnATypewriter();
};

void KeyTableTest::hasEveryLetterOnce()
{
    QSet<char16_t> letters;
    int keys = 0;
    for (const auto &key : keyboard::keyTable()) {
        if (key.kind != KeyKind::Panel)
            ++keys;
        if (key.kind == KeyKind::Letter)
            letters.insert(key.character);
    }
    QCOMPARE(keys, 65);
    QCOMPARE(letters.size(), 33);
    for (char16_t c = u'а'; c <= u'я'; ++c)
        QVERIFY2(letters.contains(c), qPrintable(QString(QChar(c))));
    QVERIFY(letters.contains(u'ё'));
    QCOMPARE(keyboard::key(keyboard::KeyId::Yo).name, "Button2");
}

void KeyTableTest::letterCaptionsAreTheirCapitals()
{
    for (const auto &key : keyboard::keyTable()) {
        if (key.kind == KeyKind::Letter)
            QCOMPARE(key.captionText(), QString(QChar(key.character)).toUpper());
    }
}

void KeyTableTest::tabOrderIsOneToSixtySeven()
{
    QSet<int> orders;
    for (const auto &key : keyboard::keyTable())
        orders.insert(key.tabOrder);
    QCOMPARE(orders.size(), 67);
    QCOMPARE(*std::min_element(orders.begin(), orders.end()), 1);
    QCOMPARE(*std::max_element(orders.begin(), orders.end()), 67);
    QCOMPARE(keyboard::findKey(u"Panel1")->tabOrder, 61);
    QCOMPARE(keyboard::findKey(u"Panel2")->tabOrder, 62);
}

void KeyTableTest::namesAreUniqueAndFindable()
{
    QSet<QString> names;
    for (const auto &key : keyboard::keyTable()) {
        names.insert(key.objectName());
        QCOMPARE(keyboard::findKey(key.objectName()), &key);
    }
    QCOMPARE(names.size(), 67);
    QCOMPARE(keyboard::findKey(u"key1"), nullptr); // "Key1" is spelled with a capital
}

void KeyTableTest::keysStayInsideTheClientArea()
{
    const QRect area(0, 136, 757, 380 - 136);
    for (const auto &key : keyboard::keyTable())
        QVERIFY2(area.contains(QRect(key.left, key.top, key.width, key.height)), key.name);
}

void KeyTableTest::rowsReadAsOnATypewriter_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("captions");
    QTest::newRow("digits") << 136 << u"Ё 1 2 3 4 5 6 7 8 9 0 - , Backspace"_qs;
    QTest::newRow("upper letters") << 183 << u"Tab Й Ц У К Е Н Г Ш Щ З Х Ъ ? !"_qs;
    QTest::newRow("home row") << 230 << u"Caps_Lock_(Off) Ф Ы В А П Р О Л Д Ж Э Enter"_qs;
    QTest::newRow("lower letters") << 277 << u"Shift(Off) Я Ч С М И Т Ь Б Ю . Shift(Off)"_qs;
    QTest::newRow("commands") << 324 << u"Clear_All Copy Cut Space Paste Copy_All Undo"_qs;
    QTest::newRow("arrows") << 344 << u"< v >"_qs;
}

void KeyTableTest::rowsReadAsOnATypewriter()
{
    QFETCH(int, top);
    QFETCH(QString, captions);
    std::vector<std::pair<int, QString>> row;
    for (const auto &key : keyboard::keyTable()) {
        if (key.top == top)
            row.emplace_back(key.left, key.captionText().replace(u' ', u'_'));
    }
    std::sort(row.begin(), row.end());
    QStringList read;
    for (const auto &entry : row)
        read << entry.second;
    QCOMPARE(read.join(u' '), captions);
}

// "--dump-keys" prints each key's object name, place and letter ("-" for
// other keys), for the end-to-end script to click keys where the program
// puts them.
int main(int argc, char **argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--dump-keys") == 0) {
        for (const auto &key : keyboard::keyTable()) {
            const QByteArray letter = key.kind == keyboard::KeyKind::Letter ? QString(QChar(key.character)).toUtf8()
                                                                            : QByteArray("-");
            std::printf("%s %d %d %d %d %s\n", key.name, key.left, key.top, key.width, key.height, letter.constData());
        }
        return 0;
    }
    KeyTableTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keytable.moc"
