#include "keytable.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstdio>

using keyboard::KeyKind;

namespace {

// The rows as they read on screen, left to right, each key by its caption
// (spaces in it as "_", a panel as "[panel]"): every key stands in one.
struct TypewriterRow {
    const char *what;
    int top;
    const char16_t *captions;
};
const TypewriterRow typewriterRows[] = {
    {"digits", 136, u"Ё 1 2 3 4 5 6 7 8 9 0 - , Backspace"},
    {"upper letters", 183, u"Tab Й Ц У К Е Н Г Ш Щ З Х Ъ ? !"},
    {"home row", 230, u"Caps_Lock_(Off) Ф Ы В А П Р О Л Д Ж Э Enter"},
    {"lower letters", 277, u"Shift(Off) Я Ч С М И Т Ь Б Ю . Shift(Off)"},
    {"up arrow between the panels", 323, u"[panel] ^ [panel]"},
    {"commands", 324, u"Clear_All Copy Cut Space Paste Copy_All Undo"},
    {"arrows", 344, u"< v >"},
};

} // namespace

class KeyTableTest : public QObject
{
    Q_OBJECT

private slots:
    void hasEveryLetterOnce();
    void letterCaptionsAreTheirCapitals();
    void tabOrderNumbersEveryKeyOnce();
    void namesAreUniqueAndFindable();
    void keysStayInsideTheClientArea();
    void rowsReadAsOnATypewriter_data();
    void rowsReadAsOnATypewriter();
    void everyKeyStandsInARow();
};

// The 33 letters of the alphabet, each on one key and no other letter.
void KeyTableTest::hasEveryLetterOnce()
{
    QSet<char16_t> letters;
    for (const auto &key : keyboard::keyTable()) {
        if (key.kind != KeyKind::Letter)
            continue;
        const char16_t c = key.character;
        QVERIFY2((c >= u'а' && c <= u'я') || c == u'ё', key.name);
        QVERIFY2(!letters.contains(c), key.name);
        letters.insert(c);
    }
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

// From 1 to the number of keys, each number once.
void KeyTableTest::tabOrderNumbersEveryKeyOnce()
{
    QSet<int> orders;
    for (const auto &key : keyboard::keyTable()) {
        QVERIFY2(!orders.contains(key.tabOrder), key.name);
        orders.insert(key.tabOrder);
    }
    QCOMPARE(*std::min_element(orders.begin(), orders.end()), 1);
    QCOMPARE(*std::max_element(orders.begin(), orders.end()), int(keyboard::keyTable().size()));
    QCOMPARE(keyboard::findKey(u"Panel1")->tabOrder, 61);
    QCOMPARE(keyboard::findKey(u"Panel2")->tabOrder, 62);
}

void KeyTableTest::namesAreUniqueAndFindable()
{
    QSet<QString> names;
    for (const auto &key : keyboard::keyTable()) {
        QVERIFY2(!names.contains(key.objectName()), key.name);
        names.insert(key.objectName());
        QCOMPARE(keyboard::findKey(key.objectName()), &key);
    }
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
    for (const TypewriterRow &row : typewriterRows)
        QTest::newRow(row.what) << row.top << QString::fromUtf16(row.captions);
}

void KeyTableTest::rowsReadAsOnATypewriter()
{
    QFETCH(int, top);
    QFETCH(QString, captions);
    std::vector<std::pair<int, QString>> row;
    for (const auto &key : keyboard::keyTable()) {
        if (key.top == top)
            row.emplace_back(key.left, key.kind == KeyKind::Panel ? u"[panel]"_qs
                                                                  : key.captionText().replace(u' ', u'_'));
    }
    std::sort(row.begin(), row.end());
    QStringList read;
    for (const auto &entry : row)
        read << entry.second;
    QCOMPARE(read.join(u' '), captions);
}

// With the rows above read whole, no key is missing from them and none more.
void KeyTableTest::everyKeyStandsInARow()
{
    for (const auto &key : keyboard::keyTable()) {
        const bool inARow = std::any_of(std::begin(typewriterRows), std::end(typewriterRows),
                                        [&key](const TypewriterRow &row) { return row.top == key.top; });
        QVERIFY2(inARow, key.name);
    }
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
