#pragma once

// Plural forms of the counting message texts.
//
// A text that counts something writes the words that change with the count as a group of forms,
// "{form|form|...}", in the order of its language's forms:
//   one | other         English, German, Italian, Spanish, Portuguese (one: 1); French (one: 0 and 1)
//   one | few | many    Czech (1 | 2-4 | else), Russian (…1 but not …11 | …2-…4 but not …12-…14 | else)
//   (one form)          Japanese, Chinese: they need no group
// "%d {repeated word dropped|repeated words dropped}." Every group of a text follows the same count; a
// group with fewer forms than its language gives uses its last one. Braces and bars mean nothing in a
// text that counts nothing, and a language file keeps its ids and format.

#include <cstdint>
#include <string>
#include <string_view>

namespace kw {

// How many forms a group gives in language `languageId` (a Windows language identifier; any sublanguage
// follows its primary language, an unknown one English).
int PluralFormCount(std::int32_t languageId);

// The index of the form that `count` takes in language `languageId`, below PluralFormCount; a negative
// count takes the form of its magnitude.
int PluralForm(std::int32_t languageId, long long count);

// `text` with every "{...|...}" group replaced by its form `form` (its last one when it has fewer). An
// unclosed brace and what follows it are kept as they are.
std::u16string ChoosePluralForm(std::u16string_view text, int form);

// `text` with its groups resolved for `count` in language `languageId`.
std::u16string PluralText(std::int32_t languageId, std::u16string_view text, long long count);

}  // namespace kw
