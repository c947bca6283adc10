#include "keyhints.h"
#include "physicallayout.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

using keyboard::PhysicalLayout;

namespace {

const QString xkbRussian = QStringLiteral("/usr/share/X11/xkb/symbols/ru");

// Keysym names the Russian sections use, and their characters.
QHash<QString, QChar> keysyms()
{
    QHash<QString, QChar> names{
        {"exclam", u'!'},     {"quotedbl", u'"'},   {"numbersign", u'#'}, {"asterisk", u'*'},
        {"colon", u':'},      {"comma", u','},      {"period", u'.'},     {"semicolon", u';'},
        {"parenleft", u'('},  {"parenright", u')'}, {"minus", u'-'},      {"underscore", u'_'},
        {"equal", u'='},      {"plus", u'+'},       {"backslash", u'\\'}, {"bar", u'|'},
        {"slash", u'/'},      {"question", u'?'},   {"numerosign", u'№'}, {"percent", u'%'},
        {"at", u'@'},         {"ampersand", u'&'},  {"greater", u'>'},    {"less", u'<'},
        {"apostrophe", u'\''}, {"brokenbar", u'¦'},
    };
    for (char c = '0'; c <= '9'; ++c)
        names.insert(QString(QChar(c)), QChar(c));
    // Cyrillic_<name> in the order of the alphabet (а..я), then ё.
    const QStringList cyrillic = QString("a be ve ghe de ie zhe ze i shorti ka el em en o pe er es te u ef ha tse che "
                                         "sha shcha hardsign yeru softsign e yu ya")
                                     .split(u' ');
    for (int i = 0; i < cyrillic.size(); ++i) {
        names.insert("Cyrillic_" + cyrillic[i], QChar(u'а' + i));
        names.insert("Cyrillic_" + cyrillic[i].toUpper(), QChar(u'А' + i));
    }
    names.insert("Cyrillic_io", QChar(u'ё'));
    names.insert("Cyrillic_IO", QChar(u'Ё'));
    return names;
}

// The qwerty aliases the phonetic sections use for the letter keys.
QString position(const QString &name)
{
    static const QHash<QString, QString> aliases = [] {
        QHash<QString, QString> a;
        const QString rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        const QString prefixes[] = {"AD", "AC", "AB"};
        for (int r = 0; r < 3; ++r) {
            for (int i = 0; i < rows[r].size(); ++i)
                a.insert(QString("Lat") + rows[r][i], prefixes[r] + QString::number(i + 1).rightJustified(2, u'0'));
        }
        return a;
    }();
    return aliases.value(name, name);
}

using Section = QHash<QString, keyboard::KeyCharacters>;

// Levels 1 and 2 of every key of one section of symbols/ru, with the
// sections it includes from the same file (other files are not read).
Section readSection(const QString &file, const QString &name)
{
    const qsizetype start = file.indexOf(QRegularExpression("xkb_symbols\\s+\"" + name + "\""));
    if (start < 0)
        return {};
    const qsizetype end = file.indexOf(QStringLiteral("\n};"), start);
    const QString body = file.mid(start, end - start);
    Section keys;
    static const QRegularExpression include(QStringLiteral("include\\s+\"ru\\((\\w+)\\)\""));
    for (const auto &m : include.globalMatch(body)) {
        const Section included = readSection(file, m.captured(1));
        for (auto it = included.cbegin(); it != included.cend(); ++it)
            keys.insert(it.key(), it.value());
    }
    static const QRegularExpression key(QStringLiteral("key\\s*<(\\w+)>\\s*\\{\\s*\\[\\s*(\\w+)\\s*,\\s*(\\w+)"));
    const QHash<QString, QChar> names = keysyms();
    for (const auto &m : key.globalMatch(body)) {
        keyboard::KeyCharacters characters;
        characters.plain = names.value(m.captured(2)).unicode();
        characters.shifted = names.value(m.captured(3)).unicode();
        if (!characters.plain || !characters.shifted)
            qWarning("unknown keysym in %s: %s %s", qPrintable(name), qPrintable(m.captured(2)), qPrintable(m.captured(3)));
        keys.insert(position(m.captured(1)), characters);
    }
    return keys;
}

} // namespace

class PhysicalLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void matchesTheInstalledXkbData_data();
    void matchesTheInstalledXkbData();
    void keycodesFollowThePositions();
    void fixKeyboardLayout_data();
    void fixKeyboardLayout();
    void everyLetterShowsItsKey_data();
    void everyLetterShowsItsKey();
};

