// Spelling in the real window: the switch, the marks as the text changes,
// the suggestions in the context menu, the user's word list.

#include "keytable.h"
#include "phrasetable.h"
#include "spellchecker.h"
#include "spellingmarks.h"
#include "tlsfixture.h"
#include "translationsettings.h"
#include "windowdriver.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

QStringList markedWords(TextArea *textArea)
{
    QStringList words;
    for (const TextRange &mark : qobject_cast<MainWindow *>(textArea->window())->spellingMarks()->marks())
        words << textArea->text(mark);
    return words;
}

QMenu *popupMenuOf(MainWindow &window)
{
    return window.findChild<QMenu *>(QStringLiteral("PopupMenu1"));
}

QStringList itemNames(const QMenu *menu)
{
    QStringList names;
    for (const QAction *action : menu->actions())
        names << action->objectName();
    return names;
}

// The middle of the word at offset `start` on screen.
QPoint pointOnWord(TextArea *textArea, int start, int length)
{
    const QRect a = textArea->caretRect(start), b = textArea->caretRect(start + length);
    return QPoint((a.left() + b.left()) / 2, a.center().y());
}

} // namespace

class SpellingWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> windowWithSpelling(const QString &statePath = QString())
    {
        auto window = shownWindow(statePath);
        QAction *check = actionOf(*window, "CheckSpelling");
        if (!check->isChecked())
            check->trigger();
        window->spellChecker()->waitUntilLoaded();
        return window;
    }

    static QStringList marksAfterChecking(MainWindow &window)
    {
        window.spellingMarks()->recheckNow();
        return markedWords(textAreaOf(window));
    }

    QTemporaryDir m_home;
    std::optional<ReportCollector> m_report;

