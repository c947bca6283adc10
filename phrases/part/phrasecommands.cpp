#include "phrasecommands.h"

#include "commands.h"
#include "featurecontext.h"
#include "otherwindow.h"
#include "phrasetable.h"
#include "textarea.h"

#include <QMainWindow>

PhraseCommands::PhraseCommands(FeatureContext &context)
    : QObject(context.window)
{
    Commands &commands = context.commands;
    commands.addMenu(shell::menus::Phrases, {.in = shell::groups::BarPhrases, .caption = u"Common Phrases"});
    for (const phrases::PhraseGroup &group : phrases::phraseGroups())
        commands.addMenu({group.name}, {.in = shell::menus::Phrases, .caption = group.caption});
    for (const phrases::Phrase &phrase : phrases::phraseTable()) {
        // From the table, never from the item's caption on screen, which
        // carries an access-key marker.
        commands.add({.name = phrase.name, .in = shell::Place::ownMenu(phrase.group), .caption = phrase.caption},
                     [&context, &phrase] {
                         if (OtherWindow *other = typingElsewhere(context)) {
                             if (other->ready())
                                 other->type(phrase.russianText());
                             return;
                         }
                         context.text->setSelText(phrase.russianText());
                     });
    }
}
