#include "keychooser.h"
#include "keysyms.h"
#include "typedtext.h"

#include <QTest>

using typeinto::KeyChoice;
using typeinto::KeyChooser;
using typeinto::KeyLevels;
using typeinto::Keymap;
using typeinto::Keysym;
using typeinto::Stroke;
using typeinto::TypedText;
using Keysyms = std::vector<Keysym>;
using Strokes = std::vector<Stroke>;

Q_DECLARE_METATYPE(Keysyms)
Q_DECLARE_METATYPE(KeyLevels)
Q_DECLARE_METATYPE(Strokes)

namespace {

// A US layout's few keys, as the X server maps them, and three spare keycodes.
Keymap usLayout(std::vector<int> spare = {93, 97, 120})
{
    Keymap map;
    map.minKeycode = 8;
    map.keys.resize(248);
    const auto put = [&](int keycode, Keysym plain, Keysym shifted) { map.keys[std::size_t(keycode - 8)] = {plain, shifted}; };
    put(10, '1', '!');
    put(38, 'a', 'A');
    put(22, 0xff08, 0xff08); // BackSpace
    put(36, 0xff0d, 0xff0d); // Return
    put(60, '.', '>');
    put(59, ',', '<');
    put(65, ' ', ' ');
    put(20, '-', '_');
    put(61, '/', '?');
    put(30, 'u', 'U');
    put(21, '=', '+');
    put(18, '9', '(');
    put(21 + 200, '+', '+'); // a later key with "+" plain: plain before Shift
    map.spare = std::move(spare);
    return map;
}

Stroke characters(const QString &text)
{
    return {Stroke::Kind::Characters, text};
}

} // namespace

class KeyChooserTest : public QObject
{
    Q_OBJECT

private slots:
    void keysymsOfCharacters_data()
    {
        QTest::addColumn<uint>("character");
        QTest::addColumn<Keysym>("first");
        QTest::addColumn<Keysym>("second");
        QTest::newRow("a Latin letter is its own keysym") << uint('a') << Keysym('a') << Keysym(0);
        QTest::newRow("п is Cyrillic_pe, then U+043F") << uint(0x43f) << Keysym(0x6d0) << Keysym(0x100043f);
        QTest::newRow("П is Cyrillic_PE") << uint(0x41f) << Keysym(0x6f0) << Keysym(0x100041f);
        QTest::newRow("ё is Cyrillic_io") << uint(0x451) << Keysym(0x6a3) << Keysym(0x1000451);
        QTest::newRow("« is guillemotleft (Latin-1)") << uint(0xab) << Keysym(0xab) << Keysym(0);
        QTest::newRow("the dash is emdash") << uint(0x2014) << Keysym(0xaa9) << Keysym(0x1002014);
        QTest::newRow("the stress mark has only its Unicode keysym") << uint(0x301) << Keysym(0x1000301) << Keysym(0);
        QTest::newRow("a character past the BMP") << uint(0x1f600) << Keysym(0x101f600) << Keysym(0);
        QTest::newRow("a tab is a key, not a character") << uint('\t') << Keysym(0) << Keysym(0);
        QTest::newRow("a lone surrogate has none") << uint(0xd800) << Keysym(0) << Keysym(0);
    }
    void keysymsOfCharacters()
    {
        QFETCH(uint, character);
        QFETCH(Keysym, first);
        QFETCH(Keysym, second);
        Keysyms expected;
        for (Keysym k : {first, second}) {
            if (k)
                expected.push_back(k);
        }
        QCOMPARE(typeinto::keysymsOf(char32_t(character)), expected);
    }

    void lentLevels_data()
    {
        QTest::addColumn<uint>("character");
        QTest::addColumn<KeyLevels>("levels");
        QTest::addColumn<bool>("shift");
        QTest::newRow("п: п and П on one key") << uint(0x43f) << KeyLevels{0x6d0, 0x6f0} << false;
        QTest::newRow("П: the same key with Shift") << uint(0x41f) << KeyLevels{0x6d0, 0x6f0} << true;
        QTest::newRow("the dash on both levels") << uint(0x2014) << KeyLevels{0xaa9, 0xaa9} << false;
        QTest::newRow("№ on both levels") << uint(0x2116) << KeyLevels{0x6b0, 0x6b0} << false;
    }
    void lentLevels()
    {
        QFETCH(uint, character);
        QFETCH(KeyLevels, levels);
        QFETCH(bool, shift);
        QCOMPARE(typeinto::levelsToLend(char32_t(character)), levels);
        QCOMPARE(typeinto::shiftedOnLentKey(char32_t(character)), shift);
    }

