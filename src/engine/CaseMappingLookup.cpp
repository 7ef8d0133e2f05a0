// Looking characters up in the case table (generated/CaseMapping.cpp).

#include "engine/CaseMapping.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "support/PassphraseOptions.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

std::int32_t OffsetOf(char32_t c, std::int32_t CaseRun::*which) {
    const std::span<const CaseRun> runs(CaseRuns, static_cast<std::size_t>(CaseRunCount));
    // Finds the first run starting after c; since the table ascends and runs do not interleave,
    // only the run before it can hold c.
    const auto next = std::upper_bound(runs.begin(), runs.end(), c,
                                       [](char32_t value, const CaseRun& r) { return value < r.first; });
    if (next == runs.begin()) return 0;
    const CaseRun& run = *std::prev(next);
    const char32_t offset = c - run.first;
    // A run with first 0x100, stride 2 and count 3 holds 0x100, 0x102 and 0x104: 0x101 fails the
    // remainder test, and 0x106 gives index 3, past the end.
    if (offset % run.stride != 0 || offset / run.stride >= run.count) return 0;
    return run.*which;
}

// Writes c over the units at text[at], which held a character of the same length.
void Put(std::u16string& text, std::size_t at, char32_t c) {
    // Beyond 16 bits a surrogate pair is written: U+10400 becomes 0xD801, 0xDC00.
    if (c > 0xFFFF) {
        text[at] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        text[at + 1] = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        text[at] = static_cast<char16_t>(c);
    }
}

}  // namespace

char32_t UpperCaseOf(char32_t c) {
    if (c < 0x80) return AsciiUpper(static_cast<char16_t>(c));  // most words are ASCII
    // The sum is signed because an offset may be negative; a character in no run gets 0 and stays
    // itself.
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + OffsetOf(c, &CaseRun::upper));
}

char32_t TitleCaseOf(char32_t c) {
    if (c < 0x80) return AsciiUpper(static_cast<char16_t>(c));
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + OffsetOf(c, &CaseRun::title));
}

void ApplyPassphraseCase(std::u16string& text, std::size_t start, int wordCase) {
    if (wordCase != PassphraseTitle && wordCase != PassphraseUpper) return;
    for (std::size_t at = start; at < text.size();) {
        int units = 1;
        const char32_t c = CharacterAt(text, at, units);
        Put(text, at, wordCase == PassphraseUpper ? UpperCaseOf(c) : TitleCaseOf(c));
        if (wordCase == PassphraseTitle) return;
        // Put keeps the character's length, so the units counted before the change still lead to
        // the next character.
        at += static_cast<std::size_t>(units);
    }
}

}  // namespace kw
