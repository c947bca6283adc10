#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <array>
#include <bit>
#include <initializer_list>
#include <optional>

namespace morphology {

// OpenCorpora's grammemes, the dictionary's words for what a form is
// (grammeme.cpp gives each its code: Noun is "NOUN", Genitive "gent").
enum class Grammeme : quint8 {
    // Parts of speech
    Noun,
    FullAdjective,
    ShortAdjective,
    Comparative,
    Verb, // a finite form
    Infinitive,
    FullParticiple,
    ShortParticiple,
    Gerund,
    Numeral,
    Adverb,
    Pronoun, // a pronoun that stands for a noun
    Predicative,
    Preposition,
    Conjunction,
    Particle,
    Interjection,
    // Animacy
    Animate,
    Inanimate,
    AnimacyUnexpressed,
    // Gender
    Masculine,
    Feminine,
    Neuter,
    CommonGender, // "сирота", "коллега"
    GenderUnexpressed,
    // Number
    Singular,
    Plural,
    SingulariaTantum,
    PluraliaTantum,
    Indeclinable, // "кофе", "метро"
    // Case
    Nominative,
    Genitive,
    Dative,
    Accusative,
    Instrumental,
    Prepositional,
    Vocative,
    FirstGenitive,
    SecondGenitive, // "чаю", "сахару"
    SecondAccusative, // "в солдаты"
    FirstLocative,
    SecondLocative, // "в лесу"
    // Kinds of names and words
    Abbreviation,
    FirstName,
    Surname,
    Patronymic,
    PlaceName,
    Organisation,
    Trademark,
    MaybeNoun, // an adjective that may stand as a noun
    Superlative,
    Qualitative,
    PronominalAdjective, // "мой", "этот"
    Ordinal,
    Possessive,
    EndingEyu, // "-ею"
    EndingOyu, // "-ою": "рукою"
    ComparativePo, // "побольше"
    ComparativeEj, // "-ей": "быстрей"
    // Aspect
    Perfective,
    Imperfective,
    // Transitivity
    Transitive,
    Intransitive,
    Impersonal,
    MaybeImpersonal,
    Frequentative,
    Reflexive,
    // Person
    FirstPerson,
    SecondPerson,
    ThirdPerson,
    // Tense
    Present,
    Past,
    Future,
    // Mood
    Indicative,
    Imperative,
    // Involvement
    Inclusive, // "идём", "идёмте"
    Exclusive, // "иди", "идите"
    // Voice
    Active,
    Passive,
    // Style and variants
    Informal,
    Slang,
    Archaic,
    Literary,
    Misprint,
    Distorted,
    Interrogative,
    Demonstrative,
    Parenthesis, // "конечно", "знаешь"
    EndingBe, // "-ье"
    EndingEnen, // "-енен"
    EndingIe, // a patronymic with "-ие-"
    EndingBi, // "-ьи"
    OfImperfective, // a gerund of an imperfective verb
    MaybePredicative,
    Counting, // the form after a number: "часа", "шага"
    Collective,
    EndingShi, // a gerund in "-ши"
    AfterPreposition, // "него", "ней"
    MaybeAnimate,
    PrepositionVariant, // "со", "подо"
    Anaphoric,
    Initial,
    MaybeAdjective,
    Count
};

// The grammeme OpenCorpora writes so ("gent"); none for a code it does not use.
std::optional<Grammeme> grammemeNamed(QStringView code);
// OpenCorpora's code for the grammeme.
QLatin1StringView codeOf(Grammeme grammeme);

// A set of grammemes: a tag's, or those asked of a form.
class Grammemes
{
public:
    constexpr Grammemes() = default;
    constexpr Grammemes(std::initializer_list<Grammeme> grammemes)
    {
        for (const Grammeme g : grammemes)
            add(g);
    }

