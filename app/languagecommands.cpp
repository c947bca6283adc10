#include "languagecommands.h"

#include "commandtable.h"
#include "dictionary.h"
#include "dictionaryfinder.h"
#include "dictdfile.h"
#include "error.h"
#include "errorreport.h"
#include "articleview.h"
#include "busycursor.h"
#include "lookupwindow.h"
#include "rulestress.h"
#include "speaker.h"
#include "stressdictionary.h"
#include "stressmarker.h"
#include "textarea.h"
#include "textunits.h"
#include "wordlookup.h"

#include <QAction>
#include <QMenu>

namespace {

// How far around the caret a sentence or a word is looked for.
constexpr int reach = 2000;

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
    while (a < after.size() && after[a] == stress::stressMark && (b >= before.size() || before[b] != stress::stressMark))
        ++a;
    return a;
}

} // namespace

LanguageCommands::Sources LanguageCommands::Sources::installed()
{
    Sources sources;
    sources.speechProgram = speech::Speaker::findProgram();
    sources.stressArticles = lookup::findDictdFile(QStringLiteral("mueller7accent.dict.dz"));
    sources.lookUpIndex = lookup::findDictdFile(QStringLiteral("mueller7.index"));
    sources.lookUpArticles = lookup::findDictdFile(QStringLiteral("mueller7.dict.dz"));
    if (sources.lookUpIndex.isEmpty() || sources.lookUpArticles.isEmpty())
        sources.lookUpIndex = sources.lookUpArticles = QString();
    return sources;
}

