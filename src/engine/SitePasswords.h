#pragma once

// The passwords that site rules accept, counted exactly and drawn uniformly.
//
// A password of length L over the alphabet (the allowed characters less the exclusion) is valid when
// each requirement can be given a position of its own holding one of its characters (a system of
// distinct representatives) and no character repeats more than max-consecutive times in a row. Whether
// the requirements can be met depends only on how many characters of each "atom" the password holds (an
// atom is the characters that belong to exactly the same requirements), and an atom never serves more
// requirements than it belongs to, so counts are kept capped at that number. Counting runs over
// (position, capped atom counts, atom of the last run) with exact integers; docs/site-rules.md derives it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/BigUnsigned.h"
#include "engine/CRND.h"
#include "engine/Entropy.h"
#include "engine/SiteRules.h"

namespace kw {

// Why site rules give no password (None: they do).
enum class SiteRulesProblem {
    None,
    NoPrintableCharacter,         // the rules allow no printable ASCII character ("allowed: [é]")
    RequirementWithoutCharacter,  // a requirement names no printable ASCII character ("required: [é]")
    MaxLengthZero,                // "maxlength: 0" as typed: no password is short enough
    MaxConsecutiveZero,           // "max-consecutive: 0" as typed: no character may stand at all
    NoCharacter,                  // every allowed character is excluded
    RequirementEmptied,           // the exclusion takes every character of a requirement
    LengthLimitsContradict,       // minlength is above maxlength
    TooManyRequirements,  // more requirements than maxlength (or MaxPasswordLength): each needs its own
    MinLengthTooLarge,    // minlength is above MaxPasswordLength
    LengthOutOfRange,     // the length asked for is outside the rules' limits
    NoValidPassword,      // no password of this length meets the rules (max-consecutive, for one)
    TooComplex,           // too many combinations of requirements to count or draw within the limits
    BitsUnreachable,      // no length within the limits reaches the strength asked for
};

// The lengths the rules allow: max(minlength, number of requirements, 1) ... min(maxlength,
// MaxPasswordLength); `preferred` is 20 brought into that range. Empty (min > max) when none is allowed.
struct SiteLengthRange {
    int min = 1;
    int max = 0;
    int preferred = 0;
    bool Empty() const { return min > max; }
};

// The shortest length whose password has at least the bits asked for.
struct SiteLengthForBits {
    // BitsUnreachable; NoValidPassword when no allowed length has a valid password; or Problem().
    SiteRulesProblem problem = SiteRulesProblem::None;
    int length = 0;         // the length found; with BitsUnreachable the longest allowed length
    EntropyResult entropy;  // at `length`
};

// The rules with an exclusion applied, ready to count. Immutable; cheap to build (no counting happens
// until asked).
class SitePasswords {
public:
    SitePasswords(const SiteRules& rules, std::u16string_view exclusion);

    const SiteRules& Rules() const { return rules_; }
    // The characters a password is made of, ascending.
    const std::u16string& Alphabet() const { return alphabet_; }
    SiteLengthRange Lengths() const { return lengths_; }
    // What stops every length, or None.
    SiteRulesProblem Problem() const { return problem_; }
    // The index of the first requirement the exclusion empties (or that names no character), or -1.
    int EmptiedRequirement() const { return emptiedRequirement_; }

    // The number of valid passwords of `length` (0 when there is a problem, TooComplex included).
    BigUnsigned Count(int length) const;
    // How many counts (passes of the counting recurrence) this process has made: what benchmarks and
    // tests watch to see that a request counts once.
    static std::uint64_t CountsMade();
    // Why no password of `length` can be drawn, or None; the count of valid passwords goes to `count`
    // when it was computed.
    SiteRulesProblem WhyNothingToDraw(int length, BigUnsigned* count = nullptr) const;
    // log2 of the count, exact; the min-entropy is the same, since every valid password is equally likely.
    EntropyResult Entropy(int length) const;
    // The shortest allowed length whose count is at least 2^bits.
    SiteLengthForBits ShortestLengthFor(double bits) const;

