// Exact entropy of the engine's distributions; docs/entropy.md has the derivations.
#include "engine/Entropy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <tuple>

#include "engine/CaseMapping.h"
#include "engine/PassphraseWords.h"
#include "engine/PasswordGenerator.h"
#include "engine/TrigramWeights.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

constexpr double Two32 = 4294967296.0;
constexpr double MinusInfinity = -std::numeric_limits<double>::infinity();

// How many of the 2^32 values of v make Draw(0, r - 1) land in [lo, hi): outcome k is taken by the v
// with k * 2^32 <= v * r < (k + 1) * 2^32. Exact for r and hi below 2^31.
std::uint64_t DrawCount(std::uint64_t lo, std::uint64_t hi, std::uint64_t r) {
    const auto firstValue = [r](std::uint64_t k) { return ((k << 32) + r - 1) / r; };
    return firstValue(hi) - firstValue(lo);
}

double DrawProbability(std::uint64_t k, std::uint64_t r) {
    return static_cast<double>(DrawCount(k, k + 1, r)) / Two32;
}

double PlogP(double p) {
    return p > 0 ? p * std::log2(p) : 0.0;
}

// Entropy and min-entropy of one Draw over r outcomes: 2^32 mod r outcomes take one value of v more.
struct DrawFigures {
    double shannon;
    double minEntropy;
};
DrawFigures OfDraw(std::uint64_t r) {
    const std::uint64_t q = (std::uint64_t{1} << 32) / r;
    const std::uint64_t more = (std::uint64_t{1} << 32) % r;
    const double pMore = static_cast<double>(q + 1) / Two32;
    const double pLess = static_cast<double>(q) / Two32;
    const double h =
        0.0 - (static_cast<double>(more) * PlogP(pMore) + static_cast<double>(r - more) * PlogP(pLess));
    return {h, 0.0 - std::log2(more > 0 ? pMore : pLess)};
}

double Log2Factorial(std::uint64_t n) {
    return std::lgamma(static_cast<double>(n) + 1.0) / std::log(2.0);
}

// ---- Pattern elements --------------------------------------------------------------------------

// The three accessors the walk over compiled elements uses: kind, a literal's character, a set's members.
char32_t LiteralCodePoint(const TEBase& element) {
    return static_cast<const TEEscapedChar&>(element).symbol;
}
const std::vector<TEBasePtr>& SetMembers(const TEBase& element) {
    return static_cast<const TECustomSet&>(element).Members();
}

struct ClassTables {
    std::array<CharDistribution, ClassCount> classes;
};

// The class sets of a run with this exclusion (as PasswordGenerator prepares them) and the distribution
// of a draw of a position in each.
ClassTables MakeClassTables(std::u16string_view exclusion) {
    ClassTables tables;
    for (std::size_t c = 0; c < ClassCount; ++c) {
        std::u16string set(ClassCharSets[c]);
        for (const char16_t x : exclusion)
            if (const auto at = set.find(x); at != std::u16string::npos) set.erase(at, 1);
        std::map<char32_t, double> p;
        for (std::size_t k = 0; k < set.size(); ++k) p[set[k]] += DrawProbability(k, set.size());
        tables.classes[c].assign(p.begin(), p.end());
    }
    return tables;
}

void AddDistribution(const TEBase& element, const ClassTables& tables, double weight,
                     std::map<char32_t, double>& out) {
    const int kind = element.Kind();
    if (kind >= TEBase::FirstClassKind && kind <= TEBase::LastClassKind) {
        for (const auto& [ch, p] : tables.classes[static_cast<std::size_t>(kind - TEBase::FirstClassKind)])
            out[ch] += weight * p;
    } else if (kind == TEBase::SetKind) {
        // A set draws a member with Draw(0, n - 1), then the member draws its character.
        const auto& members = SetMembers(element);
        for (std::size_t i = 0; i < members.size(); ++i)
            if (members[i].get() != nullptr)
                AddDistribution(*members[i], tables, weight * DrawProbability(i, members.size()), out);
    } else if (const char32_t ch = LiteralCodePoint(element); ch != 0) {
        out[ch] += weight;
    }
}

