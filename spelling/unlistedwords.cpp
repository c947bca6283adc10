#include "unlistedwords.h"

#include "candidates.h"
#include "formindex.h"
#include "learnerdistance.h"
#include "morphdictionary.h"
#include "spellingrules.h"
#include "text/capitals.h"
#include "text/characters.h"
#include "text/lookupkey.h"
#include "text/sentences.h"

#include <algorithm>

namespace spelling {

using morphology::Grammeme;
using morphology::Parse;

namespace {

using text::withoutYo;

// Readings that vouch for nothing: OpenCorpora lists common misspellings
// and distortions as forms of the words they spoil ("бессоница",
// "прийдётся").
constexpr morphology::Grammemes spoilt{Grammeme::Misprint, Grammeme::Distorted, Grammeme::Informal};
constexpr morphology::Grammemes proper{Grammeme::FirstName, Grammeme::Surname,      Grammeme::Patronymic,
                                       Grammeme::PlaceName, Grammeme::Organisation, Grammeme::Trademark};
constexpr morphology::Grammemes properPeopleAndPlaces{Grammeme::FirstName, Grammeme::Surname, Grammeme::Patronymic,
                                                      Grammeme::PlaceName};

// A neighbour this much commoner (the form index's weight: a step is a
// factor of about 1.3) would rather be the word meant.
constexpr int commonWeight = 30;
// A name in use this common is what a name a letter away from it was meant
// to be; rarer ones (Пушкин's forms among them) are as likely other names
// ("Васков", "Басков"; "Хэма", "Сэма").
constexpr int knownNameWeight = 30;
// A name in use this common is what a name a learner's slip (a vowel, a
// doubled letter, a sign: learnerDistance) away was meant to be ("Росию",
// "Пугочева"; "Софи" for "Софии"), …
constexpr double nameSlip = 0.5;
constexpr int nameSlipWeight = 5;
// …as a vowel heard rather than spelt is of any name ("Котьку" is not
// "Катьку"), …
constexpr double vowelSlip = 0.3;
// …and of a common word that is written with a capital too ("Божей",
// "Евангилие"). Words of a letter or two further are other names ("Пеле",
// "Шильо", "Гучи": "пели", "шило", "кучи").
constexpr int capitalisedWordWeight = 20;
constexpr int commonestWeight = 35;
// The longest word in capitals read as an abbreviation ("МГУ", "ГИБДД").
constexpr int longestAbbreviation = 5;

bool isOpeningMark(QChar c)
{
    return c == u'\u00AB' || c == u'"' || c == u'\u201E' || c == u'\u201C' || c == u'(' || c == u'[' || c == u'\''
        || c == u'\u2018' || c == u'\u2014' || c == u'\u2013' || c == u'\u2012' || c == u'-';
}

// A capital first letter, the rest small (each hyphenated part may have
// its own capital: "Петров-Водкин").
bool isCapitalised(QStringView word)
{
    if (word.isEmpty() || !word.front().isUpper())
        return false;
    for (qsizetype i = 1; i < word.size(); ++i) {
        if (word[i].isUpper() && !text::isHyphen(word[i - 1]))
            return false;
    }
    return true;
}

std::vector<Parse> readingsOf(const morphology::Dictionary &morphology, const QString &word)
{
    std::vector<Parse> parses = morphology.analyse(word);
    // The dictionary may hold a name with е where it is written with ё
    // ("Гринёв": "Гринев"); a common word with a stray ё is a slip
    // ("удвоённые").
    if (parses.empty() && (word.contains(u'ё') || word.contains(u'Ё'))) {
        parses = morphology.analyse(withoutYo(word));
        std::erase_if(parses, [](const Parse &p) { return !p.tag.hasAny(proper); });
    }
    std::erase_if(parses, [](const Parse &p) { return p.tag.hasAny(spoilt); });
    return parses;
}

// Whether a capital at `at` may be the sentence's or a line's.
bool opensSentenceAt(QStringView text, qsizetype at)
{
    while (at > 0) {
        const QChar c = text[at - 1];
        if (text::isBreak(c))
            return true;
        if (c.isSpace() || isOpeningMark(c) || text::isClosingMark(c)) {
            --at;
            continue;
        }
        if (text::isSentenceMark(c))
            return text::endsSentenceAt(text, at - 1);
        return c == u':'; // direct speech may follow
    }
    return true;
}

// The letters (and hyphens between them) of the piece that ends at `end`.
qsizetype pieceStartBefore(QStringView text, qsizetype end)
{
    qsizetype start = end;
    while (start > 0 && (text::isLetterOrMark(text[start - 1]) || (text::isHyphen(text[start - 1]) && start > 1
                                                                    && start < end && text[start - 2].isLetter())))
        --start;
    return start;
}

qsizetype pieceEndAfter(QStringView text, qsizetype start)
{
    qsizetype end = start;
    while (end < text.size() && (text::isLetterOrMark(text[end]) || (text::isHyphen(text[end]) && end > start
                                                                      && end + 1 < text.size() && text[end + 1].isLetter())))
        ++end;
    return end;
}

// Where the break between a piece ending at `end` and the next one is a
// page's (soft hyphens with spaces around; a hyphen, a space and a small
// letter), the next piece's start; -1 otherwise.
qsizetype nextPieceAcrossBreak(QStringView text, qsizetype end)
{
    qsizetype at = end;
    bool soft = false;
    while (at < text.size() && (text[at] == u'\u00AD' || text[at] == u' ')) {
        soft = soft || text[at] == u'\u00AD';
        ++at;
    }
    if (soft)
        return at < text.size() && text[at].isLetter() ? at : -1;
    if (end >= text.size() || !text::isHyphen(text[end]))
        return -1;
    at = end + 1;
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at > end + 1 && at < text.size() && text[at].isLower() ? at : -1;
}

// The start of the piece before the one at `start` where a page's break
// parts them; -1 otherwise.
qsizetype previousPieceAcrossBreak(QStringView text, qsizetype start)
{
    qsizetype end = start;
    while (end > 0 && (text[end - 1] == u'\u00AD' || text[end - 1].isSpace()))
        --end;
    if (end > 0 && text::isHyphen(text[end - 1]) && end < start)
        --end;
    const qsizetype previous = pieceStartBefore(text, end);
    return previous < end && nextPieceAcrossBreak(text, end) == start ? previous : -1;
}

QString wholeAcrossBreaks(QStringView text, const Word &word)
{
    // A few pieces either side at most ("В-чет ­ вер ­ ­ тых").
    constexpr int most = 6;
    qsizetype first = word.start;
    for (int i = 0; i < most; ++i) {
        const qsizetype previous = previousPieceAcrossBreak(text, first);
        if (previous < 0)
            break;
        first = previous;
    }
    qsizetype last = word.end();
    for (int i = 0; i < most; ++i) {
        const qsizetype next = nextPieceAcrossBreak(text, last);
        const qsizetype end = next < 0 ? next : pieceEndAfter(text, next);
        if (end <= next)
            break;
        last = end;
    }
    if (first == word.start && last == word.end())
        return {};
    QString whole;
    for (qsizetype at = first; at < last;) {
        const qsizetype end = pieceEndAfter(text, at);
        whole += text.mid(at, end - at);
        const qsizetype next = nextPieceAcrossBreak(text, end);
        if (next < 0)
            break;
        at = next;
    }
    return whole;
}

} // namespace

WordPlace placeOf(QStringView text, const Word &word)
{
    WordPlace place;
    place.opensSentence = opensSentenceAt(text, word.start);
    const auto [start, end] = text::sentenceAround(text, word.start);
    int russian = 0;
    int latin = 0;
    for (qsizetype i = start; i < end; ++i) {
        if (text::isRussianLetter(text[i]))
            ++russian;
        else if (text[i].isLetter() && text[i].unicode() < 0x250)
            ++latin;
    }
    place.amongRussian = russian > latin;
    // The same form with its capital in mid-sentence elsewhere.
    if (place.opensSentence && word.length >= 2 && word.in(text).front().isUpper()) {
        const QStringView form = word.in(text);
        for (qsizetype at = text.indexOf(form); at >= 0 && !place.namedElsewhere; at = text.indexOf(form, at + 1)) {
            const qsizetype end = at + form.size();
            if (at == word.start || (at > 0 && text[at - 1].isLetterOrNumber()) || (end < text.size() && text[end].isLetterOrNumber()))
                continue;
            place.namedElsewhere = !opensSentenceAt(text, at);
        }
    }
    const qsizetype after = word.end();
    place.beforeDot = after < text.size() && text[after] == u'.';
    if (place.beforeDot)
        place.throughDot = text.mid(0, after + 1);
    place.wholeAcrossBreaks = wholeAcrossBreaks(text, word);
    return place;
}

UnlistedWords::UnlistedWords(std::function<bool(const QString &)> listed, Forms forms)
    : m_listed(std::move(listed))
    , m_forms(std::move(forms))
{
}

bool UnlistedWords::vouchFor(const QString &word, WordScript script, const WordPlace &place)
{
    if (script == WordScript::Mixed || word.isEmpty())
        return false;
    if (script == WordScript::Latin) {
        // A foreign name, term or abbreviation among Russian words
        // ("Warcraft", "bandiera", "NASA"); in English text the English
        // dictionary judges.
        if (!place.amongRussian)
            return false;
        if (text::isAllCapitals(word) && word.size() <= longestAbbreviation)
            return true;
        if (word.size() < 3)
            return false;
        // Not a common English word a letter away ("Helo": hello, help); a
        // rare one is as likely another language's word ("Helmi": helm).
        const wordforms::FormIndex *english = m_forms ? m_forms(WordScript::Latin) : nullptr;
        if (!english || !english->isOpen())
            return false;
        bool near = false;
        english->near(word.toLower(), 1, [&](const wordforms::IndexedForm &form, int) {
            near = near || form.weight >= commonWeight;
        });
        return !near;
    }
    const std::shared_ptr<const morphology::Dictionary> morphology = morphology::Dictionary::sharedIfOpened();
    if (!morphology || !morphology->isOpen())
        return false;
    if (m_cachedFor != morphology.get()) {
        m_cache.clear();
        m_cachedFor = morphology.get();
    }
    if (!place.wholeAcrossBreaks.isEmpty() && wholeIsRight(*morphology, place.wholeAcrossBreaks))
        return true;
    const bool capitalTells = !place.opensSentence || place.namedElsewhere;
    const QString key = word + QChar(u'0' + (capitalTells ? 1 : 0) + (place.beforeDot ? 2 : 0));
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd())
        return *cached;
    // A known abbreviation before its full stop: the text rules' ("т. е.",
    // "ул.") and the morphology's ("гг.", "вв.").
    bool right = false;
    if (place.beforeDot && !place.throughDot.isEmpty()
        && text::abbreviationBefore(place.throughDot, place.throughDot.size() - 1) != text::AbbreviationKind::None)
        right = true;
    if (!right && place.beforeDot) {
        const std::vector<Parse> parses = morphology->analyse(word);
        right = std::any_of(parses.begin(), parses.end(), [](const Parse &p) { return p.tag.has(Grammeme::Abbreviation); });
    }
    if (!right)
        right = vouchForRussian(*morphology, word, place);
    if (m_cache.size() > 100000)
        m_cache.clear();
    m_cache.insert(key, right);
    return right;
}

