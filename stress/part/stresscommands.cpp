#include "stresscommands.h"

#include "busycursor.h"
#include "commands.h"
#include "dictdfile.h"
#include "errorreport.h"
#include "featurecontext.h"
#include "festivallexicon.h"
#include "morphdictionary.h"
#include "morphologynotice.h"
#include "paradigmstress.h"
#include "noticebar.h"
#include "rulestress.h"
#include "stressdictionary.h"
#include "textarea.h"
#include "text/stressmark.h"
#include "text/words.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QProgressDialog>

using language::From;

namespace {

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
        } else if (a < after.size() && after[a] == text::stressMark) {
            ++a; // put in
        } else {
            ++b; // taken out
        }
    }
    while (a < after.size() && after[a] == text::stressMark && (b >= before.size() || before[b] != text::stressMark))
        ++a;
    return a;
}

} // namespace

QString StressCommands::installedArticles()
{
    return lookup::findDictdFile(QStringLiteral("mueller7accent.dict.dz"));
}

StressCommands::StressCommands(FeatureContext &context)
    : QObject(context.window)
    , m_context(context)
    , m_window(context.window)
    , m_text(context.text)
    , m_commands(context.commands)
    , m_notice(context.notice)
{
    Commands &commands = context.commands;
    namespace groups = shell::groups;
    commands.add({.name = "LanguageSeparator1", .in = groups::LanguageStress, .caption = u"-"});
    const auto place = language::addItems(commands,
                                          {"PlaceStressMarks", "PopupPlaceStressMarks", groups::LanguageStress,
                                           groups::ContextLanguageStress, u"Place Stress Marks", nullptr, 'P'},
                                          [this](From from) { placeStressMarks(from); });
    m_placeItems = {place[0], place[1]};
    language::addItems(commands,
                       {"RemoveStressMarks", "PopupRemoveStressMarks", groups::LanguageStress,
                        groups::ContextLanguageStress, u"Remove Stress Marks", nullptr, 'M'},
                       [this](From from) { removeStressMarks(from); });
    commands.addCorrections(groups::CorrectionsStress, [this](QMenu &menu, int position) { return homographItems(menu, position); });
    setArticles(installedArticles());
}

StressCommands::~StressCommands() = default;

void StressCommands::setArticles(const QString &path)
{
    m_articles = path;
    m_marker.reset();
    m_paradigms.reset();
    m_stressDictionary.reset();
    showAvailability();
}

void StressCommands::showAvailability()
{
    language::showAvailability(m_placeItems, !m_articles.isEmpty(), "mueller7accent-dict",
                               "Russian words with their stress");
}

stress::StressMarker &StressCommands::marker()
{
    if (!m_marker) {
        BusyCursor busy;
        m_stressDictionary =
            std::make_unique<stress::StressDictionary>(stress::StressDictionary::load(m_articles));
        // The voice's lexicon of forms, where festvox-ru is installed.
        if (const QString lexicon = stress::FestivalLexicon::installedPath(); !lexicon.isEmpty() && !m_lexicon) {
            try {
                m_lexicon = std::make_unique<stress::FestivalLexicon>(stress::FestivalLexicon::load(lexicon));
            } catch (const Error &) {
                // The dictionary with accents alone, then.
            }
        }
        // The forms' stress by their paradigms, with the morphology.
        const auto morphology = MorphologyNotice::of(m_context).openedNow();
        if (morphology && morphology->isOpen()) {
            m_paradigms = std::make_unique<stress::ParadigmStress>(
                morphology, stress::ParadigmStress::knownFrom(m_stressDictionary.get(), m_lexicon.get()));
        }
        // The rules are asked only about words the spelling dictionary
        // knows; without it they are not asked.
        spelling::Dictionary *words = m_russianWords.get();
        stress::StressMarker::Rules rules;
        stress::StressMarker::Stems stems;
        if (words && stress::RuleStress::instance().isAvailable()) {
            rules = [](QStringView word) { return stress::RuleStress::instance().stressOf(word); };
            stems = [words](QStringView word) { return words->stems(word.toString()); };
        }
        m_marker = std::make_unique<stress::StressMarker>(m_stressDictionary.get(), rules, stems, m_paradigms.get());
    }
    return *m_marker;
}

QString StressCommands::withMarks(const QString &text)
{
    if (text.isEmpty() || m_articles.isEmpty())
        return text;
    return marker().placeMarks(text);
}

const stress::ParadigmStress *StressCommands::paradigms()
{
    if (m_articles.isEmpty())
        return nullptr;
    marker();
    return m_paradigms.get();
}

QString StressCommands::rewrite(From from, const std::function<QString(QStringView)> &change)
{
    const TextRange range = language::target(*m_text, m_commands, from, language::Around::Word);
    if (range.isEmpty())
        return {};
    const bool selected = !m_text->selection().isEmpty();
    const int caret = m_text->caretPosition();
    const QString before = m_text->text(range);
    const std::optional<QString> after = inSlices(before, change);
    if (!after)
        return {}; // stopped: the text stays as it was
    if (*after != before)
        replaceKeepingPlace(range, before, *after, selected, caret);
    return *after == before && !selected ? before : QString();
}

