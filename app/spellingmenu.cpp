#include "spellingmenu.h"

#include "documentwords.h"
#include "errorreport.h"
#include "spellchecker.h"
#include "textarea.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

QSet<QChar> accessKeysOf(const QMenu &menu)
{
    QSet<QChar> keys;
    for (const QAction *action : menu.actions()) {
        const QString text = action->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) == u'&') {
                if (text.at(i + 1) != u'&')
                    keys.insert(text.at(i + 1).toUpper());
                ++i;
            }
        }
    }
    return keys;
}

// The caption with an access key on its first letter the menu does not use.
QString withFreeAccessKey(const QString &caption, QSet<QChar> &used)
{
    QString text = caption;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 128 && c.isLetter() && !used.contains(c.toUpper())) {
            used.insert(c.toUpper());
            text.insert(i, u'&');
            break;
        }
    }
    return text;
}

QAction *item(QMenu &menu, const QString &objectName, const QString &text)
{
    auto *action = new QAction(text, &menu);
    action->setObjectName(objectName);
    return action;
}

} // namespace

QList<QAction *> spellingItems(SpellChecker &checker, TextArea &textArea, QMenu &menu, int position)
{
    if (!checker.isActive() || position < 0)
        return {};
    const std::optional<DocumentWords::Found> word = DocumentWords::wordAt(textArea.document(), position);
    if (!word || checker.isKnown(word->text, word->script))
        return {};

    QList<QAction *> items;
    const QStringList suggestions = checker.suggestions(word->text, word->script);
    for (qsizetype i = 0; i < suggestions.size(); ++i) {
        const QString suggestion = suggestions.at(i);
        QString text = suggestion;
        text.replace(u'&', QLatin1String("&&"));
        QAction *action = item(menu, QStringLiteral("SpellingSuggestion%1").arg(i + 1), text);
        QFont bold = menu.font();
        bold.setBold(true); // told apart from the commands below at a glance
        action->setFont(bold);
        const int start = word->start, end = word->end();
        QObject::connect(action, &QAction::triggered, &textArea, [&textArea, start, end, suggestion] {
            ErrorReport::run([&] { textArea.replaceRangeAsOneEdit(start, end, suggestion); });
        });
        items << action;
    }
    if (suggestions.isEmpty()) {
        QAction *none = item(menu, QStringLiteral("NoSpellingSuggestions"), QStringLiteral("(No suggestions)"));
        none->setEnabled(false);
        items << none;
    }

    QSet<QChar> used = accessKeysOf(menu);
    const QString text = word->text;
    QAction *add = item(menu, QStringLiteral("AddToDictionary"), withFreeAccessKey(QStringLiteral("Add to Dictionary"), used));
    QObject::connect(add, &QAction::triggered, &checker,
                     [&checker, text] { ErrorReport::run([&] { checker.addToDictionary(text); }); });
    QAction *ignore = item(menu, QStringLiteral("IgnoreWord"), withFreeAccessKey(QStringLiteral("Ignore"), used));
    QObject::connect(ignore, &QAction::triggered, &checker, [&checker, text] { checker.ignore(text); });
    QAction *separator = item(menu, QStringLiteral("SpellingSeparator"), QString());
    separator->setSeparator(true);
    items << add << ignore << separator;
    return items;
}
