#include "engine/SitePasswords.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <map>

#include "support/Error.h"
#include "support/Limits.h"

namespace kw {

namespace {

constexpr std::string_view File = "SitePasswords";

// What counting and drawing may cost. Every rules text of the site file needs a tiny fraction of this;
// the limits only keep a pasted or fuzzed text with dozens of different requirements (2^n states) from
// running for minutes or taking gigabytes.
constexpr int MaxStates = 1 << 16;
constexpr double MaxCountWork = 4e8;  // limb operations of one count
constexpr double MaxTableBytes = 64.0 * 1024 * 1024;

// acc[0, accWidth) += src[0, srcWidth) * m, srcWidth <= accWidth. The sum is a count of strings that
// accWidth limbs hold, so nothing carries out of them.
void AddMul(std::uint32_t* acc, int accWidth, const std::uint32_t* src, int srcWidth, std::uint32_t m) {
    std::uint32_t carry = limbs::MulAdd(acc, src, m, srcWidth);
    for (int i = srcWidth; carry != 0 && i < accWidth; ++i) {
        const std::uint64_t t = static_cast<std::uint64_t>(acc[i]) + carry;
        acc[i] = static_cast<std::uint32_t>(t);
        carry = static_cast<std::uint32_t>(t >> 32);
    }
}

// Whether the capped atom counts give every requirement a character of its own: a matching of all
// requirements into the characters (Kuhn's augmenting paths; atom a offers counts[a] characters).
class Matcher {
public:
    Matcher(const std::vector<std::vector<int>>& atomsOfRequirement, int atomCount)
        : atomsOf(atomsOfRequirement), used(static_cast<std::size_t>(atomCount)) {}

    bool MatchesAll(const std::vector<int>& counts) {
        capacity = counts;
        std::fill(used.begin(), used.end(), 0);
        holders.assign(counts.size(), {});
        for (std::size_t r = 0; r < atomsOf.size(); ++r) {
            visited.assign(counts.size(), 0);
            if (!Augment(static_cast<int>(r))) return false;
        }
        return true;
    }

private:
    bool Augment(int requirement) {
        for (const int a : atomsOf[static_cast<std::size_t>(requirement)]) {
            const auto ai = static_cast<std::size_t>(a);
            if (visited[ai]) continue;
            visited[ai] = 1;
            if (used[ai] < capacity[ai]) {
                ++used[ai];
                holders[ai].push_back(requirement);
                return true;
            }
            // Move one of the requirements this atom serves elsewhere.
            for (int& holder : holders[ai]) {
                if (Augment(holder)) {
                    holder = requirement;
                    return true;
                }
            }
        }
        return false;
    }