std::optional<QString> StressCommands::inSlices(const QString &text, const std::function<QString(QStringView)> &change)
{
    // A long text goes a slice at a time, with progress and a way to stop;
    // slices end at a space, so no word is cut.
    constexpr qsizetype slice = 256 * 1024;
    if (text.size() <= slice)
        return change(text);
    QProgressDialog progress(QStringLiteral("Working through the text\u2026"), QStringLiteral("Stop"), 0,
                             int(text.size() / 1024), m_window);
    progress.setObjectName(QStringLiteral("LanguageProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = std::min(text.size(), at + slice);
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        out += change(QStringView(text).sliced(at, end - at));
        at = end;
        progress.setValue(int(at / 1024));
        if (progress.wasCanceled())
            return std::nullopt;
    }
    return out;
}

void StressCommands::placeStressMarks(From from)
{
    if (m_articles.isEmpty())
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
    const QString word = stress::StressMarker::removeMarks(unchanged);
    const stress::WordStress stress = stresses.stressOf(word);
    if (stress.isLeftToWriter()) {
        QStringList forms;
        for (int letter : stress.alternatives)
            forms << stress::StressMarker::markedAt(word, letter);
        const QString said = stress.kind == stress::WordStress::Kind::Homograph
            ? QStringLiteral("\u201C%1\u201D is stressed either way: %2. Right-click it to choose.")
            : stress.kind == stress::WordStress::Kind::Disputed
            ? QStringLiteral("The dictionaries stress \u201C%1\u201D differently: %2; it is left unmarked. "
                             "Right-click it to choose.")
            : QStringLiteral("The other forms of \u201C%1\u201D do not settle its stress: %2; it is left unmarked. "
                             "Right-click it to choose.");
        tellUntilChanged(said.arg(word, forms.join(QLatin1String(" or "))));
    } else if (stress.kind == stress::WordStress::Kind::Unknown && !unchanged.contains(QChar(text::stressMark))) {
        tellUntilChanged(
            QStringLiteral("The stress of \u201C%1\u201D is not known here; it is left unmarked.").arg(word));
    } else {
        m_notice->tell({});
    }
}

QString StressCommands::unmarkedNotice(const stress::StressMarker::Unmarked &unmarked)
{
    static constexpr qsizetype named = 6; // words named; the rest counted
    QStringList parts;
    // The first words of `list` with their stressed forms, the rest counted.
    const auto withForms = [](const QList<std::pair<QString, QStringList>> &list) {
        QStringList words;
        for (qsizetype i = 0; i < std::min(named, list.size()); ++i) {
            const auto &[word, forms] = list.at(i);
            words << QStringLiteral("\u201C%1\u201D (%2)").arg(word, forms.join(QLatin1String(" or ")));
        }
        if (list.size() > named)
            words << QStringLiteral("%1 more").arg(list.size() - named);
        return words.join(QLatin1String(", "));
    };
    if (!unmarked.homographs.isEmpty())
        parts << QStringLiteral("stressed either way: %1 (right-click one to choose)").arg(withForms(unmarked.homographs));
    if (!unmarked.disputed.isEmpty())
        parts << QStringLiteral("stressed differently by the dictionaries: %1").arg(withForms(unmarked.disputed));
    if (!unmarked.open.isEmpty())
        parts << QStringLiteral("not settled by the word's other forms: %1").arg(withForms(unmarked.open));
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

void StressCommands::tellUntilChanged(const QString &message)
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

void StressCommands::removeStressMarks(From from)
{
    rewrite(from, [](QStringView text) { return stress::StressMarker::removeMarks(text); });
}

void StressCommands::replaceKeepingPlace(TextRange range, const QString &before, const QString &after, bool selected,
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

QList<QAction *> StressCommands::homographItems(QMenu &menu, int position)
{
    // Only once the stress dictionary is in use: a right click never waits
    // for it to load.
    if (!m_marker || position < 0)
        return {};
    const int from = std::max(0, position - 100);
    const QString around = m_text->text({from, std::min(m_text->length(), position + 100)});
    // The piece of the word that carries the stress ("ру́сски" of "по-русски").
    const text::Span found = text::wordAtOrBefore(around, position - from, text::WordPurpose::Stress);
    if (found.isEmpty())
        return {};
    const TextRange range{from + int(found.start), from + int(found.end)};
    const QString word = stress::StressMarker::removeMarks(m_text->text(range));
    const stress::WordStress stress = m_marker->stressOf(word);
    if (!stress.isLeftToWriter())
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
                [this, range, form] { ErrorReport::run([&] { m_text->correctRange(range, form); }); });
        items << action;
    }
    auto *separator = new QAction(&menu);
    separator->setObjectName(QStringLiteral("StressSeparator"));
    separator->setSeparator(true);
    items << separator;
    return items;
}