    // The state machine the counts and the sampler run on (see the top of this file).
    struct Atom {
        std::u16string characters;  // ascending
        int cap = 0;                // how many requirements its characters belong to
        int stride = 0;             // of its capped count in a state's number
    };
    const std::vector<Atom>& Atoms() const { return atoms_; }
    int StateCount() const { return stateCount_; }
    int AtomOf(char16_t c) const { return c < 128 ? atomOf_[c] : -1; }
    // The capped count of atom `a` in `state`.
    int CountIn(int state, int a) const {
        return digits_[static_cast<std::size_t>(state) * atoms_.size() + static_cast<std::size_t>(a)];
    }
    // The state after `run` more characters of atom `a`.
    int Advance(int state, int a, int run) const {
        const int n = CountIn(state, a);
        const int cap = atoms_[static_cast<std::size_t>(a)].cap;
        return state + atoms_[static_cast<std::size_t>(a)].stride * (std::min(n + run, cap) - n);
    }
    // True when the capped counts of `state` meet every requirement.
    bool Complete(int state) const { return complete_[static_cast<std::size_t>(state)] != 0; }
    int AtomCount() const { return static_cast<int>(atoms_.size()); }
    // The longest run of one character that the rules allow in a password of `length` (`length` when
    // they set no limit below it).
    int RunLimit(int length) const;
    // Limbs enough for any count of strings of `length` characters of the alphabet.
    int Width(int length) const { return length * alphabetBits_ / 32 + 1; }

private:
    // The counts of the lengths 1, 2, ... up to `last`, or up to the first for which `enough(length, count)`
    // is true; nothing when the work or the memory it takes would pass the limits.
    template <typename Enough>
    std::optional<std::vector<BigUnsigned>> CountUpTo(int last, Enough&& enough) const;

    SiteRules rules_;
    std::u16string alphabet_;
    SiteLengthRange lengths_;
    SiteRulesProblem problem_ = SiteRulesProblem::None;
    int emptiedRequirement_ = -1;
    std::vector<Atom> atoms_;
    signed char atomOf_[128] = {};
    int stateCount_ = 1;
    int alphabetBits_ = 1;
    std::vector<std::uint16_t> digits_;
    std::vector<std::uint8_t> complete_;
};

// Draws valid passwords of one length, each with the same probability. Built for a length that
// WhyNothingToDraw accepts (otherwise Ready() is false and Make writes nothing); it refers to `passwords`,
// which must outlive it.
//
// Two procedures, each exactly uniform over the valid passwords, and the first falls back to the second:
// - whole passwords: every character drawn uniformly from the alphabet, the password kept if valid.
//   Used when at least 1 / WholeShare of all strings of the length are valid (the exact count tells), and
//   given up after MaxWholeTries invalid ones;
// - by rank: one integer drawn uniformly below the count, and the password of that rank built from a
//   table of completion counts.
// Whatever the first procedure's outcome, the password it keeps is uniform over the valid ones, and when
// it gives up the second is, so the mixture is uniform too.
class SiteSampler {
public:
    static constexpr std::uint32_t WholeShare = 8;
    static constexpr int MaxWholeTries = 64;  // all fail less than once in 5,000 passwords

    SiteSampler(const SitePasswords& passwords, int length);
    // For a length already judged: `valid` is its count of valid passwords, WhyNothingToDraw gave None.
    SiteSampler(const SitePasswords& passwords, int length, const BigUnsigned& valid);

    bool Ready() const { return ready_; }
    int Length() const { return length_; }
    const BigUnsigned& Count() const { return count_; }
    bool DrawsWholePasswords() const { return whole_; }

    // Writes Length() characters to `out` from the pool's values.
    void Make(CryptoRandomizer& pool, char16_t* out);

    // The valid password of `rank` (0 ... Count() - 1) in this sampler's order: a one-to-one map onto the
    // valid passwords. Writes Length() characters; false (nothing written) when the table of completion
    // counts would not fit in the memory limit, which only rules that draw whole passwords can meet.
    bool Unrank(const BigUnsigned& rank, char16_t* out);

    // The bytes the table of completion counts for `length` takes.
    static double TableBytes(const SitePasswords& passwords, int length);

private:
    void Prepare();     // with count_ known
    bool BuildTable();  // false when it would not fit in the memory limit
    int Width(int remaining) const { return passwords_.Width(remaining); }
    std::uint32_t* Entry(int position, int state, int last) {
        return table_.data() + rowStart_[static_cast<std::size_t>(position)] +
               (static_cast<std::size_t>(state) * static_cast<std::size_t>(lasts_) +
                static_cast<std::size_t>(last)) *
                   static_cast<std::size_t>(Width(length_ - position));
    }
    bool IsValid(const char16_t* password);
    void DrawRank(CryptoRandomizer& pool);
    void UnrankLimbs(char16_t* out);  // from rank_

    const SitePasswords& passwords_;
    int length_;
    int runLimit_;
    bool runs_;      // the run limit is below the length
    int lasts_ = 1;  // the atoms a run can end with (1 without a run limit: not tracked)
    bool ready_ = false;
    bool whole_ = false;
    bool tableBuilt_ = false;
    bool tableTooLarge_ = false;
    BigUnsigned count_;
    std::vector<std::size_t> rowStart_;
    std::vector<std::uint32_t> table_;
    std::vector<std::uint32_t> rank_;     // scratch: the rank being unranked
    std::vector<std::uint32_t> product_;  // scratch
    std::vector<std::uint32_t> bound_;    // count_ in Width(length_) limbs
    std::vector<int> counts_;             // scratch: capped atom counts while checking a password
};

}  // namespace kw