CharDistribution Distribution(const TEBase& element, const ClassTables& tables) {
    if (element.Kind() >= TEBase::FirstClassKind && element.Kind() <= TEBase::LastClassKind)
        return tables.classes[static_cast<std::size_t>(element.Kind() - TEBase::FirstClassKind)];
    std::map<char32_t, double> p;
    AddDistribution(element, tables, 1.0, p);
    return {p.begin(), p.end()};
}

DrawFigures Figures(const CharDistribution& d) {
    double h = 0;
    double top = 0;
    for (const auto& entry : d) {
        h -= PlogP(entry.second);
        top = std::max(top, entry.second);
    }
    return {h, top > 0 ? 0.0 - std::log2(top) : 0.0};
}

// ---- Pronounceable words -----------------------------------------------------------------------

constexpr int PairCount = 26 * 26;

struct Transition {
    int to;  // the pair (b, c) the word ends in after appending c
    int letter;
    double p;
    double log2p;
};

// The trigram model as the generator draws from it: the first trigram by Draw(0, total - 1), each further
// letter by Draw(0, W) over the pair's row, a draw of W being repeated.
struct TrigramModel {
    std::array<double, kTrigramCount> first{};
    std::array<bool, PairCount> alive{};  // the pair has a continuation
    std::vector<Transition> transitions;  // grouped by the pair they leave
    std::array<int, PairCount + 1> begin{};
};

const TrigramModel& Model() {
    static const TrigramModel model = [] {
        TrigramModel m;
        const TrigramTotals& totals = PairTotalsTable();
        const std::int64_t* sums = TrigramRunningSums();
        const auto total = static_cast<std::uint64_t>(totals.total);
        for (int t = 0; t < kTrigramCount; ++t) {
            const auto lo = static_cast<std::uint64_t>(t == 0 ? 0 : sums[t - 1]);
            m.first[static_cast<std::size_t>(t)] =
                static_cast<double>(DrawCount(lo, static_cast<std::uint64_t>(sums[t]), total)) / Two32;
        }
        for (int s = 0; s < PairCount; ++s) {
            m.begin[static_cast<std::size_t>(s)] = static_cast<int>(m.transitions.size());
            const int a = s / 26;
            const int b = s % 26;
            const auto w = static_cast<std::uint64_t>(totals.pair[a][b]);
            if (w == 0) continue;
            m.alive[static_cast<std::size_t>(s)] = true;
            const double accepted = static_cast<double>(DrawCount(0, w, w + 1));
            std::uint64_t cum = 0;
            for (int c = 0; c < 26; ++c) {
                const auto weight = static_cast<std::uint64_t>(TrigramWeights[a][b][c]);
                if (weight == 0) continue;
                const double p = static_cast<double>(DrawCount(cum, cum + weight, w + 1)) / accepted;
                cum += weight;
                m.transitions.push_back({b * 26 + c, c, p, std::log2(p)});
            }
        }
        m.begin[PairCount] = static_cast<int>(m.transitions.size());
        return m;
    }();
    return model;
}

// Per letter: what it adds to the entropy (reward, bits) and the log2 of the largest probability of what
// it adds (gain, <= 0), for substitution.
struct LetterTerms {
    std::array<double, 26> reward{};
    std::array<double, 26> gain{};
};

// Sums over the prefixes of `m` letters that end in each pair, weighting each prefix by the probability
// A that an attempt begins with it: M = sum A, L = sum A log2 A, R = sum A * reward, V = max of
// log2 A + gain.
struct PrefixSums {
    std::array<double, PairCount> M{}, L{}, R{};
    std::array<double, PairCount> V;
    PrefixSums() { V.fill(MinusInfinity); }
};

PrefixSums FirstTrigram(const LetterTerms& terms) {
    const TrigramModel& model = Model();
    PrefixSums sums;
    for (int t = 0; t < kTrigramCount; ++t) {
        const double f = model.first[static_cast<std::size_t>(t)];
        if (f <= 0) continue;
        const auto s = static_cast<std::size_t>(t % PairCount);
        const auto x = static_cast<std::size_t>(t / 676), y = static_cast<std::size_t>(t / 26 % 26),
                   z = static_cast<std::size_t>(t % 26);
        sums.M[s] += f;
        sums.L[s] += f * std::log2(f);
        sums.R[s] += f * (terms.reward[x] + terms.reward[y] + terms.reward[z]);
        sums.V[s] = std::max(sums.V[s], std::log2(f) + terms.gain[x] + terms.gain[y] + terms.gain[z]);
    }
    return sums;
}