    constexpr void add(Grammeme g) { m_bits[std::size_t(g) / 64] |= bitOf(g); }
    constexpr void add(std::optional<Grammeme> g)
    {
        if (g)
            add(*g);
    }
    constexpr bool has(Grammeme g) const { return m_bits[std::size_t(g) / 64] & bitOf(g); }
    constexpr bool hasAll(Grammemes other) const
    {
        return (m_bits[0] & other.m_bits[0]) == other.m_bits[0] && (m_bits[1] & other.m_bits[1]) == other.m_bits[1];
    }
    constexpr bool hasAny(Grammemes other) const { return !(*this & other).isEmpty(); }
    constexpr bool isEmpty() const { return !m_bits[0] && !m_bits[1]; }
    constexpr int count() const { return std::popcount(m_bits[0]) + std::popcount(m_bits[1]); }
    // The one of them first in the order above; none when empty.
    constexpr std::optional<Grammeme> first() const
    {
        if (m_bits[0])
            return Grammeme(std::countr_zero(m_bits[0]));
        if (m_bits[1])
            return Grammeme(64 + std::countr_zero(m_bits[1]));
        return std::nullopt;
    }
    constexpr Grammemes operator&(Grammemes other) const
    {
        Grammemes both;
        both.m_bits = {m_bits[0] & other.m_bits[0], m_bits[1] & other.m_bits[1]};
        return both;
    }
    constexpr Grammemes operator|(Grammemes other) const
    {
        Grammemes either;
        either.m_bits = {m_bits[0] | other.m_bits[0], m_bits[1] | other.m_bits[1]};
        return either;
    }
    constexpr bool operator==(const Grammemes &) const = default;

private:
    static constexpr quint64 bitOf(Grammeme g) { return quint64(1) << (std::size_t(g) % 64); }
    std::array<quint64, 2> m_bits{};
};

static_assert(std::size_t(Grammeme::Count) <= 128, "a set holds 128 grammemes");

// The grammemes of each category, as pymorphy2's tag names them.
namespace category {
inline constexpr Grammemes partsOfSpeech{
    Grammeme::Noun,     Grammeme::FullAdjective,  Grammeme::ShortAdjective, Grammeme::Comparative,
    Grammeme::Verb,     Grammeme::Infinitive,     Grammeme::FullParticiple, Grammeme::ShortParticiple,
    Grammeme::Gerund,   Grammeme::Numeral,        Grammeme::Adverb,         Grammeme::Pronoun,
    Grammeme::Predicative, Grammeme::Preposition, Grammeme::Conjunction,    Grammeme::Particle,
    Grammeme::Interjection};
// The six cases a learner's grammar names.
inline constexpr Grammemes cases{Grammeme::Nominative, Grammeme::Genitive,     Grammeme::Dative,
                                 Grammeme::Accusative, Grammeme::Instrumental, Grammeme::Prepositional};
inline constexpr Grammemes numbers{Grammeme::Singular, Grammeme::Plural};
inline constexpr Grammemes genders{Grammeme::Masculine, Grammeme::Feminine, Grammeme::Neuter};
inline constexpr Grammemes animacies{Grammeme::Animate, Grammeme::Inanimate};
inline constexpr Grammemes persons{Grammeme::FirstPerson, Grammeme::SecondPerson, Grammeme::ThirdPerson};
inline constexpr Grammemes tenses{Grammeme::Present, Grammeme::Past, Grammeme::Future};
inline constexpr Grammemes aspects{Grammeme::Perfective, Grammeme::Imperfective};
inline constexpr Grammemes moods{Grammeme::Indicative, Grammeme::Imperative};
inline constexpr Grammemes voices{Grammeme::Active, Grammeme::Passive};
inline constexpr Grammemes transitivities{Grammeme::Transitive, Grammeme::Intransitive};
inline constexpr Grammemes involvements{Grammeme::Inclusive, Grammeme::Exclusive};
} // namespace category

} // namespace morphology
