#pragma once

// The password rules of a web site, in the language browsers and password managers share:
//   minlength: 8; maxlength: 16; max-consecutive: 2; required: lower; required: upper, digit;
//   required: [!#$%]; allowed: special;
// parsed strictly into an immutable description. A rules text that does not follow the language gives an
// error with its position instead of rules: a typo must never turn into a password the site refuses.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// A set of printable ASCII characters ('!' ... '~'). The space is never a member: a site trims it and a
// person cannot see it, so no class puts it into a password.
class AsciiSet {
public:
    static constexpr char16_t First = u'!';
    static constexpr char16_t Last = u'~';

    static bool Printable(char16_t c) { return c >= First && c <= Last; }
    bool Has(char16_t c) const { return Printable(c) && ((bits_[c >> 6] >> (c & 63)) & 1) != 0; }
    void Add(char16_t c) {
        if (Printable(c)) bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
    }
    void Remove(char16_t c) {
        if (Printable(c)) bits_[c >> 6] &= ~(std::uint64_t{1} << (c & 63));
    }
    AsciiSet& operator|=(const AsciiSet& other) {
        bits_[0] |= other.bits_[0];
        bits_[1] |= other.bits_[1];
        return *this;
    }
    int Size() const { return std::popcount(bits_[0]) + std::popcount(bits_[1]); }
    bool Empty() const { return (bits_[0] | bits_[1]) == 0; }
    // The members in ascending order.
    std::u16string Characters() const;
    friend bool operator==(const AsciiSet&, const AsciiSet&) = default;

private:
    std::uint64_t bits_[2] = {0, 0};
};

// One `required` property: a password needs a character of these, one of its own (two `required: digit`
// need two digits).
struct SiteRequirement {
    AsciiSet characters;
    std::u16string text;  // its classes as the rules write them, e.g. "lower, upper"
};

enum class SiteRulesErrorKind {
    ExpectedProperty,  // something other than a property name where one begins
    UnknownProperty,
    MissingColon,      // a property name not followed by ':'
    MissingSemicolon,  // a property's value not followed by ';' (or a class by ',')
    ExpectedNumber,    // nothing after "minlength:" and the like
    NotWholeNumber,    // "8.5", "-3", "eight"
    NumberTooLarge,    // above 2147483647
    ExpectedClass,     // nothing after "required:" or after a ','
    UnknownClass,
    UnterminatedSet,  // '[' without its ']'
    EmptySet,         // "[]"
    MisplacedDash,    // '-' in a set other than as its first character
};

struct SiteRulesError {
    SiteRulesErrorKind kind = SiteRulesErrorKind::ExpectedProperty;
    int position = 0;        // 1-based index of the code unit where the error is found
    std::u16string message;  // in English, without the position, e.g. "unknown property 'minlenght'"
};

struct SiteRulesParse;

class SiteRules {
public:
    // Blanks (space, tab, CR, LF) may stand around anything; property and class names are case-insensitive.
    // Classes: upper, lower, digit, special (the printable non-alphanumeric ASCII), ascii-printable and
    // unicode (both all printable ASCII), and sets "[...]" in which '-' may only come first and ']' only
    // last, as "]]". No class holds the space; a set's characters outside printable ASCII are left out of
    // it too (never drawn) and listed in Ignored(). Repeated minlength keeps the largest value, maxlength and
    // max-consecutive the smallest; `allowed` properties add up; every required character is allowed, and
    // with neither property all printable ASCII is.
    static SiteRulesParse Parse(std::u16string_view text);

    const std::u16string& Text() const { return text_; }
    std::optional<int> MinLength() const { return minLength_; }
    std::optional<int> MaxLength() const { return maxLength_; }
    std::optional<int> MaxConsecutive() const { return maxConsecutive_; }
    const std::vector<SiteRequirement>& Requirements() const { return requirements_; }
    // Every character a password may hold (the required ones included).
    const AsciiSet& Allowed() const { return allowed_; }
    // Characters of the sets that are not printable ASCII, in the order they appear (each once).
    const std::u16string& Ignored() const { return ignored_; }

private:
    friend class SiteRulesParser;
    SiteRules() = default;

    std::u16string text_;
    std::optional<int> minLength_;
    std::optional<int> maxLength_;
    std::optional<int> maxConsecutive_;
    std::vector<SiteRequirement> requirements_;
    AsciiSet allowed_;
    std::u16string ignored_;
};

// The outcome of parsing: the rules, or the first error.
struct SiteRulesParse {
    std::optional<SiteRules> rules;
    SiteRulesError error;  // when there are no rules
};

}  // namespace kw
