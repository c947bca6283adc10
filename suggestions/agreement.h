#pragma once

#include <QStringView>

namespace suggestions {

// How much likelier `candidate` is after `previous` by Russian grammar
// read from endings alone (both folded): a verb's person after a pronoun
// ("я пишу", "они пишут"), the case a preposition, a number or a genitive
// word asks for ("нет ответа", "в Москве", "с другом", "два дома",
// "вашего заказа"). 1 where no rule speaks; never less.
double agreementFactor(QStringView previous, QStringView candidate);

} // namespace suggestions