    const std::vector<std::vector<int>>& atomsOf;
    std::vector<int> capacity;
    std::vector<int> used;
    std::vector<std::vector<int>> holders;  // per atom, the requirements it serves
    std::vector<char> visited;
};

}  // namespace

SitePasswords::SitePasswords(const SiteRules& rules, std::u16string_view exclusion) : rules_(rules) {
    AsciiSet alphabet = rules.Allowed();
    for (const char16_t c : exclusion) alphabet.Remove(c);
    alphabet_ = alphabet.Characters();
    alphabetBits_ = std::max(1, static_cast<int>(std::bit_width(alphabet_.size())));

    const auto& requirements = rules.Requirements();
    const int requirementCount = static_cast<int>(requirements.size());

    // Lengths first: they do not depend on the exclusion.
    const int minLength = rules.MinLength().value_or(0);
    const int maxLength = std::min(rules.MaxLength().value_or(MaxPasswordLength), MaxPasswordLength);
    lengths_.min = std::max({1, minLength, requirementCount});
    lengths_.max = maxLength;
    lengths_.preferred = std::clamp(20, lengths_.min, std::max(lengths_.min, lengths_.max));

    // The rules' own faults first: no exclusion can be blamed for them.
    int emptyOfItsOwn = -1;
    for (int r = 0; r < requirementCount && emptyOfItsOwn < 0; ++r)
        if (requirements[static_cast<std::size_t>(r)].characters.Empty()) emptyOfItsOwn = r;
    if (rules.Allowed().Empty()) {
        problem_ = SiteRulesProblem::NoPrintableCharacter;
    } else if (emptyOfItsOwn >= 0) {
        problem_ = SiteRulesProblem::RequirementWithoutCharacter;
        emptiedRequirement_ = emptyOfItsOwn;
    } else if (rules.MaxLength() == 0) {
        problem_ = SiteRulesProblem::MaxLengthZero;
    } else if (rules.MaxConsecutive() == 0) {
        problem_ = SiteRulesProblem::MaxConsecutiveZero;
    } else if (alphabet_.empty()) {
        problem_ = SiteRulesProblem::NoCharacter;
    } else {
        for (int r = 0; r < requirementCount && emptiedRequirement_ < 0; ++r) {
            bool any = false;
            for (const char16_t c : alphabet_)
                any = any || requirements[static_cast<std::size_t>(r)].characters.Has(c);
            if (!any) emptiedRequirement_ = r;
        }
        if (emptiedRequirement_ >= 0) problem_ = SiteRulesProblem::RequirementEmptied;
    }
    if (problem_ == SiteRulesProblem::None && lengths_.Empty()) {
        if (rules.MinLength() && rules.MaxLength() && *rules.MinLength() > *rules.MaxLength())
            problem_ = SiteRulesProblem::LengthLimitsContradict;
        else if (requirementCount > maxLength)
            problem_ = SiteRulesProblem::TooManyRequirements;
        else
            problem_ = SiteRulesProblem::MinLengthTooLarge;
    }
    if (problem_ != SiteRulesProblem::None) return;

    // Atoms: the characters grouped by the requirements they belong to, in the order of their first
    // character.
    std::map<std::vector<bool>, int> atomOfType;
    std::vector<std::vector<bool>> types;
    std::fill(std::begin(atomOf_), std::end(atomOf_), static_cast<signed char>(-1));
    for (const char16_t c : alphabet_) {
        std::vector<bool> type(requirements.size());
        for (std::size_t r = 0; r < requirements.size(); ++r) type[r] = requirements[r].characters.Has(c);
        const auto [it, added] = atomOfType.try_emplace(type, static_cast<int>(atoms_.size()));
        if (added) {
            atoms_.push_back({});
            types.push_back(type);
            atoms_.back().cap = static_cast<int>(std::count(type.begin(), type.end(), true));
        }
        atoms_[static_cast<std::size_t>(it->second)].characters += c;
        atomOf_[c] = static_cast<signed char>(it->second);
    }

    // A state is the atoms' capped counts as one number: digit a in base cap_a + 1.
    long long states = 1;
    for (Atom& atom : atoms_) {
        atom.stride = static_cast<int>(states);
        states *= atom.cap + 1;
        if (states > MaxStates) {
            problem_ = SiteRulesProblem::TooComplex;
            return;
        }
    }
    stateCount_ = static_cast<int>(states);
    const std::size_t atomCount = atoms_.size();
    digits_.resize(static_cast<std::size_t>(stateCount_) * atomCount);
    complete_.resize(static_cast<std::size_t>(stateCount_));

    std::vector<std::vector<int>> atomsOfRequirement(requirements.size());
    for (std::size_t a = 0; a < atomCount; ++a)
        for (std::size_t r = 0; r < requirements.size(); ++r)
            if (types[a][r]) atomsOfRequirement[r].push_back(static_cast<int>(a));
    Matcher matcher(atomsOfRequirement, static_cast<int>(atomCount));
    std::vector<int> counts(atomCount);
    for (int s = 0; s < stateCount_; ++s) {
        for (std::size_t a = 0; a < atomCount; ++a) {
            counts[a] = (s / atoms_[a].stride) % (atoms_[a].cap + 1);
            digits_[static_cast<std::size_t>(s) * atomCount + a] = static_cast<std::uint16_t>(counts[a]);
        }
        complete_[static_cast<std::size_t>(s)] = matcher.MatchesAll(counts) ? 1 : 0;
    }
}

int SitePasswords::RunLimit(int length) const {
    const std::optional<int> limit = rules_.MaxConsecutive();
    return limit ? std::min(*limit, length) : length;
}

// Forward over the positions: F[p][state][last] counts the prefixes of p characters that end a run there
// with that state and the run's atom. A run of r <= k copies of one character of atom b follows a run of
// atom `last` in |b| ways, or |b| - 1 when b is `last` (the next run's character differs from the
// previous one). Without a run limit below `last` runs are single characters that may repeat, and the
// last atom is not tracked.
namespace {
std::atomic<std::uint64_t> countsMade{0};
}  // namespace

std::uint64_t SitePasswords::CountsMade() {
    return countsMade.load(std::memory_order_relaxed);
}

template <typename Enough>
std::optional<std::vector<BigUnsigned>> SitePasswords::CountUpTo(int last, Enough&& enough) const {
    countsMade.fetch_add(1, std::memory_order_relaxed);
    std::vector<BigUnsigned> counts;
    if (problem_ != SiteRulesProblem::None || last < 1) return counts;
    const int k = RunLimit(last);
    const bool runs = k < last;
    const int atomCount = AtomCount();
    const int lasts = runs ? atomCount : 1;
    const int window = runs ? k + 1 : 2;
    const std::size_t entries = static_cast<std::size_t>(stateCount_) * static_cast<std::size_t>(lasts);
    const int width = Width(last);
    if (static_cast<double>(window) * static_cast<double>(entries) * width * 4 > MaxTableBytes)
        return std::nullopt;
    std::vector<std::uint32_t> ring(static_cast<std::size_t>(window) * entries *
                                    static_cast<std::size_t>(width));
    const auto entry = [&](int p, std::size_t index) {
        return ring.data() +
               (static_cast<std::size_t>(p % window) * entries + index) * static_cast<std::size_t>(width);
    };
    double work = 0;
    const auto add = [&](int p, int state, int lastAtom, const std::uint32_t* src, int srcWidth,
                         std::uint32_t m) {
        const int w = Width(p);
        AddMul(entry(p, static_cast<std::size_t>(state) * static_cast<std::size_t>(lasts) +
                            static_cast<std::size_t>(lastAtom)),
               w, src, srcWidth, m);
        work += w;
    };

    const std::uint32_t one = 1;
    if (runs) {
        for (int b = 0; b < atomCount; ++b) {
            const auto size =
                static_cast<std::uint32_t>(atoms_[static_cast<std::size_t>(b)].characters.size());
            for (int r = 1; r <= std::min(k, last); ++r) add(r, Advance(0, b, r), b, &one, 1, size);
        }
    } else {
        *entry(0, 0) = 1;
    }
    for (int p = runs ? 1 : 0; p <= last; ++p) {
        const int w = Width(p);
        if (p >= 1) {
            BigUnsigned count;
            for (int s = 0; s < stateCount_; ++s) {
                if (!Complete(s)) continue;
                for (int l = 0; l < lasts; ++l)
                    count += BigUnsigned::FromLimbs(
                        entry(p, static_cast<std::size_t>(s) * static_cast<std::size_t>(lasts) +
                                     static_cast<std::size_t>(l)),
                        w);
            }
            counts.push_back(std::move(count));
            if (enough(p, counts.back())) break;
        }
        if (p == last) break;
        const int rMax = runs ? std::min(k, last - p) : 1;
        for (int s = 0; s < stateCount_; ++s) {
            for (int l = 0; l < lasts; ++l) {
                const std::uint32_t* src =
                    entry(p, static_cast<std::size_t>(s) * static_cast<std::size_t>(lasts) +
                                 static_cast<std::size_t>(l));
                if (limbs::IsZero(src, w)) continue;
                for (int b = 0; b < atomCount; ++b) {
                    const auto size =
                        static_cast<std::uint32_t>(atoms_[static_cast<std::size_t>(b)].characters.size());
                    const std::uint32_t m = size - (runs && b == l ? 1u : 0u);
                    if (m == 0) continue;
                    for (int r = 1; r <= rMax; ++r) add(p + r, Advance(s, b, r), runs ? b : 0, src, w, m);
                }
                if (work > MaxCountWork) return std::nullopt;
            }
        }
        std::fill(entry(p, 0), entry(p, 0) + entries * static_cast<std::size_t>(width), 0u);
    }
    return counts;
}

BigUnsigned SitePasswords::Count(int length) const {
    if (problem_ != SiteRulesProblem::None || length < lengths_.min || length > lengths_.max) return {};
    const auto counts = CountUpTo(length, [](int, const BigUnsigned&) { return false; });
    if (!counts || counts->empty()) return {};
    return counts->back();
}

SiteRulesProblem SitePasswords::WhyNothingToDraw(int length, BigUnsigned* countOut) const {
    if (problem_ != SiteRulesProblem::None) return problem_;
    if (length < lengths_.min || length > lengths_.max) return SiteRulesProblem::LengthOutOfRange;
    const auto counts = CountUpTo(length, [](int, const BigUnsigned&) { return false; });
    if (!counts) return SiteRulesProblem::TooComplex;
    const BigUnsigned& count = counts->back();
    if (countOut) *countOut = count;
    if (count.IsZero()) return SiteRulesProblem::NoValidPassword;
    // Drawn by rank, it needs its table.
    const BigUnsigned strings = BigUnsigned::Power(static_cast<std::uint32_t>(alphabet_.size()), length);
    if (count * SiteSampler::WholeShare < strings && SiteSampler::TableBytes(*this, length) > MaxTableBytes)
        return SiteRulesProblem::TooComplex;
    return SiteRulesProblem::None;
}

namespace {

EntropyResult EntropyOfCount(const BigUnsigned& count) {
    if (count.IsZero()) return {0, 0, true};
    const double bits = count.Log2();
    return {bits, bits, true};
}

// count >= 2^bits, exactly for whole bits.
bool Reaches(const BigUnsigned& count, double bits) {
    if (count.IsZero()) return false;
    if (bits <= 0) return true;
    if (bits == std::floor(bits) && bits < 1e9) return count.BitLength() - 1 >= static_cast<int>(bits);
    return count.Log2() >= bits;
}

}  // namespace

EntropyResult SitePasswords::Entropy(int length) const {
    return EntropyOfCount(Count(length));
}

SiteLengthForBits SitePasswords::ShortestLengthFor(double bits) const {
    if (problem_ != SiteRulesProblem::None) return {problem_, 0, {}};
    const int first = lengths_.min;
    bool anyValid = false;
    const auto counts = CountUpTo(lengths_.max, [&](int length, const BigUnsigned& count) {
        anyValid = anyValid || (length >= first && !count.IsZero());
        return length >= first && Reaches(count, bits);
    });
    if (!counts) return {SiteRulesProblem::TooComplex, 0, {}};
    const int reached = static_cast<int>(counts->size());
    const BigUnsigned& count = counts->back();
    if (reached >= first && Reaches(count, bits))
        return {SiteRulesProblem::None, reached, EntropyOfCount(count)};
    if (!anyValid) return {SiteRulesProblem::NoValidPassword, 0, {}};
    return {SiteRulesProblem::BitsUnreachable, lengths_.max, EntropyOfCount(count)};
}

// ---- SiteSampler ----

double SiteSampler::TableBytes(const SitePasswords& passwords, int length) {
    const bool runs = passwords.RunLimit(length) < length;
    const double entries = static_cast<double>(passwords.StateCount()) * (runs ? passwords.AtomCount() : 1);
    double limbs = 0;
    for (int p = 1; p <= length; ++p) limbs += passwords.Width(length - p);
    return entries * limbs * 4;
}

SiteSampler::SiteSampler(const SitePasswords& passwords, int length)
    : passwords_(passwords),
      length_(length),
      runLimit_(passwords.RunLimit(length)),
      runs_(runLimit_ < length) {
    if (passwords.WhyNothingToDraw(length, &count_) != SiteRulesProblem::None) return;
    Prepare();
}

SiteSampler::SiteSampler(const SitePasswords& passwords, int length, const BigUnsigned& valid)
    : passwords_(passwords),
      length_(length),
      runLimit_(passwords.RunLimit(length)),
      runs_(runLimit_ < length),
      count_(valid) {
    if (count_.IsZero() || length < passwords.Lengths().min || length > passwords.Lengths().max) return;
    Prepare();
}

void SiteSampler::Prepare() {
    const SitePasswords& passwords = passwords_;
    const int length = length_;
    lasts_ = runs_ ? passwords.AtomCount() : 1;
    const auto alphabetSize = static_cast<std::uint32_t>(passwords.Alphabet().size());
    whole_ = !(count_ * WholeShare < BigUnsigned::Power(alphabetSize, length));
    const int width = Width(length);
    rank_.assign(static_cast<std::size_t>(width), 0);
    product_.assign(static_cast<std::size_t>(width), 0);
    bound_.assign(static_cast<std::size_t>(width), 0);
    std::copy(count_.Limbs().begin(), count_.Limbs().end(), bound_.begin());
    counts_.assign(static_cast<std::size_t>(passwords.AtomCount()), 0);
    if (!whole_ && !BuildTable()) return;
    ready_ = true;
}

// Backward over the positions: T[p][state][last] counts the ways to complete a password from a run that
// ends at p (see CountUpTo for the runs and their ways). Row p holds values below A^(L - p), so its entries
// are Width(L - p) limbs; rows 1 ... L are kept.
bool SiteSampler::BuildTable() {
    if (tableBuilt_) return true;
    if (TableBytes(passwords_, length_) > MaxTableBytes) return false;
    const SitePasswords& pw = passwords_;
    const std::size_t entries = static_cast<std::size_t>(pw.StateCount()) * static_cast<std::size_t>(lasts_);
    rowStart_.assign(static_cast<std::size_t>(length_) + 1, 0);
    std::size_t total = 0;
    for (int p = 1; p <= length_; ++p) {
        rowStart_[static_cast<std::size_t>(p)] = total;
        total += entries * static_cast<std::size_t>(Width(length_ - p));
    }
    table_.assign(total, 0);
    for (int s = 0; s < pw.StateCount(); ++s)
        for (int l = 0; l < lasts_; ++l) *Entry(length_, s, l) = pw.Complete(s) ? 1 : 0;

    const int atomCount = pw.AtomCount();
    for (int p = length_ - 1; p >= 1; --p) {
        const int w = Width(length_ - p);
        const int rMax = runs_ ? std::min(runLimit_, length_ - p) : 1;
        for (int s = 0; s < pw.StateCount(); ++s) {
            for (int l = 0; l < lasts_; ++l) {
                std::uint32_t* dst = Entry(p, s, l);
                for (int b = 0; b < atomCount; ++b) {
                    const auto size =
                        static_cast<std::uint32_t>(pw.Atoms()[static_cast<std::size_t>(b)].characters.size());
                    const std::uint32_t m = size - (runs_ && b == l ? 1u : 0u);
                    if (m == 0) continue;
                    for (int r = 1; r <= rMax; ++r)
                        AddMul(dst, w, Entry(p + r, pw.Advance(s, b, r), runs_ ? b : 0),
                               Width(length_ - p - r), m);
                }
            }
        }
    }
    // The first run follows nothing: its character may be any of its atom's. The completions of the empty
    // start are all valid passwords, so they add up to the count.
    BigUnsigned root;
    for (int b = 0; b < atomCount; ++b) {
        const auto size =
            static_cast<std::uint32_t>(pw.Atoms()[static_cast<std::size_t>(b)].characters.size());
        const int rMax = runs_ ? runLimit_ : 1;
        for (int r = 1; r <= rMax; ++r)
            root += BigUnsigned::FromLimbs(Entry(r, pw.Advance(0, b, r), runs_ ? b : 0), Width(length_ - r)) *
                    size;
    }
    Check(root == count_, File, 1);
    tableBuilt_ = true;
    return true;
}

bool SiteSampler::IsValid(const char16_t* password) {
    const SitePasswords& pw = passwords_;
    std::fill(counts_.begin(), counts_.end(), 0);
    int state = 0;
    int run = 0;
    char16_t previous = 0;
    for (int i = 0; i < length_; ++i) {
        const char16_t c = password[i];
        run = c == previous ? run + 1 : 1;
        if (run > runLimit_) return false;
        previous = c;
        const int a = pw.AtomOf(c);
        int& n = counts_[static_cast<std::size_t>(a)];
        if (n < pw.Atoms()[static_cast<std::size_t>(a)].cap) {
            ++n;
            state += pw.Atoms()[static_cast<std::size_t>(a)].stride;
        }
    }
    return pw.Complete(state);
}

void SiteSampler::Make(CryptoRandomizer& pool, char16_t* out) {
    if (!ready_) return;
    if (whole_) {
        const std::u16string& alphabet = passwords_.Alphabet();
        const auto size = static_cast<std::uint32_t>(alphabet.size());
        for (int attempt = 1;; ++attempt) {
            for (int i = 0; i < length_; ++i) out[i] = alphabet[pool.DrawUniform(size)];
            if (IsValid(out)) return;
            // A table too large for memory leaves whole passwords alone: at least an eighth of the draws
            // is valid, so more than 330 failures in a row come up less than once in 2^63 passwords.
            if (attempt >= MaxWholeTries && !tableTooLarge_) {
                if (BuildTable()) break;
                tableTooLarge_ = true;
            }
        }
    }
    DrawRank(pool);
    UnrankLimbs(out);
}

// A uniform integer below the count: its bit length in random bits (the top limb masked, which Draw does
// exactly for a power-of-two range), drawn again while not below the count. Each attempt succeeds with
// probability above 1/2.
void SiteSampler::DrawRank(CryptoRandomizer& pool) {
    const int n = static_cast<int>(count_.Limbs().size());
    const int topBits = std::bit_width(count_.Limbs().back());
    const std::uint32_t topMax = topBits == 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << topBits) - 1;
    std::fill(rank_.begin(), rank_.end(), 0u);
    do {
        rank_[static_cast<std::size_t>(n - 1)] = pool.Draw(0, topMax);
        for (int i = n - 1; i-- > 0;) rank_[static_cast<std::size_t>(i)] = pool.NextValue();
    } while (limbs::Compare(rank_.data(), bound_.data(), n) >= 0);
}