// One more letter. The mass in a pair without continuation is an attempt that fails: it is dropped.
PrefixSums NextLetter(const PrefixSums& sums, const LetterTerms& terms) {
    const TrigramModel& model = Model();
    PrefixSums next;
    for (std::size_t s = 0; s < PairCount; ++s) {
        const double M = sums.M[s];
        if (M <= 0 || !model.alive[s]) continue;
        for (int i = model.begin[s]; i < model.begin[s + 1]; ++i) {
            const Transition& tr = model.transitions[static_cast<std::size_t>(i)];
            const auto to = static_cast<std::size_t>(tr.to);
            const auto c = static_cast<std::size_t>(tr.letter);
            next.M[to] += M * tr.p;
            next.L[to] += sums.L[s] * tr.p + M * tr.p * tr.log2p;
            next.R[to] += sums.R[s] * tr.p + M * tr.p * terms.reward[c];
            next.V[to] = std::max(next.V[to], sums.V[s] + tr.log2p + terms.gain[c]);
        }
    }
    return next;
}

using PairValues = std::array<double, PairCount>;

// beta[k][pair]: the probability that an attempt at a word of n letters, standing at k letters in that
// pair, completes; for k = 3 ... n (all ones when n <= 3).
std::vector<PairValues> Survival(int n) {
    const TrigramModel& model = Model();
    const auto last = static_cast<std::size_t>(std::max(n, 3));
    std::vector<PairValues> beta(last + 1);
    beta[last].fill(1.0);
    for (std::size_t k = last; k-- > 3;) {
        for (std::size_t s = 0; s < PairCount; ++s) {
            double sum = 0;
            if (model.alive[s])
                for (int i = model.begin[s]; i < model.begin[s + 1]; ++i) {
                    const Transition& tr = model.transitions[static_cast<std::size_t>(i)];
                    sum += tr.p * beta[k + 1][static_cast<std::size_t>(tr.to)];
                }
            beta[k][s] = sum;
        }
    }
    return beta;
}

struct WordFigures {
    double shannon;
    double minEntropy;  // with the gains
    double reward;      // expected sum of the rewards of the letters
};

// A prefix p of the word has probability A(p) * beta(p's pair) / S; from the sums over the prefixes.
WordFigures FromSums(const PrefixSums& sums, const PairValues& beta) {
    double S = 0, sumWlogW = 0, meanReward = 0, best = MinusInfinity;
    for (std::size_t s = 0; s < PairCount; ++s) {
        const double b = beta[s];
        if (b <= 0 || sums.M[s] <= 0) continue;
        S += b * sums.M[s];
        sumWlogW += b * (sums.L[s] + sums.M[s] * std::log2(b));
        meanReward += b * sums.R[s];
        best = std::max(best, sums.V[s] + std::log2(b));
    }
    if (S <= 0) return {0, 0, 0};
    return {std::log2(S) - sumWlogW / S, std::log2(S) - best, meanReward / S};
}

// The first m <= 3 letters: prefixes of the first trigram, each weighted by the survival of its pair.
WordFigures TrigramPrefix(int m, const PairValues& beta3, const LetterTerms& terms) {
    const TrigramModel& model = Model();
    std::map<int, std::array<double, 3>> prefixes;  // prefix -> {weight, reward, gain}
    double S = 0;
    for (int t = 0; t < kTrigramCount; ++t) {
        const double w =
            model.first[static_cast<std::size_t>(t)] * beta3[static_cast<std::size_t>(t % PairCount)];
        if (w <= 0) continue;
        S += w;
        const int letters[3] = {t / 676, t / 26 % 26, t % 26};
        int key = 0;
        double reward = 0, gain = 0;
        for (int i = 0; i < m; ++i) {
            key = key * 26 + letters[i];
            reward += terms.reward[static_cast<std::size_t>(letters[i])];
            gain += terms.gain[static_cast<std::size_t>(letters[i])];
        }
        auto& entry = prefixes[key];
        entry[0] += w;
        entry[1] = reward;
        entry[2] = gain;
    }
    double sumWlogW = 0, meanReward = 0, best = MinusInfinity;
    for (const auto& [key, e] : prefixes) {
        sumWlogW += PlogP(e[0]);
        meanReward += e[0] * e[1];
        best = std::max(best, std::log2(e[0]) + e[2]);
    }
    return {std::log2(S) - sumWlogW / S, std::log2(S) - best, meanReward / S};
}

