// The Language menu in the real window: its place and keys, items greyed
// without their packages, stress marks placed and taken out as one edit,
// a homograph's stresses on a right click (and those a word's other forms
// leave open), Look Up, Read Aloud and Speak
// Keys through the engine writing to a file instead of a sound card.

#include "articleview.h"
#include "lookupcommands.h"
#include "lookupwindow.h"
#include "noticebar.h"
#include "wordlookup.h"

#include <QProgressDialog>
#include "speaker.h"
#include "speechcommands.h"
#include "stresscommands.h"
#include "windowdriver.h"

#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QMenuBar>
#include <QTemporaryDir>

class LanguageTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    static void run(MainWindow &window, const QString &item)
    {
        QAction *action = actionOf(window, item);
        QVERIFY2(action->isEnabled(), qPrintable(item));
        action->trigger();
    }

    static QString notice(MainWindow &window)
    {
        auto *bar = window.findChild<NoticeBar *>();
        return bar && bar->isVisible() ? bar->message() : QString();
    }

    // The stresses a right click on `letter` offers; the first is chosen
    // when `choose`.
    static QStringList stressChoicesAt(TextArea *text, int letter, bool choose)
    {
        QStringList choices;
        pollUntil([&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!popup)
                return false;
            for (QAction *action : popup->actions()) {
                if (action->objectName().startsWith("StressChoice"))
                    choices << action->text();
            }
            QAction *first = popup->findChild<QAction *>("StressChoice1");
            popup->close();
            if (first && choose)
                first->trigger();
            return true;
        });
        rightClick(text, text->caretRect(letter).center());
        if (!QTest::qWaitFor([&] { return !choices.isEmpty(); }))
            return {}; // no menu with stresses came
        return choices;
    }

    // The speaker writes to a file: tests need no sound card.
    speech::Speaker *recordingSpeaker(MainWindow &window)
    {
        speech::Speaker *speaker = window.speech()->speaker();
        speaker->recordTo(m_dir.filePath(QStringLiteral("said.wav")));
        return speaker;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (speech::Speaker::findProgram().isEmpty() || StressCommands::installedArticles().isEmpty()
            || LookUpCommands::Dictionary::installed().isEmpty())
            QFAIL("espeak-ng, mueller7accent-dict and mueller7-dict must be installed (scripts/install-deps.sh)");
    }

    void menuStandsBetweenPhrasesAndHelp()
    {
        auto window = shownWindow();
        QStringList top;
        for (QAction *action : window->menuBar()->actions())
            top << action->text();
        QCOMPARE(top.at(4), QString("&Language"));
        QCOMPARE(top.at(3), QString("&Common Phrases"));
        QCOMPARE(top.at(5), QString("&Help"));
        QStringList items;
        for (QAction *action : window->findChild<QMenu *>("Language1")->actions())
            items << (action->isSeparator() ? QString("-") : action->text() + ' ' + action->shortcut().toString());
        QCOMPARE(items, (QStringList{"&Read Aloud Ctrl+R", "&Stop Reading Esc", "Speak &Keys ", "-",
                                     "&Place Stress Marks ", "Remove Stress &Marks ", "-", "&Look Up Ctrl+L", "-",
                                     "Check &Grammar ", "Gr&ammar: Off "}));
        QVERIFY(!actionOf(*window, "GrammarStatus")->isEnabled()); // a state, not a command
        QVERIFY(actionOf(*window, "SpeakKeys")->isCheckable());
        QVERIFY(!actionOf(*window, "SpeakKeys")->isChecked()); // off until chosen
        QVERIFY(!actionOf(*window, "StopReading")->isEnabled()); // nothing is being read
    }

    void itemsNeedTheirPackages_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QStringList>("greyed");
        QTest::addColumn<QString>("package");
        QTest::newRow("speech") << "speech" << QStringList{"ReadAloud", "SpeakKeys", "PopupReadAloud", "PopupSpeakKeys"}
                                << "espeak-ng";
        QTest::newRow("stress") << "stress" << QStringList{"PlaceStressMarks", "PopupPlaceStressMarks"}
                                << "mueller7accent-dict";
        QTest::newRow("dictionary") << "lookup" << QStringList{"LookUp", "PopupLookUp"} << "mueller7-dict";
    }

    void itemsNeedTheirPackages()
    {
        QFETCH(QString, missing);
        QFETCH(QStringList, greyed);
        QFETCH(QString, package);
        auto window = shownWindow();
        setTextState(textAreaOf(*window), "castle|");
        if (missing == "speech")
            window->speech()->setProgram(QString());
        else if (missing == "stress")
            window->stress()->setArticles(QString());
        else
            window->lookUp()->setDictionary({});
        for (const char *item : {"ReadAloud", "SpeakKeys", "PlaceStressMarks", "RemoveStressMarks", "LookUp",
                                 "PopupReadAloud", "PopupPlaceStressMarks", "PopupLookUp"}) {
            QAction *action = actionOf(*window, item);
            const bool needsIt = greyed.contains(item);
            QCOMPARE(action->isEnabled(), !needsIt);
            QCOMPARE(action->toolTip().contains(package), needsIt);
        }
        QVERIFY(window->findChild<QMenu *>("Language1")->toolTipsVisible());
        // Its shortcut does nothing either.
        if (missing == "lookup") {
            QTest::keyClick(textAreaOf(*window), Qt::Key_L, Qt::ControlModifier);
            QVERIFY(!window->lookUp()->lookUpWindow());
        }
    }

    void stressMarks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("after");
        QTest::newRow("the selection") << "[Я пишу письмо маме.]" << "PlaceStressMarks" << "[Я пишу́ письмо́ ма́ме.]";
        QTest::newRow("the word at the caret, caret kept") << "Я пи|шу письмо" << "PlaceStressMarks"
                                                           << "Я пи|шу́ письмо";
        QTest::newRow("a caret after the vowel goes after its mark") << "Я пишу| письмо" << "PlaceStressMarks"
                                                                     << "Я пишу́| письмо";
        QTest::newRow("one-vowel word: nothing") << "дом|" << "PlaceStressMarks" << "дом|";
        QTest::newRow("marks taken out of the selection") << "[Я пишу́ письмо́]" << "RemoveStressMarks"
                                                          << "[Я пишу письмо]";
        QTest::newRow("out of the word at the caret") << "пишу́| письмо́" << "RemoveStressMarks" << "пишу| письмо́";
        QTest::newRow("from the context menu: the same") << "[молоко]" << "PopupPlaceStressMarks" << "[молоко́]";
