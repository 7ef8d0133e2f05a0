#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/PassphraseOptions.h"
#include "support/PronounceableCase.h"

namespace kw::cli {

enum class Command { Simple, Pattern, Pronounceable, Passphrase, Help, Version };

struct Options {
    Command command = Command::Help;
    int length = 8;
    std::string classes = "aAd$";
    std::string exclusion;
    unsigned count = 1;
    std::string outputFile;  // empty: standard output
    std::string pattern;
    bool shuffle = false;
    bool explain = false;
    bool entropy = false;  // print the entropy of one password and generate nothing
    kw::PronounceableCase caseMode = kw::Lower;
    bool substitute = false;
    bool multiSubstitute = false;
    int words = 6;
    std::string separator = " ";  // UTF-8, one character or none
    kw::PassphraseCase wordCase = kw::PassphraseLower;
    bool digit = false;
    // --bits: the length (or word count) is the smallest whose entropy reaches this many bits.
    std::optional<int> bits;
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line naming the problem when options is empty
};

ParseResult ParseArguments(const std::vector<std::string>& args);

extern const char* const UsageText;

}  // namespace kw::cli
