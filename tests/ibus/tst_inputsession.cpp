#include "inputsession.h"
#include "transliteration.h"
#include "pellavinewords.h"
#include "wordhelp.h"

#include <QTemporaryDir>
#include <QTest>

using pellavineibus::FieldKind;
using pellavineibus::InputSession;
using pellavineibus::KeyEvent;
using pellavineibus::Reply;
using keyboard::PhysicalLayout;

namespace {

// Words of its own: candidates are the listed words beginning with the word
// begun (or all of them between words), corrections from a table.
class FakeWords : public pellavineibus::WordHelp
{
public:
    QStringList words;
    QHash<QString, QStringList> corrected;
    QStringList learned; // "previous word"
    QStringList learnedAfterComma; // the words learned with one comma before them

    QStringList candidates(const suggestions::WordContext &context, int count) const override
    {
        QStringList found;
        for (const QString &w : words) {
            if (w.startsWith(context.begun, Qt::CaseInsensitive) && found.size() < count)
                found << w;
        }
        return found;
    }
    void learn(const QString &word, const QString &previous, bool afterComma) override
    {
        learned << (previous + u' ' + word).trimmed();
        if (afterComma)
            learnedAfterComma << word;
    }
    bool spellingReady() const override { return true; }
    std::optional<QStringList> corrections(const QString &word, const spelling::Neighbours &) const override
    {
        if (!corrected.contains(word))
            return std::nullopt;
        return corrected.value(word);
    }
    void save() override {}
};

// The client's field, making the replies' edits and typing the keys passed
// on as a program does; it tells the text before the caret back when it
// `tells`, as GTK and Qt do after each change.
struct Field {
    explicit Field(InputSession &s, bool tellsText = true)
        : session(s)
        , tells(tellsText)
    {
    }

    InputSession &session;
    bool tells = true;
    QString text;
    QString preedit;
    QStringList candidates;
    QString label;

    void show(const Reply &reply)
    {
        for (const Reply::Step &step : reply.steps) {
            text.chop(step.deleteBefore);
            text += step.commit;
        }
        preedit = reply.preedit;
        candidates = reply.candidates;
        label = reply.label;
    }
    void tell()
    {
        if (tells)
            session.surroundingText(text, int(text.size()), int(text.size()));
    }
    bool press(const KeyEvent &key)
    {
        const Reply reply = session.key(key);
        show(reply);
        if (!reply.handled) {
            if (key.named == KeyEvent::Named::BackSpace)
                text.chop(1);
            else if (key.named == KeyEvent::Named::Return)
                text += u'\n';
            else if (key.named == KeyEvent::Named::None && !key.control && !key.alt)
                text += key.text;
        }
        KeyEvent release = key;
        release.release = true;
        session.key(release);
        tell();
        return reply.handled;
    }
    // Latin characters as typed on a US keyboard (Shift for capitals).
    void type(const QString &keys)
    {
        for (QChar c : keys) {
            KeyEvent key;
            key.text = QString(c);
            key.shift = c.isUpper();
            press(key);
        }
    }
    bool named(KeyEvent::Named name, bool control = false)
    {
        KeyEvent key;
        key.named = name;
        key.control = control;
        return press(key);
    }
    bool digit(int n, bool control = false)
    {
        KeyEvent key;
        key.text = QString::number(n);
        key.control = control;
        return press(key);
    }
    QString shown() const { return text + u'[' + preedit + u']'; }
};

FieldKind ordinaryField()
{
    FieldKind field;
    field.surroundingText = true;
    return field;
}

} // namespace

class InputSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void transliterationComposes_data();
    void transliterationComposes();
    void combinesInALongText();
    void keysNotTypedPassOn();
    void phoneticByKeyPosition();
    void backSpaceTakesTheComposedLetter();
    void takingAWord_data();
    void takingAWord();
    void takenWordsSpaceAndMarks_data();
    void takenWordsSpaceAndMarks();
    void wordsAfterTheKey();
    void digitsBetweenWordsAreDigits();
    void escapeClosesTheTable();
    void learnsWhatTheClientShows_data();
    void learnsWhatTheClientShows();
    void learnsTheCommaBetweenWords_data();
    void learnsTheCommaBetweenWords();
    void correctsTheWordBefore();
    void knownWordNeedsNoCorrection();
    void repairsTheLayout();
    void lateReportKeepsOurText();
    void outsideChangeIsTaken();
    void resetForgetsTheComposition();
    void realWords();
};

