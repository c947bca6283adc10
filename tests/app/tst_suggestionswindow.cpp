// Word suggestions and the symbol keys in the real window, with a small
// model of the tests' own (tests/data/models, as the data folders): the
// switch and its place, candidates for a begun word and after a space,
// taking one by click and by Ctrl+1…5, the symbols, the stress mark,
// learning and forgetting, missing data, and the keys' Latin hints.

#include "keepingsettings.h"
#include "keyhints.h"
#include "physicallayout.h"
#include "spellchecker.h"
#include "spellingmarks.h"
#include "formcache.h"
#include "modelfiles.h"
#include "suggester.h"
#include "symbolkeys.h"
#include "text/stressmark.h"
#include "windowdriver.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

using keyboard::PhysicalLayout;

class SuggestionsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aSentenceStartsCapitalIsNotLearned_data();
    void aSentenceStartsCapitalIsNotLearned();
    void stripSitsBetweenTextAndKeys();
    void readOnceTheWindowIsUp();
    void candidates_data();
    void candidates();
    void candidatesFollowPhysicalKeysAndTheCaret();
    void capitalAtASentencesStart();
    void takingReplacesTheWordAsOneEdit_data();
    void takingReplacesTheWordAsOneEdit();
    void aPhraseIsTakenAsOneEdit_data();
    void aPhraseIsTakenAsOneEdit();
    void aClosingMarkGoesBeforeTheSpace();
    void aSpaceAfterAMovedMarkIsNoStep_data();
    void aSpaceAfterAMovedMarkIsNoStep();
    void everySymbolKeyTypesItsCharacter();
    void stressMarkAfterTheVowel();
    void learnsTypedWordsAndForgetsThem();
    void learnsNothingWhenKeepingIsOff();
    void aCorrectedMisspellingIsNeverOfferedAgain();
    void aBreakOrAMarkAfterATakenWord_data();
    void aBreakOrAMarkAfterATakenWord();
    void learnsOnlyWordsTypedHere_data();
    void learnsOnlyWordsTypedHere();
    void withoutModelsSymbolsAndOwnWordsRemain();
    void aFailureToMakeTheCountsIsTold();
    void keysShowTheLatinKeyOfEachMode_data();
    void keysShowTheLatinKeyOfEachMode();

private:
    std::unique_ptr<MainWindow> windowWithSuggestions();
    QString learnedPath() const { return m_data.filePath("Pellavine/learned-words.txt"); }

    QTemporaryDir m_data;
    QTemporaryDir m_state;
};

namespace {

// Types on the on-screen keys: a letter's key by its letter; a mark on
// the physical keyboard.
void typeOnKeys(MainWindow &window, const QString &text)
{
    for (QChar c : text) {
        if (c == u' ') {
            clickKey(window, "KeySpace");
            continue;
        }
        if (!c.isLetter()) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
            continue;
        }
        const keyboard::Key *key = keyboard::letterKey(c.toLower().unicode());
        QVERIFY2(key, qPrintable(QString(c)));
        if (c.isUpper())
            clickKey(window, "ShiftLeft");
        clickKey(window, key->objectName());
    }
}

} // namespace

void SuggestionsWindowTest::init()
{
    // The models are the tests' own (not the build's prepared files and
    // subtitles' words); the user's words go to a folder of the test's.
    suggestions::setPreparedFolders({});
    qputenv("XDG_DATA_DIRS", QByteArray(PELLAVINE_TEST_DATA) + "/models");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
    QFile::remove(learnedPath());
    // Made-up words are learned only from the writer's own word list, as
    // any word no dictionary has.
    QDir().mkpath(m_data.filePath("Pellavine"));
    QFile own(m_data.filePath("Pellavine/words.txt"));
    QVERIFY(own.open(QIODevice::WriteOnly | QIODevice::Truncate));
    own.write(u"зюкабра\nшмырдяк\nhunterhunter\n"_qs.toUtf8());
}

