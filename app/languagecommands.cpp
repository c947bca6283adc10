/*
 * Speech, stress marks and dictionary look-up for Russian writing, offered both in the Language
 * menu and in the context menu. A chosen item passes a From value to its command, target() turns
 * that into a range of text, and the range is spoken, rewritten or looked up. Which items are
 * enabled follows m_sources and, for Stop Reading, whether the speaker is at work. marker(),
 * wordLookup() and hunspell() build their dictionaries on first use and keep them; setSources()
 * drops those made from its files. Placing and removing marks share rewrite(), which also puts the
 * selection or caret back.
 */
#include "languagecommands.h"

#include "commands.h"
#include "dictionary.h"
#include "dictionaryfinder.h"
#include "dictdfile.h"
#include "error.h"
#include "errorreport.h"
#include "keyboardcontroller.h"
#include "noticebar.h"
#include "featurecontext.h"
#include "articleview.h"
#include "busycursor.h"
#include "formstable.h"
#include "lookupwindow.h"
#include "morphdictionary.h"
#include "rulestress.h"
#include "speaker.h"
#include "stressdictionary.h"
#include "stressmarker.h"
#include "textarea.h"
#include "textunits.h"
#include "wordlookup.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>

namespace {

// How far around the caret a sentence or a word is looked for.
constexpr int reach = 2000;

// The tooltip of a disabled item, for example "Needs the package espeak-ng (speech), which is not
// installed."
QString missingPackage(const char *package, const char *what)
{
    return QStringLiteral("Needs the package %1 (%2), which is not installed.")
        .arg(QLatin1String(package), QLatin1String(what));
}

// Where `offset` of `before` is in `after`, which is `before` with stress
// marks put in or taken out. A place right after a vowel goes after the
// mark put on it.
qsizetype mappedOffset(QStringView before, QStringView after, qsizetype offset)
{
    // Walks both texts in step, b in the old and a in the new. With "замок" gaining a mark after
    // "о", offset 4 leaves the loop with a at 4, and the loop below moves it past the mark to 5.
    // The other way round, offset 5 right after the mark skips that mark in the old text and gives
    // 4.
    qsizetype b = 0;
    qsizetype a = 0;
    while (b < offset && b < before.size()) {
        if (a < after.size() && before[b] == after[a]) {
            ++b;
            ++a;
        } else if (a < after.size() && after[a] == stress::stressMark) {
            ++a; // put in
        } else {
            ++b; // taken out
        }
    }
    // Steps over a mark only if the old text had none at this place. Where the mark was there
    // before, a caret between the vowel and its mark stays between them.
    while (a < after.size() && after[a] == stress::stressMark && (b >= before.size() || before[b] != stress::stressMark))
        ++a;
    return a;
}

} // namespace

// Gathers the paths found on this machine; an empty path means the feature is unavailable, and the
// commands and showAvailability() test for just that.
LanguageCommands::Sources LanguageCommands::Sources::installed()
{
    Sources sources;
    sources.speechProgram = speech::Speaker::findProgram();
    sources.stressArticles = lookup::findDictdFile(QStringLiteral("mueller7accent.dict.dz"));
    sources.lookUpIndex = lookup::findDictdFile(QStringLiteral("mueller7.index"));
    sources.lookUpArticles = lookup::findDictdFile(QStringLiteral("mueller7.dict.dz"));
    // The index and the articles are useful only together, so both are cleared if either is
    // missing. That lets the rest of the code test lookUpIndex alone.
    if (sources.lookUpIndex.isEmpty() || sources.lookUpArticles.isEmpty())
        sources.lookUpIndex = sources.lookUpArticles = QString();
    return sources;
}

