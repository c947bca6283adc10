#include "spellingcontroller.h"

#include "text/words.h"

#include "commands.h"
#include "error.h"
#include "errorreport.h"
#include "formcache.h"
#include "modelfiles.h"
#include "featurecontext.h"
#include "spellchecker.h"
#include "spellingmarks.h"
#include "textarea.h"
#include "textwords.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace {

const shell::StateKey checkSpellingKey{"checkSpelling"};

QAction *item(QMenu &menu, const QString &objectName, const QString &text)
{
    auto *action = new QAction(text, &menu);
    action->setObjectName(objectName);
    return action;
}

} // namespace

SpellingController::SpellingController(FeatureContext &context)
    : QObject(context.window)
    , m_text(context.text)
    , m_checker(new spelling::SpellChecker(this))
{
    // Corrections from every form of the words, indexed once in the cache.
    m_checker->setFormsSource([](spelling::Language language) {
        return suggestions::preparedForms(language, suggestions::defaultDataFolders(), spelling::dictionaryFolders(),
                                          suggestions::defaultCacheFolder());
    });
    TextArea *text = m_text;
    MarkKind *unknownWords = text->addMarkKind(MarkLook::wave(Qt::red));
    m_marks = new spelling::SpellingMarks(
        m_checker,
        {[text](int from, int to) { return text->text({from, to}); },
         [text] { return text->visibleRange(); },
         [text] { return text->caretPosition(); },
         [text] { return text->length(); },
         [unknownWords] { return unknownWords->ranges(); },
         [unknownWords](const QList<TextRange> &marks) { unknownWords->setRanges(marks); }},
        this);
    connect(text, &TextArea::changed, m_marks, &spelling::SpellingMarks::textChanged);
    connect(text, &TextArea::visibleRangeChanged, m_marks, &spelling::SpellingMarks::viewChanged);
    connect(m_checker, &spelling::SpellChecker::problemFound, this,
            [](const QString &message) { ErrorReport::report(std::make_exception_ptr(Error(message))); });

    Commands &commands = context.commands;
    // Told once the window is up, not before it shows: it may report a
    // missing dictionary.
    commands.addSwitch({.name = "CheckSpelling", .in = shell::groups::WindowSpelling, .caption = u"Check Spelling",
                        .checkable = true, .remembered = checkSpellingKey},
                       {.apply =
                            [this](bool on, bool) {
                                m_checker->setEnabled(on);
                                return true;
                            },
                        .whenShown = true});
    commands.addCorrections(shell::groups::CorrectionsSpelling, [this](QMenu &menu, int position) { return corrections(menu, position); },
                            {'D', 'I'});
}

QList<QAction *> SpellingController::corrections(QMenu &menu, int position)
{
    if (!m_checker->isActive() || position < 0)
        return {};
    const std::optional<spelling::FoundWord> word =
        spelling::wordAt([this](int from, int to) { return m_text->text({from, to}); }, position);
    if (!word || m_checker->isKnown(word->text, word->script))
        return {};
    // The sentence around decides between near corrections ("яркое сонце"),
    // and whether the word is marked at all (a name in mid-sentence is not).
    constexpr int around = 200;
    const int from = std::max(0, int(word->start) - around);
    const int end = int(word->end());
    {
        const QString stretch = m_text->text({from, end + around});
        const spelling::Word inStretch{word->start - from, word->text.size(), word->script};
        if (inStretch.end() <= stretch.size() && QStringView(stretch).mid(inStretch.start, inStretch.length) == word->text
            && m_checker->isRightIn(stretch, inStretch))
            return {};
    }

    QList<QAction *> items;
    const spelling::Neighbours neighbours{
        text::wordsBefore(m_text->text({from, int(word->start)}), word->start - from),
        text::wordAfter(m_text->text({end, end + around}), 0)};
    const QStringList suggestions = m_checker->suggestions(word->text, word->script, neighbours);
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const QString suggestion = suggestions.at(i);
        QString text = suggestion;
        text.replace(u'&', QLatin1String("&&"));
        QAction *action = item(menu, QStringLiteral("SpellingSuggestion%1").arg(i + 1), text);
        QFont bold = menu.font();
        bold.setBold(true); // told apart from the commands below at a glance
        action->setFont(bold);
        const TextRange range{word->start, word->end()};
        connect(action, &QAction::triggered, m_text, [this, range, suggestion, misspelt = word->text] {
            ErrorReport::run([&] {
                m_text->correctRange(range, suggestion);
                emit corrected(misspelt, suggestion);
            });
        });
        items << action;
    }
    if (suggestions.isEmpty()) {
        QAction *none = item(menu, QStringLiteral("NoSpellingSuggestions"), QStringLiteral("(No suggestions)"));
        none->setEnabled(false);
        items << none;
    }

    const QString text = word->text;
    QAction *add = item(menu, QStringLiteral("AddToDictionary"), Commands::withKey(QStringLiteral("Add to Dictionary"), 'D'));
    connect(add, &QAction::triggered, m_checker,
            [this, text] { ErrorReport::run([&] { m_checker->addToDictionary(text); }); });
    QAction *ignore = item(menu, QStringLiteral("IgnoreWord"), Commands::withKey(QStringLiteral("Ignore"), 'I'));
    connect(ignore, &QAction::triggered, m_checker, [this, text] { m_checker->ignore(text); });
    QAction *separator = item(menu, QStringLiteral("SpellingSeparator"), QString());
    separator->setSeparator(true);
    items << add << ignore << separator;
    return items;
}