void SuggestionsWindowTest::aSentenceStartsCapitalIsNotLearned_data()
{
    QTest::addColumn<QStringList>("typed"); // "previous word" pairs; "" for a sentence start
    QTest::addColumn<QString>("begun");
    QTest::addColumn<QString>("offered");
    QTest::newRow("a word at a sentence start") << QStringList{u"|Шмырдяк"_qs} << u"шмы"_qs << u"шмырдяк"_qs;
    QTest::newRow("a name keeps its capital") << QStringList{u"|Москва"_qs} << u"моск"_qs << u"Москва"_qs;
    QTest::newRow("a capital inside a sentence is the user's")
        << QStringList{u"наш|Шмырдяк"_qs} << u"шмы"_qs << u"Шмырдяк"_qs;
    QTest::newRow("and a sentence start does not undo it")
        << QStringList{u"наш|Шмырдяк"_qs, u"|Шмырдяк"_qs} << u"шмы"_qs << u"Шмырдяк"_qs;
    QTest::newRow("nor give a capital to a word learned in lower case")
        << QStringList{u"мой|шмырдяк"_qs, u"|Шмырдяк"_qs} << u"шмы"_qs << u"шмырдяк"_qs;
}

void SuggestionsWindowTest::aSentenceStartsCapitalIsNotLearned()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, begun);
    suggestions::Suggester suggester(suggestions::defaultDataFolders(), learnedPath());
    suggester.setEnabled(true);
    suggester.waitUntilLoaded();
    // Twice: a word typed once is not offered before the known ones.
    for (int time = 0; time < 2; ++time) {
        for (const QString &pair : std::as_const(typed))
            suggester.learn(pair.section(u'|', 1), pair.section(u'|', 0, 0));
    }
    suggestions::WordContext context;
    context.begun = begun;
    context.previous = u"и"_qs;
    const QStringList offered = suggester.candidates(context);
    QVERIFY2(!offered.isEmpty(), qPrintable(begun));
    QTEST(offered.front(), "offered");
}

void SuggestionsWindowTest::cleanup()
{
    QFile::remove(m_state.filePath("Pellavine/state"));
}

std::unique_ptr<MainWindow> SuggestionsWindowTest::windowWithSuggestions()
{
    auto window = shownWindow(m_state.filePath("Pellavine/state"));
    QAction *item = actionOf(*window, "WordSuggestions");
    if (!item->isChecked())
        item->trigger();
    window->suggester()->waitUntilLoaded();
    QApplication::processEvents();
    return window;
}

// Off at first; on, the strip stands between the text area and the keys,
// which keep their places below it, and the window grows by its height.
void SuggestionsWindowTest::stripSitsBetweenTextAndKeys()
{
    auto window = shownWindow(m_state.filePath("Pellavine/state"));
    QVERIFY(!actionOf(*window, "WordSuggestions")->isChecked());
    QVERIFY(!window->findChild<QWidget *>("SuggestionStrip"));
    const int height = window->height();
    actionOf(*window, "WordSuggestions")->trigger();
    auto *strip = window->findChild<QWidget *>("SuggestionStrip");
    QVERIFY(strip && strip->isVisible());
    QTRY_COMPARE(window->centralWidget()->size(), QSize(757, 380 + 56));
    QCOMPARE(window->height(), height + 56);
    QCOMPARE(textAreaOf(*window)->geometry(), QRect(16, 8, 724, 113));
    QCOMPARE(strip->geometry(), QRect(16, 136, 724, 50));
    QCOMPARE(keyOf(*window, "Button2")->geometry(), QRect(16, 136 + 56, 41, 41));
    QCOMPARE(keyOf(*window, "RightButton")->geometry(), QRect(700, 344 + 56, 41, 21));
    // Every button of the strip has a name a screen reader says.
    for (QPushButton *button : strip->findChildren<QPushButton *>())
        QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
    QCOMPARE(window->findChild<QPushButton *>("SymbolStress")->accessibleName(), QString("Stress mark"));
    QCOMPARE(window->findChild<QPushButton *>("SymbolStress")->text(), QString(u"\u00B4"_qs));
    // Remembered; off again, the window as designed.
    auto again = shownWindow(m_state.filePath("Pellavine/state"));
    QVERIFY(actionOf(*again, "WordSuggestions")->isChecked());
    actionOf(*again, "WordSuggestions")->trigger();
    QTRY_COMPARE(again->centralWidget()->size(), QSize(757, 380));
    QCOMPARE(keyOf(*again, "Button2")->geometry(), QRect(16, 136, 41, 41));
}

