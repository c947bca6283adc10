/*
 * Builds the actions that correct, add or ignore the unknown word at a position, and returns them
 * in display order without inserting them. Their handlers run after the function has returned, so
 * they hold copies of the word and range but references to the checker and the text area.
 */
#include "spellingmenu.h"

#include "accesskeys.h"
#include "errorreport.h"
#include "spellchecker.h"
#include "textarea.h"
#include "textwords.h"

#include <QAction>
#include <QMenu>

namespace {

QAction *item(QMenu &menu, const QString &objectName, const QString &text)
{
    auto *action = new QAction(text, &menu);
    action->setObjectName(objectName);
    return action;
}

} // namespace

QList<QAction *> spellingItems(spelling::SpellChecker &checker, TextArea &textArea, QMenu &menu, int position)
{
    if (!checker.isActive() || position < 0)
        return {};
    const std::optional<spelling::FoundWord> word =
        spelling::wordAt([&textArea](int from, int to) { return textArea.text({from, to}); }, position);
    if (!word || checker.isKnown(word->text, word->script))
        return {};

    QList<QAction *> items;
    const QStringList suggestions = checker.suggestions(word->text, word->script);
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const QString suggestion = suggestions.at(i);
        QString text = suggestion;
        // Doubled so that the menu shows the ampersand instead of taking it for an access key. The
        // replacement uses the unchanged suggestion.
        text.replace(u'&', QLatin1String("&&"));
        QAction *action = item(menu, QStringLiteral("SpellingSuggestion%1").arg(i + 1), text);
        QFont bold = menu.font();
        bold.setBold(true); // told apart from the commands below at a glance
        action->setFont(bold);
        // Positions as they are now; the handler replaces exactly this range when the item is
        // chosen.
        const TextRange range{word->start, word->end()};
        QObject::connect(action, &QAction::triggered, &textArea, [&textArea, range, suggestion] {
            ErrorReport::run([&] { textArea.replaceRangeAsOneEdit(range, suggestion); });
        });
        items << action;
    }
    if (suggestions.isEmpty()) {
        QAction *none = item(menu, QStringLiteral("NoSpellingSuggestions"), QStringLiteral("(No suggestions)"));
        none->setEnabled(false);
        items << none;
    }

    // Captions of the actions already in the menu. The new ones are only its children so far and
    // do not appear here, so the menu needs its own items before this call.
    QStringList usual;
    for (const QAction *action : menu.actions())
        usual << action->text();
    // Read back by position below: 0 is Add to Dictionary, 1 is Ignore.
    const QStringList captions = withAccessKeys({QStringLiteral("Add to Dictionary"), QStringLiteral("Ignore")},
                                                accessKeysIn(usual));
    const QString text = word->text;
    QAction *add = item(menu, QStringLiteral("AddToDictionary"), captions.at(0));
    QObject::connect(add, &QAction::triggered, &checker,
                     [&checker, text] { ErrorReport::run([&] { checker.addToDictionary(text); }); });
    QAction *ignore = item(menu, QStringLiteral("IgnoreWord"), captions.at(1));
    QObject::connect(ignore, &QAction::triggered, &checker, [&checker, text] { checker.ignore(text); });
    QAction *separator = item(menu, QStringLiteral("SpellingSeparator"), QString());
    separator->setSeparator(true);
    items << add << ignore << separator;
    return items;
}
