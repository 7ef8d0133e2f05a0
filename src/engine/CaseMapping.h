#pragma once

// Letter case for passphrase words: Unicode's one-to-one upper-case and title-case mappings
// (tools/passphrase/make_case_table.py). A character without such a mapping (a kana, a Chinese character,
// the German sharp s) keeps its form, and no character changes its length in UTF-16 code units.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kw {

char32_t UpperCaseOf(char32_t c);
char32_t TitleCaseOf(char32_t c);

// Puts the word text[start ...] in a passphrase case: PassphraseTitle changes its first character,
// PassphraseUpper every character, any other case nothing.
void ApplyPassphraseCase(std::u16string& text, std::size_t start, int wordCase);

// The table the lookups above read (generated/CaseMapping.cpp): code points first, first + stride, ...
// (count of them) map to themselves plus the offsets. Ascending by first; no two runs interleave.
struct CaseRun {
    char32_t first;
    std::uint16_t count;
    std::uint8_t stride;
    std::int32_t upper;
    std::int32_t title;
};
extern const CaseRun CaseRuns[];
extern const int CaseRunCount;

}  // namespace kw
