#pragma once

#include <QStringView>

namespace suggestions {

// Words the strip never offers from the counted texts: Russian obscenities
// and the coarsest vulgar words, in any form ("блядь", "заебал", "пиздец",
// "жопа"). Film subtitles rank them among the commonest; a writer who
// types them still has them learned as their own. Read by the word's
// folded form (text::lookUpKey), with care for words that only look alike
// ("хлебал", "себе", "страхуем", "сукно", "херес").
bool isKeptOut(QStringView folded);

} // namespace suggestions