// The whole word of n letters, conditioned on the attempt completing.
WordFigures WholeWord(int n, const LetterTerms& terms) {
    PairValues completes;
    completes.fill(1.0);
    if (n <= 3) return TrigramPrefix(n, completes, terms);
    PrefixSums sums = FirstTrigram(terms);
    for (int k = 3; k < n; ++k) sums = NextLetter(sums, terms);
    return FromSums(sums, completes);
}

// The figures of the first k letters for k = 0 ... n, the word conditioned as above.
std::vector<WordFigures> PrefixFigures(int n, const LetterTerms& terms) {
    const std::vector<PairValues> beta = Survival(n);
    std::vector<WordFigures> f(static_cast<std::size_t>(n) + 1, WordFigures{0, 0, 0});
    for (int k = 1; k <= std::min(n, 3); ++k)
        f[static_cast<std::size_t>(k)] = TrigramPrefix(k, beta[3], terms);
    if (n <= 3) return f;
    PrefixSums sums = FirstTrigram(terms);
    for (int k = 4; k <= n; ++k) {
        sums = NextLetter(sums, terms);
        f[static_cast<std::size_t>(k)] = FromSums(sums, beta[static_cast<std::size_t>(k)]);
    }
    return f;
}

// P(Binomial(trials, 1/2) <= most), from the terms in log space.
double BinomialHalfAtMost(int trials, int most) {
    if (most < 0) return 0;
    if (most >= trials) return 1;
    double sum = 0;
    const double logAll = static_cast<double>(trials) * std::log(2.0);
    for (int b = 0; b <= most; ++b)
        sum += std::exp(std::lgamma(trials + 1.0) - std::lgamma(b + 1.0) - std::lgamma(trials - b + 1.0) -
                        logAll);
    return std::min(sum, 1.0);
}

// Multi-character substitution shows the first tau letters of the word, with their case, before " = ",
// tau being the letters it took to fill the n characters. Letter j is shown at least when the first j - 1
// letters took fewer than n characters; a letter takes 1 character on a coin of 0 and at most 4 on a coin
// of 1, and the coins are independent of the word, so that happens with probability at least
// P(j - 1 + 3 B < n), B ~ Binomial(j - 1, 1/2). docs/entropy.md proves
// H >= sum over j of P(letter j shown) * (H(X_j | X_<j) + case bit). The half after " = " is not counted:
// its pieces cannot always be told apart ("lj" gives "|_]" as | + _] and as |_ + ]).
EntropyResult MultiSubstitutionBound(int n, double caseBits) {
    const std::vector<WordFigures> f = PrefixFigures(n, LetterTerms{});
    EntropyResult result{0, 0, false};
    for (int j = 1; j <= n; ++j) {
        // j - 1 + 3B < n  <=>  B <= ceil((n - j + 1) / 3) - 1
        const int most = (n - j + 1 + 2) / 3 - 1;
        const double shown = BinomialHalfAtMost(j - 1, most);
        if (shown <= 0) break;
        const auto uj = static_cast<std::size_t>(j);
        result.shannon += shown * (std::max(0.0, f[uj].shannon - f[uj - 1].shannon) + caseBits);
    }
    // Min-entropy: at least the first ceil(n / 4) letters are always shown.
    const int always = (n + 3) / 4;
    result.minEntropy = f[static_cast<std::size_t>(always)].minEntropy + caseBits * always;
    return result;
}