bool UnlistedWords::vouchForRussian(const morphology::Dictionary &morphology, const QString &word,
                                    const WordPlace &place) const
{
    // Each part of a hyphenated word right on its own ("ловушку-катиску").
    if (word.contains(u'-')) {
        const QStringList parts = word.split(u'-', Qt::SkipEmptyParts);
        if (parts.size() < 2)
            return false;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            WordPlace partPlace = place;
            partPlace.opensSentence = place.opensSentence && !place.namedElsewhere && i == 0;
            if (!m_listed(parts[i]) && !vouchForRussian(morphology, parts[i], partPlace))
                return false;
        }
        return true;
    }
    // An abbreviation in capitals ("ГУМ", "ИКИ").
    if (text::isAllCapitals(word))
        return word.size() <= longestAbbreviation;
    // A capital in mid-sentence (here or elsewhere in the text) makes it a
    // name.
    const bool named = isCapitalised(word) && (!place.opensSentence || place.namedElsewhere);
    switch (readingOf(morphology, word)) {
    case Reading::Word:
        // A common word with a capital in mid-sentence may be a slip of
        // a name ("Пушнин").
        return !isCapitalised(word) || place.opensSentence || !slipOfName(morphology, word);
    case Reading::Name:
        // A name needs its capital ("москва" is a slip), wherever it stands.
        return word.front().isUpper();
    case Reading::Confusable:
        // A commoner word near a rare one is no slip of a name ("Бест",
        // "Саксом").
        return named && !slipOfName(morphology, word);
    case Reading::None:
        break;
    }
    // A word in small letters, or one whose capital only opens a sentence
    // and so says nothing ("Эллинизация шла…", "Шеогората изображают…"):
    // right as a rare word is.
    if (word.front().isLower() || (!named && isCapitalised(word)))
        return isCompound(morphology, word) || isOldReflexive(morphology, word) || isOldInstrumental(morphology, word)
            || isRareRegularForm(morphology, word);
    // A name neither dictionary has: its capital in mid-sentence, and no
    // name or word in use it would be a slip of.
    return named && word.size() >= 3 && !slipOfName(morphology, word);
}

