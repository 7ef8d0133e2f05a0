/*
 * Makes passwords by drawing characters one by one from an alphabet with a random source opened in
 * the constructor. The public methods choose the alphabet and the length, then leave the work to
 * Draw, which throws if the source cannot deliver. Their list and count parameters are not read,
 * so a call gives one password as its return value.
 */
#include "ui/standin/PasswordGenerator.h"

#include <cstdint>

#include "support/Error.h"
#include "support/Texts.h"

namespace kw {

PasswordGenerator::PasswordGenerator(GeneratorHost* host) : host_(host), source_(OpenRandomSource()) {
    // Throwing here lets Draw use source_ without a null check.
    if (!source_) throw Exception(Text(5001));
}

std::u16string PasswordGenerator::Draw(std::u16string_view alphabet, int length) {
    std::u16string out;
    // Must come before the loop, where the remainder by an alphabet size of zero would be
    // undefined.
    if (alphabet.empty()) return out;
    for (int i = 0; i < length; ++i) {
        std::uint8_t byte = 0;
        if (!source_->Fill(&byte, 1)) throw Exception(Text(5002));
        out.push_back(alphabet[byte % alphabet.size()]);
    }
    return out;
}

std::u16string PasswordGenerator::GenerateSimple(int length, bool lower, bool upper, bool digits, bool special,
                                                 std::u16string_view exclusion, StringList*, unsigned) {
    std::u16string alphabet;
    if (lower) alphabet += u"abcdefghijklmnopqrstuvwxyz";
    if (upper) alphabet += u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (digits) alphabet += u"0123456789";
    if (special) alphabet += u"!@#$%^&*()_+-=[]{};:,.<>/?";
    std::u16string kept;
    // If the exclusion removes everything, or no class is chosen, kept is empty and so is the
    // password.
    for (char16_t c : alphabet)
        if (exclusion.find(c) == std::u16string_view::npos) kept.push_back(c);
    return Draw(kept, length);
}

std::u16string PasswordGenerator::GenerateByPattern(std::u16string_view pattern, std::u16string_view, bool,
                                                    StringList*, unsigned) {
    return Draw(u"abcdefghijklmnopqrstuvwxyz0123456789", static_cast<int>(pattern.size()));
}

std::u16string PasswordGenerator::GeneratePronounceable(int length, int caseMode, bool, bool, StringList*,
                                                        unsigned) {
    return Draw(caseMode == 1 ? u"BCDFGHKLMNPRSTVAEIOU" : u"bcdfghklmnprstvaeiou", length);
}

}  // namespace kw
