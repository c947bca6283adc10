#include "languageitems.h"

#include "commands.h"
#include "textarea.h"
#include "textunits.h"

namespace language {

namespace {

// How far around the caret a sentence or a word is looked for.
constexpr int reach = 2000;

} // namespace

TextRange target(const TextArea &text, const Commands &commands, From from, Around around)
{
    const TextRange selection = text.selection();
    if (!selection.isEmpty())
        return selection;
    const int menuPosition = commands.contextPosition();
    const bool fromMenu = from == From::MenuPosition && menuPosition >= 0;
    const int position = std::min(fromMenu ? menuPosition : text.caretPosition(), text.length());
    const int start = std::max(0, position - reach);
    const QString near = text.text({start, std::min(text.length(), position + reach)});
    const std::pair<qsizetype, qsizetype> found =
        around == Around::Sentence ? sentenceAround(near, position - start) : wordAround(near, position - start);
    return {start + int(found.first), start + int(found.second)};
}

std::array<QAction *, 2> addItems(Commands &commands, const Item &item, const std::function<void(From)> &run)
{
    std::array<QAction *, 2> actions{};
    for (const bool popup : {false, true}) {
        const From from = popup ? From::MenuPosition : From::Caret;
        actions[popup] = commands.add({.name = popup ? item.popupName : item.name,
                                       .in = popup ? item.popupPlace : item.place,
                                       .caption = item.caption,
                                       .shortcut = popup ? nullptr : item.shortcut,
                                       .accessKey = item.accessKey},
                                      [run, from] { run(from); });
    }
    return actions;
}

QString missingPackage(const char *package, const char *what)
{
    return QStringLiteral("Needs the package %1 (%2), which is not installed.")
        .arg(QLatin1String(package), QLatin1String(what));
}

} // namespace language