UnlistedWords::Reading UnlistedWords::readingOf(const morphology::Dictionary &morphology, const QString &word) const
{
    const std::vector<Parse> parses = readingsOf(morphology, word);
    if (parses.empty())
        return Reading::None;
    const bool name = std::any_of(parses.begin(), parses.end(), [](const Parse &p) { return p.tag.hasAny(proper); });
    const bool common = std::any_of(parses.begin(), parses.end(), [](const Parse &p) {
        return !p.tag.hasAny(proper) && !p.tag.has(Grammeme::Abbreviation);
    });
    if (name && (!common || word.front().isUpper()))
        return Reading::Name;
    if (!common)
        return Reading::None;
    return nearCommonerWord(morphology, word) || slipOfKnownWord(morphology, word) ? Reading::Confusable : Reading::Word;
}

bool UnlistedWords::isCompound(const morphology::Dictionary &morphology, const QString &word) const
{
    // Combining forms written together with a word ("госструктурах",
    // "кибербезопасности", "экзопланетах", "полуколечками").
    static const char16_t *const combining[] = {
        u"гос",   u"кибер", u"экзо",  u"пост",  u"кино",   u"полу",   u"супер", u"мега",   u"микро", u"макро",
        u"нано",  u"авиа",  u"авто",  u"агро",  u"анти",   u"архи",   u"био",   u"вело",   u"видео", u"гео",
        u"гидро", u"евро",  u"интер", u"квази", u"контр",  u"медиа",  u"мини",  u"мото",   u"мульти", u"нео",
        u"псевдо", u"радио", u"теле", u"транс", u"ультра", u"фото",   u"эко",   u"электро", u"энерго", u"сверх",
        u"сердечно", u"жизне", u"обще", u"астро", u"древне",
        // Colours ("черноспинные", "красноголовый").
        u"черно", u"бело", u"красно", u"сине", u"темно", u"светло"};
    const QString lower = word.toLower();
    for (const char16_t *prefix : combining) {
        const QStringView start(prefix);
        if (!lower.startsWith(start) || lower.size() - start.size() < 4)
            continue;
        const QString rest = lower.mid(start.size());
        // After a consonant е, ё, ю, я would take ъ ("сверхъестественный").
        if (!text::isRussianVowelLetter(lower[start.size() - 1]) && QStringView(u"еёюя").contains(rest.front()))
            continue;
        if (m_listed(rest) || readingOf(morphology, rest) == Reading::Word)
            return true;
    }
    return false;
}

