#include "languageitems.h"

#include "commands.h"
#include "textarea.h"
#include "text/sentences.h"
#include "text/words.h"

#include <QAction>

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
    if (around == Around::Sentence) {
        const auto [first, end] = text::sentenceAround(near, position - start);
        return {start + int(first), start + int(end)};
    }
    // The word as Look Up takes it, and Place Stress Marks in each of its pieces.
    const text::Span word = text::wordAtOrBefore(near, position - start, text::WordPurpose::LookUp);
    return {start + int(word.start), start + int(word.end)};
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

void showAvailability(std::span<QAction *const> items, bool installed, const char *package, const char *what)
{
    const QString missing = installed ? QString()
                                      : QStringLiteral("Needs the package %1 (%2), which is not installed.")
                                            .arg(QLatin1String(package), QLatin1String(what));
    for (QAction *item : items) {
        item->setToolTip(missing);
        item->setEnabled(installed);
    }
}

} // namespace language
