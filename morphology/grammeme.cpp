#include "grammeme.h"

#include <QString>

#include <algorithm>
#include <string_view>
#include <utility>

namespace morphology {

namespace {

// OpenCorpora's code of each grammeme, in the enumeration's order.
constexpr std::pair<Grammeme, const char *> grammemeCodes[] = {
    {Grammeme::Noun, "NOUN"},
    {Grammeme::FullAdjective, "ADJF"},
    {Grammeme::ShortAdjective, "ADJS"},
    {Grammeme::Comparative, "COMP"},
    {Grammeme::Verb, "VERB"},
    {Grammeme::Infinitive, "INFN"},
    {Grammeme::FullParticiple, "PRTF"},
    {Grammeme::ShortParticiple, "PRTS"},
    {Grammeme::Gerund, "GRND"},
    {Grammeme::Numeral, "NUMR"},
    {Grammeme::Adverb, "ADVB"},
    {Grammeme::Pronoun, "NPRO"},
    {Grammeme::Predicative, "PRED"},
    {Grammeme::Preposition, "PREP"},
    {Grammeme::Conjunction, "CONJ"},
    {Grammeme::Particle, "PRCL"},
    {Grammeme::Interjection, "INTJ"},
    {Grammeme::Animate, "anim"},
    {Grammeme::Inanimate, "inan"},
    {Grammeme::AnimacyUnexpressed, "ANim"},
    {Grammeme::Masculine, "masc"},
    {Grammeme::Feminine, "femn"},
    {Grammeme::Neuter, "neut"},
    {Grammeme::CommonGender, "Ms-f"},
    {Grammeme::GenderUnexpressed, "GNdr"},
    {Grammeme::Singular, "sing"},
    {Grammeme::Plural, "plur"},
    {Grammeme::SingulariaTantum, "Sgtm"},
    {Grammeme::PluraliaTantum, "Pltm"},
    {Grammeme::Indeclinable, "Fixd"},
    {Grammeme::Nominative, "nomn"},
    {Grammeme::Genitive, "gent"},
    {Grammeme::Dative, "datv"},
    {Grammeme::Accusative, "accs"},
    {Grammeme::Instrumental, "ablt"},
    {Grammeme::Prepositional, "loct"},
    {Grammeme::Vocative, "voct"},
    {Grammeme::FirstGenitive, "gen1"},
    {Grammeme::SecondGenitive, "gen2"},
    {Grammeme::SecondAccusative, "acc2"},
    {Grammeme::FirstLocative, "loc1"},
    {Grammeme::SecondLocative, "loc2"},
    {Grammeme::Abbreviation, "Abbr"},
    {Grammeme::FirstName, "Name"},
    {Grammeme::Surname, "Surn"},
    {Grammeme::Patronymic, "Patr"},
    {Grammeme::PlaceName, "Geox"},
    {Grammeme::Organisation, "Orgn"},
    {Grammeme::Trademark, "Trad"},
    {Grammeme::MaybeNoun, "Subx"},
    {Grammeme::Superlative, "Supr"},
    {Grammeme::Qualitative, "Qual"},
    {Grammeme::PronominalAdjective, "Apro"},
    {Grammeme::Ordinal, "Anum"},
    {Grammeme::Possessive, "Poss"},
    {Grammeme::EndingEyu, "V-ey"},
    {Grammeme::EndingOyu, "V-oy"},
    {Grammeme::ComparativePo, "Cmp2"},
    {Grammeme::ComparativeEj, "V-ej"},
    {Grammeme::Perfective, "perf"},
    {Grammeme::Imperfective, "impf"},
    {Grammeme::Transitive, "tran"},
    {Grammeme::Intransitive, "intr"},
    {Grammeme::Impersonal, "Impe"},
    {Grammeme::MaybeImpersonal, "Impx"},
    {Grammeme::Frequentative, "Mult"},
    {Grammeme::Reflexive, "Refl"},
    {Grammeme::FirstPerson, "1per"},
    {Grammeme::SecondPerson, "2per"},
    {Grammeme::ThirdPerson, "3per"},
    {Grammeme::Present, "pres"},
    {Grammeme::Past, "past"},
    {Grammeme::Future, "futr"},
    {Grammeme::Indicative, "indc"},
    {Grammeme::Imperative, "impr"},
    {Grammeme::Inclusive, "incl"},
    {Grammeme::Exclusive, "excl"},
    {Grammeme::Active, "actv"},
    {Grammeme::Passive, "pssv"},
    {Grammeme::Informal, "Infr"},
    {Grammeme::Slang, "Slng"},
    {Grammeme::Archaic, "Arch"},
    {Grammeme::Literary, "Litr"},
    {Grammeme::Misprint, "Erro"},
    {Grammeme::Distorted, "Dist"},
    {Grammeme::Interrogative, "Ques"},
    {Grammeme::Demonstrative, "Dmns"},
    {Grammeme::Parenthesis, "Prnt"},
    {Grammeme::EndingBe, "V-be"},
    {Grammeme::EndingEnen, "V-en"},
    {Grammeme::EndingIe, "V-ie"},
    {Grammeme::EndingBi, "V-bi"},
    {Grammeme::OfImperfective, "Fimp"},
    {Grammeme::MaybePredicative, "Prdx"},
    {Grammeme::Counting, "Coun"},
    {Grammeme::Collective, "Coll"},
    {Grammeme::EndingShi, "V-sh"},
    {Grammeme::AfterPreposition, "Af-p"},
    {Grammeme::MaybeAnimate, "Inmx"},
    {Grammeme::PrepositionVariant, "Vpre"},
    {Grammeme::Anaphoric, "Anph"},
    {Grammeme::Initial, "Init"},
    {Grammeme::MaybeAdjective, "Adjx"},
};
static_assert(std::size(grammemeCodes) == std::size_t(Grammeme::Count));

// Each grammeme in its place, each code once.
constexpr bool codesInOrder()
{
    for (std::size_t i = 0; i < std::size(grammemeCodes); ++i) {
        if (grammemeCodes[i].first != Grammeme(i))
            return false;
        for (std::size_t j = i + 1; j < std::size(grammemeCodes); ++j) {
            if (std::string_view(grammemeCodes[i].second) == std::string_view(grammemeCodes[j].second))
                return false;
        }
    }
    return true;
}
static_assert(codesInOrder());

} // namespace

std::optional<Grammeme> grammemeNamed(QStringView code)
{
    // By code, for a search that makes no string.
    static const auto byCode = [] {
        std::array<std::pair<QLatin1StringView, Grammeme>, std::size(grammemeCodes)> sorted;
        for (std::size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = {QLatin1StringView(grammemeCodes[i].second), grammemeCodes[i].first};
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto &a, const auto &b) { return QtPrivate::compareStrings(a.first, b.first) < 0; });
        return sorted;
    }();
    const auto found = std::lower_bound(byCode.begin(), byCode.end(), code, [](const auto &entry, QStringView wanted) {
        return QtPrivate::compareStrings(entry.first, wanted) < 0;
    });
    if (found == byCode.end() || QtPrivate::compareStrings(found->first, code) != 0)
        return std::nullopt;
    return found->second;
}

QLatin1StringView codeOf(Grammeme grammeme)
{
    if (std::size_t(grammeme) >= std::size(grammemeCodes))
        return {};
    return QLatin1StringView(grammemeCodes[std::size_t(grammeme)].second);
}

} // namespace morphology
