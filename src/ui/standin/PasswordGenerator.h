/*
 * Declares a generator whose three methods share one random source and one drawing routine. The
 * source is opened on construction and lives as long as the generator.
 */
#pragma once
// Stand-in until the engine lands on main: draws plain characters so the window can be exercised.

#include <memory>
#include <string>
#include <string_view>

#include "support/RandomSource.h"
#include "ui/standin/GeneratorHost.h"

namespace kw {

inline constexpr int MaxPasswordLength = 1024;

class PasswordGenerator {
public:
    explicit PasswordGenerator(GeneratorHost* host);

    std::u16string GenerateSimple(int length, bool lower, bool upper, bool digits, bool special,
                                  std::u16string_view exclusion, StringList* list, unsigned count);
    std::u16string GenerateByPattern(std::u16string_view pattern, std::u16string_view exclusion, bool shuffle,
                                     StringList* list, unsigned count);
    std::u16string GeneratePronounceable(int length, int caseMode, bool useSubstitution, bool multiSubstitution,
                                         StringList* list, unsigned count);

    bool running = false;

private:
    // Common last step of the three methods; an empty alphabet gives an empty string, a failing
    // source an exception.
    std::u16string Draw(std::u16string_view alphabet, int length);

    // A plain pointer that the generator does not delete.
    GeneratorHost* host_;
    // Not null once the constructor has returned, since it throws otherwise.
    std::unique_ptr<RandomSource> source_;
};

}  // namespace kw