// The order matters: declare() fills m_items, and setSources() at the end goes through them to
// enable what the installed files allow. The speaker is made in the initializer list because
// showAvailability() asks it whether it is speaking.
LanguageCommands::LanguageCommands(FeatureContext &context, KeyboardController *keyboard)
    : QObject(context.window)
    , m_window(context.window)
    , m_text(context.text)
    , m_commands(context.commands)
    , m_notice(context.notice)
    , m_speaker(new speech::Speaker(QString(), this)) // its program comes with the sources
{
    declare(context.commands);
    connect(keyboard, &KeyboardController::typed, this, &LanguageCommands::keyTyped);
    connect(m_speaker, &speech::Speaker::speakingChanged, this, &LanguageCommands::speakingChanged);
    // The flag set here is cleared by readAloud(), so a fresh request to read can report a failure
    // again, while a run of typed keys cannot.
    connect(m_speaker, &speech::Speaker::failed, this, [this](const QString &message) {
        // Once: keys said one by one would bring one report each.
        if (m_speechFailureShown)
            return;
        m_speechFailureShown = true;
        ErrorReport::report(std::make_exception_ptr(Error(message)));
    });
    setSources(Sources::installed());
}

LanguageCommands::~LanguageCommands() = default;

// Changes the files and the program in use. Speech stops before its program is replaced. The
// marker goes before the stress dictionary because it holds a plain pointer to it. Nothing is
// loaded here: marker() and wordLookup() rebuild from the new paths when next asked. The spelling
// dictionaries stay, as they do not come from these sources.
void LanguageCommands::setSources(const Sources &sources)
{
    m_sources = sources;
    m_speaker->stop();
    m_speaker->setProgram(sources.speechProgram);
    m_marker.reset();
    m_stressDictionary.reset();
    m_lookup.reset();
    showAvailability();
}

// Builds both menus from one table, so an item and its context menu twin cannot drift apart in
// caption, needs or action. It must run once, before anything depends on m_items.
void LanguageCommands::declare(Commands &commands)
{
    // Help for writing Russian one is unsure of: hear it, see its stress,
    // look it up. Each item names the package it needs when that is missing.
    commands.add({.name = "Language1", .menu = "MainMenu1", .place = 50, .caption = u"Language", .submenu = true,
                  .accessKey = 'L'});
    // The same items in the context menu act on the word clicked.
    commands.add({.name = "PopupLanguageSeparator", .menu = "PopupMenu1", .place = 150, .caption = u"-"});
    commands.add({.name = "PopupLanguage", .menu = "PopupMenu1", .place = 160, .caption = u"Language", .submenu = true});
    enum class Kind { Separator, Command, Stop, SpeakKeys };
    struct Declared {
        const char *name;
        const char *popupName; // its twin in the context menu
        const char16_t *caption;
        const char *shortcut;
        char accessKey;
        Needs needs;
        Kind kind;
        // Set only for Kind::Command; the other kinds are wired by hand in the switch below and
        // leave it null.
        void (LanguageCommands::*run)(From) = nullptr;
    };
    const Declared declared[] = {
        {"ReadAloud", "PopupReadAloud", u"Read Aloud", "Ctrl+R", 'R', Needs::Speech, Kind::Command,
         &LanguageCommands::readAloud},
        {"StopReading", "PopupStopReading", u"Stop Reading", "Esc", 'S', Needs::Speech, Kind::Stop},
        {"SpeakKeys", "PopupSpeakKeys", u"Speak Keys", nullptr, 'K', Needs::Speech, Kind::SpeakKeys},
        {"LanguageSeparator1", nullptr, u"-", nullptr, 0, Needs::Nothing, Kind::Separator},
        {"PlaceStressMarks", "PopupPlaceStressMarks", u"Place Stress Marks", nullptr, 'P', Needs::Stress,
         Kind::Command, &LanguageCommands::placeStressMarks},
        {"RemoveStressMarks", "PopupRemoveStressMarks", u"Remove Stress Marks", nullptr, 'M', Needs::Nothing,
         Kind::Command, &LanguageCommands::removeStressMarks},
        {"LanguageSeparator2", nullptr, u"-", nullptr, 0, Needs::Nothing, Kind::Separator},
        {"LookUp", "PopupLookUp", u"Look Up", "Ctrl+L", 'L', Needs::Dictionary, Kind::Command,
         &LanguageCommands::lookUp},
    };
    int place = 0;
    for (const Declared &d : declared) {
        // Places go up by ten with each row, separators included: Read Aloud is at 10, the first
        // separator at 40, Look Up at 80. Twins share their place, each in its own menu.
        place += 10;
        // Separators have no twin and no entry in m_items, so the context submenu is one unbroken
        // list and showAvailability() has no separators to handle.
        if (d.kind == Kind::Separator) {
            commands.add({.name = d.name, .menu = "Language1", .place = place, .caption = d.caption});
            continue;
        }
        for (const bool popup : {false, true}) {
            // Only the main menu's item gets the shortcut: Qt treats one key sequence on two
            // enabled actions as ambiguous and triggers neither. Both Speak Keys twins name the
            // same state key.
            const shell::MenuItem item{.name = popup ? d.popupName : d.name,
                                       .menu = popup ? "PopupLanguage" : "Language1",
                                       .place = place,
                                       .caption = d.caption,
                                       .shortcut = popup ? nullptr : d.shortcut,
                                       .checkable = d.kind == Kind::SpeakKeys,
                                       .accessKey = d.accessKey,
                                       .remembered = d.kind == Kind::SpeakKeys
                                           ? std::optional(shell::StateKey{"speakKeys"})
                                           : std::nullopt};
            // Fixed when the item is declared, so the command knows later whether to look at the
            // clicked place or at the caret.
            const From from = popup ? From::MenuPosition : From::Caret;
            QAction *action = nullptr;
            switch (d.kind) {
            case Kind::Command:
                action = commands.add(item, [this, run = d.run, from] { (this->*run)(from); });
                break;
            case Kind::Stop:
                action = commands.add(item, [this] { stopReading(); });
                break;
            case Kind::SpeakKeys:
                // The switch only stores its state; keyTyped() reads it at each key, so a change
                // takes effect with the next one.
                action = commands.addSwitch(item, {.apply = [this](bool on, bool) {
                                                       m_speakKeys = on;
                                                       return true;
                                                   }});
                break;
            case Kind::Separator:
                break;
            }
            // The last field marks Stop Reading, which besides its package needs speech to be
            // going on.
            m_items.push_back({d.needs, action, d.kind == Kind::Stop});
        }
    }
    // Adds the stressed forms of the clicked word to the context menu's corrections;
    // homographItems() makes them afresh for the menu and position it is given.
    commands.addCorrections(30, [this](QMenu &menu, int position) { return homographItems(menu, position); });
    showAvailability();
}