// Remembered on, the strip stands in the window before it shows (its size
// is final when it maps), but the counts, the morphology and the spelling
// dictionaries are read only once the window is up.
void SuggestionsWindowTest::readOnceTheWindowIsUp()
{
    const QString statePath = m_state.filePath("Pellavine/state");
    QDir().mkpath(m_state.filePath("Pellavine"));
    {
        QFile file(statePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("wordSuggestions=on\ncheckSpelling=on\n");
    }
    MainWindow window(nullptr, statePath);
    QApplication::processEvents();
    auto *strip = window.findChild<QWidget *>("SuggestionStrip");
    QVERIFY(strip && !strip->isHidden());
    QVERIFY(actionOf(window, "WordSuggestions")->isChecked());
    QVERIFY(!window.suggester()->isEnabled());
    QVERIFY(!window.spellChecker()->isEnabled());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.suggester()->isEnabled());
    QTRY_VERIFY(window.spellChecker()->isEnabled());
    window.suggester()->waitUntilLoaded();
    QApplication::processEvents();
    QVERIFY(!shownCandidates(window).isEmpty());
}

void SuggestionsWindowTest::candidates_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("a begun word, likeliest first") << u"пи"_qs << QStringList{u"письмо"_qs, u"пишем"_qs, u"пишешь"_qs};
    QTest::newRow("after a space, the word that follows") << u"Мы "_qs << QStringList{u"пишем"_qs};
    QTest::newRow("a capital begun, a capital offered") << u"Спа"_qs << QStringList{u"Спасибо"_qs};
    QTest::newRow("a name keeps its capital") << u"мос"_qs << QStringList{u"Москва"_qs};
}

void SuggestionsWindowTest::candidates()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, first);
    auto window = windowWithSuggestions();
    typeOnKeys(*window, typed);
    QTRY_VERIFY(!shownCandidates(*window).isEmpty());
    QCOMPARE(shownCandidates(*window).mid(0, first.size()), first);
    QVERIFY(shownCandidates(*window).size() <= 5);
}

// Between words at a sentence's start the words are offered with their
// capital, and go in so; within a sentence as the model writes them.
void SuggestionsWindowTest::capitalAtASentencesStart()
{
    auto window = windowWithSuggestions();
    typeOnKeys(*window, u"пить. "_qs);
    QTRY_VERIFY(!shownCandidates(*window).isEmpty());
    for (const QString &word : shownCandidates(*window))
        QVERIFY2(word.front().isUpper(), qPrintable(word));
    const QString first = shownCandidates(*window).front();
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(textAreaOf(*window)->text(), u"пить. "_qs + first + u' ');
    QTRY_VERIFY(!shownCandidates(*window).isEmpty());
    QVERIFY(shownCandidates(*window).front().front().isLower());
}

void SuggestionsWindowTest::takingReplacesTheWordAsOneEdit_data()
{
    QTest::addColumn<QString>("steps"); // typed on keys; "1" Ctrl+1, "c1" a click on the first, "C" Caps Lock, "S" Shift
    QTest::addColumn<QString>("text");
    QTest::newRow("clicked") << u"пи c1"_qs << u"письмо |"_qs;
    QTest::newRow("Ctrl+1") << u"пи 1"_qs << u"письмо |"_qs;
    QTest::newRow("Ctrl+2, the second") << u"пи 2"_qs << u"пишем |"_qs;
    QTest::newRow("first letter capital") << u"Пи 1"_qs << u"Письмо |"_qs;
    QTest::newRow("all capitals under Caps Lock") << u"Cпи 1"_qs << u"ПИСЬМО |"_qs;
    QTest::newRow("a pending Shift makes the first a capital") << u"S 1"_qs << u"Мы |"_qs; // opens two sentences, and is a pronoun
}

