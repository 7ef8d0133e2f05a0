#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GeneratorHooks.h"
#include "engine/PasswordGeneratorState.h"
#include "engine/PatternElements.h"
#include "engine/SimpleMethod.h"
#include "support/Defaults.h"
#include "support/Limits.h"  // MaxPasswordLength
#include "support/PassphraseOptions.h"
#include "support/PronounceableCase.h"
#include "support/WordList.h"

namespace kw {

class BigUnsigned;
class SitePasswords;
class SiteRules;

// The generation engine. It owns the process-wide state (the bank of random pools, ActiveCharSets)
// for its whole life, so one instance exists at a time: creating a second one while the first lives
// raises the program's exception and leaves the first untouched. Each operation makes one password,
// or fills `list` with `count` passwords and returns "".
class PasswordGenerator {
public:
    struct CustomPos {
        int open;
        int close;
    };
    struct CountPos {
        int open;
        int close;
        std::uint32_t times;
    };

    explicit PasswordGenerator(GeneratorHooks hooks = {});
    ~PasswordGenerator();
    PasswordGenerator(const PasswordGenerator&) = delete;
    PasswordGenerator& operator=(const PasswordGenerator&) = delete;

    // The pattern SimplePattern(config) makes, shuffled; "" (and an empty list) when it makes none.
    std::u16string GenerateSimple(const SimpleConfig& config, StringList* list = nullptr, unsigned count = 0);
    std::u16string GenerateSimple(int length, bool useLower, bool useUpper, bool useDigits, bool useSpecial,
                                  std::u16string_view exclusion, StringList* list = nullptr,
                                  unsigned count = 0);
    std::u16string GenerateByPattern(std::u16string_view pattern, std::u16string_view exclusion, bool shuffle,
                                     StringList* list = nullptr, unsigned count = 0);
    std::u16string GeneratePronounceable(int length, int caseMode, bool useSubstitution,
                                         bool multiSubstitution, StringList* list = nullptr,
                                         unsigned count = 0);
    // Words of the EFF large word list; "" (and an empty list) when the options are out of range.
    std::u16string GeneratePassphrase(const PassphraseOptions& options, StringList* list = nullptr,
                                      unsigned count = 0);
    // Passwords of `length` that the rules accept, without the excluded characters, each valid one equally
    // likely; "" (and an empty list) when SitePasswords::WhyNothingToDraw finds a reason.
    std::u16string GenerateSiteRules(const SiteRules& rules, int length, std::u16string_view exclusion,
                                     StringList* list = nullptr, unsigned count = 0);
    // The same from rules already prepared and counted: `valid` is the number of valid passwords of
    // `length`, for which passwords.WhyNothingToDraw found no reason.
    std::u16string GenerateSiteRules(const SitePasswords& passwords, int length, const BigUnsigned& valid,
                                     StringList* list = nullptr, unsigned count = 0);

    // Compiles a non-empty pattern into `elements` with the current exclusion (and ActiveCharSets).
    void CompilePattern(std::u16string_view pattern);
    void SetExclusion(std::u16string_view text);  // stores the exclusion and prepares ActiveCharSets

    // One attempt at a lower-case pronounceable word of exactly `length` letters; "" when it fails.
    std::u16string BuildPronounceableWord(int length);
    void MixCase(std::u16string& text);
    // The source text, " = " and its look-alike form.
    std::u16string ApplySubstitution(std::u16string_view text, bool multiSubstitution);
    // One replacement character for the letter, or 0 when it has none.
    char16_t SubstituteSingle(char16_t letter);
    // One variant that fits the budget, or "".
    std::u16string_view SubstituteMulti(char16_t letter, int budget);

    const std::vector<TEBasePtr>& Elements() const { return elements; }

    // Compiles a pattern with an exclusion as a generation run would, without a pool bank or a window
    // (no warning box; more than MaxPasswordLength elements are cut to that many). ActiveCharSets is restored
    // afterwards, so this may run beside a live generator, on the same thread.
    static std::vector<TEBasePtr> CompileStandalone(std::u16string_view pattern,
                                                    std::u16string_view exclusion);
    const std::array<std::vector<std::u16string>, 26>& MultiVariantLists() const { return MultiVariants; }

    // True while a run is in progress.
    bool Running() const { return running; }

private:
    struct NoPools {};
    explicit PasswordGenerator(NoPools) : state(std::nullopt) {}

    bool BuildWord(int length);  // BuildPronounceableWord into `word`
    void BuildPassphrase(const PassphraseOptions& options, const WordList& words, std::u16string& out);
    void InsertDigit(std::u16string& text);
    void PrepareCharSets();
    void BuildMultiVariants();
    void ShuffleElements();
    template <typename MakeOne>
    void RunBatch(StringList* list, unsigned count, MakeOne&& makeOne, std::u16string& last);
    void Report(const RunProgress& progress) const {
        if (hooks.progress) hooks.progress(progress);
    }

    // Compiler stages; positions are 1-based indexes into the working text.
    void MarkEscapes(std::u16string& text);
    void MatchBraces(const std::u16string& text);
    void ParseRepeats(const std::u16string& text);
    void ApplyRepeats(std::u16string& text);
    void BuildElements(const std::u16string& text);
    void ParseElements(const std::u16string& text, int offset, int length, std::vector<TEBasePtr>& out);
    bool IsExcluded(char32_t ch) const { return std::binary_search(excluded.begin(), excluded.end(), ch); }
    bool IsEscaped(int p) const { return p >= 0 && p < static_cast<int>(literal.size()) && literal[p] != 0; }
    void MarkLiteral(int p) { literal[static_cast<std::size_t>(p)] = 1; }
    bool HasEscapeIn(int a, int b) const;

    GeneratorHooks hooks;
    // Written by RunBatch alone: set when a run starts, cleared when the should-stop hook asks for the end
    // (the loop goes on only while it is set) and when the run ends.
    bool running = false;
    // Owns the pools and ActiveCharSets; empty for a compiler without a pool bank. Before the members
    // that draw: the pools are built first and go last.
    std::optional<EngineState> state{std::in_place};
    std::vector<CustomPos> customPositions;
    std::vector<CountPos> countPositions;
    std::vector<char> literal;  // literal[p]: position p of the working text is literal (escaped)
    std::vector<int> countAt;   // position -> index into countPositions of the repeat opening there, or -1
    std::vector<int> customAt;  // position -> index into customPositions of the set opening there, or -1
    std::vector<TEBasePtr> elements;
    std::u16string exclusion;
    std::vector<char32_t> excluded;  // the characters of `exclusion`, sorted, a surrogate pair as one
    std::array<std::vector<std::u16string>, 26> MultiVariants;
    std::u16string word;  // the pronounceable word under construction, reused by every call
    // A pattern password under construction.
    std::array<char16_t, static_cast<std::size_t>(MaxPasswordLength) * MaxUnitsPerElement> buffer{};
};

// The single-character replacements of a letter (0 = A ... 25 = Z); empty when it has none.
std::u16string_view SingleSubstitutionsOf(int letter);

}  // namespace kw