// ---- Passphrases ------------------------------------------------------------------------------

// What one word of a list, cased, gives, and how far the words joined by one separator can be read in
// more than one way. Casing may make two words of an own list one ("Apple", "apple"): the outcomes are the
// distinct cased words, each with the summed probability of the draws that give it. For the cased word v,
// c(v) counts v and every word u with u + separator a prefix of v or v + separator a prefix of u: whatever
// follows, only those can be read where v was written (docs/entropy.md).
struct WordReading {
    double shannon = 0;                     // H of one cased word
    double minEntropy = 0;                  // H-infinity of one cased word
    double expectedLog2 = 0;                // E[log2 c(V)] over the cased word V
    double maxLog2 = 0;                     // log2 of the largest c(v)
    bool digitInside = false;               // a word holds a digit, so an added one can hide
    std::vector<double> lengthProbability;  // of a cased word's length in characters
};

WordReading ReadingOf(const WordList& list, int wordCase, std::u16string_view separator) {
    const auto count = static_cast<std::uint64_t>(list.Size());
    std::vector<std::pair<std::u16string, double>> cased;
    cased.reserve(count);
    for (int i = 0; i < list.Size(); ++i) {
        std::u16string word = list.Word(i);
        ApplyPassphraseCase(word, 0, wordCase);
        cased.emplace_back(std::move(word), DrawProbability(static_cast<std::uint64_t>(i), count));
    }
    std::sort(cased.begin(), cased.end());
    std::vector<std::u16string> words;  // distinct, ascending
    std::vector<double> p;              // of each
    words.reserve(cased.size());
    for (auto& [word, probability] : cased) {
        if (!words.empty() && words.back() == word) {
            p.back() += probability;
            continue;
        }
        words.push_back(std::move(word));
        p.push_back(probability);
    }
    cased.clear();

    WordReading reading;
    if (words.size() == count) {
        const DrawFigures f = OfDraw(count);
        reading.shannon = f.shannon;
        reading.minEntropy = f.minEntropy;
    } else {
        for (const double q : p) reading.shannon -= PlogP(q);
        reading.minEntropy = 0.0 - std::log2(*std::max_element(p.begin(), p.end()));
    }
    const auto isWord = [&](std::u16string_view text) {
        return std::binary_search(words.begin(), words.end(), text,
                                  [](std::u16string_view a, std::u16string_view b) { return a < b; });
    };
    const auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    int most = 1;
    const std::size_t step = std::max<std::size_t>(separator.size(), 1);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::u16string& v = words[i];
        reading.digitInside = reading.digitInside || std::any_of(v.begin(), v.end(), isDigit);
        int c = 1;
        for (std::size_t cut = 1; cut + step <= v.size(); ++cut)
            if (std::u16string_view(v).substr(cut, separator.size()) == separator &&
                isWord(std::u16string_view(v).substr(0, cut)))
                ++c;
        const std::u16string joined = v + std::u16string(separator);
        for (auto it = std::lower_bound(words.begin() + static_cast<std::ptrdiff_t>(i), words.end(), joined);
             it != words.end() && std::u16string_view(*it).substr(0, joined.size()) == joined; ++it)
            if (*it != v) ++c;
        reading.expectedLog2 += p[i] * std::log2(static_cast<double>(c));
        most = std::max(most, c);
        // Characters as the digit's place counts them: a surrogate pair is one.
        const auto length = static_cast<std::size_t>(
            v.size() - static_cast<std::size_t>(std::count_if(
                           v.begin(), v.end(), [](char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; })));
        if (reading.lengthProbability.size() <= length) reading.lengthProbability.resize(length + 1, 0.0);
        reading.lengthProbability[length] += p[i];
    }
    reading.maxLog2 = std::log2(static_cast<double>(most));
    return reading;
}

// The window asks on every change; the reading depends only on the list, the case and the separator.
WordReading CachedReadingOf(const WordList& list, int wordCase, std::u16string_view separator) {
    static std::mutex lock;
    static std::map<std::tuple<std::uint64_t, int, std::u16string>, WordReading> cache;
    const std::lock_guard<std::mutex> hold(lock);
    auto key = std::make_tuple(list.Id(), wordCase, std::u16string(separator));
    auto found = cache.find(key);
    if (found == cache.end()) {
        if (cache.size() > 64) cache.clear();
        found = cache.emplace(std::move(key), ReadingOf(list, wordCase, separator)).first;
    }
    return found->second;
}

}  // namespace