void SuggestionsWindowTest::takingReplacesTheWordAsOneEdit()
{
    QFETCH(QString, steps);
    auto window = windowWithSuggestions();
    TextArea *textArea = textAreaOf(*window);
    const QStringList parts = steps.split(u' ');
    const QString begun = parts.value(0);
    for (QChar c : begun) {
        if (c == u'C')
            clickKey(*window, "CapsLock");
        else if (c == u'S')
            clickKey(*window, "ShiftLeft");
        else
            typeOnKeys(*window, QString(c));
    }
    const QString before = textArea->text();
    const QString take = parts.value(1);
    if (take.startsWith(u'c'))
        QTest::mouseClick(window->findChild<QPushButton *>("Suggestion" + take.mid(1)), Qt::LeftButton);
    else
        QTest::keyClick(window.get(), Qt::Key(Qt::Key_0 + take.toInt()), Qt::ControlModifier);
    QTEST(textState(textArea), "text");
    QCOMPARE(keyOf(*window, "ShiftLeft")->text(), QString("Shift(Off)")); // used up, or never on
    QCOMPARE(QApplication::focusWidget(), textArea);
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), before);
    // With the undo history: the taken word, then the letters typed for it.
    if (begun.contains(u'C') || begun.contains(u'S'))
        return;
    actionOf(*window, "UndoHistory")->trigger();
    textArea->replaceAllText({});
    typeOnKeys(*window, begun);
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
    const QString whole = textArea->text();
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), begun);
    actionOf(*window, "U1")->trigger();
    QCOMPARE(textArea->text(), QString());
    actionOf(*window, "Redo")->trigger();
    actionOf(*window, "Redo")->trigger();
    QCOMPARE(textArea->text(), whole);
}

void SuggestionsWindowTest::aPhraseIsTakenAsOneEdit_data()
{
    QTest::addColumn<QString>("typed"); // five times, before
    QTest::addColumn<QString>("begun"); // typed on keys; "C" Caps Lock
    QTest::addColumn<QString>("phrase"); // the first place
    QTest::addColumn<QString>("text");
    const QString thanks = u"спасибо за "_qs;
    QTest::newRow("a sentence's start") << thanks << u"Спа"_qs << u"Спасибо за"_qs << u"Спасибо за |"_qs;
    QTest::newRow("inside a sentence") << thanks << u"Мы спа"_qs << u"спасибо за"_qs << u"Мы спасибо за |"_qs;
    QTest::newRow("under Caps Lock") << thanks << u"Cспа"_qs << u"СПАСИБО ЗА"_qs << u"СПАСИБО ЗА |"_qs;
    QTest::newRow("with the comma typed between") << u"потому, что "_qs << u"Мы пот"_qs << u"потому, что"_qs
                                                  << u"Мы потому, что |"_qs;
}

// A phrase the writer often types, first on the strip: taken, its words go
// in with their spaces as one edit, which one Undo takes back.
void SuggestionsWindowTest::aPhraseIsTakenAsOneEdit()
{
    QFETCH(QString, typed);
    QFETCH(QString, begun);
    QFETCH(QString, phrase);
    auto window = windowWithSuggestions();
    TextArea *textArea = textAreaOf(*window);
    for (int i = 0; i < 5; ++i)
        typeOnKeys(*window, typed);
    for (bool history : {false, true}) {
        if (history)
            actionOf(*window, "UndoHistory")->trigger();
        textArea->replaceAllText({});
        for (QChar c : begun) {
            if (c == u'C')
                clickKey(*window, "CapsLock");
            else
                typeOnKeys(*window, QString(c));
        }
        const QString before = textArea->text();
        QCOMPARE(shownCandidates(*window).value(0), phrase);
        QTest::mouseClick(window->findChild<QPushButton *>("Suggestion1"), Qt::LeftButton);
        QTEST(textState(textArea), "text");
        const QString whole = textArea->text();
        actionOf(*window, "U1")->trigger();
        QCOMPARE(textArea->text(), before);
        if (history) {
            actionOf(*window, "Redo")->trigger();
            QCOMPARE(textArea->text(), whole);
        }
        if (begun.contains(u'C'))
            clickKey(*window, "CapsLock");
    }
}

// Not only the on-screen keys: a physical key and a caret move update them.
void SuggestionsWindowTest::candidatesFollowPhysicalKeysAndTheCaret()
{
    auto window = windowWithSuggestions();
    TextArea *textArea = textAreaOf(*window);
    textArea->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), "Th");
    QCOMPARE(shownCandidates(*window).value(0), QString("Thank"));
    QTest::keyClicks(QApplication::focusWidget(), "ank ");
    QCOMPARE(shownCandidates(*window).value(0), QString("you"));
    // Back into the word: what is before the caret is the word begun.
    textArea->setSelStart(2);
    QCOMPARE(shownCandidates(*window).value(0), QString("Thank"));
    // At the start, no word before: the commonest words, none of them those.
    textArea->setSelStart(0);
    QVERIFY(!shownCandidates(*window).contains("Thank"));
    QVERIFY(!shownCandidates(*window).contains("you"));
}