#ifdef PELLAVINE_HAS_MORPHOLOGY
        // A form as its word's paradigm stresses it, not by its ending.
        QTest::newRow("forms by their paradigm") << "[Я люблю торты и столы.]" << "PlaceStressMarks"
                                                 << "[Я люблю́ то́рты и столы́.]";
#endif
    }

    void stressMarks()
    {
        QFETCH(QString, before);
        QFETCH(QString, item);
        auto window = shownWindow();
        TextArea *text = textAreaOf(*window);
        setTextState(text, before);
        run(*window, item);
        QTEST(textState(text), "after");
        // One edit: Undo gives the text back.
        text->undoLastEdit();
        QCOMPARE(text->text(), QString(before).remove('[').remove(']').remove('|'));
    }

    // The words of a selection left unmarked are named, and the bar goes
    // once the text changes.
    void wordsLeftUnmarkedInASelectionAreNamed()
    {
        auto window = shownWindow();
        TextArea *text = textAreaOf(*window);
        setTextState(text, "[Старый замок стоит. Пелавинный замок и мука.]");
        run(*window, "PlaceStressMarks");
        const QString said = notice(*window);
        QVERIFY2(said.contains(u"за́мок"_qs) && said.contains(u"замо́к"_qs), qPrintable(said));
        QVERIFY2(said.contains(u"му́ка"_qs), qPrintable(said)); // both homographs
        QVERIFY2(said.contains(u"Пелавинный"_qs), qPrintable(said));
        QCOMPARE(said.count(u"замок"_qs), 1); // each word once
        QVERIFY(text->text().contains(u"Ста́рый"_qs));
        text->setSelStart(0);
        text->typeText(QStringLiteral("Ну, "));
        QVERIFY(notice(*window).isEmpty());
    }

