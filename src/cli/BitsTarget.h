#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/CliOptions.h"
#include "engine/Entropy.h"

namespace kw::cli {

struct LengthChoice {
    int length = 0;
    EntropyResult entropy;
};

// The smallest length in 1 ... max whose figure (exact, or a proven lower bound) is at least `bits`.
// `cap` is a proven bound of the figure per unit of length (figure(k) <= k * cap), so the lengths below
// bits / cap are never looked at.
std::optional<LengthChoice> SmallestLengthFor(double bits, int max, double cap,
                                              const std::function<EntropyResult(int)>& entropyAt);

// The simple method's parameters in the options: the -c letters are the pattern's class placeholders.
SimpleConfig SimpleConfigOf(const Options& options);

// The entropy of one password of the options, as --entropy prints it.
EntropyResult EntropyOfOptions(const Options& options);

// For --bits: sets the length (or the number of words) of `options` to the smallest that reaches the
// target and returns the line that says so, or returns nothing and the reason in `error` when no length
// up to the largest does.
std::optional<std::string> ApplyBitsTarget(Options& options, std::string& error);

}  // namespace kw::cli