void InputSessionTest::transliterationComposes_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("preedit"); // what still waits for the next key
    QTest::newRow("a letter that may combine waits") << "s" << "с";
    QTest::newRow("sh") << "sh" << "ш";
    QTest::newRow("shh settles") << "shh" << "";
    QTest::newRow("shchi") << "shchi" << "";
    QTest::newRow("letters that cannot combine go in at once") << "privet" << "";
    QTest::newRow("a capital decides the case") << "ZHizn'" << "ь";
    QTest::newRow("soft sign then hard sign") << "ob''" << "";
    QTest::newRow("grave keeps letters apart") << "s`hema" << "";
    QTest::newRow("yo") << "jolka" << "";
}

void InputSessionTest::transliterationComposes()
{
    // Letter for letter what the window's mode writes.
    QFETCH(QString, keys);
    QFETCH(QString, preedit);
    InputSession session(PhysicalLayout::Transliteration);
    session.setField(ordinaryField());
    Field field(session);
    field.type(keys);
    QCOMPARE(field.text + field.preedit, keyboard::transliterateToCyrillic(keys));
    QCOMPARE(field.preedit, preedit);
}

void InputSessionTest::combinesInALongText()
{
    // The client tells more text than is kept: its end still agrees.
    InputSession session(PhysicalLayout::Transliteration);
    session.setField(ordinaryField());
    Field field(session);
    field.text = QString(1000, u'а') + u' ';
    field.tell();
    field.type(QStringLiteral("zh"));
    QCOMPARE(field.text.right(3) + field.preedit, QStringLiteral("а ж"));
}

void InputSessionTest::keysNotTypedPassOn()
{
    InputSession session(PhysicalLayout::Transliteration);
    Field field(session);
    field.type(QStringLiteral("nos"));
    QCOMPARE(field.shown(), QStringLiteral("но[с]"));
    // The space goes on to the program after the composed letter.
    KeyEvent space;
    space.text = QStringLiteral(" ");
    QVERIFY(!field.press(space));
    QCOMPARE(field.shown(), QStringLiteral("нос []"));
    field.type(QStringLiteral("12"));
    QCOMPARE(field.shown(), QStringLiteral("нос 12[]"));
    // A shortcut settles the letter first and goes on.
    field.type(QStringLiteral("s"));
    KeyEvent copy;
    copy.text = QStringLiteral("c");
    copy.control = true;
    QVERIFY(!field.press(copy));
    QCOMPARE(field.shown(), QStringLiteral("нос 12с[]"));
    // Shift alone changes nothing composed.
    field.type(QStringLiteral("s"));
    KeyEvent shift;
    shift.modifierOnly = true;
    QVERIFY(!field.press(shift));
    QCOMPARE(field.shown(), QStringLiteral("нос 12с[с]"));
}

void InputSessionTest::phoneticByKeyPosition()
{
    InputSession session(PhysicalLayout::PhoneticYawert);
    Field field(session);
    // The keys where a US keyboard has q, w, e, [ and =, whatever layout gives them.
    for (const auto &[keycode, text] : {std::pair{24, "a"}, {25, "z"}, {26, "e"}, {34, "["}, {21, "="}}) {
        KeyEvent key;
        key.text = QString::fromLatin1(text);
        key.x11Keycode = keycode;
        QVERIFY(field.press(key));
    }
    QCOMPARE(field.shown(), QStringLiteral("явешч[]"));
}

void InputSessionTest::backSpaceTakesTheComposedLetter()
{
    InputSession session(PhysicalLayout::Transliteration);
    Field field(session);
    field.type(QStringLiteral("as"));
    QVERIFY(field.named(KeyEvent::Named::BackSpace));
    QCOMPARE(field.shown(), QStringLiteral("а[]"));
    // The combination ended with it: h alone is х.
    field.type(QStringLiteral("h"));
    QCOMPARE(field.shown(), QStringLiteral("ах[]"));
    // Nothing composed: the program deletes.
    QVERIFY(!field.named(KeyEvent::Named::BackSpace));
    QCOMPARE(field.shown(), QStringLiteral("а[]"));
}

