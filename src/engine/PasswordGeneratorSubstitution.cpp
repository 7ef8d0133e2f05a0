// Look-alike substitution of the letters of a pronounceable password.
#include <array>

#include "engine/CRND.h"
#include "engine/PasswordGenerator.h"
#include "support/Error.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

constexpr std::string_view File = "PasswordGenerator";

// Indexed by letter (A ... Z); lower- and upper-case letters share an entry.
constexpr std::array<std::u16string_view, 26> SingleSubstitutions = {
    u"4@^", u"68&", u"<({[", u")", u"3&", u"",   u"96", u"#", u"1|!", u"]", u"",   u"1|", u"",
    u"~",   u"0",   u"?",    u"9", u"2",  u"5$", u"+7", u"",  u"",    u"",  u"%*", u"",   u"2",
};

// Variants separated by single blanks, exactly as stored (F ends in a blank).
constexpr std::array<std::u16string_view, 26> MultiSubstitutions = {
    uR"~(/\ /-\)~",
    uR"~(I3 13 |3 !3)~",
    uR"~()~",
    uR"~(|) [) ]) I> |> cl |])~",
    uR"~([-)~",
    uR"~(|= ]= I= )~",
    uR"~((_+)~",
    uR"~(/-/ [-] ]-[ )-( (-) :-: |~| |-| ]~[ }{ !-! 1-1 \-/ I+I }-{)~",
    uR"~()~",
    uR"~(_| _] _/ _7 </ _))~",
    uR"~(|< |{)~",
    uR"~(|_)~",
    uR"~(/\/\ |\/| |v| IYI IVI [V] ^^ (v) (V) (\/) /|\ /|/| /^^\ /V\ |^^| ]\/[)~",
    uR"~(|\| /\/ [\] ]\[)~",
    uR"~(() [])~",
    uR"~(|* |o |> |D)~",
    uR"~(()_ O_ O, 0_ 0, <| (,))~",
    uR"~(12 |? |~ |2 |` l2 I2 |^)~",
    uR"~()~",
    uR"~(-|- ~|~)~",
    uR"~(|_| [_] \_/ \_\ /_/ (_))~",
    uR"~(\/ |/ \|)~",
    uR"~(\/\/ VV vv \^/ \V/ \v/ \|/ \X/ '// \\')~",
    uR"~(>< }{ ][ )()~",
    uR"~(`/)~",
    uR"~(7_ -/_ ~/_)~",
};

// Size of the index array in SubstituteMulti. The row for M has exactly 16 variants, so adding one
// there means raising this too, or the check in BuildMultiVariants fails.
constexpr std::size_t MaxVariants = 16;

// Maps both cases to the same index: 'C' and 'c' give 2. Other characters fall outside 0 ... 25,
// for example '5' gives -12 and '[' gives 26, and the callers must test for that before indexing.
int LetterNumber(char16_t letter) {
    return letter < u'a' ? static_cast<int>(letter) - u'A' : static_cast<int>(letter) - u'a';
}

}  // namespace

// An index out of range gives the same empty view as a letter without substitutes, such as F (5).
std::u16string_view SingleSubstitutionsOf(int letter) {
    if (letter < 0 || letter > 25) return {};
    return SingleSubstitutions[static_cast<std::size_t>(letter)];
}

// Splits each table row at its blanks into MultiVariants, which SubstituteMulti reads, so this has
// to run first. Two blanks in a row would yield an empty variant, which ApplySubstitution would
// take to mean that nothing fits. Clearing each row first lets a repeated call replace the
// variants instead of doubling them.
void PasswordGenerator::BuildMultiVariants() {
    for (std::size_t letter = 0; letter < 26; ++letter) {
        std::u16string_view text = TrimBlanks(MultiSubstitutions[letter]);
        auto& variants = MultiVariants[letter];
        variants.clear();
        for (auto space = text.find(u' '); space != std::u16string_view::npos; space = text.find(u' ')) {
            variants.emplace_back(text.substr(0, space));
            text.remove_prefix(space + 1);
        }
        // The last variant has no blank after it, so the loop leaves it here. Rows with no text,
        // such as S, end up with no variants.
        if (!text.empty()) variants.emplace_back(text);
        Check(variants.size() <= MaxVariants, File, 1294);
    }
}