void PhysicalLayoutTest::matchesTheInstalledXkbData_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<QString>("section");
    QTest::newRow("ЙЦУКЕН is the default section, winkeys") << int(PhysicalLayout::Jcuken) << "winkeys";
    QTest::newRow("phonetic YaWerT") << int(PhysicalLayout::PhoneticYawert) << "phonetic";
    QTest::newRow("phonetic Windows") << int(PhysicalLayout::PhoneticWindows) << "phonetic_winkeys";
}

// Every key of the section, and every key of ours, the same on both levels.
void PhysicalLayoutTest::matchesTheInstalledXkbData()
{
    QFETCH(int, layout);
    QFETCH(QString, section);
    QFile file(xkbRussian);
    if (!file.open(QIODevice::ReadOnly))
        QSKIP("xkb-data is not installed");
    const Section keys = readSection(QString::fromUtf8(file.readAll()), section);
    QVERIFY(keys.size() >= 47);
    for (const keyboard::PositionRow &row : keyboard::positionTable()) {
        const keyboard::KeyCharacters ours = row.in(PhysicalLayout(layout));
        const keyboard::KeyCharacters theirs = keys.value(QString::fromLatin1(row.position));
        QVERIFY2(ours.plain == theirs.plain && ours.shifted == theirs.shifted,
                 qPrintable(QString("%1: ours %2%3, xkb %4%5").arg(row.position, QChar(ours.plain), QChar(ours.shifted),
                                                                   QChar(theirs.plain), QChar(theirs.shifted))));
    }
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        bool found = false;
        for (const keyboard::PositionRow &row : keyboard::positionTable())
            found = found || it.key() == QLatin1String(row.position);
        QVERIFY2(found, qPrintable("xkb has a key we lack: " + it.key()));
    }
}

void PhysicalLayoutTest::keycodesFollowThePositions()
{
    // Evdev codes + 8, as X11 and Wayland report them.
    QCOMPARE(keyboard::rowForKeycode(24)->position, "AD01"); // Q, Й
    QCOMPARE(keyboard::rowForKeycode(38)->position, "AC01"); // A, Ф
    QCOMPARE(keyboard::rowForKeycode(52)->position, "AB01"); // Z, Я
    QCOMPARE(keyboard::rowForKeycode(49)->position, "TLDE"); // `, Ё
    QCOMPARE(keyboard::rowForKeycode(9), nullptr);           // Escape
    QCOMPARE(keyboard::rowForUsCharacter(u'G')->jcuken.plain, u'п');
    QCOMPARE(keyboard::rowForUsCharacter(u'?')->position, "AB10");
}

void PhysicalLayoutTest::fixKeyboardLayout_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("fixed");
    QTest::newRow("Latin typed for Russian") << "Ghbdtn" << u"Привет"_qs;
    QTest::newRow("Russian typed for English") << u"Руддщ"_qs << "Hello";
    QTest::newRow("punctuation follows its key") << "Ghbdtn? Rfr ltkf/" << u"Привет, Как дела."_qs;
    QTest::newRow("no counterpart stays") << u"Ghbdtn 42 €"_qs << u"Привет 42 €"_qs;
    QTest::newRow("ё and the comma key") << "`krf" << u"ёлка"_qs;
    QTest::newRow("empty") << "" << "";
}

void PhysicalLayoutTest::fixKeyboardLayout()
{
    QFETCH(QString, typed);
    QTEST(keyboard::fixKeyboardLayout(typed), "fixed");
}

QTEST_APPLESS_MAIN(PhysicalLayoutTest)
#include "tst_physicallayout.moc"

void PhysicalLayoutTest::everyLetterShowsItsKey_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("ЙЦУКЕН") << int(PhysicalLayout::Jcuken);
    QTest::newRow("YaWerT") << int(PhysicalLayout::PhoneticYawert);
    QTest::newRow("Windows phonetic") << int(PhysicalLayout::PhoneticWindows);
    QTest::newRow("transliteration") << int(PhysicalLayout::Transliteration);
}

// Each of the 33 letters' keys shows what types it, ё and ъ included.
void PhysicalLayoutTest::everyLetterShowsItsKey()
{
    QFETCH(int, layout);
    QString letters = QStringLiteral("абвгдежзийклмнопрстуфхцчшщъыьэюя");
    letters += QChar(0x0451);
    for (QChar letter : letters)
        QVERIFY2(!keyboard::latinHint(PhysicalLayout(layout), letter.unicode()).isEmpty(),
                 qPrintable(QString(letter)));
    if (PhysicalLayout(layout) == PhysicalLayout::PhoneticYawert) {
        QCOMPARE(keyboard::latinHint(PhysicalLayout(layout), u'ё'), QString("#"));
        QCOMPARE(keyboard::latinHint(PhysicalLayout(layout), u'ъ'), QString("%"));
    }
}
