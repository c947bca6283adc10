#include "keytable.h"
#include "typingsession.h"

#include <QTest>

using keyboard::TypedEdit;
using keyboard::TypingSession;

namespace {

// A text with a caret ("|") or a selection ("[" … "]"), that makes the
// session's edits as the text area would and tells the session of every
// change and caret move.
struct Text {
    QString text;
    int anchor = 0;
    int caret = 0;

    explicit Text(QString state)
    {
        const qsizetype open = state.indexOf(u'[');
        if (open >= 0) {
            anchor = int(open);
            state.remove(open, 1);
            caret = int(state.indexOf(u']'));
            state.remove(caret, 1);
        } else {
            caret = anchor = int(state.indexOf(u'|'));
            state.remove(caret, 1);
        }
        text = state;
    }
    keyboard::TypingPlace place() const
    {
        const int from = std::min(anchor, caret);
        return {from, std::max(anchor, caret), caret > 0 ? text.at(caret - 1) : QChar()};
    }
    void make(TypingSession &session, const TypedEdit &edit)
    {
        int from = std::min(anchor, caret);
        int to = std::max(anchor, caret);
        if (from == to)
            from -= edit.replaceBefore;
        text.replace(from, to - from, edit.text);
        session.textChanged(from, to - from, int(edit.text.size()), edit.kind != TypedEdit::Kind::OneEdit);
        anchor = caret = from + int(edit.text.size());
        session.caretMoved(caret);
    }
    void moveTo(TypingSession &session, int position)
    {
        anchor = caret = position;
        session.caretMoved(caret);
    }
    QString state() const { return text.left(caret) + u'|' + text.mid(caret); }
};

const keyboard::Key &keyNamed(const char *name)
{
    return *keyboard::findKey(QString::fromLatin1(name));
}

} // namespace

class TypingSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void afterATakenWord_data();
    void afterATakenWord();
    void aKeyTypesInTheCaseShown();
    void takingAWordUsesUpShift();
    void aMoveOfTheUsersEndsACombination();
    void typedStretch_data();
    void typedStretch();
};

// "мир" taken for "ми": its space comes with it; what comes next decides
// where it goes.
void TypingSessionTest::afterATakenWord_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("kind");
    QTest::newRow("a comma key goes before the space") << "key EqualsButton" << "мир, |" << int(TypedEdit::Kind::KeyTyping);
    QTest::newRow("a letter after the space") << "key Button9" << "мир й|" << int(TypedEdit::Kind::KeyTyping);
    QTest::newRow("Enter takes the space's place") << "key Button47" << "мир\r\n|" << int(TypedEdit::Kind::Typing);
    QTest::newRow("a physical mark goes before the space") << "physical ?" << "мир? |" << int(TypedEdit::Kind::Typing);
    QTest::newRow("a physical Enter takes its place") << "enter" << "мир\r\n|" << int(TypedEdit::Kind::Typing);
    QTest::newRow("moved away and back, the mark just types") << "moved EqualsButton" << "мир ,|"
                                                              << int(TypedEdit::Kind::KeyTyping);
    // As phone keyboards do: the space after the mark is the one typed out of habit.
    QTest::newRow("a Space after the moved comma adds nothing") << "key EqualsButton; key KeySpace" << "мир, |"
                                                                << int(TypedEdit::Kind::KeyTyping);
    QTest::newRow("a second Space is the writer's") << "key EqualsButton; key KeySpace; key KeySpace" << "мир,  |"
                                                    << int(TypedEdit::Kind::KeyTyping);
    QTest::newRow("a physical Space after a physical mark") << "physical ?; space" << "мир? |"
                                                            << int(TypedEdit::Kind::Typing);
    QTest::newRow("a Space right after the word still types") << "key KeySpace" << "мир  |"
                                                              << int(TypedEdit::Kind::KeyTyping);
    QTest::newRow("a Space after a mark moved away from") << "key EqualsButton; moved KeySpace" << "мир,  |"
                                                          << int(TypedEdit::Kind::KeyTyping);
}

