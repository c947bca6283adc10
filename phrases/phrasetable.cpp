/*
 * Holds the fixed texts of a menu of Russian phrases and the rule that cuts a phrase out of its
 * caption. The tables are compile-time constants, so the spans handed out stay valid for the whole
 * run. A phrase belongs to a group by the text of its first column, and the rows of a group stand
 * together, in the order of the groups.
 */
#include "phrasetable.h"

#include <array>

namespace phrases {

namespace {

// The phrase rows repeat these names, so a change here must be made there too. None is also a
// phrase's name, which keeps object names distinct across both tables.
constexpr std::array<PhraseGroup, 3> groups{{
    {"G1", u"Greetings and Conversation"},
    {"M2", u"Manners"},
    {"I6", u"Computer and Internet"},
}};

// Each row: its submenu, item name, caption "English - Русский" and the
// phrase the item inserts. Two phrases carry a space at their edge on
// purpose: "Меня зовут " so a name can follow, and " форум" after the
// double space of its caption.
constexpr std::array<Phrase, 33> table{{
    {"G1", "HelloHi1", u"Hello - Здравствуйте", u"Здравствуйте"},
    {"G1", "Hi1", u"Hi - Привет", u"Привет"},
    {"G1", "G2", u"Good Morning - Доброе утро", u"Доброе утро"},
    {"G1", "G3", u"Good Afternoon - Добрый день", u"Добрый день"},
    {"G1", "G4", u"Good Evening - Добрый вечер", u"Добрый вечер"},
    {"G1", "H2", u"How are you? - Как поживаешь?", u"Как поживаешь?"},
    {"G1", "N1", u"Fine, thanks. - Спасибо, прекрасно!", u"Спасибо, прекрасно!"},
    {"G1", "N2", u"Not so bad. - Неплохо!", u"Неплохо!"},
    {"G1", "W1", u"What's your name? - Как Вас зовут?", u"Как Вас зовут?"},
    {"G1", "M1", u"My name is.. - Меня зовут ", u"Меня зовут "},
    {"G1", "D1", u"Do You Speak Russian? - Вы говорите по-русски?", u"Вы говорите по-русски?"},
    {"G1", "D2", u"Do you speak English? - Вы говорите по-английски?", u"Вы говорите по-английски?"},
    {"G1", "I1", u"I speak English - Я говорю по-английски", u"Я говорю по-английски"},
    {"G1", "N4", u"I don't speak English - Я не говорю по-английски", u"Я не говорю по-английски"},
    {"G1", "I2", u"I speak Russian - Я говорю по-русски", u"Я говорю по-русски"},
    {"G1", "N3", u"I don't speak Russian - Я не говорю по-русски", u"Я не говорю по-русски"},
    {"G1", "M3", u"My Russian is bad - Я плохо говорю по-русски", u"Я плохо говорю по-русски"},
    {"G1", "I3", u"I understand - Я понимаю", u"Я понимаю"},
    {"G1", "I4", u"I don't understand - Я не понимаю", u"Я не понимаю"},
    {"G1", "H3", u"Happy birthday - С днем рождения!", u"С днем рождения!"},
    {"G1", "Seeyoutomorrow1", u"See you tomorrow. - До завтра.", u"До завтра."},
    {"G1", "G5", u"Good-bye - До свидания", u"До свидания"},
    {"G1", "B1", u"Bye - Пока", u"Пока"},
    {"M2", "I5", u"Sorry - Извините", u"Извините"},
    {"M2", "Y1", u"Excuse me - Простите", u"Простите"},
    {"M2", "T3", u"Thank you - Спасибо", u"Спасибо"},
    {"M2", "T4", u"Thank you very much. - Большое спасибо", u"Большое спасибо"},
    {"M2", "Y2", u"You're Welcome - Пожалуйста", u"Пожалуйста"},
    {"I6", "C4", u"Computer - компьютер", u"компьютер"},
    {"I6", "N5", u"Download - скачать", u"скачать"},
    {"I6", "I7", u"Internet - интернет", u"интернет"},
    {"I6", "F1", u"Forum -  форум", u" форум"},
    {"I6", "P2", u"Programming - программирование", u"программирование"},
}};

} // namespace

std::span<const PhraseGroup> phraseGroups()
{
    return groups;
}

// The array's size is written out: a 34th row does not compile until it is raised, while a row
// removed without lowering it leaves one with null pointers at the end.
std::span<const Phrase> phraseTable()
{
    return table;
}

QString phraseFromCaption(QStringView caption)
{
    // The space is part of the separator, so the hyphen inside "Good-bye - До свидания" is passed
    // over and the match is at 9.
    const qsizetype separator = caption.indexOf(u"- ");
    if (separator < 0)
        return {};
    // Nothing is trimmed: "Forum -  форум" matches at 6 and is cut from 8, keeping the second
    // space.
    return caption.mid(separator + 2).toString();
}

} // namespace phrases
