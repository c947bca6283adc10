#include "phrasetable.h"

#include <array>

namespace phrases {

namespace {

constexpr std::array<PhraseGroup, 3> groups{{
    {"G1", u"Greetings and Conversation"},
    {"M2", u"Manners"},
    {"I6", u"Computer and Internet"},
}};

// Two rows carry a space at the phrase's edge on purpose: "Меня зовут "
// so a name can follow, and " форум" after the double space of its caption.
constexpr std::array<Phrase, 33> table{{
    {"G1", "HelloHi1", u"Hello - Здравствуйте"},
    {"G1", "Hi1", u"Hi - Привет"},
    {"G1", "G2", u"Good Morning - Доброе утро"},
    {"G1", "G3", u"Good Afternoon - Добрый день"},
    {"G1", "G4", u"Good Evening - Добрый вечер"},
    {"G1", "H2", u"How are you? - Как поживаешь?"},
    {"G1", "N1", u"Fine, thanks. - Спасибо, прекрасно!"},
    {"G1", "N2", u"Not so bad. - Неплохо!"},
    {"G1", "W1", u"What's your name? - Как Вас зовут?"},
    {"G1", "M1", u"My name is.. - Меня зовут "},
    {"G1", "D1", u"Do You Speak Russian? - Вы говорите по-русски?"},
    {"G1", "D2", u"Do you speak English? - Вы говорите по-английски?"},
    {"G1", "I1", u"I speak English - Я говорю по-английски"},
    {"G1", "N4", u"I don't speak English - Я не говорю по-английски"},
    {"G1", "I2", u"I speak Russian - Я говорю по-русски"},
    {"G1", "N3", u"I don't speak Russian - Я не говорю по-русски"},
    {"G1", "M3", u"My Russian is bad - Я плохо говорю по-русски"},
    {"G1", "I3", u"I understand - Я понимаю"},
    {"G1", "I4", u"I don't understand - Я не понимаю"},
    {"G1", "H3", u"Happy birthday - С днем рождения!"},
    {"G1", "Seeyoutomorrow1", u"See you tomorrow. - До завтра."},
    {"G1", "G5", u"Good-bye - До свидания"},
    {"G1", "B1", u"Bye - Пока"},
    {"M2", "I5", u"Sorry - Извините"},
    {"M2", "Y1", u"Excuse me - Простите"},
    {"M2", "T3", u"Thank you - Спасибо"},
    {"M2", "T4", u"Thank you very much. - Большое спасибо"},
    {"M2", "Y2", u"You're Welcome - Пожалуйста"},
    {"I6", "C4", u"Computer - компьютер"},
    {"I6", "N5", u"Download - скачать"},
    {"I6", "I7", u"Internet - интернет"},
    {"I6", "F1", u"Forum -  форум"},
    {"I6", "P2", u"Programming - программирование"},
}};

} // namespace

std::span<const PhraseGroup> phraseGroups()
{
    return groups;
}

std::span<const Phrase> phraseTable()
{
    return table;
}

QString phraseFromCaption(QStringView caption)
{
    const qsizetype separator = caption.indexOf(u"- ");
    if (separator < 0)
        return {};
    return caption.mid(separator + 2).toString();
}

} // namespace phrases