bool SiteSampler::Unrank(const BigUnsigned& rank, char16_t* out) {
    Check(ready_ && rank < count_, File, 2);
    if (!BuildTable()) return false;
    std::fill(rank_.begin(), rank_.end(), 0u);
    std::copy(rank.Limbs().begin(), rank.Limbs().end(), rank_.begin());
    UnrankLimbs(out);
    return true;
}

// Walks the runs in the table's order: each choice (atom b, run length r) takes m * T[p + r][...] ranks,
// m being the characters the run may use; within the choice, rank mod m picks the character and rank div m
// goes on. Every rank below T[p][state][last] thus names one completion, and each completion one rank.
void SiteSampler::UnrankLimbs(char16_t* out) {
    const SitePasswords& pw = passwords_;
    int p = 0;
    int state = 0;
    int lastAtom = -1;
    char16_t previous = 0;
    while (p < length_) {
        const int w = Width(length_ - p);
        const int rMax = runs_ ? std::min(runLimit_, length_ - p) : 1;
        bool chosen = false;
        for (int b = 0; b < pw.AtomCount() && !chosen; ++b) {
            const std::u16string& characters = pw.Atoms()[static_cast<std::size_t>(b)].characters;
            const bool same = runs_ && b == lastAtom;
            const auto m = static_cast<std::uint32_t>(characters.size() - (same ? 1 : 0));
            if (m == 0) continue;
            for (int r = 1; r <= rMax; ++r) {
                const int next = pw.Advance(state, b, r);
                const std::uint32_t* completions = Entry(p + r, next, runs_ ? b : 0);
                const int cw = Width(length_ - p - r);
                if (limbs::IsZero(completions, cw)) continue;
                const std::uint32_t carry = limbs::Mul(product_.data(), completions, m, cw);
                std::fill(product_.begin() + cw, product_.begin() + w, 0u);
                if (cw < w) product_[static_cast<std::size_t>(cw)] = carry;
                if (limbs::Compare(rank_.data(), product_.data(), w) >= 0) {
                    limbs::Sub(rank_.data(), product_.data(), w);
                    continue;
                }
                auto j = static_cast<std::size_t>(limbs::DivSmall(rank_.data(), m, w));
                if (same && characters[j] >= previous) ++j;  // the previous run's character is skipped
                const char16_t c = characters[j];
                std::fill(out + p, out + p + r, c);
                p += r;
                state = next;
                lastAtom = b;
                previous = c;
                chosen = true;
                break;
            }
        }
        Check(chosen, File, 4);
    }
    Check(pw.Complete(state) && limbs::IsZero(rank_.data(), static_cast<int>(rank_.size())), File, 5);
}

}  // namespace kw