void InputSessionTest::takingAWord_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("how"); // 0: the digit, 1: Ctrl+digit, 2: Tab
    QTest::addColumn<QString>("shown");
    QTest::newRow("1") << "pr" << 0 << "привет[ ]";
    QTest::newRow("Ctrl+1") << "pr" << 1 << "привет[ ]";
    QTest::newRow("Tab") << "pr" << 2 << "привет[ ]";
    QTest::newRow("begun with a capital") << "Pr" << 0 << "Привет[ ]";
    QTest::newRow("the composed letter gives way") << "s" << 0 << "слово[ ]";
    QTest::newRow("after a space: Ctrl+digit") << "pr " << 1 << "пр привет[ ]";
}

void InputSessionTest::takingAWord()
{
    QFETCH(QString, keys);
    QFETCH(int, how);
    QFETCH(QString, shown);
    FakeWords words;
    words.words = {QStringLiteral("привет"), QStringLiteral("слово")};
    InputSession session(PhysicalLayout::Transliteration, &words);
    session.setField(ordinaryField());
    Field field(session);
    field.tell();
    field.type(keys);
    QVERIFY(!field.candidates.isEmpty());
    if (how == 2)
        QVERIFY(field.named(KeyEvent::Named::Tab));
    else
        QVERIFY(field.digit(1, how == 1));
    QCOMPARE(field.shown(), shown);
    QVERIFY(words.learned.last().endsWith(field.text.trimmed().split(u' ').last()));
}

void InputSessionTest::takenWordsSpaceAndMarks_data()
{
    QTest::addColumn<QString>("after"); // keys after the taken word ("\n": Enter)
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("handled");
    QTest::newRow("a comma goes before the space") << "," << "привет,[ ]" << true;
    QTest::newRow("a full stop too") << "." << "привет.[ ]" << true;
    QTest::newRow("a letter after the space") << "d" << "привет д[]" << true;
    QTest::newRow("Enter takes the space's place") << "\n" << "привет\n[]" << false;
    QTest::newRow("a dash stays after it") << "-" << "привет -[]" << false;
}

void InputSessionTest::takenWordsSpaceAndMarks()
{
    QFETCH(QString, after);
    QFETCH(QString, shown);
    QFETCH(bool, handled);
    FakeWords words;
    words.words = {QStringLiteral("привет")};
    InputSession session(PhysicalLayout::Transliteration, &words);
    session.setField(ordinaryField());
    Field field(session);
    field.tell();
    field.type(QStringLiteral("pri"));
    QVERIFY(field.digit(1));
    bool was = false;
    if (after == u"\n") {
        was = field.named(KeyEvent::Named::Return);
    } else {
        KeyEvent key;
        key.text = after;
        was = field.press(key);
    }
    QCOMPARE(was, handled);
    QCOMPARE(field.shown(), shown);
}

void InputSessionTest::wordsAfterTheKey()
{
    // As the engine runs it: a key's reply does not wait for the predictor.
    FakeWords words;
    words.words = {QStringLiteral("привет")};
    InputSession session(PhysicalLayout::Transliteration, &words);
    session.setWordsAfterKeys(true);
    Field field(session);
    field.type(QStringLiteral("p"));
    QVERIFY(field.candidates.isEmpty());
    field.show(session.refreshed());
    QCOMPARE(field.candidates, QStringList{QStringLiteral("привет")});
    // A number before the words after the last key came takes from them.
    field.type(QStringLiteral("r"));
    QVERIFY(field.digit(1));
    QCOMPARE(field.shown(), QStringLiteral("привет[ ]"));
}

void InputSessionTest::digitsBetweenWordsAreDigits()
{
    FakeWords words;
    words.words = {QStringLiteral("привет")};
    InputSession session(PhysicalLayout::Transliteration, &words);
    session.setField(ordinaryField());
    Field field(session);
    field.tell();
    field.type(QStringLiteral("v "));
    QCOMPARE(field.candidates, QStringList{QStringLiteral("привет")});
    QVERIFY(!field.digit(1));
    QCOMPARE(field.shown(), QStringLiteral("в 1[]"));
}