    void layoutKeysFirst_data()
    {
        QTest::addColumn<uint>("character");
        QTest::addColumn<int>("keycode");
        QTest::addColumn<bool>("shift");
        QTest::newRow("a plain") << uint('a') << 38 << false;
        QTest::newRow("A with Shift") << uint('A') << 38 << true;
        QTest::newRow("! with Shift") << uint('!') << 10 << true;
        QTest::newRow("+ plain on a later key before Shift on an earlier one") << uint('+') << 221 << false;
        QTest::newRow("a space") << uint(' ') << 65 << false;
    }
    void layoutKeysFirst()
    {
        QFETCH(uint, character);
        QFETCH(int, keycode);
        QFETCH(bool, shift);
        KeyChooser chooser;
        chooser.setKeymap(usLayout());
        QCOMPARE(chooser.choose(char32_t(character)), (KeyChoice{keycode, shift, std::nullopt}));
        QVERIFY(!chooser.hasLent());
    }

    void spareKeyLentToWhatTheLayoutLacks()
    {
        KeyChooser chooser;
        chooser.setKeymap(usLayout());
        QCOMPARE(chooser.choose(U'п'), (KeyChoice{93, false, KeyLevels{0x6d0, 0x6f0}}));
        // Its capital, and п again, on the key already lent: nothing lent anew.
        QCOMPARE(chooser.choose(U'П'), (KeyChoice{93, true, std::nullopt}));
        QCOMPARE(chooser.choose(U'п'), (KeyChoice{93, false, std::nullopt}));
        QCOMPARE(chooser.choose(U'р'), (KeyChoice{97, false, KeyLevels{0x6d2, 0x6f2}}));
        QCOMPARE(chooser.lent(), (std::vector<int>{93, 97}));
    }

    void everySpareLentTheOneUsedLongestAgoGoesNext()
    {
        KeyChooser chooser;
        chooser.setKeymap(usLayout({93, 97}));
        chooser.choose(U'п'); // 93
        chooser.choose(U'р'); // 97
        chooser.choose(U'п'); // 93 used again: 97 is the oldest
        QCOMPARE(chooser.choose(U'и'), (KeyChoice{97, false, KeyLevels{0x6c9, 0x6e9}}));
        // р is no longer on a key: it takes 93, now the oldest.
        QCOMPARE(chooser.choose(U'р').keycode, 93);
    }

    void noSpareKeyNothingTypesTheCharacter()
    {
        KeyChooser chooser;
        chooser.setKeymap(usLayout({}));
        QVERIFY(!chooser.choose(U'п').found());
        QVERIFY(chooser.choose(U'a').found());
        QVERIFY(!chooser.choose(U'\t').found());
    }

    // What a switch held down holds back is counted before it is typed:
    // canType() says what choose() would, lending nothing.
    void canTypeAsChooseWouldLendingNothing()
    {
        for (const std::vector<int> &spare : {std::vector<int>{}, std::vector<int>{93}}) {
            KeyChooser chooser;
            chooser.setKeymap(usLayout(spare));
            for (const char32_t c : {U'a', U'A', U'п', U'\u2014', U'\t', char32_t(0xd800)}) {
                const bool can = chooser.canType(c);
                QVERIFY(!chooser.hasLent());
                QCOMPARE(can, chooser.choose(c).found());
                chooser.givenBack();
            }
        }
    }

    void russianGroupHasTheLetters()
    {
        Keymap russian = usLayout();
        russian.keys[std::size_t(38 - 8)] = {0x6c6, 0x6e6}; // ф Ф where a is
        KeyChooser chooser;
        chooser.setKeymap(russian);
        QCOMPARE(chooser.choose(U'Ф'), (KeyChoice{38, true, std::nullopt}));
        // The Unicode keysym a layout may name the letter by is found too.
        russian.keys[std::size_t(30 - 8)] = {0x1000443, 0x1000423}; // у У
        chooser.setKeymap(russian);
        QCOMPARE(chooser.choose(U'у'), (KeyChoice{30, false, std::nullopt}));
    }

    void lentKeysOutliveANewKeymapUntilGivenBack()
    {
        KeyChooser chooser;
        chooser.setKeymap(usLayout());
        chooser.choose(U'п');
        chooser.choose(U'р');
        // The server's map now shows what was lent; someone else mapped 97 since.
        Keymap now = usLayout({120});
        now.keys[std::size_t(93 - 8)] = {0x6d0, 0x6f0};
        now.keys[std::size_t(97 - 8)] = {'x', 'X'};
        chooser.setKeymap(now);
        QCOMPARE(chooser.lent(), std::vector<int>{93});
        QCOMPARE(chooser.choose(U'п'), (KeyChoice{93, false, std::nullopt}));
        // A key lent is never taken for the layout's own.
        QCOMPARE(chooser.choose(U'x').keycode, 97);
        chooser.givenBack();
        QVERIFY(!chooser.hasLent());
        chooser.setKeymap(usLayout());
        QCOMPARE(chooser.choose(U'п'), (KeyChoice{93, false, KeyLevels{0x6d0, 0x6f0}}));
    }