CharDistribution DistributionOfElement(const TEBase& element, std::u16string_view exclusion) {
    return Distribution(element, MakeClassTables(exclusion));
}

EntropyResult EntropyOfElement(const TEBase& element, std::u16string_view exclusion) {
    const DrawFigures f = Figures(DistributionOfElement(element, exclusion));
    return {f.shannon, f.minEntropy, true};
}

EntropyResult EntropyOfElements(const std::vector<TEBasePtr>& elements, std::u16string_view exclusion,
                                bool shuffle) {
    EntropyResult result;
    const ClassTables tables = MakeClassTables(exclusion);
    std::map<CharDistribution, std::size_t> groups;  // distinct distributions and how many elements have each
    // A repeat makes runs of equal elements: their distribution is worked out once per run.
    const TEBase* previous = nullptr;
    std::size_t* previousCount = nullptr;
    for (const TEBasePtr& element : elements) {
        if (element.get() == nullptr) continue;
        if (previous != nullptr && element->Equals(*previous)) {
            ++*previousCount;
            continue;
        }
        previous = element.get();
        previousCount = &groups[Distribution(*element, tables)];
        ++*previousCount;
    }
    if (groups.empty()) return result;

    // Without shuffling, or with elements all distributed alike, the characters are independent draws.
    std::size_t n = 0;
    for (const auto& [d, count] : groups) {
        const DrawFigures f = Figures(d);
        result.shannon += static_cast<double>(count) * f.shannon;
        result.minEntropy += static_cast<double>(count) * f.minEntropy;
        n += count;
    }
    if (!shuffle || groups.size() == 1) return result;

    // Shuffled: distributions whose supports overlap, directly or through others, form a component.
    // A password shows which positions hold which component; inside a component of one distribution the
    // order changes nothing, inside one of several only the independent draws are counted.
    std::vector<std::size_t> parent(groups.size());
    std::iota(parent.begin(), parent.end(), 0);
    const auto find = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::map<char32_t, std::size_t> owner;
    std::vector<std::size_t> counts;
    std::size_t g = 0;
    for (const auto& [d, count] : groups) {
        counts.push_back(count);
        for (const auto& entry : d) {
            const auto [it, added] = owner.emplace(entry.first, g);
            if (!added) parent[find(g)] = find(it->second);
        }
        ++g;
    }
    std::map<std::size_t, std::pair<std::size_t, std::size_t>>
        components;  // root -> {elements, distributions}
    for (std::size_t i = 0; i < counts.size(); ++i) {
        auto& c = components[find(i)];
        c.first += counts[i];
        c.second += 1;
    }
    for (const auto& [root, c] : components)
        if (c.second > 1) result.exact = false;
    if (components.size() < 2) return result;

    // The arrangement of the components: at least the entropy of the shuffle's draws less what the
    // orders inside the components take, which is within 1e-10 bits of log2 of the multinomial.
    double orderShannon = 0, orderMin = 0;
    for (std::size_t i = 1; i < n; ++i) {
        const DrawFigures f = OfDraw(i + 1);
        orderShannon += f.shannon;
        orderMin += f.minEntropy;
    }
    for (const auto& [root, c] : components) {
        orderShannon -= Log2Factorial(c.first);
        orderMin -= Log2Factorial(c.first);
    }
    result.shannon += std::max(0.0, orderShannon);
    result.minEntropy += std::max(0.0, orderMin);
    return result;
}

EntropyResult EntropyOfPattern(std::u16string_view pattern, std::u16string_view exclusion, bool shuffle) {
    if (pattern.empty()) return {};
    return EntropyOfElements(PasswordGenerator::CompileStandalone(pattern, exclusion), exclusion, shuffle);
}