void InputSessionTest::escapeClosesTheTable()
{
    FakeWords words;
    words.words = {QStringLiteral("привет")};
    InputSession session(PhysicalLayout::Transliteration, &words);
    Field field(session);
    field.type(QStringLiteral("pr"));
    QCOMPARE(field.candidates, QStringList{QStringLiteral("привет")});
    QVERIFY(field.named(KeyEvent::Named::Escape));
    QVERIFY(field.candidates.isEmpty());
    // Now 1 is a digit, Escape goes on, and the next letter shows the table again.
    QVERIFY(!field.named(KeyEvent::Named::Escape));
    field.type(QStringLiteral("i"));
    QCOMPARE(field.candidates, QStringList{QStringLiteral("привет")});
}

void InputSessionTest::learnsWhatTheClientShows_data()
{
    QTest::addColumn<bool>("tells");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<bool>("echo"); // the field shows what is typed
    QTest::addColumn<QStringList>("learned");
    QTest::newRow("an ordinary field") << true << false << false << true
                                       << QStringList{QStringLiteral("нос"), QStringLiteral("нос кот")};
    QTest::newRow("a password field") << true << true << false << true << QStringList();
    QTest::newRow("a terminal") << true << false << true << true << QStringList();
    QTest::newRow("a client that never tells its text") << false << false << false << true << QStringList();
    QTest::newRow("a prompt that shows nothing") << true << false << false << false << QStringList();
}

void InputSessionTest::learnsWhatTheClientShows()
{
    QFETCH(bool, tells);
    QFETCH(bool, hidden);
    QFETCH(bool, terminal);
    QFETCH(bool, echo);
    QFETCH(QStringList, learned);
    FakeWords words;
    InputSession session(PhysicalLayout::Transliteration, &words);
    FieldKind kind;
    kind.surroundingText = tells;
    kind.hidden = hidden;
    kind.terminal = terminal;
    session.setField(kind);
    Field field(session, tells);
    field.tell();
    if (echo) {
        field.type(QStringLiteral("nos kot."));
    } else {
        // What is typed never reaches the text the client tells.
        for (QChar c : QStringLiteral("nos kot.")) {
            KeyEvent key;
            key.text = QString(c);
            session.key(key);
            session.surroundingText(QStringLiteral("Password: "), 10, 10);
        }
    }
    QCOMPARE(words.learned, learned);
    if (hidden)
        QVERIFY(field.candidates.isEmpty());
}

void InputSessionTest::learnsTheCommaBetweenWords_data()
{
    // As the window learns: a pair is kept with the comma typed between
    // its words, so a phrase is offered with it ("то, что").
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("learned");
    QTest::addColumn<QStringList>("afterComma");
    const QStringList pair{QStringLiteral("кот"), QStringLiteral("кот нос")};
    QTest::newRow("typed after a comma") << QStringLiteral("kot, nos ") << pair << QStringList{QStringLiteral("нос")};
    QTest::newRow("taken after a comma") << QStringLiteral("kot, n1") << pair << QStringList{QStringLiteral("нос")};
    QTest::newRow("typed after a space") << QStringLiteral("kot nos ") << pair << QStringList();
}

void InputSessionTest::learnsTheCommaBetweenWords()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, learned);
    QFETCH(QStringList, afterComma);
    FakeWords words;
    words.words = QStringList{QStringLiteral("нос")};
    InputSession session(PhysicalLayout::Transliteration, &words);
    session.setField(ordinaryField());
    Field field(session);
    field.tell();
    field.type(keys);
    QCOMPARE(words.learned, learned);
    QCOMPARE(words.learnedAfterComma, afterComma);
}

void InputSessionTest::correctsTheWordBefore()
{
    FakeWords words;
    words.corrected.insert(QStringLiteral("сонце"), {QStringLiteral("солнце"), QStringLiteral("сонк")});
    InputSession session(PhysicalLayout::Transliteration, &words);
    session.setField(ordinaryField());
    Field field(session);
    field.text = QStringLiteral("яркое сонце ");
    field.tell();
    QVERIFY(field.named(KeyEvent::Named::F7));
    QCOMPARE(field.candidates, (QStringList{QStringLiteral("солнце"), QStringLiteral("сонк")}));
    QVERIFY(field.label.contains(QStringLiteral("сонце")));
    QVERIFY(field.digit(1));
    QCOMPARE(field.shown(), QStringLiteral("яркое солнце []"));
    QVERIFY(field.candidates.isEmpty());
}