#ifdef PELLAVINE_HAS_MORPHOLOGY
    // A word the dictionaries stress differently stays unmarked and is
    // named, with both stresses, and offered on a right click.
    void aWordTheSourcesDisagreeOnIsNamed()
    {
        auto window = shownWindow();
        TextArea *text = textAreaOf(*window);
        setTextState(text, "[Торты с челюстями.]");
        run(*window, "PlaceStressMarks");
        QCOMPARE(text->text(), u"То́рты с челюстями."_qs);
        const QString said = notice(*window);
        QVERIFY2(said.contains(u"stressed differently by the dictionaries: \u201Cчелюстями\u201D (че́люстями or челюстя́ми)"_qs)
                     || said.contains(u"stressed differently by the dictionaries: \u201Cчелюстями\u201D (челюстя́ми or че́люстями)"_qs),
                 qPrintable(said));
        // The word at the caret says so too.
        setTextState(text, "челю|стями");
        run(*window, "PlaceStressMarks");
        QCOMPARE(text->text(), u"челюстями"_qs);
        QVERIFY2(notice(*window).contains(u"The dictionaries stress \u201Cчелюстями\u201D differently"_qs),
                 qPrintable(notice(*window)));
    }

    // A noun's form no source prints, whose printed forms leave its stress
    // open (жи́ра, жиро́в: c's жиры́ or e's жи́ры), stays unmarked, is named
    // so, and its stresses are offered on a right click.
    void aFormItsWordLeavesOpenIsNamed()
    {
        auto window = shownWindow();
        TextArea *text = textAreaOf(*window);
        setTextState(text, "[Торты и жиры.]");
        run(*window, "PlaceStressMarks");
        QCOMPARE(text->text(), u"То́рты и жиры."_qs);
        const QString said = notice(*window);
        QVERIFY2(said.contains(u"not settled by the word's other forms: \u201Cжиры\u201D (жи́ры or жиры́)"_qs),
                 qPrintable(said));
        QVERIFY2(!said.contains(u"dictionaries"_qs), qPrintable(said));
        setTextState(text, "жи|ры");
        run(*window, "PlaceStressMarks");
        QCOMPARE(text->text(), u"жиры"_qs);
        QVERIFY2(notice(*window).contains(u"The other forms of \u201Cжиры\u201D do not settle its stress: жи́ры or жиры́"_qs),
                 qPrintable(notice(*window)));

        QCOMPARE(stressChoicesAt(text, 2, false), (QStringList{u"жи́ры"_qs, u"жиры́"_qs}));
        QCOMPARE(text->text(), u"жиры"_qs);
    }
#endif

    // A long text goes in slices, with a way to stop that leaves it as it was.
    void aLongTextCanBeStopped()
    {
        auto window = shownWindow();
        TextArea *text = textAreaOf(*window);
        QString letter;
        // Long enough to take a while in slices: its words are known at
        // once after the first time each.
        while (letter.size() < 20'000'000)
            letter += QStringLiteral("Я пишу письмо маме и папе. ");
        text->replaceAllText(letter);
        text->selectAll();
        bool offered = false;
        whenModalShows<QProgressDialog>([&](QProgressDialog *progress) {
            offered = true;
            progress->cancel();
        });
        run(*window, "PlaceStressMarks");
        QVERIFY(offered);
        QCOMPARE(text->text(), letter);
    }

    void homographStressesOnARightClick()
    {
        auto window = shownWindow();
        TextArea *text = textAreaOf(*window);
        setTextState(text, "Старый зам|ок");
        run(*window, "PlaceStressMarks");
        QCOMPARE(text->text(), QString("Старый замок")); // left unmarked
        QVERIFY2(notice(*window).contains(u"за́мок"_qs) && notice(*window).contains(u"замо́к"_qs),
                 qPrintable(notice(*window)));

        const QStringList choices = stressChoicesAt(text, 9, true);
        QCOMPARE(choices.size(), 2);
        QVERIFY(choices.contains(u"за́мок"_qs) && choices.contains(u"замо́к"_qs));
        QVERIFY(QTest::qWaitFor([&] { return text->text() == u"Старый "_qs + choices.first(); }));
        text->undoLastEdit();
        QCOMPARE(text->text(), QString("Старый замок"));
    }

    void lookUp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shows");
        QTest::newRow("English word at the caret") << "castle|" << "Look Up: castle" << u"замок"_qs;
        QTest::newRow("Russian word") << "Старый зам|ок" << "Look Up: замок" << "castle";
        QTest::newRow("inflected Russian form") << "[пишу]" << "Look Up: пишу"
                                                << u"\u201Cпишу\u201D is a form of \u201Cписать\u201D."_qs;
        QTest::newRow("unknown word") << "qwzxv|" << "Look Up: qwzxv" << u"is not in the English\u2013Russian dictionary"_qs;
