#include "conversioncommands.h"

#include "commands.h"
#include "featurecontext.h"
#include "textarea.h"
#include "transliteration.h"
#include "physicallayout.h"

#include <QMainWindow>

#include <QAction>

ConversionCommands::ConversionCommands(FeatureContext &context)
    : QObject(context.window)
    , m_text(context.text)
{
    Commands &commands = context.commands;
    constexpr shell::Place conversions = shell::groups::ContextConversion;
    commands.add({.name = "RepairSeparator", .in = conversions, .caption = u"-"});
    m_items << commands.add({.name = "FixKeyboardLayout", .in = conversions, .caption = u"Fix Keyboard Layout"},
                            [this] { convert(keyboard::fixKeyboardLayout); });
    m_items << commands.add(
        {.name = "TransliterateToCyrillic", .in = conversions, .caption = u"Transliterate to Cyrillic", .accessKey = 'y'},
        [this] { convert(keyboard::transliterateToCyrillic); });
    m_items << commands.add({.name = "TransliterateToLatin", .in = conversions, .caption = u"Transliterate to Latin"},
                            [this] { convert(keyboard::transliterateToLatin); });
    // The passport's spelling, for names on forms. Every letter of its
    // caption is another item's key in the context menu: it has none.
    m_items << commands.add(
        {.name = "TransliterateToPassportLatin", .in = conversions, .caption = u"Transliterate to Latin (Passport)"},
                            [this] { convert(keyboard::transliterateToPassportLatin); });
    const auto enable = [this] {
        for (QAction *item : std::as_const(m_items))
            item->setEnabled(!m_text->isEmpty());
    };
    connect(m_text, &TextArea::changed, this, enable);
    enable();
}

void ConversionCommands::convert(QString (*conversion)(QStringView))
{
    TextRange range = m_text->selection();
    const int caret = m_text->caretPosition();
    const bool selected = !range.isEmpty();
    if (!selected) {
        const int from = std::max(0, caret - 500);
        const auto [start, end] = keyboard::wordBeforeCaret(m_text->text({from, caret}));
        range = {from + int(start), from + int(end)};
    }
    if (range.isEmpty())
        return;
    const QString converted = conversion(m_text->text(range));
    m_text->replaceRangeAsOneEdit(range, converted);
    if (!selected) // the caret stays where it was, after the spaces
        m_text->setSelStart(caret + int(converted.size()) - range.length());
}