bool UnlistedWords::nearCommonerWord(const morphology::Dictionary &morphology, const QString &word) const
{
    const wordforms::FormIndex *forms = m_forms ? m_forms(WordScript::Cyrillic) : nullptr;
    if (!forms || !forms->isOpen())
        return true; // nothing to tell it from a slip by yet
    std::vector<QString> lemmas;
    for (const Parse &p : morphology.analyse(withoutYo(word)))
        lemmas.push_back(p.lemma);
    const QString lower = word.toLower();
    bool near = false;
    forms->near(lower, 1, [&](const wordforms::IndexedForm &form, int) {
        if (near || form.weight < commonWeight || withoutYo(form.text.toLower()) == withoutYo(lower))
            return;
        // Another form of the same word ("мировоззрений", "мировоззрение").
        for (const Parse &p : morphology.analyse(form.text)) {
            if (std::find(lemmas.begin(), lemmas.end(), p.lemma) != lemmas.end())
                return;
        }
        near = true;
    });
    return near;
}

bool UnlistedWords::slipOfName(const morphology::Dictionary &morphology, const QString &word) const
{
    if (breaksSpellingRules(word))
        return true;
    // A name or word in use a slip away, as common as its kind of slip
    // asks…
    if (const wordforms::FormIndex *forms = m_forms ? m_forms(WordScript::Cyrillic) : nullptr; forms && forms->isOpen()) {
        const QString lower = word.toLower();
        bool near = false;
        forms->near(lower, 1, [&](const wordforms::IndexedForm &form, int) {
            if (near || form.text.isEmpty())
                return;
            const double distance = learnerDistance(lower, form.text.toLower());
            if (form.text.front().isUpper())
                near = distance <= vowelSlip || (distance <= nameSlip && form.weight >= nameSlipWeight)
                    || form.weight >= knownNameWeight;
            else
                near = (distance <= vowelSlip && form.weight >= capitalisedWordWeight)
                    || (distance <= nameSlip && form.weight >= commonestWeight);
        });
        if (near)
            return true;
    }
    // …or a name the morphology knows ("Тургеньев").
    return slipOfKnownName(morphology, word);
}