#ifdef PELLAVINE_HAS_MORPHOLOGY
        // The word's forms, stressed by its own paradigm where that is known:
        // the homograph замок as two words, за́мок and замо́к, each with its own.
        QTest::newRow("a noun's cases") << "квартира|" << "Look Up: квартира" << u"prepositional\tкварти́ре\tкварти́рах"_qs;
        QTest::newRow("a verb's persons") << "[пишу]" << "Look Up: пишу" << u"1st person\tпишу́\tпи́шем"_qs;
        QTest::newRow("a verb's past") << "[пишу]" << "Look Up: пишу" << u"писа́л\tписа́ла\tписа́ло\tписа́ли"_qs;
        QTest::newRow("an adjective's genders") << "новый|" << "Look Up: новый" << u"nominative\tно́вый\tно́вое\tно́вая\tно́вые"_qs;
        QTest::newRow("a new word by its ending") << "кракозябрами|" << "Look Up: кракозябрами"
                                                  << u"Forms of \u201Cкракозябра\u201D (noun, guessed from its ending):"_qs;
        QTest::newRow("a homograph's first word") << "замок|" << "Look Up: замок" << u"nominative\tза́мок\tза́мки"_qs;
        QTest::newRow("a homograph's second word") << "замок|" << "Look Up: замок" << u"nominative\tзамо́к\tзамки́"_qs;
        QTest::newRow("a homograph's words named") << "замок|" << "Look Up: замок"
                                                   << u"\u201Cзамок\u201D is two words: \u201Cза́мок\u201D and \u201Cзамо́к\u201D."_qs;
        QTest::newRow("a new word by its ending keeps the guess's order")
            << "расшарить|" << "Look Up: расшарить" << u"Forms of \u201Cрасшарить\u201D (verb, guessed from its ending):"_qs;
        QTest::newRow("the word a form usually is") << "стали|" << "Look Up: стали"
                                                   << u"Forms of \u201Cстать\u201D (verb):"_qs;
        QTest::newRow("and where it is the other") << "мыла|" << "Look Up: мыла"
                                                   << u"Forms of \u201Cмы\u0301ло\u201D (noun):"_qs;