// Sets each item's tooltip and enabled state from m_sources. An item whose need is met gets an
// empty tooltip, which clears an earlier message about a missing package. It is called again
// whenever the sources or the speaking state change.
void LanguageCommands::showAvailability()
{
    for (const Item &item : m_items) {
        QString missing;
        switch (item.needs) {
        case Needs::Nothing:
            break;
        case Needs::Speech:
            if (m_sources.speechProgram.isEmpty())
                missing = missingPackage("espeak-ng", "speech");
            break;
        case Needs::Stress:
            if (m_sources.stressArticles.isEmpty())
                missing = missingPackage("mueller7accent-dict", "Russian words with their stress");
            break;
        case Needs::Dictionary:
            if (m_sources.lookUpIndex.isEmpty())
                missing = missingPackage("mueller7-dict", "English\u2013Russian dictionary");
            break;
        }
        item.action->setToolTip(missing);
        bool enabled = missing.isEmpty();
        if (item.whileSpeaking)
            enabled = enabled && m_speaker->isSpeaking();
        item.action->setEnabled(enabled);
    }
}

// The argument is not needed: showAvailability() asks the speaker itself, which enables or
// disables both Stop Reading items.
void LanguageCommands::speakingChanged(bool)
{
    showAvailability();
}

// Chooses the text a command works on. A selection wins over any position and is taken whole,
// whatever kind is asked for. Otherwise it is the sentence or word around the clicked place or the
// caret, and the result may be empty, which callers have to allow for.
TextRange LanguageCommands::target(From from, Target kind) const
{
    const TextRange selection = m_text->selection();
    if (!selection.isEmpty())
        return selection;
    const int menuPosition = m_commands.contextPosition();
    // A negative position means there is no clicked place to use, so the caret serves instead.
    const bool fromMenu = from == From::MenuPosition && menuPosition >= 0;
    const int position = std::min(fromMenu ? menuPosition : m_text->caretPosition(), m_text->length());
    // Only a window of text is copied, so the cost does not grow with the document. With the caret
    // at 5000 the window starts at 3000 and the caret is at 2000 within it; a word found at 1996
    // to 2003 becomes 4996 to 5003. Near the beginning the window starts at 0.
    const int start = std::max(0, position - reach);
    const QString around = m_text->text({start, std::min(m_text->length(), position + reach)});
    std::pair<qsizetype, qsizetype> found;
    if (kind == Target::Sentence) {
        found = sentenceAround(around, position - start);
    } else {
        found = wordAround(around, position - start);
    }
    return {start + int(found.first), start + int(found.second)};
}