char16_t PasswordGenerator::SubstituteSingle(char16_t letter) {
    CryptoRandomizer* const random = RandomPools[PoolSubstituteWhich];
    if (random == nullptr) AssertFailed(File, 1263);
    const int number = LetterNumber(letter);
    if (number < 0 || number > 25) AssertFailed(File, 1267);
    const std::u16string_view entry = SingleSubstitutions[static_cast<std::size_t>(number)];
    if (entry.empty()) return 0;
    // Drawn from 1, hence the `k - 1` below: for S the entry is "5$", and a draw of 2 gives '$'.
    const std::uint32_t k = random->Draw(1, static_cast<std::uint32_t>(entry.size()));
    return entry[k - 1];
}

std::u16string_view PasswordGenerator::SubstituteMulti(char16_t letter, int budget) {
    // The shortest variant in the table has two characters, so with less room the answer is known
    // without a draw.
    if (budget < 2) return {};
    CryptoRandomizer* const random = RandomPools[PoolSubstituteWhich];
    if (random == nullptr) AssertFailed(File, 1290);
    const int number = LetterNumber(letter);
    if (number < 0 || number > 25) AssertFailed(File, 1294);
    const auto& variants = MultiVariants[static_cast<std::size_t>(number)];
    // A working copy of the candidates, as indexes: a variant that does not fit is struck out and the
    // draw repeated over the rest, so the result is uniform over the variants that fit.
    std::array<std::uint8_t, MaxVariants> left{};
    std::size_t size = variants.size();
    for (std::size_t k = 0; k < size; ++k) left[k] = static_cast<std::uint8_t>(k);
    while (size > 0) {
        const std::uint32_t j = random->Draw(0, static_cast<std::uint32_t>(size - 1));
        const std::u16string& variant = variants[left[j]];
        if (static_cast<int>(variant.size()) <= budget) return variant;
        // Closes the gap so that the first `size` entries are again the untried variants. For M
        // with a budget of 2 only "^^" fits, so the others are struck out as they are drawn until
        // it comes up; for G, whose one variant has three characters, the list runs empty and the
        // result is empty.
        for (std::size_t k = j; k + 1 < size; ++k) left[k] = left[k + 1];
        --size;
    }
    return {};
}

// Returns the plain text, " = " and the substituted text. A coin toss per letter decides whether
// to substitute, and a separate pool decides which look-alike is used. The text must consist of
// ASCII letters, because any other character that wins the toss fails the check in
// SubstituteSingle or SubstituteMulti.
std::u16string PasswordGenerator::ApplySubstitution(std::u16string_view text, bool multiSubstitution) {
    CryptoRandomizer* const random = RandomPools[PoolSubstituteWhether];
    if (random == nullptr) AssertFailed(File, 1178);
    std::u16string changed;
    std::size_t used = text.size();
    if (!multiSubstitution) {
        changed.assign(text);
        for (char16_t& ch : changed) {
            if (random->Draw(0, 1) == 1)
                if (const char16_t replacement = SubstituteSingle(ch); replacement != 0) ch = replacement;
        }
    } else {
        // The substituted half has exactly the source's length: a variant is taken only if it fits.
        const int n = static_cast<int>(text.size());
        int budget = n;
        int i = 0;
        changed.reserve(text.size());
        // `budget` is the room left in the substituted half. With "kim", if k becomes "|<", one
        // place remains; i fills it as itself or as a single look-alike, and the loop ends before
        // m.
        while (i < n && budget > 0) {
            const char16_t ch = text[static_cast<std::size_t>(i)];
            if (random->Draw(0, 1) == 1) {
                if (const auto variant = SubstituteMulti(ch, budget); !variant.empty()) {
                    changed += variant;
                    budget -= static_cast<int>(variant.size());
                } else {
                    // Reached when the letter has no variants, as with S, or when none fits the
                    // budget. A single look-alike takes one place, as does the letter itself if it
                    // has none.
                    const char16_t replacement = SubstituteSingle(ch);
                    changed += replacement != 0 ? replacement : ch;
                    budget -= 1;
                }
            } else {
                changed += ch;
                budget -= 1;
            }
            ++i;
        }
        // Only the letters actually consumed appear on the left, so both halves describe the same
        // letters: "kim" from the example above may give "ki = |<i".
        used = static_cast<std::size_t>(i);
    }
    std::u16string result;
    result.reserve(used + 3 + changed.size());
    result.append(text.substr(0, used));
    result += u" = ";
    result += changed;
    return result;
}

}  // namespace kw