    void editingKeysByKeysym()
    {
        KeyChooser chooser;
        chooser.setKeymap(usLayout());
        QCOMPARE(chooser.chooseKeysym(typeinto::keysyms::backSpace), (KeyChoice{22, false, std::nullopt}));
        QCOMPARE(chooser.chooseKeysym(typeinto::keysyms::returnKey), (KeyChoice{36, false, std::nullopt}));
        QVERIFY(!chooser.chooseKeysym(typeinto::keysyms::left).found());
    }

    void typedTextStrokes_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("replaceBefore");
        QTest::addColumn<Strokes>("strokes");
        QTest::addColumn<QString>("after");
        QTest::newRow("letters") << "" << u"привет"_qs << 0 << Strokes{characters(u"привет"_qs)} << u"привет"_qs;
        QTest::newRow("a taken word types only its rest")
            << u"Пр"_qs << u"Привет "_qs << 2 << Strokes{characters(u"ивет "_qs)} << u"Привет "_qs;
        QTest::newRow("a word taken for one begun otherwise")
            << u"пре"_qs << u"привет "_qs << 3 << Strokes{Stroke::key(Stroke::Kind::Backspace), characters(u"ивет "_qs)}
            << u"привет "_qs;
        QTest::newRow("a mark before a taken word's space")
            << u"мир "_qs << u", "_qs << 1 << Strokes{Stroke::key(Stroke::Kind::Backspace), characters(u", "_qs)}
            << u"мир, "_qs;
        QTest::newRow("Enter in the place of that space")
            << u"мир "_qs << u"\r\n"_qs << 1 << Strokes{Stroke::key(Stroke::Kind::Backspace), Stroke::key(Stroke::Kind::Return)}
            << u"мир\r\n"_qs;
        QTest::newRow("a phrase with a tab and a line break")
            << "" << u"a\tb\r\nc"_qs << 0
            << Strokes{characters("a"), Stroke::key(Stroke::Kind::Tab), characters("b"), Stroke::key(Stroke::Kind::Return),
                       characters("c")}
            << u"a\tb\r\nc"_qs;
        QTest::newRow("a line break is one Backspace")
            << u"a\r\n"_qs << "b" << 2 << Strokes{Stroke::key(Stroke::Kind::Backspace), characters("b")} << u"ab"_qs;
        QTest::newRow("a pair of surrogates is one Backspace")
            << u"a\U0001F600"_qs << "b" << 2 << Strokes{Stroke::key(Stroke::Kind::Backspace), characters("b")} << u"ab"_qs;
    }
    void typedTextStrokes()
    {
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(int, replaceBefore);
        QFETCH(Strokes, strokes);
        QFETCH(QString, after);
        TypedText typed;
        typed.type(before);
        const int caret = typed.caret();
        QCOMPARE(typed.type(text, replaceBefore), strokes);
        QCOMPARE(typed.before(), after);
        QCOMPARE(typed.caret(), caret - replaceBefore + text.size());
    }

    void typedTextForgetsAndGoesOn()
    {
        TypedText typed;
        typed.type(u"привет"_qs);
        typed.backspace();
        QCOMPARE(typed.before(), u"приве"_qs);
        // The stress mark after the vowel two back: the arrows there and back.
        QCOMPARE(typed.typeBack(u"\u0301"_qs, 0), Strokes{characters(u"\u0301"_qs)});
        QCOMPARE(typed.typeBack(u"\u0301"_qs, 2),
                 (Strokes{Stroke::key(Stroke::Kind::Left, 2), characters(u"\u0301"_qs), Stroke::key(Stroke::Kind::Right, 2)}));
        QCOMPARE(typed.before(), u"прив\u0301е\u0301"_qs);
        const int caret = typed.caret();
        typed.forget();
        QCOMPARE(typed.before(), QString());
        QVERIFY(typed.caret() > caret); // a place of the window before never matches
        // Backspace past what was typed here moves the caret back all the same.
        typed.type("ab");
        const int afterAb = typed.caret();
        typed.type(QString(), 3);
        QCOMPARE(typed.before(), QString());
        QCOMPARE(typed.caret(), afterAb - 3);
    }
};

QTEST_GUILESS_MAIN(KeyChooserTest)
#include "tst_keychooser.moc"
