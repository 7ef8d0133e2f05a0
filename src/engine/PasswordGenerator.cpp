/*
 * Turns a pattern into compiled elements and lets them write passwords, one at a time or as a
 * batch into a list. A run stores the exclusion, which also trims the shared ActiveCharSets, then
 * compiles the pattern, and only then enters RunBatch, whose callback may shuffle the elements
 * before they fill the buffer. The simple method only makes a pattern from its settings and takes
 * the same path with shuffling on.
 */
#include "engine/PasswordGenerator.h"

#include <utility>

#include "engine/CRND.h"
#include "engine/PasswordGeneratorRun.h"
#include "support/Error.h"
#include "support/MessageIds.h"
#include "support/MessageText.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {
constexpr std::string_view File = "PasswordGenerator";
}  // namespace

PasswordGenerator::PasswordGenerator(GeneratorHooks generatorHooks) : hooks(std::move(generatorHooks)) {
    BuildMultiVariants();
    word.reserve(static_cast<std::size_t>(MaxPasswordLength) + 3);
}

PasswordGenerator::~PasswordGenerator() {
    // The compiled elements go before the pools (the state member is destroyed last).
    elements.clear();
}

// The guard is declared before the compiler, so it is destroyed after it: ActiveCharSets gets its
// old contents back last, also when compiling throws. The returned vector is copied out before the
// compiler's destructor clears its own.
std::vector<TEBasePtr> PasswordGenerator::CompileStandalone(std::u16string_view pattern,
                                                            std::u16string_view exclusionText) {
    if (pattern.empty()) return {};
    const auto saved = ActiveCharSets;
    struct Restore {
        const std::array<std::u16string, ClassCount>& saved;
        ~Restore() { ActiveCharSets = saved; }
    } restore{saved};
    PasswordGenerator compiler{NoPools{}};
    compiler.SetExclusion(exclusionText);
    compiler.CompilePattern(pattern);
    return compiler.elements;
}

void PasswordGenerator::SetExclusion(std::u16string_view text) {
    exclusion.assign(text);
    excluded.clear();
    // Steps by whole characters, so a surrogate pair becomes one entry and is never excluded by
    // halves.
    for (std::size_t i = 0; i < exclusion.size();) {
        int units = 1;
        excluded.push_back(CharacterAt(exclusion, i, units));
        i += static_cast<std::size_t>(units);
    }
    // IsExcluded searches this by bisection, which needs sorted order.
    std::sort(excluded.begin(), excluded.end());
    PrepareCharSets();
}

void PasswordGenerator::PrepareCharSets() {
    // The class sets are ASCII, so comparing code units finds exactly the excluded characters.
    for (std::size_t c = 0; c < ClassCount; ++c) {
        std::u16string& set = ActiveCharSets[c];
        // Starts from the full class set each time, so earlier exclusions do not add up. A
        // character repeated in the exclusion is simply not found the second time.
        set.assign(ClassCharSets[c]);
        for (const char16_t x : exclusion)
            if (const auto at = set.find(x); at != std::u16string::npos) set.erase(at, 1);
    }
}

void PasswordGenerator::ShuffleElements() {
    CryptoRandomizer* const random = RandomPools[PoolShuffle];
    if (random == nullptr) AssertFailed(File, 1149);
    // Fisher-Yates from the end: with 3 elements, slot 2 swaps with one of 0 to 2, then slot 1
    // with one of 0 to 1. Both bounds of Draw are inclusive; none or one element draws nothing.
    for (std::size_t i = elements.size(); i-- > 1;) {
        const std::uint32_t j = random->Draw(0, static_cast<std::uint32_t>(i));
        if (j != i) elements[i].swap(elements[j]);
    }
}

// Rounds down: index 2 of 3 gives 66. The count must not be 0.
int ProgressPercent(unsigned index, unsigned count) {
    // Truncated from an extended-precision quotient, division first.
    const long double quotient = static_cast<long double>(index) / static_cast<long double>(count);
    return static_cast<int>(quotient * 100.0L);
}

std::u16string PatternCutText(int limit) {
    return FormatText(CountedText(TextId::MaxPasswordLength, limit), {ToU16(limit)});
}

std::u16string PasswordGenerator::GenerateByPattern(std::u16string_view pattern,
                                                    std::u16string_view exclusionText, bool shuffle,
                                                    StringList* list, unsigned count) {
    // Cleared before the empty check, so an empty pattern also leaves an empty list.
    if (list) ClearList(*list);
    if (pattern.empty()) return {};
    SetExclusion(exclusionText);
    CompilePattern(pattern);
    std::u16string password;
    RunBatch(
        list, count,
        [&](std::u16string& out) {
            // Reorders the compiled elements in place, afresh for each password, without compiling
            // again.
            if (shuffle) ShuffleElements();
            // Every element gives at most one character (two code units), and there are at most
            // MaxPasswordLength.
            char16_t* end = buffer.data();
            for (const TEBasePtr& element : elements) end = element->GenerateTo(end);
            out.assign(buffer.data(), end);
        },
        password);
    if (list) return {};
    return password;
}

std::u16string PasswordGenerator::GenerateSimple(const SimpleConfig& config, StringList* list,
                                                 unsigned count) {
    const std::u16string pattern = SimplePattern(config);
    if (pattern.empty()) {
        // GenerateByPattern is not reached here, so the list is emptied on this path too.
        if (list) ClearList(*list);
        return {};
    }
    return GenerateByPattern(pattern, config.exclusion, true, list, count);
}

std::u16string PasswordGenerator::GenerateSimple(int length, bool useLower, bool useUpper, bool useDigits,
                                                 bool useSpecial, std::u16string_view exclusionText,
                                                 StringList* list, unsigned count) {
    return GenerateSimple(
        SimpleConfig{length, useLower, useUpper, useDigits, useSpecial, std::u16string(exclusionText)}, list,
        count);
}

}  // namespace kw