#endif
    }

    void lookUp()
    {
        QFETCH(QString, text);
        auto window = shownWindow();
        TextArea *area = textAreaOf(*window);
        setTextState(area, text);
        QTest::keyClick(area, Qt::Key_L, Qt::ControlModifier);
        LookUpWindow *answer = window->lookUp()->lookUpWindow();
        QVERIFY(answer && answer->isVisible());
        QTEST(answer->windowTitle(), "title");
        QFETCH(QString, shows);
        // The forms join once the morphology is in (opened off the window's thread).
        QTRY_VERIFY2(answer->view()->toPlainText().contains(shows), qPrintable(answer->view()->toPlainText().right(300)));
        QVERIFY(answer->view()->isReadOnly());
    }

    // What a learner looks up comes first, each word the form can be with
    // its own table, the likeliest first; then only the articles that
    // translate them (not those whose examples hold the word), their
    // senses numbered as shown; the first table whole in the window as it
    // opens.
    void lookUpShowsTheWordsFirst_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("inOrder"); // each after the one before
        QTest::addColumn<QStringList>("absent");
        QTest::addColumn<QString>("firstTableEnd"); // on screen as the window opens
        QTest::newRow("писать: писа́ть's forms, then пи́сать's")
            << u"писать"_qs
            << QStringList{u"\u201Cписать\u201D is two words: \u201Cписа́ть\u201D and \u201Cпи́сать\u201D."_qs,
                           u"Forms of \u201Cписа́ть\u201D (verb):"_qs, u"1st person\tпишу́\tпи́шем"_qs,
                           u"imperative\tпиши́\tпиши́те"_qs, u"Forms of \u201Cпи́сать\u201D (verb):"_qs,
                           u"1st person\tпи́саю\tпи́саем"_qs, u"write"_qs}
            << QStringList{u"писа́ю"_qs} << u"imperative\tпиши́\tпиши́те"_qs;
        QTest::newRow("стали: стать's forms, then сталь's")
            << u"стали"_qs
            << QStringList{u"\u201Cстали\u201D is a form of \u201Cстать\u201D or of \u201Cсталь\u201D."_qs,
                           u"Forms of \u201Cстать\u201D (verb):"_qs, u"Forms of \u201Cсталь\u201D (noun):"_qs,
                           u"instrumental\tста́лью\tста́лями"_qs, u"steel"_qs}
            << QStringList{} << u"imperative\tстань\tста́ньте"_qs;
        QTest::newRow("людей: человек's forms, then man and person")
            << u"людей"_qs
            << QStringList{u"\u201Cлюдей\u201D is a form of \u201Cчеловек\u201D."_qs,
                           u"genitive\tчелове́ка\tлюде́й"_qs, u"\n\nman\n"_qs, u"\n\nperson\n"_qs}
            << QStringList{u"kelpie"_qs, u"kelpy"_qs, u"mess"_qs} << u"prepositional\tчелове́ке\tлю́дях"_qs;
        QTest::newRow("по-английски: no article translates it, these use it")
            << u"по-английски"_qs
            << QStringList{u"No article of the English\u2013Russian dictionary translates \u201Cпо-английски\u201D; "
                           u"these use it:"_qs, u"English"_qs}
            << QStringList{} << u"these use it:"_qs;
        QTest::newRow("книга: no article whose example holds it")
            << u"книга"_qs << QStringList{u"Forms of \u201Cкни́га\u201D (noun):"_qs, u"\n\nbook\n"_qs}
            << QStringList{u"\nwhich\n"_qs, u"о которой вы говорите"_qs} << u"prepositional\tкни́ге\tкни́гах"_qs;
    }

    void lookUpShowsTheWordsFirst()
    {
#ifndef PELLAVINE_HAS_MORPHOLOGY
        QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
#endif
        QFETCH(QString, word);
        QFETCH(QStringList, inOrder);
        QFETCH(QStringList, absent);
        QFETCH(QString, firstTableEnd);
        auto window = shownWindow();
        setTextState(textAreaOf(*window), word + u'|');
        run(*window, "LookUp");
        LookUpWindow *answer = window->lookUp()->lookUpWindow();
        QVERIFY(answer && QTest::qWaitForWindowExposed(answer));
        const QString shown = answer->view()->toPlainText();
        qsizetype at = 0;
        for (const QString &part : inOrder) {
            const qsizetype found = shown.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part + u" after "_qs + shown.mid(at, 200)));
            at = found + part.size();
        }
        for (const QString &part : absent)
            QVERIFY2(!shown.contains(part), qPrintable(part));
        // The first table is on screen, whole, without scrolling.
        ArticleView *view = answer->view();
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        const qsizetype end = shown.indexOf(firstTableEnd);
        QVERIFY(end >= 0);
        const QPoint last = view->pointOf(int(end + firstTableEnd.size() - 1));
        QVERIFY2(view->viewport()->rect().contains(last), qPrintable(QString("%1,%2 in %3x%4").arg(last.x()).arg(last.y())
                                                                        .arg(view->viewport()->width()).arg(view->viewport()->height())));
        // Each article's senses numbered 1), 2), 3) as shown.
        for (const QString &article : shown.split(u"\n\n"_qs)) {
            int expected = 0;
            for (const QString &line : article.split(u'\n')) {
                const QString trimmed = line.trimmed();
                qsizetype digits = 0;
                while (digits < trimmed.size() && trimmed[digits].isDigit())
                    ++digits;
                if (digits > 0 && digits < trimmed.size() && trimmed[digits] == u')')
                    QCOMPARE(trimmed.left(digits).toInt(), ++expected);
            }
        }
    }

    // At a larger text size the window grows, within the screen, so the
    // first table is still whole in sight, its columns apart.
    void theFirstTableFitsAtALargerTextSize()
    {
#ifndef PELLAVINE_HAS_MORPHOLOGY
        QSKIP("no morphology: scripts/install-deps.sh fetches the dictionary");
#endif
        auto window = shownWindow();
        for (int step = 0; step < 7; ++step)
            run(*window, "TextLarger");
        setTextState(textAreaOf(*window), "писать|");
        run(*window, "LookUp");
        LookUpWindow *answer = window->lookUp()->lookUpWindow();
        QVERIFY(answer && QTest::qWaitForWindowExposed(answer));
        ArticleView *view = answer->view();
        const QString shown = view->toPlainText();
        const QString last = u"imperative\tпиши́\tпиши́те"_qs;
        const qsizetype end = shown.indexOf(last);
        QVERIFY(end >= 0);
        const QPoint lastLetter = view->pointOf(int(end + last.size() - 1));
        QVERIFY2(view->viewport()->rect().contains(lastLetter),
                 qPrintable(QString("%1,%2 in %3x%4").arg(lastLetter.x()).arg(lastLetter.y())
                                .arg(view->viewport()->width()).arg(view->viewport()->height())));
        // The past's four columns on one row: its last form right of its first.
        const qsizetype past = shown.indexOf(u"писа́л\t"_qs);
        QVERIFY(view->pointOf(int(shown.indexOf(u"писа́ли"_qs, past))).y() == view->pointOf(int(past)).y());
        QVERIFY(answer->screen()->availableGeometry().contains(answer->geometry()));
    }

    // A huge selection: Look Up takes its first words, the title stays short.
    void lookUpOfAHugeSelectionAsksForItsFirstWords()
    {
        auto window = shownWindow();
        TextArea *area = textAreaOf(*window);
        QString text;
        while (text.size() < 2'000'000)
            text += QStringLiteral("castle lock ");
        area->replaceAllText(text);
        area->selectAll();
        run(*window, "LookUp");
        LookUpWindow *answer = window->lookUp()->lookUpWindow();
        QVERIFY(answer && answer->isVisible());
        QVERIFY2(answer->windowTitle().size() <= 80, qPrintable(answer->windowTitle().left(100)));
        QVERIFY(answer->windowTitle().startsWith("Look Up: castle lock"));
    }

    // What a dictionary says is shown as text: no control reorders it.
    void anArticleIsShownWithoutControls()
    {
        LookUpWindow window(nullptr);
        lookup::LookUpAnswer answer;
        answer.word = u"evil"_qs;
        answer.text = u"\u202Elive\u202C \u0007rest"_qs;
        window.showAnswer(answer);
        QCOMPARE(window.view()->toPlainText(), u"live rest"_qs);
    }

    void lookUpWindowInsertsAWordAndClosesOnEscape()
    {
        auto window = shownWindow();
        TextArea *area = textAreaOf(*window);
        setTextState(area, "castle|");
        run(*window, "LookUp");
        QPointer<LookUpWindow> answer = window->lookUp()->lookUpWindow();
        QVERIFY(answer);
        QVERIFY(QTest::qWaitForWindowExposed(answer));
        ArticleView *view = answer->view();
        const int at = int(view->toPlainText().indexOf(u"дворец"_qs)) + 2;
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->pointOf(at));
        QCOMPARE(area->text(), u"castleдворец"_qs);
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !answer || !answer->isVisible(); }));
    }

    // Closed, by Escape or as a window manager closes it, Look Up hands the
    // keys back to the text: the window's keys work without a click.
    void closingLookUpGivesTheKeysBack_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("closed") << false;
    }

    void closingLookUpGivesTheKeysBack()
    {
        QFETCH(bool, escape);
        auto window = shownWindow();
        TextArea *area = textAreaOf(*window);
        setTextState(area, "castle|");
        run(*window, "LookUp");
        QPointer<LookUpWindow> answer = window->lookUp()->lookUpWindow();
        QVERIFY(answer);
        QVERIFY(QTest::qWaitForWindowActive(answer));
        if (escape)
            QTest::keyClick(answer->view(), Qt::Key_Escape);
        else
            answer->close();
        QVERIFY(QTest::qWaitFor([&] { return !answer || !answer->isVisible(); }));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window.get()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(area));
    }

    void readAloudSaysTheSentenceAtTheCaret()
    {
        auto window = shownWindow();
        speech::Speaker *speaker = recordingSpeaker(*window);
        TextArea *area = textAreaOf(*window);
        setTextState(area, "Hello there. Привет, ми|р.");
        QTest::keyClick(area, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(speaker->isSpeaking());
        QVERIFY(QTest::qWaitFor([&] { return !speaker->isSpeaking(); }, 20000));
        const QStringList arguments = speaker->lastArguments();
        QCOMPARE(arguments.at(arguments.indexOf("-v") + 1), QString("ru"));
        QVERIFY2(speaker->phonemes().contains("r;iv;'et") && !speaker->phonemes().contains("h@l"),
                 qPrintable(speaker->phonemes()));
    }

    void escapeStopsReading()
    {
        auto window = shownWindow();
        speech::Speaker *speaker = recordingSpeaker(*window);
        TextArea *area = textAreaOf(*window);
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += u"Это очень длинное предложение, его никто не дослушает, "_qs;
        setTextState(area, "[" + text + "]");
        run(*window, "ReadAloud");
        QVERIFY(speaker->isSpeaking());
        QVERIFY(actionOf(*window, "StopReading")->isEnabled());
        QTest::keyClick(area, Qt::Key_Escape);
        QVERIFY(!speaker->isSpeaking());
        QVERIFY(!actionOf(*window, "StopReading")->isEnabled());
        QCOMPARE(area->text(), text); // Escape did nothing else
    }

    void speakKeysSaysEachKeyAndIsRemembered()
    {
        const QString state = m_dir.filePath(QStringLiteral("state"));
        {
            auto window = shownWindow(state);
            speech::Speaker *speaker = recordingSpeaker(*window);
            clickKey(*window, "Button16");
            QVERIFY(!speaker->isSpeaking()); // off by default
            run(*window, "SpeakKeys");
            QVERIFY(actionOf(*window, "PopupSpeakKeys")->isChecked()); // its twin follows
            clickKey(*window, "Button16");
            QVERIFY(speaker->isSpeaking());
            QVERIFY(QTest::qWaitFor([&] { return !speaker->isSpeaking(); }, 20000));
            QCOMPARE(speaker->lastArguments().at(speaker->lastArguments().indexOf("-v") + 1), QString("ru"));
            QVERIFY(!speaker->phonemes().isEmpty());
            QCOMPARE(textAreaOf(*window)->text(), u"аа"_qs); // the keys still type
            // A digit in the keyboard's language, a mark by its name.
            for (const char *keyName : {"key7", "EqualsButton"}) {
                clickKey(*window, keyName);
                QVERIFY(QTest::qWaitFor([&] { return !speaker->isSpeaking(); }, 20000));
                QCOMPARE(speaker->lastArguments().at(speaker->lastArguments().indexOf("-v") + 1), QString("ru"));
                QVERIFY(!speaker->phonemes().isEmpty());
            }
        }
        QFile file(state);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("speakKeys=on"));
        auto window = shownWindow(state);
        QVERIFY(actionOf(*window, "SpeakKeys")->isChecked());
    }
};

QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