void LanguageCommands::readAloud(From from)
{
    if (m_sources.speechProgram.isEmpty())
        return;
    const TextRange range = target(from, Target::Sentence);
    // Cleared before speaking, so that a failure of this request is reported even if an earlier
    // one already was.
    m_speechFailureShown = false;
    m_speaker->speak(m_text->text(range));
}

void LanguageCommands::stopReading()
{
    m_speaker->stop();
}

// Says the name of a key typed on screen. Text of any length but one is ignored, which also keeps
// front() from being called on an empty string; a character without a name is passed over in
// silence.
void LanguageCommands::keyTyped(const QString &character)
{
    // In the keyboard's language: "1" is "один", "," is "запятая".
    if (!m_speakKeys || m_sources.speechProgram.isEmpty() || character.size() != 1)
        return;
    const QString name = speech::keyName(character.front(), speech::Voice::Russian);
    if (!name.isEmpty())
        m_speaker->speak(name, speech::Voice::Russian);
}

// Gives the Russian or the English spelling dictionary, or null if it could not be loaded, so
// callers must check. The shared pointer is kept in a member and not replaced after the first try,
// so the plain pointer stays good for as long as this object lives; the closures in marker() rely
// on that.
spelling::Dictionary *LanguageCommands::hunspell(bool russian)
{
    bool &tried = russian ? m_russianWordsTried : m_englishWordsTried;
    std::shared_ptr<spelling::Dictionary> &words = russian ? m_russianWords : m_englishWords;
    if (!tried) {
        // Set before the attempt, so a dictionary that failed to load is not tried again at each
        // word.
        tried = true;
        try {
            // The one Check Spelling uses, when it is loaded.
            words = spelling::sharedDictionary(russian ? spelling::Language::Russian : spelling::Language::English,
                                               spelling::dictionaryFolders());
        } catch (const Error &) {
            // Without it the answers are narrower, not wrong.
        }
    }
    return words.get();
}

// Builds the stress marker on first use. Loading may throw; m_marker is then still empty, the
// error goes on to the caller, and the next call tries again. Callers check first that
// stressArticles is not empty.
stress::StressMarker &LanguageCommands::marker()
{
    if (!m_marker) {
        BusyCursor busy;
        m_stressDictionary = std::make_unique<stress::StressDictionary>(
            stress::StressDictionary::load(m_sources.stressArticles));
        // The rules are asked only about words the spelling dictionary
        // knows; without it they are not asked.
        spelling::Dictionary *words = hunspell(true);
        // Both functions stay empty unless the spelling dictionary and the rules are both there;
        // the marker then works from the stress dictionary alone.
        stress::StressMarker::Rules rules;
        stress::StressMarker::Stems stems;
        if (words && stress::RuleStress::instance().isAvailable()) {
            rules = [](QStringView word) { return stress::RuleStress::instance().stressOf(word); };
            stems = [words](QStringView word) { return words->stems(word.toString()); };
        }
        m_marker = std::make_unique<stress::StressMarker>(m_stressDictionary.get(), rules, stems);
    }
    return *m_marker;
}

// Applies a change to the target and puts the result in the text. It returns the old text only
// when nothing was selected and the change made no difference, so that placeStressMarks() can
// explain why. An empty result covers the rest: no word found, work stopped, text changed, or a
// selection.
QString LanguageCommands::rewrite(From from, const std::function<QString(QStringView)> &change)
{
    const TextRange range = target(from, Target::Word);
    if (range.isEmpty())
        return {};
    // Selection and caret are read before the edit, since replacing the text may move both.
    const bool selected = !m_text->selection().isEmpty();
    const int caret = m_text->caretPosition();
    const QString before = m_text->text(range);
    const std::optional<QString> after = inSlices(before, change);
    if (!after)
        return {}; // stopped: the text stays as it was
    // Equal text is not written back, so a command that changes nothing makes no edit.
    if (*after != before)
        replaceKeepingPlace(range, before, *after, selected, caret);
    return *after == before && !selected ? before : QString();
}