bool UnlistedWords::slipOfKnownName(const morphology::Dictionary &morphology, const QString &word) const
{
    std::vector<QString> lemmas;
    for (const Parse &p : morphology.analyse(word))
        lemmas.push_back(p.lemma);
    for (const QString &spelling : slipsUndone(word)) {
        // A sign or a doubled letter too many; a vowel, a sign left out or
        // a letter written once makes another name as often ("Конте" and
        // "Канте", "Роналду", "Васков").
        if (spelling.size() >= word.size())
            continue;
        const std::vector<Parse> parses = readingsOf(morphology, spelling);
        if (std::any_of(parses.begin(), parses.end(), [&](const Parse &p) {
                return std::find(lemmas.begin(), lemmas.end(), p.lemma) != lemmas.end();
            }))
            continue;
        // Names that do not decline are spelt as many ways as they are
        // heard ("Аньелли", "Анелли").
        if (std::any_of(parses.begin(), parses.end(), [](const Parse &p) {
                return p.tag.hasAny(properPeopleAndPlaces) && !p.tag.has(Grammeme::Indeclinable);
            }))
            return true;
    }
    return false;
}

bool UnlistedWords::isOldReflexive(const morphology::Dictionary &morphology, const QString &word) const
{
    // -ся after a vowel, as verse has it ("мучуся", "рвуся"): the -сь form
    // is a listed verb's ("здеся" is no form of "здесь").
    const QString lower = word.toLower();
    if (lower.size() <= 4 || !lower.endsWith(u"ся") || !text::isRussianVowelLetter(lower[lower.size() - 3]))
        return false;
    const QString listed = lower.chopped(2) + QStringLiteral("сь");
    if (!m_listed(listed))
        return false;
    const std::vector<Parse> parses = morphology.analyse(listed);
    return std::any_of(parses.begin(), parses.end(), [](const Parse &p) { return p.tag.has(Grammeme::Verb); });
}