// After a taken word its space moves behind a comma or a full stop.
void SuggestionsWindowTest::aClosingMarkGoesBeforeTheSpace()
{
    auto window = windowWithSuggestions();
    typeOnKeys(*window, u"При"_qs);
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
    clickKey(*window, "EqualsButton"); // ,
    QCOMPARE(textState(textAreaOf(*window)), u"Привет, |"_qs);
    clickKey(*window, "Button25"); // ! right after: still before the space
    QCOMPARE(textAreaOf(*window)->text(), u"Привет,! "_qs);
    // A Space out of habit right after the mark: the space is there already.
    clickKey(*window, "KeySpace");
    QCOMPARE(textState(textAreaOf(*window)), u"Привет,! |"_qs);
    // A second one is the writer's; anywhere else a comma is just a comma.
    clickKey(*window, "KeySpace");
    clickKey(*window, "EqualsButton");
    QCOMPARE(textAreaOf(*window)->text(), u"Привет,!  ,"_qs);
}

// The Space a moved mark leaves out is no step of its own: Undo takes back
// as much with it as without it, from the keys or the physical keyboard.
void SuggestionsWindowTest::aSpaceAfterAMovedMarkIsNoStep_data()
{
    QTest::addColumn<bool>("physical");
    QTest::addColumn<bool>("history");
    QTest::newRow("the keys, one level") << false << false;
    QTest::newRow("the keys, the history") << false << true;
    QTest::newRow("the keyboard, the history") << true << true;
}

void SuggestionsWindowTest::aSpaceAfterAMovedMarkIsNoStep()
{
    QFETCH(bool, physical);
    QFETCH(bool, history);
    QStringList undone;
    for (const bool space : {false, true}) {
        auto window = windowWithSuggestions();
        TextArea *textArea = textAreaOf(*window);
        if (history != actionOf(*window, "UndoHistory")->isChecked())
            actionOf(*window, "UndoHistory")->trigger();
        typeOnKeys(*window, u"спа"_qs);
        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
        textArea->setFocus();
        if (physical)
            QTest::keyClicks(textArea, u","_qs);
        else
            clickKey(*window, "EqualsButton");
        if (space) {
            if (physical)
                QTest::keyClick(textArea, Qt::Key_Space);
            else
                clickKey(*window, "KeySpace");
        }
        QCOMPARE(textState(textArea), u"спасибо, |"_qs);
        actionOf(*window, "U1")->trigger();
        undone << textArea->text();
        // Turned off again for the next window, which reads the same state.
        if (history)
            actionOf(*window, "UndoHistory")->trigger();
    }
    QCOMPARE(undone.at(1), undone.at(0));
}

// A line break takes the place of a taken word's space; a Russian mode's
// mark from the physical keyboard goes before it, as the keys' marks do.
void SuggestionsWindowTest::aBreakOrAMarkAfterATakenWord_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("after");
    QTest::newRow("Enter on the keys") << "enter key" << u"Привет\r\n|"_qs;
    QTest::newRow("Enter on the keyboard") << "return" << u"Привет\r\n|"_qs;
    QTest::newRow("? in ЙЦУКЕН (Shift+7)") << "jcuken ?" << u"Привет? |"_qs;
    QTest::newRow(") in ЙЦУКЕН (Shift+0)") << "jcuken )" << u"Привет) |"_qs;
}

void SuggestionsWindowTest::aBreakOrAMarkAfterATakenWord()
{
    QFETCH(QString, how);
    auto window = windowWithSuggestions();
    TextArea *textArea = textAreaOf(*window);
    if (how.startsWith("jcuken"))
        actionOf(*window, "KeyboardJcuken")->trigger();
    typeOnKeys(*window, u"При"_qs);
    QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
    QCOMPARE(textState(textArea), u"Привет |"_qs);
    textArea->setFocus();
    if (how == "enter key")
        clickKey(*window, "Button47");
    else if (how == "return")
        QTest::keyClick(textArea, Qt::Key_Return);
    else if (how == "jcuken ?")
        press(textArea, 16, "&", Qt::ShiftModifier); // AE07
    else
        press(textArea, 19, ")", Qt::ShiftModifier); // AE10
    QTEST(textState(textArea), "after");
}