// Returns the changed text, or nullopt if the user stopped the work; the slices already done are
// then thrown away, so the text is changed as a whole or not at all. The function is called once
// per slice, so it must not depend on seeing the whole text.
std::optional<QString> LanguageCommands::inSlices(const QString &text, const std::function<QString(QStringView)> &change)
{
    // A long text goes a slice at a time, with progress and a way to stop;
    // slices end at a space, so no word is cut.
    constexpr qsizetype slice = 256 * 1024;
    if (text.size() <= slice)
        return change(text);
    // Progress is counted in units of 1024 characters: a text of 600,000 characters has a maximum
    // of 585.
    QProgressDialog progress(QStringLiteral("Working through the text\u2026"), QStringLiteral("Stop"), 0,
                             int(text.size() / 1024), m_window);
    progress.setObjectName(QStringLiteral("LanguageProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    QString out;
    // Leaves an eighth more room than the old text takes, since placing marks makes it longer.
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + slice);
        // Carries the slice on to the next space, or to the end if there is none, so a slice can
        // be longer than the constant. The space itself opens the next slice, and nothing is lost
        // or doubled between the two.
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        out += change(QStringView(text).sliced(at, end - at));
        at = end;
        // With a modal dialog setValue() also processes events, which is how a click on Stop gets
        // through before the test below.
        progress.setValue(int(at / 1024));
        if (progress.wasCanceled())
            return std::nullopt;
    }
    return out;
}

// Places marks, then tells what was left unmarked. For a selection that is a list gathered by the
// marker; for a single word it is the reason nothing changed, worked out anew from the word. The
// notice comes after the edit, so that this edit does not count as the change that takes it away.
void LanguageCommands::placeStressMarks(From from)
{
    if (m_sources.stressArticles.isEmpty())
        return;
    stress::StressMarker &stresses = marker();
    stress::StressMarker::Unmarked unmarked;
    const bool selected = !m_text->selection().isEmpty();
    const QString unchanged =
        rewrite(from, [&stresses, &unmarked](QStringView text) { return stresses.placeMarks(text, &unmarked); });
    if (selected) {
        // The words of the selection left unmarked, and why, until the text changes.
        tellUntilChanged(unmarkedNotice(unmarked));
        return;
    }
    // Nothing placed on the word at the caret: say why.
    if (unchanged.isEmpty()) {
        m_notice->tell({});
        return;
    }
    // The word may already carry a mark, and the stress is asked for its bare spelling.
    const QString word = stress::StressMarker::removeMarks(unchanged);
    const stress::WordStress stress = stresses.stressOf(word);
    if (stress.kind == stress::WordStress::Kind::Homograph) {
        QStringList forms;
        for (int letter : stress.alternatives)
            forms << stress::StressMarker::markedAt(word, letter);
        tellUntilChanged(QStringLiteral("\u201C%1\u201D is stressed either way: %2. Right-click it to choose.")
                             .arg(word, forms.join(QLatin1String(" or "))));
    } else if (stress.kind == stress::WordStress::Kind::Unknown && !unchanged.contains(stress::stressMark)) {
        tellUntilChanged(
            QStringLiteral("The stress of \u201C%1\u201D is not known here; it is left unmarked.").arg(word));
    } else {
        m_notice->tell({});
    }
}