bool UnlistedWords::isOldInstrumental(const morphology::Dictionary &morphology, const QString &word) const
{
    // и for ь before the instrumental's ending, as older prose has it
    // ("жизнию", "счастием"): the form with ь is a listed noun's
    // instrumental.
    const QString lower = word.toLower();
    if (lower.size() <= 5 || !(lower.endsWith(u"ию") || lower.endsWith(u"ием")))
        return false;
    const qsizetype at = lower.lastIndexOf(u'и');
    const QString listed = lower.left(at) + u'ь' + lower.mid(at + 1);
    if (!m_listed(listed))
        return false;
    const std::vector<Parse> parses = morphology.analyse(listed);
    return std::any_of(parses.begin(), parses.end(), [](const Parse &p) {
        return p.tag.has(Grammeme::Noun) && p.tag.has(Grammeme::Instrumental);
    });
}

bool UnlistedWords::endsWithSlipOfWord(const wordforms::FormIndex &forms, const QString &lower) const
{
    // A word in use a letter from how the word ends, after a first part
    // ("неомавтританском": мавританском, "широкоизвеспных": известных);
    // only a long ending tells, a short one is a letter from some word by
    // chance. A listed word it ends with makes it a compound of that word
    // instead ("однотематических").
    constexpr qsizetype shortestListedRest = 6;
    constexpr qsizetype shortestSlipRest = 8;
    for (qsizetype start = 1; lower.size() - start >= shortestListedRest; ++start) {
        if (m_listed(lower.mid(start)))
            return false;
    }
    for (qsizetype start = 1; lower.size() - start >= shortestSlipRest; ++start) {
        const QString rest = lower.mid(start);
        bool near = false;
        forms.near(rest, 1, [&](const wordforms::IndexedForm &form, int) {
            // The rest with its first letters cut is a later start's.
            near = near || !rest.endsWith(form.text);
        });
        if (near)
            return true;
    }
    return false;
}

bool UnlistedWords::isRareRegularForm(const morphology::Dictionary &morphology, const QString &word) const
{
    const wordforms::FormIndex *forms = m_forms ? m_forms(WordScript::Cyrillic) : nullptr;
    if (!forms || !forms->isOpen() || breaksSpellingRules(word))
        return false;
    const QString lower = word.toLower();
    // Not a misprint OpenCorpora lists ("бессоница") nor a known word with
    // a stray ё ("удвоённые"); read by its ending as a form of some word
    // ("минойцев": минойцы)…
    if (!morphology.analyse(withoutYo(lower)).empty() || morphology.guess(lower).empty())
        return false;
    // …and no slip of one in use: nothing within two edits, no two words
    // run together, no letter held, no word in use it ends with spoilt, no
    // name the morphology knows ("Тургеньев"), nothing written by ear or
    // in the other layout.
    bool near = false;
    forms->near(lower, 2, [&](const wordforms::IndexedForm &, int) { near = true; });
    if (near || !splitWords(*forms, lower).empty() || !heldLetterCorrections(*forms, lower).empty()
        || endsWithSlipOfWord(*forms, lower) || slipOfKnownName(morphology, word))
        return false;
    for (const Correction &rewrite : soundRewrites(lower)) {
        if (m_listed(rewrite.word))
            return false;
    }
    const QStringList candidates = learnerCandidates(lower);
    return std::none_of(candidates.begin(), candidates.end(), [&](const QString &candidate) { return m_listed(candidate); });
}

bool UnlistedWords::wholeIsRight(const morphology::Dictionary &morphology, const QString &whole) const
{
    if (m_listed(whole))
        return true;
    const Reading reading = readingOf(morphology, whole);
    return reading == Reading::Word || (reading == Reading::Name && whole.front().isUpper());
}

bool UnlistedWords::slipOfKnownWord(const morphology::Dictionary &morphology, const QString &word) const
{
    std::vector<QString> lemmas;
    for (const Parse &p : morphology.analyse(word))
        lemmas.push_back(p.lemma);
    for (const QString &spelling : slipsUndone(word)) {
        if (spelling.compare(word, Qt::CaseInsensitive) == 0)
            continue;
        const std::vector<Parse> parses = readingsOf(morphology, spelling);
        // Another form of the same word is no slip of another.
        if (std::any_of(parses.begin(), parses.end(), [&](const Parse &p) {
                return std::find(lemmas.begin(), lemmas.end(), p.lemma) != lemmas.end();
            }))
            continue;
        if (m_listed(spelling))
            return true;
    }
    return false;
}

} // namespace spelling
