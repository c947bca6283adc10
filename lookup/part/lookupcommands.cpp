#include "lookupcommands.h"

#include "articleview.h"
#include "busycursor.h"
#include "commands.h"
#include "dictdfile.h"
#include "error.h"
#include "errorreport.h"
#include "featurecontext.h"
#include "formstable.h"
#include "lookupwindow.h"
#include "morphdictionary.h"
#include "morphologynotice.h"
#include "stresscommands.h"
#include "textarea.h"
#include "text/characters.h"
#include "text/stressmark.h"
#include "wordlookup.h"
#include "wordreadings.h"

#include <QAction>
#include <QMainWindow>

using language::From;

LookUpCommands::Dictionary LookUpCommands::Dictionary::installed()
{
    Dictionary dictionary{lookup::findDictdFile(QStringLiteral("mueller7.index")),
                          lookup::findDictdFile(QStringLiteral("mueller7.dict.dz"))};
    if (dictionary.index.isEmpty() || dictionary.articles.isEmpty())
        return {};
    return dictionary;
}

LookUpCommands::LookUpCommands(FeatureContext &context, StressCommands *stress)
    : QObject(context.window)
    , m_context(context)
    , m_stress(stress)
{
    namespace groups = shell::groups;
    context.commands.add({.name = "LanguageSeparator2", .in = groups::LanguageLookUp, .caption = u"-"});
    const auto items = language::addItems(context.commands,
                                          {"LookUp", "PopupLookUp", groups::LanguageLookUp,
                                           groups::ContextLanguageLookUp, u"Look Up", "Ctrl+L", 'L'},
                                          [this](From from) { lookUp(from); });
    m_items = {items[0], items[1]};
    setDictionary(Dictionary::installed());
}

LookUpCommands::~LookUpCommands() = default;

void LookUpCommands::setDictionary(const Dictionary &dictionary)
{
    m_dictionary = dictionary;
    m_lookup.reset();
    showAvailability();
}

void LookUpCommands::showAvailability()
{
    language::showAvailability(m_items, !m_dictionary.isEmpty(), "mueller7-dict", "English\u2013Russian dictionary");
}

WordReadings LookUpCommands::readingsOf(const morphology::Dictionary &morphology, const QString &word)
{
    BusyCursor busy; // the stressed words load the first time
    const stress::ParadigmStress *paradigms = nullptr;
    try {
        paradigms = m_stress->paradigms();
    } catch (const Error &) {
        // Without the stressed words the tables go unmarked.
    }
    return wordReadings(morphology, paradigms, word);
}

lookup::WordLookup &LookUpCommands::wordLookup()
{
    if (!m_lookup) {
        BusyCursor busy;
        auto dictionary = std::make_unique<lookup::DictdFile>(m_dictionary.index, m_dictionary.articles);
        m_lookup = std::make_unique<lookup::WordLookup>(std::move(dictionary), [this](const QString &word) {
            const bool russian = std::any_of(word.begin(), word.end(),
                                             [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
            spelling::Dictionary *words = (russian ? m_russianWords : m_englishWords).get();
            return words ? words->stems(word) : QStringList();
        });
    }
    return *m_lookup;
}

void LookUpCommands::lookUp(From from)
{
    if (m_dictionary.isEmpty())
        return;
    TextArea *text = m_context.text;
    TextRange range = language::target(*text, m_context.commands, from, language::Around::Word);
    // A word, or the first words of a long selection: what a dictionary can
    // answer, not the whole text.
    constexpr int longestAsked = 100;
    range.end = std::min(range.end, range.start + 4 * longestAsked);
    QString word = text->text(range).simplified();
    if (word.size() > longestAsked) {
        word.truncate(longestAsked);
        if (const qsizetype space = word.lastIndexOf(u' '); space > 0)
            word.truncate(space);
    }
    if (word.isEmpty())
        return;
    lookUpWord(word);
}

void LookUpCommands::lookUpWord(const QString &word)
{
    TextArea *text = m_context.text;
    const bool russian = !word.contains(u' ') && std::any_of(word.begin(), word.end(), text::isRussianLetter);
    if (word.isEmpty() || (m_dictionary.isEmpty() && !russian))
        return;
    // A Russian word: first the words it can be a form of, each with its
    // forms (the morphology opens off the window's thread the first time),
    // then the articles that translate them, where the dictionary is there.
    lookup::LookUpAnswer answer;
    answer.word = text::withoutStressMarks(word.trimmed());
    WordReadings readings;
    const auto morphology = russian ? MorphologyNotice::of(m_context).openedNow() : nullptr;
    if (morphology && morphology->isOpen())
        readings = readingsOf(*morphology, answer.word);
    answer.withoutDictionary = m_dictionary.isEmpty();
    if (!m_dictionary.isEmpty()) {
        lookup::WordLookup &dictionary = wordLookup();
        BusyCursor busy; // the first Russian word builds the reverse index
        if (morphology && morphology->isOpen()) {
            answer.text = dictionary.translations(readings.words);
            if (answer.text.isEmpty()) {
                answer.text = dictionary.examples(readings.words);
                answer.fromExamples = !answer.text.isEmpty();
            }
        } else {
            answer = dictionary.lookUp(word);
        }
    }
    QWidget *window = m_context.window;
    if (!m_lookUpWindow) {
        m_lookUpWindow = new LookUpWindow(window);
        m_lookUpWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_lookUpWindow->setFont(window->font());
        // The text area's face, with fallback faces for IPA and the like, at its size.
        m_lookUpWindow->view()->setFont(text->font());
        connect(m_lookUpWindow, &LookUpWindow::wordChosen, this, [text](const QString &chosen) {
            ErrorReport::run([&] { text->setSelText(chosen); });
        });
        // Closed (Escape, its close button, the window manager): the keys
        // go back to the text at once, whether or not a window manager
        // hands the focus back (Ctrl+O, Ctrl+Shift+K answer without a click).
        connect(m_lookUpWindow, &QDialog::finished, this, [window, text] {
            window->activateWindow();
            text->setFocus(Qt::ActiveWindowFocusReason);
        });
    }
    m_lookUpWindow->showAnswer(answer, readings.text);
    m_lookUpWindow->show();
    m_lookUpWindow->raise();
    m_lookUpWindow->activateWindow();
}