LanguageCommands::LanguageCommands(QWidget *window, TextArea *text, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_text(text)
    , m_speaker(new speech::Speaker(QString(), this)) // its program comes with the sources
{
    connect(m_speaker, &speech::Speaker::speakingChanged, this, &LanguageCommands::speakingChanged);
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

void LanguageCommands::addItem(const shell::CommandRow &row, QAction *action)
{
    m_items.push_back({&row, action});
    showAvailability();
}

void LanguageCommands::showAvailability()
{
    for (const Item &item : m_items) {
        QString missing;
        switch (item.row->command) {
        case Command::ReadAloud:
        case Command::StopReading:
        case Command::SpeakKeys:
            if (m_sources.speechProgram.isEmpty())
                missing = missingPackage("espeak-ng", "speech");
            break;
        case Command::PlaceStressMarks:
            if (m_sources.stressArticles.isEmpty())
                missing = missingPackage("mueller7accent-dict", "Russian words with their stress");
            break;
        case Command::LookUp:
            if (m_sources.lookUpIndex.isEmpty())
                missing = missingPackage("mueller7-dict", "English\u2013Russian dictionary");
            break;
        default:
            break;
        }
        item.action->setToolTip(missing);
        bool enabled = missing.isEmpty();
        if (item.row->command == Command::StopReading)
            enabled = enabled && m_speaker->isSpeaking();
        item.action->setEnabled(enabled);
    }
}

void LanguageCommands::speakingChanged(bool)
{
    showAvailability();
}

TextRange LanguageCommands::target(const shell::CommandRow &row, Target kind) const
{
    const TextRange selection = m_text->selection();
    if (!selection.isEmpty())
        return selection;
    const bool fromMenu = qstrcmp(row.parent, "PopupMenu1") == 0 && m_menuPosition >= 0;
    const int position = std::min(fromMenu ? m_menuPosition : m_text->caretPosition(), m_text->length());
    const int from = std::max(0, position - reach);
    const QString around = m_text->text({from, std::min(m_text->length(), position + reach)});
    std::pair<qsizetype, qsizetype> found;
    if (kind == Target::Sentence) {
        found = speech::sentenceAround(around, position - from);
    } else {
        found = wordAround(around, position - from);
    }
    return {from + int(found.first), from + int(found.second)};
}

void LanguageCommands::readAloud(const shell::CommandRow &row)
{
    if (m_sources.speechProgram.isEmpty())
        return;
    const TextRange range = target(row, Target::Sentence);
    m_speechFailureShown = false;
    m_speaker->speak(m_text->text(range));
}

void LanguageCommands::stopReading()
{
    m_speaker->stop();
}

void LanguageCommands::keyTyped(const QString &character)
{
    if (m_speakKeys && !m_sources.speechProgram.isEmpty() && !character.trimmed().isEmpty())
        m_speaker->speak(character);
}

spelling::Dictionary *LanguageCommands::hunspell(bool russian)
{
    bool &tried = russian ? m_russianWordsTried : m_englishWordsTried;
    std::unique_ptr<spelling::Dictionary> &words = russian ? m_russianWords : m_englishWords;
    if (!tried) {
        tried = true;
        const auto files = spelling::findDictionary(russian ? spelling::Language::Russian : spelling::Language::English,
                                                    spelling::dictionaryFolders());
        try {
            if (files)
                words = std::make_unique<spelling::Dictionary>(*files);
        } catch (const Error &) {
            // Without it the answers are narrower, not wrong.
        }
    }
    return words.get();
}

stress::StressMarker &LanguageCommands::marker()
{
    if (!m_marker) {
        BusyCursor busy;
        m_stressDictionary = std::make_unique<stress::StressDictionary>(
            stress::StressDictionary::load(m_sources.stressArticles));
        // The rules are asked only about words the spelling dictionary
        // knows; without it they are not asked.
        spelling::Dictionary *words = hunspell(true);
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

QString LanguageCommands::rewrite(const shell::CommandRow &row, const std::function<QString(const QString &)> &change)
{
    const TextRange range = target(row, Target::Word);
    if (range.isEmpty())
        return {};
    const bool selected = !m_text->selection().isEmpty();
    const int caret = m_text->caretPosition();
    const QString before = m_text->text(range);
    const QString after = change(before);
    if (after != before)
        replaceKeepingPlace(range, before, after, selected, caret);
    return after == before && !selected ? before : QString();
}

void LanguageCommands::placeStressMarks(const shell::CommandRow &row)
{
    if (m_sources.stressArticles.isEmpty())
        return;
    stress::StressMarker &stresses = marker();
    const QString unchanged = rewrite(row, [&stresses](const QString &text) { return stresses.placeMarks(text); });
    // Nothing placed on the word at the caret: say why.
    if (unchanged.isEmpty()) {
        emit notice({});
        return;
    }
    const QString word = stress::StressMarker::removeMarks(unchanged);
    const stress::WordStress stress = stresses.stressOf(word);
    if (stress.kind == stress::WordStress::Kind::Homograph) {
        QStringList forms;
        for (int letter : stress.alternatives)
            forms << stress::StressMarker::markedAt(word, letter);
        emit notice(QStringLiteral("\u201C%1\u201D is stressed either way: %2. Right-click it to choose.")
                        .arg(word, forms.join(QLatin1String(" or "))));
    } else if (stress.kind == stress::WordStress::Kind::Unknown && !unchanged.contains(stress::stressMark)) {
        emit notice(QStringLiteral("The stress of \u201C%1\u201D is not known here; it is left unmarked.").arg(word));
    }
}

void LanguageCommands::removeStressMarks(const shell::CommandRow &row)
{
    rewrite(row, [](const QString &text) { return stress::StressMarker::removeMarks(text); });
}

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

lookup::WordLookup &LanguageCommands::wordLookup()
{
    if (!m_lookup) {
        BusyCursor busy;
        auto dictionary = std::make_unique<lookup::DictdFile>(m_sources.lookUpIndex, m_sources.lookUpArticles);
        m_lookup = std::make_unique<lookup::WordLookup>(std::move(dictionary), [this](const QString &word) {
            const bool russian = std::any_of(word.begin(), word.end(),
                                             [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
            spelling::Dictionary *words = hunspell(russian);
            return words ? words->stems(word) : QStringList();
        });
    }
    return *m_lookup;
}

void LanguageCommands::lookUp(const shell::CommandRow &row)
{
    if (m_sources.lookUpIndex.isEmpty())
        return;
    const TextRange range = target(row, Target::Word);
    const QString word = m_text->text(range).simplified();
    if (word.isEmpty())
        return;
    lookup::LookUpAnswer answer;
    {
        lookup::WordLookup &dictionary = wordLookup();
        BusyCursor busy; // the first Russian word builds the reverse index
        answer = dictionary.lookUp(word);
    }
    if (!m_lookUpWindow) {
        m_lookUpWindow = new LookUpWindow(m_window);
        m_lookUpWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_lookUpWindow->setFont(m_window->font());
        // The text area's face, with fallback faces for IPA and the like, at its size.
        m_lookUpWindow->view()->setFont(m_text->font());
        connect(m_lookUpWindow, &LookUpWindow::wordChosen, this, [this](const QString &chosen) {
            ErrorReport::run([&] { m_text->setSelText(chosen); });
        });
    }
    m_lookUpWindow->showAnswer(answer);
    m_lookUpWindow->show();
    m_lookUpWindow->raise();
    m_lookUpWindow->activateWindow();
}

QList<QAction *> LanguageCommands::menuItems(QMenu &menu, int position)
{
    m_menuPosition = position;
    // Only once the stress dictionary is in use: a right click never waits
    // for it to load.
    if (!m_marker || position < 0)
        return {};
    const int from = std::max(0, position - 100);
    const QString around = m_text->text({from, std::min(m_text->length(), position + 100)});
    const auto found = stress::russianWordAround(around, position - from);
    if (!found)
        return {};
    const TextRange range{from + int(found->first), from + int(found->second)};
    const QString word = stress::StressMarker::removeMarks(m_text->text(range));
    const stress::WordStress stress = m_marker->stressOf(word);
    if (stress.kind != stress::WordStress::Kind::Homograph)
        return {};
    QList<QAction *> items;
    for (int letter : stress.alternatives) {
        const QString form = stress::StressMarker::markedAt(word, letter);
        auto *action = new QAction(form, &menu);
        action->setObjectName(QStringLiteral("StressChoice%1").arg(items.size() + 1));
        QFont bold = menu.font();
        bold.setBold(true);
        action->setFont(bold);
        connect(action, &QAction::triggered, m_text,
                [this, range, form] { ErrorReport::run([&] { m_text->replaceRangeAsOneEdit(range, form); }); });
        items << action;
    }
    auto *separator = new QAction(&menu);
    separator->setObjectName(QStringLiteral("StressSeparator"));
    separator->setSeparator(true);
    items << separator;
    return items;
}