void SuggestionsWindowTest::everySymbolKeyTypesItsCharacter()
{
    auto window = windowWithSuggestions();
    TextArea *textArea = textAreaOf(*window);
    QString expected;
    for (const keyboard::SymbolKey &symbol : keyboard::symbolKeys()) {
        if (symbol.character == text::stressMark)
            continue;
        QTest::mouseClick(window->findChild<QPushButton *>(symbol.objectName()), Qt::LeftButton);
        expected += QChar(symbol.character);
    }
    QCOMPARE(textArea->text(), expected);
    QCOMPARE(expected, u"«»„“—–№:;()\"'@%"_qs);
    QCOMPARE(QApplication::focusWidget(), textArea);
    // A symbol uses up a pending Shift as the comma key does.
    clickKey(*window, "ShiftLeft");
    QTest::mouseClick(window->findChild<QPushButton *>("SymbolColon"), Qt::LeftButton);
    QCOMPARE(keyOf(*window, "ShiftLeft")->text(), QString("Shift(Off)"));
}

// U+0301 after the vowel before the caret; the caret stays after the word,
// and spelling still knows the word.
void SuggestionsWindowTest::stressMarkAfterTheVowel()
{
    auto window = windowWithSuggestions();
    TextArea *textArea = textAreaOf(*window);
    QAction *check = actionOf(*window, "CheckSpelling");
    check->trigger();
    window->spellChecker()->waitUntilLoaded();
    typeOnKeys(*window, u"молок"_qs);
    QTest::mouseClick(window->findChild<QPushButton *>("SymbolStress"), Qt::LeftButton);
    QCOMPARE(textState(textArea), u"моло\u0301к|"_qs);
    typeOnKeys(*window, u"о"_qs);
    QTest::mouseClick(window->findChild<QPushButton *>("SymbolStress"), Qt::LeftButton);
    QCOMPARE(textState(textArea), u"моло\u0301ко\u0301|"_qs);
    // Twice on one vowel is once.
    QTest::mouseClick(window->findChild<QPushButton *>("SymbolStress"), Qt::LeftButton);
    QCOMPARE(textArea->text(), u"моло\u0301ко\u0301"_qs);
    window->spellingMarks()->recheckNow();
    QVERIFY(window->spellingMarks()->marks().isEmpty());
}

// A word typed to its end is learned: offered the next time, also after a
// restart; Forget Recent Texts forgets it.
void SuggestionsWindowTest::learnsTypedWordsAndForgetsThem()
{
    {
        auto window = windowWithSuggestions();
        typeOnKeys(*window, u"зюкабра "_qs);
        typeOnKeys(*window, u"зю"_qs);
        QCOMPARE(shownCandidates(*window).value(0), u"зюкабра"_qs);
        window->close();
    }
    QVERIFY(QFile::exists(learnedPath()));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(learnedPath()).constData(), &info), 0);
    QCOMPARE(int(info.st_mode & 0777), 0600);
    // What was opened or pasted is not learned.
    auto window = windowWithSuggestions();
    textAreaOf(*window)->replaceAllText(u"фырфыр фырфыр "_qs);
    textAreaOf(*window)->setSelStart(textAreaOf(*window)->length());
    typeOnKeys(*window, u"зю"_qs);
    QCOMPARE(shownCandidates(*window).value(0), u"зюкабра"_qs);
    typeOnKeys(*window, u" фыр"_qs);
    QVERIFY(!shownCandidates(*window).contains(u"фырфыр"_qs));
    whenMessageBoxShows([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    actionOf(*window, "ForgetRecentTexts")->trigger();
    QVERIFY(!QFile::exists(learnedPath()));
    typeOnKeys(*window, u" зю"_qs);
    QVERIFY(!shownCandidates(*window).contains(u"зюкабра"_qs));
}

// A misspelling is never learned; one an older version learned is not
// offered, and corrected from the spelling menu it leaves the file with
// its pairs.
void SuggestionsWindowTest::aCorrectedMisspellingIsNeverOfferedAgain()
{
    {
        QFile old(learnedPath());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(u"w\t5\tполучаеться\np\t5\tмне\tполучаеться\nw\t5\tизвените\n"_qs.toUtf8());
    }
    auto window = windowWithSuggestions();
    QAction *check = actionOf(*window, "CheckSpelling");
    if (!check->isChecked())
        check->trigger();
    window->spellChecker()->waitUntilLoaded();
    TextArea *textArea = textAreaOf(*window);
    typeOnKeys(*window, u"мне получае"_qs);
    QVERIFY2(!shownCandidates(*window).contains(u"получаеться"_qs), qPrintable(shownCandidates(*window).join(u", ")));
    typeOnKeys(*window, u"ться "_qs);
    window->spellingMarks()->recheckNow();
    QMenu *menu = window->findChild<QMenu *>(QStringLiteral("PopupMenu1"));
    const QRect a = textArea->caretRect(4), b = textArea->caretRect(15);
    rightClick(textArea, QPoint((a.left() + b.left()) / 2, a.center().y()));
    QTRY_VERIFY(menu->isVisible());
    QAction *correction = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == u"получается"_qs)
            correction = action;
    }
    QVERIFY2(correction, "no correction offered");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(correction).center());
    QTRY_COMPARE(textArea->text(), u"мне получается "_qs);
    typeOnKeys(*window, u"получае"_qs);
    QVERIFY2(!shownCandidates(*window).contains(u"получаеться"_qs), qPrintable(shownCandidates(*window).join(u", ")));
    window->close();
    QFile kept(learnedPath());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    const QString words = QString::fromUtf8(kept.readAll());
    QVERIFY2(!words.contains(u"получаеться"_qs), qPrintable(words));
    QVERIFY2(words.contains(u"извените"_qs), qPrintable(words)); // not offered, but not the menu's to remove
}