void InputSessionTest::knownWordNeedsNoCorrection()
{
    FakeWords words;
    InputSession session(PhysicalLayout::Transliteration, &words);
    Field field(session);
    field.text = QStringLiteral("солнце");
    field.tell();
    QVERIFY(field.named(KeyEvent::Named::F7));
    QVERIFY(field.candidates.isEmpty());
    QVERIFY(!field.label.isEmpty());
    // Nothing before the caret: F7 is the program's.
    field.text.clear();
    field.tell();
    QVERIFY(!field.named(KeyEvent::Named::F7));
}

void InputSessionTest::repairsTheLayout()
{
    InputSession session(PhysicalLayout::Transliteration);
    Field field(session);
    field.text = QStringLiteral("ok Ghbdtn ");
    field.tell();
    QVERIFY(field.named(KeyEvent::Named::Pause));
    QCOMPARE(field.shown(), QStringLiteral("ok Привет []"));
    QVERIFY(field.named(KeyEvent::Named::Pause));
    QCOMPARE(field.shown(), QStringLiteral("ok Ghbdtn []"));
}

void InputSessionTest::lateReportKeepsOurText()
{
    InputSession session(PhysicalLayout::Transliteration);
    Field field(session, false);
    session.surroundingText(QStringLiteral("я "), 2, 2);
    field.text = QStringLiteral("я ");
    field.type(QStringLiteral("pri"));
    // The client tells its text as it was before the last letters came.
    session.surroundingText(QStringLiteral("я п"), 3, 3);
    QCOMPARE(session.textBefore(), QStringLiteral("я при"));
}

void InputSessionTest::outsideChangeIsTaken()
{
    InputSession session(PhysicalLayout::Transliteration);
    Field field(session, false);
    // Typed before the client first told its text: its text comes before ours.
    field.type(QStringLiteral("pri"));
    session.surroundingText(QStringLiteral("Здравствуйте, "), 14, 14);
    QCOMPARE(session.textBefore(), QStringLiteral("Здравствуйте, при"));
    // Text that no state of ours had: changed outside the typing.
    session.surroundingText(QStringLiteral("Здравствуйте, при"), 17, 17);
    field.type(QStringLiteral("v"));
    session.surroundingText(QStringLiteral("Добрый день"), 11, 11);
    QCOMPARE(session.textBefore(), QStringLiteral("Добрый день"));
    // A selection: typing replaces it, so what is before it counts.
    session.surroundingText(QStringLiteral("один два"), 8, 5);
    QCOMPARE(session.textBefore(), QStringLiteral("один "));
}

void InputSessionTest::resetForgetsTheComposition()
{
    InputSession session(PhysicalLayout::Transliteration);
    Field field(session);
    field.type(QStringLiteral("s"));
    session.reset();
    field.type(QStringLiteral("h"));
    QCOMPARE(field.preedit, QString());
    QCOMPARE(session.textBefore(), QStringLiteral("х"));
}

void InputSessionTest::realWords()
{
    // The window's predictor and spelling: the begun word in the form the
    // words before ask, a misspelling corrected.
    QTemporaryDir home;
    pellavineibus::PellavineWords words(home.filePath(QStringLiteral("learned-words.txt")), true);
    words.start();
    words.waitUntilLoaded();
    InputSession session(PhysicalLayout::Transliteration, &words);
    session.setField(ordinaryField());
    Field field(session);
    field.tell();
    field.type(QStringLiteral("Zdravs"));
    QVERIFY2(field.candidates.contains(QStringLiteral("Здравствуйте")), qPrintable(field.candidates.join(u' ')));
    field.digit(int(field.candidates.indexOf(QStringLiteral("Здравствуйте"))) + 1);
    field.type(QStringLiteral("sonce"));
    QCOMPARE(field.shown(), QStringLiteral("Здравствуйте сонце[]"));
    field.type(QStringLiteral(" "));
    QVERIFY(field.named(KeyEvent::Named::F7));
    QVERIFY2(field.candidates.contains(QStringLiteral("солнце")), qPrintable(field.candidates.join(u' ')));
}

QTEST_GUILESS_MAIN(InputSessionTest)
#include "tst_inputsession.moc"