EntropyResult EntropyOf(const SimpleConfig& config) {
    // The pattern GenerateSimple runs, shuffled as it is there; empty for a configuration it refuses.
    const std::u16string pattern = SimplePattern(config);
    if (pattern.empty()) return {};
    return EntropyOfPattern(pattern, config.exclusion, true);
}

EntropyResult EntropyOfPronounceable(int length, int caseMode, bool useSubstitution, bool multiSubstitution) {
    if (length < 1 || length > MaxPasswordLength) return {};
    const double caseBits = caseMode == Mixed ? 1.0 : 0.0;  // a fair coin per letter, shown in the result
    if (useSubstitution && multiSubstitution && length > 1) {
        return MultiSubstitutionBound(length, caseBits);
    }
    if (useSubstitution) {
        // Single-character substitution (and the multi-character one on one letter, whose budget admits no
        // variant): each letter is kept (coin 0) or replaced by one of its look-alikes, none of which is a
        // letter, so both halves of the result can be read back.
        LetterTerms terms;
        for (int c = 0; c < 26; ++c) {
            const std::u16string_view entry = SingleSubstitutionsOf(c);
            if (entry.empty()) continue;
            terms.reward[static_cast<std::size_t>(c)] = 1.0 + 0.5 * OfDraw(entry.size()).shannon;
            terms.gain[static_cast<std::size_t>(c)] = -1.0;
        }
        const WordFigures f = WholeWord(length, terms);
        return {f.shannon + f.reward + caseBits * length, f.minEntropy + caseBits * length, true};
    }
    const WordFigures f = WholeWord(length, LetterTerms{});
    return {f.shannon + caseBits * length, f.minEntropy + caseBits * length, true};
}

EntropyResult EntropyOfPassphrase(const PassphraseOptions& options) {
    const int n = options.words;
    const WordList* const list = PassphraseWordList(options);
    if (list == nullptr || list->Size() < 1 || n < MinPassphraseWords || n > MaxPassphraseWords ||
        !IsPassphraseSeparator(options.separator))
        return {};
    const WordReading reading = CachedReadingOf(*list, options.wordCase, options.separator);
    // H(X) = n H(V) - H(words | X), and H(words | X) <= (n - 1) E[log2 c(V)]: the last word is what
    // remains. Every c is 1 when no word can be read in two ways, and then the figure is exact.
    EntropyResult result{n * reading.shannon - (n - 1) * reading.expectedLog2,
                         n * reading.minEntropy - (n - 1) * reading.maxLog2, reading.maxLog2 == 0};
    if (!options.addDigit) return result;

    const DrawFigures digit = OfDraw(10);
    result.shannon += digit.shannon;
    result.minEntropy += digit.minEntropy;
    // One word shows no separator.
    const bool separatorDigit = n > 1 && std::any_of(options.separator.begin(), options.separator.end(),
                                                     [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (reading.digitInside || separatorDigit) {
        // The added digit may be taken for another; the length still tells the place apart from the
        // phrase, so the digit's own bits stay (a lower bound).
        result.exact = false;
        return result;
    }
    // The one digit shows where it went: the place adds H(Draw(0, m)) for a phrase of m characters.
    const int separators = options.separator.empty() ? 0 : n - 1;
    std::vector<double> lengths(static_cast<std::size_t>(separators + 1), 0.0);
    lengths.back() = 1.0;
    for (int i = 0; i < n; ++i) {
        std::vector<double> next(lengths.size() + reading.lengthProbability.size(), 0.0);
        for (std::size_t m = 0; m < lengths.size(); ++m)
            if (lengths[m] > 0)
                for (std::size_t l = 0; l < reading.lengthProbability.size(); ++l)
                    next[m + l] += lengths[m] * reading.lengthProbability[l];
        lengths = std::move(next);
    }
    double place = 0;
    double leastPlace = std::numeric_limits<double>::infinity();
    for (std::size_t m = 0; m < lengths.size(); ++m) {
        if (lengths[m] <= 0) continue;
        const DrawFigures f = OfDraw(m + 1);
        place += lengths[m] * f.shannon;
        leastPlace = std::min(leastPlace, f.minEntropy);
    }
    result.shannon += place;
    result.minEntropy += leastPlace;
    return result;
}

}  // namespace kw
