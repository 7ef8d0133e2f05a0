#pragma once

// The password rules of a web site, in the language browsers and password managers share:
//   minlength: 8; maxlength: 16; max-consecutive: 2; required: lower; required: upper, digit;
//   required: [!#$%]; allowed: special;
// parsed into an immutable description, in one of two readings. Rules a person types are read strictly:
// a text that does not follow the language gives an error with its position instead of rules, because a
// typo must never turn into a password the site refuses. Rules a web page or the site file gives are read
// the way browsers read them (what they drop is dropped, with a warning that says so), because that
// reading is the one the page's authors checked against. docs/site-rules.md lists every difference.

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// A set of printable ASCII characters (' ' ... '~'). No class puts the space into it: a site trims it and a
// person cannot see it. Only a set that names the space alone ("[ ]") makes it a member.
class AsciiSet {
public:
    static constexpr char16_t First = u' ';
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

enum class SiteRulesReading {
    Typed,  // a person's own rules: anything outside the language is an error
    Page,   // a page's passwordrules or the site file: read as browsers read them
};

// What the page reading dropped or read differently from what was written.
enum class SiteRulesWarningKind {
    EmptyValue,        // "required: ;": the property is dropped
    ZeroNumber,        // "maxlength: 0": browsers read 0 as no value
    PropertyDropped,   // a property whose value breaks off at ';' or the end (a trailing ',', a blank
                       // after a number, a missing ':' or a set without its ']')
    RestIgnored,       // something other than a property name where one begins: the rest is dropped
    AllIgnored,        // an error browsers give up on: the whole rules are dropped
    DashIgnored,       // a '-' in a set other than as its first character
    EmptyRequirement,  // a requirement without a character (an empty set, or only non-ASCII ones)
};

struct SiteRulesWarning {
    SiteRulesWarningKind kind = SiteRulesWarningKind::EmptyValue;
    int position = 0;        // 1-based index of the code unit it is about
    std::u16string message;  // in English, without the position
};

struct SiteRulesError {
    SiteRulesErrorKind kind = SiteRulesErrorKind::ExpectedProperty;
    int position = 0;        // 1-based index of the code unit where the error is found
    std::u16string message;  // in English, without the position, e.g. "unknown property 'minlenght'"
};

struct SiteRulesParse;

// Why characters the rules allow are never drawn, in English.
inline constexpr std::string_view LeftOutSpace =
    "the space is never drawn beside other characters: sites trim it and a person cannot see it";
inline constexpr std::string_view LeftOutNonAscii =
    "characters outside printable ASCII are never drawn: a password without them is still accepted";

class SiteRules {
public:
    // Blanks (space, tab, form feed, CR, LF) may stand around anything; property and class names are
    // case-insensitive. Classes: upper, lower, digit, special (the printable non-alphanumeric ASCII),
    // ascii-printable and unicode (both all printable ASCII), and sets "[...]" in which '-' may only come
    // first and ']' only last, as "]]". No class holds the space, nor does a set that names other
    // characters beside it (SpaceLeftOut() says so); a set's characters outside printable ASCII are left
    // out too (never drawn) and listed in Ignored(). Repeated minlength keeps the largest value, maxlength
    // and max-consecutive the smallest; `allowed` properties add up; every required character is allowed,
    // and with neither property all printable ASCII is.
    // The page reading always gives rules (all of them dropped, at worst) and warnings for what it dropped.
    static SiteRulesParse Parse(std::u16string_view text, SiteRulesReading reading = SiteRulesReading::Typed);

    const std::u16string& Text() const { return text_; }
    std::optional<int> MinLength() const { return minLength_; }
    std::optional<int> MaxLength() const { return maxLength_; }
    std::optional<int> MaxConsecutive() const { return maxConsecutive_; }
    const std::vector<SiteRequirement>& Requirements() const { return requirements_; }
    // Every character a password may hold (the required ones included).
    const AsciiSet& Allowed() const { return allowed_; }
    // Characters of the sets that are not printable ASCII, in the order they appear (each once).
    const std::u16string& Ignored() const { return ignored_; }
    // A set named the space beside other characters: it is left out, like every class's space.
    bool SpaceLeftOut() const { return spaceLeftOut_; }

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
    bool spaceLeftOut_ = false;
};

// The outcome of parsing: the rules, or the first error (typed reading only); what was dropped.
struct SiteRulesParse {
    std::optional<SiteRules> rules;
    SiteRulesError error;  // when there are no rules
    std::vector<SiteRulesWarning> warnings;
};

}  // namespace kw