// Words the summary for a selection: homographs with their possible forms, then unknown words.
// Each list names at most six, so eight unknown words give six names and "2 more". With nothing
// left unmarked the result is empty, and tellUntilChanged() then clears the notice.
QString LanguageCommands::unmarkedNotice(const stress::StressMarker::Unmarked &unmarked)
{
    constexpr qsizetype named = 6; // words named; the rest counted
    QStringList parts;
    if (!unmarked.homographs.isEmpty()) {
        QStringList words;
        for (qsizetype i = 0; i < std::min(named, unmarked.homographs.size()); ++i) {
            const auto &[word, forms] = unmarked.homographs.at(i);
            words << QStringLiteral("\u201C%1\u201D (%2)").arg(word, forms.join(QLatin1String(" or ")));
        }
        if (unmarked.homographs.size() > named)
            words << QStringLiteral("%1 more").arg(unmarked.homographs.size() - named);
        parts << QStringLiteral("stressed either way: %1 (right-click one to choose)").arg(words.join(QLatin1String(", ")));
    }
    if (!unmarked.unknown.isEmpty()) {
        QStringList words;
        for (qsizetype i = 0; i < std::min(named, unmarked.unknown.size()); ++i)
            words << QStringLiteral("\u201C%1\u201D").arg(unmarked.unknown.at(i));
        if (unmarked.unknown.size() > named)
            words << QStringLiteral("%1 more").arg(unmarked.unknown.size() - named);
        parts << QStringLiteral("not known here: %1").arg(words.join(QLatin1String(", ")));
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Left unmarked, %1.").arg(parts.join(QLatin1String("; ")));
}

// Shows a message that belongs to the present state of the text. An empty message clears the
// notice and makes no connection.
void LanguageCommands::tellUntilChanged(const QString &message)
{
    m_notice->tell(message);
    if (message.isEmpty())
        return;
    // The next change of the text takes it away.
    connect(
        m_text, &TextArea::changed, m_notice,
        [notice = m_notice, message] {
            if (notice->message() == message)
                notice->tell({});
        },
        Qt::SingleShotConnection);
}

// Needs no dictionary, so it works with no package installed. The result of rewrite() is ignored:
// a word without marks calls for no explanation.
void LanguageCommands::removeStressMarks(From from)
{
    rewrite(from, [](QStringView text) { return stress::StressMarker::removeMarks(text); });
}

// Replaces the range in one edit and puts the user back where they were. Take a five-letter word
// at 10 to 15 that gains a mark after its fourth letter: a caret at 8 stays, one at 14 goes to 15
// by way of mappedOffset(), and one at 20 goes to 21. The caret can lie outside the range when the
// word was chosen by a right click.
void LanguageCommands::replaceKeepingPlace(TextRange range, const QString &before, const QString &after, bool selected,
                                           int caret)
{
    m_text->replaceRangeAsOneEdit(range, after);
    if (selected) {
        m_text->select(range.start, range.start + int(after.size()));
    } else if (caret <= range.start) {
        m_text->setSelStart(caret);
    } else if (caret >= range.end) {
        m_text->setSelStart(caret + int(after.size() - before.size()));
    } else {
        m_text->setSelStart(range.start + int(mappedOffset(before, after, caret - range.start)));
    }
}

// Opens the look-up dictionary on first use; callers check first that lookUpIndex is not empty. If
// opening throws, m_lookup stays empty and the next call tries again.
lookup::WordLookup &LanguageCommands::wordLookup()
{
    if (!m_lookup) {
        BusyCursor busy;
        auto dictionary = std::make_unique<lookup::DictdFile>(m_sources.lookUpIndex, m_sources.lookUpArticles);
        m_lookup = std::make_unique<lookup::WordLookup>(std::move(dictionary), [this](const QString &word) {
            // One Cyrillic character is enough to ask the Russian dictionary for stems; other
            // words go to the English one. Without that dictionary the list is empty.
            const bool russian = std::any_of(word.begin(), word.end(),
                                             [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
            spelling::Dictionary *words = hunspell(russian);
            return words ? words->stems(word) : QStringList();
        });
    }
    return *m_lookup;
}

void LanguageCommands::lookUp(From from)
{
    if (m_sources.lookUpIndex.isEmpty())
        return;
    TextRange range = target(from, Target::Word);
    // A word, or the first words of a long selection: what a dictionary can
    // answer, not the whole text.
    constexpr int longestAsked = 100;
    // Limits what is read to 400 characters, so a huge selection is not copied. That is four times
    // what is asked, as simplified() may shrink runs of spaces and line breaks.
    range.end = std::min(range.end, range.start + 4 * longestAsked);
    QString word = m_text->text(range).simplified();
    if (word.size() > longestAsked) {
        word.truncate(longestAsked);
        // Drops the last word, which the cut may have split. A single word longer than the limit
        // has no space to cut at and keeps its first 100 characters.
        if (const qsizetype space = word.lastIndexOf(u' '); space > 0)
            word.truncate(space);
    }
    if (word.isEmpty())
        return;
    // Declared outside the block so that the busy cursor is gone before the window is shown.
    lookup::LookUpAnswer answer;
    {
        lookup::WordLookup &dictionary = wordLookup();
        BusyCursor busy; // the first Russian word builds the reverse index
        answer = dictionary.lookUp(word);
    }
    // One window serves look-up after look-up until it is closed, which deletes it. The member
    // must become null at that point, or this test would pass over a dead window.
    if (!m_lookUpWindow) {
        m_lookUpWindow = new LookUpWindow(m_window);
        m_lookUpWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_lookUpWindow->setFont(m_window->font());
        // The text area's face, with fallback faces for IPA and the like, at its size.
        m_lookUpWindow->view()->setFont(m_text->font());
        connect(m_lookUpWindow, &LookUpWindow::wordChosen, this, [this](const QString &chosen) {
            // Inserting the word may throw, and an exception must not escape into Qt's signal
            // handling, so ErrorReport::run() surrounds it.
            ErrorReport::run([&] { m_text->setSelText(chosen); });
        });
    }
    // A Russian word's forms below its meanings, stressed where that is known.
    QString forms;
    // Only a single word has a table of forms, so a phrase leaves it empty, as does a word with no
    // Russian letter.
    if (!word.contains(u' ') && std::any_of(word.begin(), word.end(), isRussianLetter)) {
        BusyCursor busy; // the stress dictionary loads the first time
        forms = morphology::formsTable(*morphology::Dictionary::shared(), word);
        try {
            if (!forms.isEmpty() && !m_sources.stressArticles.isEmpty())
                forms = marker().placeMarks(forms);
        } catch (const Error &) {
            // Without the stress dictionary the forms go unmarked.
        }
    }
    m_lookUpWindow->showAnswer(answer, forms);
    m_lookUpWindow->show();
    m_lookUpWindow->raise();
    m_lookUpWindow->activateWindow();
}

// Offers the stressed forms of a homograph at the clicked place, ending with a separator; for any
// other word it gives an empty list, without a stray separator.
QList<QAction *> LanguageCommands::homographItems(QMenu &menu, int position)
{
    // Only once the stress dictionary is in use: a right click never waits
    // for it to load.
    if (!m_marker || position < 0)
        return {};
    // A hundred characters on either side are searched. A click at 1000 reads from 900 and is at
    // 100 in that piece; a click at 40 reads from 0 and is at 40.
    const int from = std::max(0, position - 100);
    const QString around = m_text->text({from, std::min(m_text->length(), position + 100)});
    const auto found = stress::russianWordAround(around, position - from);
    if (!found)
        return {};
    // The range covers the word as it stands, marks included, while the stress is asked for it
    // without them. A word already marked one way therefore still offers the other, and choosing
    // it replaces the old mark.
    const TextRange range{from + int(found->first), from + int(found->second)};
    const QString word = stress::StressMarker::removeMarks(m_text->text(range));
    const stress::WordStress stress = m_marker->stressOf(word);
    if (stress.kind != stress::WordStress::Kind::Homograph)
        return {};
    QList<QAction *> items;
    for (int letter : stress.alternatives) {
        const QString form = stress::StressMarker::markedAt(word, letter);
        // The menu owns the actions, so they go when it does.
        auto *action = new QAction(form, &menu);
        action->setObjectName(QStringLiteral("StressChoice%1").arg(items.size() + 1));
        QFont bold = menu.font();
        bold.setBold(true);
        action->setFont(bold);
        // The range and form are copied into the closure because it runs after this method has
        // returned. The range holds only while the text stays as it was when the menu opened.
        connect(action, &QAction::triggered, m_text,
                [this, range, form] { ErrorReport::run([&] { m_text->correctRange(range, form); }); });
        items << action;
    }
    auto *separator = new QAction(&menu);
    separator->setObjectName(QStringLiteral("StressSeparator"));
    separator->setSeparator(true);
    items << separator;
    return items;
}