private slots:
    void initTestCase()
    {
        qunsetenv("DICPATH");
        qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    }

    void init()
    {
        QFile::remove(m_home.filePath("data/Pellavine/words.txt"));
        m_report.emplace();
    }

    void cleanup()
    {
        const QStringList messages = m_report->messages;
        m_report.reset();
        QCOMPARE(messages, QStringList());
    }

    void switchIsAfterThePhysicalKeyboardAndOffAtFirst()
    {
        auto window = shownWindow();
        QMenu *windowMenu = window->findChild<QMenu *>("Options1");
        const QStringList names = itemNames(windowMenu);
        QCOMPARE(names.indexOf("CheckSpelling"), names.indexOf("PhysicalKeyboard") + 1);
        QAction *check = actionOf(*window, "CheckSpelling");
        QCOMPARE(withoutAccessKey(check->text()), QString("Check Spelling"));
        QVERIFY(check->isCheckable());
        QVERIFY(!check->isChecked());
        setTextState(textAreaOf(*window), "превет helo");
        QCOMPARE(marksAfterChecking(*window), QStringList());
    }

    void marks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("known words") << u"Привет, мир! Hello, world."_qs << QStringList();
        QTest::newRow("one wrong word in each language")
            << u"Привет превет hello helo"_qs << QStringList{u"превет"_qs, u"helo"_qs};
        QTest::newRow("capitals") << u"ПРИВЕТ МОСКВА москва HELLO Helo"_qs << QStringList{u"москва"_qs, u"Helo"_qs};
        QTest::newRow("hyphens and apostrophes") << u"по-русски Good-bye don't по-руски"_qs
                                                 << QStringList{u"по-руски"_qs};
        QTest::newRow("е for ё") << u"еще елка ёлка"_qs << QStringList();
        QTest::newRow("mixed scripts") << u"пrивет hеllo"_qs << QStringList{u"пrивет"_qs, u"hеllo"_qs};
        QTest::newRow("digits, single letters, addresses")
            << u"2-й abc123 я x me@exampel.com https://exmple.org/pge www.exmple.ru"_qs << QStringList();
        QTest::newRow("over several lines") << u"one\r\nпревет\r\n\r\ntwo helo"_qs
                                            << QStringList{u"превет"_qs, u"helo"_qs};
        // Names the dictionary lacks, where the morphology knows them; a slip
        // keeps its mark with a sentence's capital.
        QTest::newRow("names in mid-sentence") << u"Гринёв служил, а Пшеницыной не было."_qs << QStringList();
        QTest::newRow("a slip opening a sentence") << u"Превет! Как Гринёв?"_qs << QStringList{u"Превет"_qs};
    }

    void marks()
    {
        QFETCH(QString, text);
        auto window = windowWithSpelling();
        setTextState(textAreaOf(*window), text);
        QTEST(marksAfterChecking(*window), "marked");
    }

    void marksAppearWithoutBeingAsked()
    {
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        setTextState(textArea, "helo");
        QTRY_COMPARE(markedWords(textArea), QStringList{"helo"});
    }

    void marksLeaveTheTextAlone()
    {
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        QTest::keyClicks(textArea, "helo");
        QCOMPARE(marksAfterChecking(*window), QStringList{"helo"});
        QCOMPARE(textArea->text(), QString("helo"));
        clickKey(*window, "Button23"); // Copy All
        QCOMPARE(QApplication::clipboard()->text(), QString("helo"));
        // Undo takes back the typing, not a mark.
        QTest::keyClick(textArea, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textArea->text(), QString());
        QCOMPARE(marksAfterChecking(*window), QStringList());
    }

    void everyKindOfInsertionIsChecked_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("on-screen keys") << "keys";
        QTest::newRow("typed keys") << "typed";
        QTest::newRow("paste") << "paste";
        QTest::newRow("open") << "open";
        QTest::newRow("translation") << "translation";
    }

    void everyKindOfInsertionIsChecked()
    {
        QFETCH(QString, way);
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        setTextState(textArea, u"мир |"_qs);
        QCOMPARE(marksAfterChecking(*window), QStringList());
        TestHttpServer server;
        QTemporaryDir folder;
        if (way == "keys") {
            for (const char16_t letter : u"превет")
                if (letter)
                    clickKey(*window, keyboard::letterKey(letter)->objectName());
        } else if (way == "typed") {
            // As a system Russian layout sends them.
            for (const QChar c : u"превет"_qs)
                QTest::sendKeyEvent(QTest::Click, textArea, Qt::Key_unknown, c, Qt::NoModifier);
        } else if (way == "paste") {
            QApplication::clipboard()->setText(u"превет"_qs);
            actionOf(*window, "p1")->trigger();
        } else if (way == "open") {
            const QString path = folder.filePath("wrong.txt");
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\xEF\xBB\xBF" + u"мир превет"_qs.toUtf8());
            file.close();
            window->openFromCommandLine(path);
        } else if (way == "translation") {
            server.response = httpResponse("HTTP/1.1 200 OK", "application/json",
                                           u"{\"translatedText\":\"превет\"}"_qs.toUtf8());
            settings::Settings settings;
            settings.filePath = "/test/pellavine.ini";
            settings.set(translate::setting::translateService, "libretranslate");
            settings.set(translate::setting::libreTranslateUrl, QString("http://127.0.0.1:%1").arg(server.port()));
            window->setSettings(settings);
            setTextState(textArea, u"мир [hello]"_qs);
            actionOf(*window, "T1")->trigger();
        }
        QCOMPARE(textArea->text(), u"мир превет"_qs);
        QTRY_COMPARE(markedWords(textArea), QStringList{u"превет"_qs});
    }

    void everyPhraseIsSpeltRight()
    {
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        for (const phrases::Phrase &phrase : phrases::phraseTable()) {
            textArea->clearText();
            actionOf(*window, phrase.objectName())->trigger();
            QVERIFY2(marksAfterChecking(*window).isEmpty(),
                     qPrintable(phrase.russianText() + ": " + markedWords(textArea).join(u' ')));
        }
    }

    void switchingOffRemovesTheMarks()
    {
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        setTextState(textArea, "helo превет");
        QCOMPARE(marksAfterChecking(*window).size(), 2);
        actionOf(*window, "CheckSpelling")->trigger();
        QVERIFY(!actionOf(*window, "CheckSpelling")->isChecked());
        QTRY_COMPARE(markedWords(textArea), QStringList());
        QCOMPARE(marksAfterChecking(*window), QStringList());
    }

    void switchIsRemembered_data()
    {
        QTest::addColumn<QByteArray>("stateFile");
        QTest::addColumn<bool>("on");
        QTest::newRow("switched on") << QByteArray("checkSpelling=on\n") << true;
        QTest::newRow("switched off") << QByteArray("checkSpelling=off\n") << false;
        QTest::newRow("broken state file") << QByteArray("\xFF\xFE\x00garbage=") << false;
    }

    void switchIsRemembered()
    {
        QFETCH(QByteArray, stateFile);
        QFETCH(bool, on);
        QTemporaryDir folder;
        const QString statePath = folder.filePath("state");
        {
            QFile file(statePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(stateFile);
        }
        auto window = shownWindow(statePath);
        QTRY_COMPARE(actionOf(*window, "CheckSpelling")->isChecked(), on);
        QCOMPARE(window->spellChecker()->isEnabled(), on);
    }

    void choosingTheSwitchWritesTheStateFile()
    {
        QTemporaryDir folder;
        const QString statePath = folder.filePath("state");
        {
            auto window = windowWithSpelling(statePath);
        }
        auto again = shownWindow(statePath);
        QTRY_VERIFY(actionOf(*again, "CheckSpelling")->isChecked());
        again->spellChecker()->waitUntilLoaded();
        setTextState(textAreaOf(*again), "helo");
        QCOMPARE(marksAfterChecking(*again), QStringList{"helo"});
    }

    // Two windows at once: the choices of both stay in the state file, and
    // the words each adds stay in the word list.
    void twoWindowsKeepEachOthersChoicesAndWords()
    {
        QTemporaryDir folder;
        const QString statePath = folder.filePath("state");
        {
            auto first = windowWithSpelling(statePath);
            auto second = shownWindow(statePath);
            QTest::keyClick(textAreaOf(*second), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
            QCOMPARE(second->physicalLayout(), keyboard::PhysicalLayout::Jcuken);
            // The first window writes its switch after the second chose a mode.
            actionOf(*first, "CheckSpelling")->trigger();
            actionOf(*first, "CheckSpelling")->trigger();
            first->spellChecker()->waitUntilLoaded();
            QTRY_VERIFY(actionOf(*second, "CheckSpelling")->isChecked()); // as the first one chose
            second->spellChecker()->waitUntilLoaded();
            first->spellChecker()->addToDictionary("qzxfoo");
            second->spellChecker()->addToDictionary("qzxbar");
            first->spellChecker()->addToDictionary("qzxbaz");
            // The word the second window added counts in the first one too.
            setTextState(textAreaOf(*first), "qzxfoo qzxbar qzxbaz helo");
            QCOMPARE(marksAfterChecking(*first), QStringList{"helo"});
        }
        auto again = shownWindow(statePath);
        QCOMPARE(again->physicalLayout(), keyboard::PhysicalLayout::Jcuken);
        QTRY_VERIFY(actionOf(*again, "CheckSpelling")->isChecked());
        QFile words(m_home.filePath("data/Pellavine/words.txt"));
        QVERIFY(words.open(QIODevice::ReadOnly));
        QCOMPARE(words.readAll(), QByteArray("qzxfoo\nqzxbar\nqzxbaz\n"));
    }

    void suggestionReplacesTheWordAsOneEdit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("after");
        // The caret stays where the writer was typing, moved by the change
        // in length when it is after the word.
        QTest::newRow("Russian vowel, caret after") << u"Это карова, да.|"_qs << u"карова"_qs << u"корова"_qs
                                                    << u"Это корова, да.|"_qs;
        QTest::newRow("typing goes on after the text") << u"Это карова, она живёт тут|"_qs << u"карова"_qs
                                                       << u"корова"_qs << u"Это корова, она живёт тут|"_qs;
        QTest::newRow("caret before the word") << u"|мир ghbdtn"_qs << u"ghbdtn"_qs << u"привет"_qs
                                               << u"|мир привет"_qs;
        QTest::newRow("caret in the word") << u"ghb|dtn мир"_qs << u"ghbdtn"_qs << u"привет"_qs << u"привет| мир"_qs;
        QTest::newRow("English on the second line") << u"мир\r\nrecieve|"_qs << u"recieve"_qs << u"receive"_qs
                                                    << u"мир\r\nreceive|"_qs;
#ifdef PELLAVINE_HAS_MORPHOLOGY
        // Alone, кучею comes first; after "я очень", the verb that agrees.
        QTest::newRow("the words around decide") << u"Я очень скучею по тебе.|"_qs << u"скучею"_qs << u"скучаю"_qs
                                                 << u"Я очень скучаю по тебе.|"_qs;
#endif
    }

    void suggestionReplacesTheWordAsOneEdit()
    {
        QFETCH(QString, text);
        QFETCH(QString, word);
        QFETCH(QString, first);
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        setTextState(textArea, text);
        window->spellingMarks()->recheckNow();
        const int start = int(QString(text).remove(u'|').indexOf(word));
        QMenu *menu = popupMenuOf(*window);
        const QStringList usual = itemNames(menu);

        rightClick(textArea, pointOnWord(textArea, start, int(word.size())));
        QTRY_VERIFY(menu->isVisible());
        const QStringList names = itemNames(menu);
        QVERIFY2(names.size() >= 4 && names.size() <= 8 + usual.size(), qPrintable(names.join(u' ')));
        QCOMPARE(names.first(), QString("SpellingSuggestion1"));
        const qsizetype add = names.indexOf("AddToDictionary");
        QVERIFY(add >= 1 && add <= 5);
        QCOMPARE(names.mid(add), QStringList({"AddToDictionary", "IgnoreWord", "SpellingSeparator"}) + usual);
        QAction *suggestion = menu->actions().first();
        QCOMPARE(suggestion->text(), first);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(suggestion).center());
        QTRY_VERIFY(!menu->isVisible());
        QTEST(textState(textArea), "after");
        // The menu is back to its usual items.
        QTRY_COMPARE(itemNames(menu), usual);

        actionOf(*window, "U1")->trigger();
        QCOMPARE(textArea->text(), QString(text).remove(u'|'));
    }

    void usualMenuOffAMarkedWord_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("a known word") << "known";
        QTest::newRow("after the end of the line") << "blank";
        QTest::newRow("spelling off") << "off";
    }

    void usualMenuOffAMarkedWord()
    {
        QFETCH(QString, where);
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        QMenu *menu = popupMenuOf(*window);
        QStringList usualTexts;
        for (const QAction *action : menu->actions())
            usualTexts << action->text();
        setTextState(textArea, u"мир превет"_qs);
        QPoint at = pointOnWord(textArea, 0, 3);
        if (where == "blank")
            at = QPoint(textArea->clientRect().right() - 10, at.y());
        if (where == "off") {
            actionOf(*window, "CheckSpelling")->trigger();
            at = pointOnWord(textArea, 4, 6);
        }
        rightClick(textArea, at);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << action->text();
        QCOMPARE(texts, usualTexts);
        menu->hide();
    }

    void newItemsTakeNoAccessKeyOfTheMenu()
    {
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        QMenu *menu = popupMenuOf(*window);
        setTextState(textArea, u"превет"_qs);
        rightClick(textArea, pointOnWord(textArea, 0, 6));
        QTRY_VERIFY(menu->isVisible());
        QSet<QChar> keys;
        for (const QAction *action : menu->actions()) {
            const QString text = action->text();
            const qsizetype amp = text.indexOf(u'&');
            if (amp < 0 || amp + 1 >= text.size())
                continue;
            QVERIFY2(!keys.contains(text.at(amp + 1).toUpper()), qPrintable(text));
            keys.insert(text.at(amp + 1).toUpper());
        }
        // The corrections come first and keep their own keys: D adds the word.
        QCOMPARE(actionOf(*window, "AddToDictionary")->text(), QString("Add to &Dictionary"));
        QCOMPARE(actionOf(*window, "IgnoreWord")->text(), QString("&Ignore"));
        QCOMPARE(actionOf(*window, "C1")->text(), QString("&Copy"));
        QTest::keyClick(menu, Qt::Key_D);
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(window->spellChecker()->isKnown(u"превет"_qs, spelling::WordScript::Cyrillic));
        QVERIFY(marksAfterChecking(*window).isEmpty());
    }

    void shiftF10OffersSuggestionsForTheWordAtTheCaret()
    {
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        QMenu *menu = popupMenuOf(*window);
        setTextState(textArea, u"мир превет|"_qs);
        QTest::keyClick(textArea, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), u"привет"_qs);
        menu->hide();
    }

    // One word to a double click, a right click and the Menu key: the
    // hyphenated word whole, wherever in it the click or the caret is.
    void aHyphenatedWordIsOneWord()
    {
        auto window = windowWithSpelling();
        TextArea *textArea = textAreaOf(*window);
        QMenu *menu = popupMenuOf(*window);
        setTextState(textArea, u"Я говорю по-руски.|"_qs);
        window->spellingMarks()->recheckNow();
        QCOMPARE(markedWords(textArea), QStringList{u"по-руски"_qs});

        const QPoint onPo = pointOnWord(textArea, 9, 2);
        QWidget *target = textArea->childAt(onPo);
        QVERIFY(target);
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(textArea, onPo));
        QCOMPARE(textArea->selText(), u"по-руски"_qs);

        setTextState(textArea, u"Я говорю по-руски.|"_qs);
        rightClick(textArea, onPo);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->text(), u"по-русски"_qs);
        menu->hide();

        // The caret right before the hyphen: the word it is in.
        setTextState(textArea, u"Я говорю по|-руски."_qs);
        QTest::keyClick(textArea, Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(menu->isVisible());
        QAction *first = menu->actions().first();
        QCOMPARE(first->text(), u"по-русски"_qs);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(first).center());
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(textArea->text(), u"Я говорю по-русски."_qs);
    }

    void addToDictionaryLastsIgnoreDoesNot()
    {
        const QString wordList = m_home.filePath("data/Pellavine/words.txt");
        {
            auto window = windowWithSpelling();
            TextArea *textArea = textAreaOf(*window);
            setTextState(textArea, u"Пеллавайн helo, helo"_qs);
            QCOMPARE(marksAfterChecking(*window), (QStringList{u"Пеллавайн"_qs, "helo", "helo"}));
            QMenu *menu = popupMenuOf(*window);

            rightClick(textArea, pointOnWord(textArea, 0, 9));
            QTRY_VERIFY(menu->isVisible());
            QAction *add = actionOf(*window, "AddToDictionary");
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(add).center());
            QTRY_COMPARE(markedWords(textArea), (QStringList{"helo", "helo"}));

            rightClick(textArea, pointOnWord(textArea, 10, 4));
            QTRY_VERIFY(menu->isVisible());
            QAction *ignore = actionOf(*window, "IgnoreWord");
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(ignore).center());
            QTRY_COMPARE(markedWords(textArea), QStringList()); // both places
            QCOMPARE(textArea->text(), u"Пеллавайн helo, helo"_qs);
        }
        QFile file(wordList);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), u"Пеллавайн\n"_qs.toUtf8());

        auto restarted = windowWithSpelling();
        setTextState(textAreaOf(*restarted), u"Пеллавайн helo ПЕЛЛАВАЙН"_qs);
        QCOMPARE(marksAfterChecking(*restarted), QStringList{"helo"});
    }

    void missingDictionariesAreReportedWithoutACrash()
    {
        QTemporaryDir empty;
        qputenv("DICPATH", empty.path().toUtf8());
        auto window = shownWindow();
        actionOf(*window, "CheckSpelling")->trigger();
        window->spellChecker()->waitUntilLoaded();
        qunsetenv("DICPATH");
        const QStringList messages = std::exchange(m_report->messages, {});
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains("hunspell-ru") && messages.first().contains("hunspell-en-us")
                     && messages.first().contains(empty.path()),
                 qPrintable(messages.first()));
        QVERIFY(actionOf(*window, "CheckSpelling")->isChecked());
        TextArea *textArea = textAreaOf(*window);
        setTextState(textArea, u"превет helo"_qs);
        QCOMPARE(marksAfterChecking(*window), QStringList());
        rightClick(textArea, pointOnWord(textArea, 0, 6));
        QMenu *menu = popupMenuOf(*window);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().first()->objectName(), QString("C1"));
        menu->hide();
    }

    void malformedWordListIsReportedAndSkipped()
    {
        const QString wordList = m_home.filePath("data/Pellavine/words.txt");
        QVERIFY(QDir().mkpath(QFileInfo(wordList).absolutePath()));
        {
            QFile file(wordList);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("helo\n\xC3\x28 broken\nPellavine\n");
        }
        auto window = windowWithSpelling();
        const QStringList messages = std::exchange(m_report->messages, {});
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().contains(wordList) && messages.first().contains("line 2"),
                 qPrintable(messages.first()));
        setTextState(textAreaOf(*window), u"helo Pellavine heloo"_qs);
        QCOMPARE(marksAfterChecking(*window), QStringList{"heloo"});
    }
};

QTEST_MAIN(SpellingWindowTest)
#include "tst_spellingwindow.moc"
