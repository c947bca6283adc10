#include "phrasecommands.h"

#include "commands.h"
#include "featurecontext.h"
#include "phrasetable.h"
#include "textarea.h"

#include <QMainWindow>

PhraseCommands::PhraseCommands(FeatureContext &context)
    : QObject(context.window)
{
    Commands &commands = context.commands;
    commands.add({.name = "C3", .menu = "MainMenu1", .place = 40, .caption = u"Common Phrases", .submenu = true});
    for (const phrases::PhraseGroup &group : phrases::phraseGroups())
        commands.add({.name = group.name, .menu = "C3", .caption = group.caption, .submenu = true});
    TextArea *text = context.text;
    for (const phrases::Phrase &phrase : phrases::phraseTable()) {
        // From the table, never from the item's caption on screen, which
        // carries an access-key marker.
        commands.add({.name = phrase.name, .menu = phrase.group, .caption = phrase.caption},
                     [text, &phrase] { text->setSelText(phrase.russianText()); });
    }
}