void SuggestionsWindowTest::learnsNothingWhenKeepingIsOff()
{
    auto window = windowWithSuggestions();
    settings::Settings settings;
    settings.set(keeping::setting::keepTexts, "false");
    settings.filePath = m_state.filePath("pellavine.ini");
    window->setSettings(settings);
    whenModalShows<QDialog>([](QDialog *dialog) { dialog->accept(); });
    actionOf(*window, "Settings1")->trigger();
    typeOnKeys(*window, u"зюкабра "_qs);
    typeOnKeys(*window, u"зю"_qs);
    QVERIFY(!shownCandidates(*window).contains(u"зюкабра"_qs));
    window->close();
    QVERIFY(!QFile::exists(learnedPath()));
}

// Only a word each of whose letters was typed here is learned: not one
// pasted (or finished by typing), nor a piece of a token with digits.
void SuggestionsWindowTest::learnsOnlyWordsTypedHere_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("learned");
    QTest::newRow("typed") << "" << "hunterhunter " << "hunterhunter" << true;
    QTest::newRow("pasted, then a typed space") << "hunterhunter" << " " << "hunterhunter" << false;
    QTest::newRow("pasted half, typed half") << "hunter" << "hunter " << "hunterhunter" << false;
    QTest::newRow("letters before a digit") << "" << "Tr0ub4dor " << "Tr" << false;
    QTest::newRow("letters after a digit") << "" << "Tr0ub4dor " << "dor" << false;
    QTest::newRow("typed after a pasted space") << "x " << "word " << "word" << true;
}

void SuggestionsWindowTest::learnsOnlyWordsTypedHere()
{
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(QString, word);
    auto window = windowWithSuggestions();
    TextArea *textArea = textAreaOf(*window);
    textArea->setFocus();
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        actionOf(*window, "p1")->trigger();
    }
    QTest::keyClicks(textArea, typed);
    window->suggester()->saveLearned();
    QFile file(learnedPath());
    const QString kept = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    QTEST(kept.contains(QChar(u'\t') + word + QChar(u'\n')), "learned");
}

// Without the models' data the symbols and the user's own words remain.
void SuggestionsWindowTest::withoutModelsSymbolsAndOwnWordsRemain()
{
    QTemporaryDir nothing;
    qputenv("XDG_DATA_DIRS", QFile::encodeName(nothing.path()));
    auto window = windowWithSuggestions();
    QVERIFY(!window->suggester()->hasModel());
    typeOnKeys(*window, u"пи"_qs);
    QVERIFY(shownCandidates(*window).isEmpty());
    typeOnKeys(*window, u"сьмо пи"_qs);
    typeOnKeys(*window, u"сьмо "_qs);
    typeOnKeys(*window, u"пи"_qs);
    // The own word typed twice first; with the morphology, its other forms after it.
    QCOMPARE(shownCandidates(*window).value(0), u"письмо"_qs);
    for (const QString &word : shownCandidates(*window))
        QVERIFY2(word.startsWith(u"пис"_qs), qPrintable(word));
    QTest::mouseClick(window->findChild<QPushButton *>("SymbolNumero"), Qt::LeftButton);
    QVERIFY(textAreaOf(*window)->text().endsWith(u"пи№"_qs));
}