void TypingSessionTest::afterATakenWord()
{
    QFETCH(QString, then);
    QFETCH(int, kind);
    TypingSession session;
    Text text(QStringLiteral("ми|"));
    text.make(session, session.wordTaken(QStringLiteral("мир"), 2, text.place()));
    QCOMPARE(text.state(), QStringLiteral("мир |"));
    bool first = true;
    for (const QString &step : then.split(QStringLiteral("; "))) {
        const QStringList words = step.split(u' ');
        std::optional<TypedEdit> edit;
        if (words[0] == QLatin1String("key")) {
            edit = session.keyClicked(keyNamed(qPrintable(words[1])), text.place());
        } else if (words[0] == QLatin1String("moved")) {
            const int back = text.caret;
            text.moveTo(session, 0);
            text.moveTo(session, back);
            edit = session.keyClicked(keyNamed(qPrintable(words[1])), text.place());
        } else if (words[0] == QLatin1String("physical")) {
            edit = session.physicalKey({words[1], 0, true, false}, false, text.place());
        } else if (words[0] == QLatin1String("space")) {
            edit = session.physicalKey({QStringLiteral(" "), 65, false, false}, false, text.place());
        } else {
            edit = session.physicalKey({QStringLiteral("\r"), 36, false, false}, true, text.place());
        }
        // A physical Space the session leaves alone goes in as the platform types it.
        if (!edit && words[0] == QLatin1String("space"))
            edit = TypedEdit{TypedEdit::Kind::Typing, QStringLiteral(" "), 0, 0};
        QVERIFY2(edit, qPrintable(step));
        if (std::exchange(first, false))
            QCOMPARE(int(edit->kind), kind);
        text.make(session, *edit);
    }
    QTEST(text.state(), "after");
}

void TypingSessionTest::aKeyTypesInTheCaseShown()
{
    TypingSession session;
    Text text(QStringLiteral("|"));
    session.caseState().shiftClicked();
    const std::optional<TypedEdit> capital = session.keyClicked(keyNamed("Button9"), text.place());
    QVERIFY(capital);
    QCOMPARE(*capital, (TypedEdit{TypedEdit::Kind::KeyTyping, QStringLiteral("Й"), 0, u'Й'}));
    QVERIFY(!session.caseState().shiftOn);
    // "9" types without using up a pending Shift; Backspace is the text area's own.
    session.caseState().shiftClicked();
    QCOMPARE(session.keyClicked(keyNamed("key9"), text.place())->text, QStringLiteral("9"));
    QVERIFY(session.caseState().shiftOn);
    QVERIFY(!session.keyClicked(keyNamed("Backspace"), text.place()));
}

void TypingSessionTest::takingAWordUsesUpShift()
{
    TypingSession session;
    Text text(QStringLiteral("Да, |"));
    session.caseState().shiftClicked();
    const TypedEdit taken = session.wordTaken(QStringLiteral("Мир"), 0, text.place());
    QCOMPARE(taken, (TypedEdit{TypedEdit::Kind::OneEdit, QStringLiteral("Мир "), 0, 0}));
    QVERIFY(!session.caseState().shiftOn);
}

// Transliteration: "s" then "h" is "ш", unless the user moved the caret
// between them; the session's own edit does not count as a move.
void TypingSessionTest::aMoveOfTheUsersEndsACombination()
{
    for (const bool moved : {false, true}) {
        TypingSession session;
        session.physical().setLayout(keyboard::PhysicalLayout::Transliteration);
        Text text(QStringLiteral("|"));
        text.make(session, *session.physicalKey({QStringLiteral("s"), 0, false, false}, false, text.place()));
        if (moved) {
            text.moveTo(session, 0);
            text.moveTo(session, 1);
        }
        text.make(session, *session.physicalKey({QStringLiteral("h"), 0, false, false}, false, text.place()));
        QCOMPARE(text.state(), moved ? QStringLiteral("сх|") : QStringLiteral("ш|"));
    }
}

// Words are learned only when every letter was typed here, key by key.
void TypingSessionTest::typedStretch_data()
{
    QTest::addColumn<QString>("changes"); // position,removed,added,typing(1/0) separated by ";"
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("typed");
    QTest::newRow("typed key by key") << "0,0,1,1;1,0,1,1;2,0,1,1" << 0 << 3 << true;
    QTest::newRow("Backspace goes on with it") << "0,0,1,1;1,0,1,1;1,1,0,1;1,0,1,1" << 0 << 2 << true;
    QTest::newRow("a paste in the middle") << "0,0,1,1;1,0,5,0;6,0,1,1" << 0 << 7 << false;
    QTest::newRow("typing elsewhere starts again") << "0,0,1,1;1,0,1,1;0,0,1,1" << 1 << 3 << false;
    QTest::newRow("a transliteration replacing its letter") << "0,0,1,1;0,1,1,1;1,0,1,1" << 0 << 2 << true;
}

void TypingSessionTest::typedStretch()
{
    QFETCH(QString, changes);
    TypingSession session;
    for (const QString &change : changes.split(u';')) {
        const QStringList f = change.split(u',');
        session.textChanged(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3] == QLatin1String("1"));
    }
    QFETCH(int, from);
    QFETCH(int, to);
    QTEST(session.wasTyped(from, to), "typed");
}

QTEST_APPLESS_MAIN(TypingSessionTest)
#include "tst_typingsession.moc"