// No memory for the counts (they are made on a worker thread): the error
// report says so, the window goes on, the strip's symbols still type.
void SuggestionsWindowTest::aFailureToMakeTheCountsIsTold()
{
    auto window = shownWindow();
    ReportCollector reports;
    window->suggester()->setModelMaker([]() -> std::unique_ptr<suggestions::WordModel> { throw std::bad_alloc(); });
    actionOf(*window, "WordSuggestions")->trigger();
    QTRY_COMPARE(reports.messages.size(), 1);
    QVERIFY2(reports.messages.front().startsWith(u"Word suggestions could not be prepared: there is not enough memory"),
             qPrintable(reports.messages.front()));
    QVERIFY(!window->suggester()->hasModel());
    typeOnKeys(*window, u"пи"_qs);
    QTest::mouseClick(window->findChild<QPushButton *>("SymbolNumero"), Qt::LeftButton);
    QVERIFY(textAreaOf(*window)->text().endsWith(u"пи№"_qs));
}

void SuggestionsWindowTest::keysShowTheLatinKeyOfEachMode_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("layout");
    QTest::newRow("Latin shows nothing") << "KeyboardLatin" << int(PhysicalLayout::Latin);
    QTest::newRow("ЙЦУКЕН") << "KeyboardJcuken" << int(PhysicalLayout::Jcuken);
    QTest::newRow("phonetic YaWerT") << "KeyboardPhoneticYawert" << int(PhysicalLayout::PhoneticYawert);
    QTest::newRow("phonetic Windows") << "KeyboardPhoneticWindows" << int(PhysicalLayout::PhoneticWindows);
    QTest::newRow("transliteration") << "KeyboardTransliteration" << int(PhysicalLayout::Transliteration);
}

void SuggestionsWindowTest::keysShowTheLatinKeyOfEachMode()
{
    QFETCH(QString, item);
    QFETCH(int, layout);
    auto window = shownWindow();
    actionOf(*window, qPrintable(item))->trigger();
    for (const keyboard::Key &key : keyboard::keyTable()) {
        if (key.kind != keyboard::KeyKind::Letter)
            continue;
        auto *button = window->findChild<KeyButton *>(key.objectName());
        QString expected;
        if (PhysicalLayout(layout) == PhysicalLayout::Transliteration) {
            expected = keyboard::latinHint(PhysicalLayout::Transliteration, key.character);
            // The shortest letters that give it.
            QCOMPARE(keyboard::transliterateToCyrillic(expected), QString(QChar(key.character)));
        } else if (PhysicalLayout(layout) != PhysicalLayout::Latin) {
            for (const keyboard::PositionRow &row : keyboard::positionTable()) {
                if (row.in(PhysicalLayout(layout)).plain == key.character && row.us.plain)
                    expected = QString(QChar(row.us.plain));
            }
            // ё and ъ of the phonetic modes sit on a shifted digit.
            for (const keyboard::PositionRow &row : keyboard::positionTable()) {
                if (expected.isEmpty() && row.in(PhysicalLayout(layout)).shifted == key.character)
                    expected = QString(QChar(row.us.shifted));
            }
            QVERIFY2(!expected.isEmpty(), qPrintable(key.captionText()));
        }
        QCOMPARE(button->hint(), expected);
        // Drawn, not a caption: the caption and the name stay the letter's.
        QCOMPARE(button->text(), key.captionText());
        QCOMPARE(button->accessibleName(), key.captionText());
    }
    if (PhysicalLayout(layout) == PhysicalLayout::Transliteration) {
        QCOMPARE(window->findChild<KeyButton *>("Button4")->hint(), QString("zh")); // Ж
        QCOMPARE(window->findChild<KeyButton *>("Button34")->hint(), QString("ch")); // Ч
    }
    if (PhysicalLayout(layout) == PhysicalLayout::Jcuken)
        QCOMPARE(window->findChild<KeyButton *>("Button19")->hint(), QString("a")); // Ф
}

QTEST_MAIN(SuggestionsWindowTest)
#include "tst_suggestionswindow.moc"
