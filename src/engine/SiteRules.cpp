#include "engine/SiteRules.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "support/StringHelpers.h"

namespace kw {

std::u16string AsciiSet::Characters() const {
    std::u16string characters;
    for (char16_t c = First; c <= Last; ++c)
        if (Has(c)) characters += c;
    return characters;
}

namespace {

enum class Property { MinLength, MaxLength, MaxConsecutive, Required, Allowed };

struct Named {
    std::u16string_view name;
    int value;
};

constexpr std::array<Named, 5> Properties = {{
    {u"minlength", static_cast<int>(Property::MinLength)},
    {u"maxlength", static_cast<int>(Property::MaxLength)},
    {u"max-consecutive", static_cast<int>(Property::MaxConsecutive)},
    {u"required", static_cast<int>(Property::Required)},
    {u"allowed", static_cast<int>(Property::Allowed)},
}};

enum class Class { Upper, Lower, Digit, Special, Printable };

constexpr std::array<Named, 6> Classes = {{
    {u"upper", static_cast<int>(Class::Upper)},
    {u"lower", static_cast<int>(Class::Lower)},
    {u"digit", static_cast<int>(Class::Digit)},
    {u"special", static_cast<int>(Class::Special)},
    {u"ascii-printable", static_cast<int>(Class::Printable)},
    {u"unicode", static_cast<int>(Class::Printable)},
}};

template <std::size_t N>
int Lookup(const std::array<Named, N>& table, std::u16string_view word) {
    for (const Named& entry : table)
        if (EqualsIgnoreAsciiCase(entry.name, word)) return entry.value;
    return -1;
}

AsciiSet ClassSet(Class c) {
    AsciiSet set;
    for (char16_t ch = AsciiSet::First; ch <= AsciiSet::Last; ++ch) {
        const bool upper = ch >= u'A' && ch <= u'Z';
        const bool lower = ch >= u'a' && ch <= u'z';
        const bool digit = ch >= u'0' && ch <= u'9';
        const bool in = c == Class::Upper     ? upper
                        : c == Class::Lower   ? lower
                        : c == Class::Digit   ? digit
                        : c == Class::Special ? !(upper || lower || digit)
                                              : true;
        if (in) set.Add(ch);
    }
    return set;
}

bool IsRulesBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// What ends a word: a blank or a character of the language's syntax.
bool EndsWord(char16_t c) {
    return IsRulesBlank(c) || c == u':' || c == u';' || c == u',' || c == u'[' || c == u']';
}

std::u16string Quoted(std::u16string_view word) {
    return u"'" + std::u16string(word) + u"'";
}

}  // namespace

class SiteRulesParser {
public:
    explicit SiteRulesParser(std::u16string_view source) : text(source) { rules.text_.assign(source); }

    SiteRulesParse Run() {
        bool anyClassProperty = false;
        AsciiSet allowed;
        while (true) {
            SkipBlanks();
            if (AtEnd()) break;
            if (text[pos] == u';') {  // an empty property
                ++pos;
                continue;
            }
            const std::size_t nameStart = pos;
            const std::u16string_view name = Word();
            if (name.empty())
                return Fail(SiteRulesErrorKind::ExpectedProperty, pos,
                            u"expected a property name (minlength, maxlength, max-consecutive, required or "
                            u"allowed)");
            const int property = Lookup(Properties, name);
            if (property < 0)
                return Fail(SiteRulesErrorKind::UnknownProperty, nameStart,
                            u"unknown property " + Quoted(name));
            SkipBlanks();
            if (AtEnd() || text[pos] != u':')
                return Fail(SiteRulesErrorKind::MissingColon, pos, u"expected ':' after " + Quoted(name));
            ++pos;
            SkipBlanks();

            std::u16string_view last;  // the value's last word, for the message below
            switch (static_cast<Property>(property)) {
                case Property::MinLength:
                case Property::MaxLength:
                case Property::MaxConsecutive: {
                    const std::optional<int> number = Number(name);
                    if (!number) return Failed();
                    std::optional<int>& field =
                        property == static_cast<int>(Property::MinLength)   ? rules.minLength_
                        : property == static_cast<int>(Property::MaxLength) ? rules.maxLength_
                                                                            : rules.maxConsecutive_;
                    const bool largest = property == static_cast<int>(Property::MinLength);
                    field = !field    ? *number
                            : largest ? std::max(*field, *number)
                                      : std::min(*field, *number);
                    last = name;
                    break;
                }
                case Property::Required:
                case Property::Allowed: {
                    const std::size_t valueStart = pos;
                    AsciiSet set;
                    if (!ClassList(set, last)) return Failed();
                    anyClassProperty = true;
                    if (property == static_cast<int>(Property::Required)) {
                        std::u16string_view source = text.substr(valueStart, pos - valueStart);
                        while (!source.empty() && IsRulesBlank(source.back())) source.remove_suffix(1);
                        rules.requirements_.push_back({set, std::u16string(source)});
                    }
                    allowed |= set;
                    break;
                }
            }
            SkipBlanks();
            if (AtEnd()) break;
            if (text[pos] != u';') {
                const bool classes = property == static_cast<int>(Property::Required) ||
                                     property == static_cast<int>(Property::Allowed);
                return Fail(SiteRulesErrorKind::MissingSemicolon, pos,
                            classes ? u"expected ',' or ';' after " + Quoted(last)
                                    : u"expected ';' after the value of " + Quoted(last));
            }
            ++pos;
        }
        rules.allowed_ = anyClassProperty ? allowed : ClassSet(Class::Printable);
        return {std::move(rules), {}};
    }

private:
    bool AtEnd() const { return pos >= text.size(); }
    void SkipBlanks() {
        while (!AtEnd() && IsRulesBlank(text[pos])) ++pos;
    }
    std::u16string_view Word() {
        const std::size_t start = pos;
        while (!AtEnd() && !EndsWord(text[pos])) ++pos;
        return text.substr(start, pos - start);
    }

    SiteRulesParse Fail(SiteRulesErrorKind kind, std::size_t at, std::u16string message) {
        error = {kind, static_cast<int>(at) + 1, std::move(message)};
        return Failed();
    }
    SiteRulesParse Failed() { return {std::nullopt, error}; }
    bool Error(SiteRulesErrorKind kind, std::size_t at, std::u16string message) {
        error = {kind, static_cast<int>(at) + 1, std::move(message)};
        return false;
    }

    std::optional<int> Number(std::u16string_view property) {
        const std::size_t start = pos;
        const std::u16string_view word = Word();
        if (word.empty()) {
            Error(SiteRulesErrorKind::ExpectedNumber, start,
                  u"expected a whole number after " + Quoted(std::u16string(property) + u":"));
            return std::nullopt;
        }
        std::int64_t value = 0;
        for (const char16_t c : word) {
            if (c < u'0' || c > u'9') {
                Error(SiteRulesErrorKind::NotWholeNumber, start, Quoted(word) + u" is not a whole number");
                return std::nullopt;
            }
            value = std::min<std::int64_t>(value * 10 + (c - u'0'), std::int64_t{1} << 40);
        }
        if (value > 2147483647) {
            Error(SiteRulesErrorKind::NumberTooLarge, start, Quoted(word) + u" is too large");
            return std::nullopt;
        }
        return static_cast<int>(value);
    }

    // One or more classes separated by ','; `last` is the last one as written.
    bool ClassList(AsciiSet& set, std::u16string_view& last) {
        while (true) {
            const std::size_t start = pos;
            if (!AtEnd() && text[pos] == u'[') {
                if (!Set(set)) return false;
            } else {
                const std::u16string_view word = Word();
                if (word.empty())
                    return Error(
                        SiteRulesErrorKind::ExpectedClass, start,
                        u"expected a class (upper, lower, digit, special, ascii-printable, unicode) or "
                        u"a set of characters in [ ]");
                const int c = Lookup(Classes, word);
                if (c < 0)
                    return Error(SiteRulesErrorKind::UnknownClass, start, u"unknown class " + Quoted(word));
                set |= ClassSet(static_cast<Class>(c));
            }
            last = text.substr(start, pos - start);
            SkipBlanks();
            if (AtEnd() || text[pos] != u',') return true;
            ++pos;
            SkipBlanks();
        }
    }

    bool Set(AsciiSet& set) {
        const std::size_t open = pos++;
        bool any = false;
        if (!AtEnd() && text[pos] == u'-') {
            set.Add(u'-');
            any = true;
            ++pos;
        }
        while (true) {
            if (AtEnd())
                return Error(SiteRulesErrorKind::UnterminatedSet, open,
                             u"the set opened here has no closing ']'");
            const char16_t c = text[pos];
            if (c == u']') {
                if (pos + 1 < text.size() && text[pos + 1] == u']') {  // "]]": a ']' ends the set
                    set.Add(u']');
                    pos += 2;
                    return true;
                }
                ++pos;
                if (!any) return Error(SiteRulesErrorKind::EmptySet, open, u"the set has no character");
                return true;
            }
            if (c == u'-')
                return Error(SiteRulesErrorKind::MisplacedDash, pos,
                             u"'-' may only be the first character of a set");
            any = true;
            if (AsciiSet::Printable(c)) {
                set.Add(c);
                ++pos;
            } else if (c == u' ') {
                ++pos;
            } else {
                int units = 1;
                CharacterAt(text, pos, units);
                const std::u16string_view character = text.substr(pos, static_cast<std::size_t>(units));
                if (rules.ignored_.find(character) == std::u16string::npos) rules.ignored_ += character;
                pos += static_cast<std::size_t>(units);
            }
        }
    }

    std::u16string_view text;
    std::size_t pos = 0;
    SiteRules rules;
    SiteRulesError error;
};

SiteRulesParse SiteRules::Parse(std::u16string_view text) {
    return SiteRulesParser(text).Run();
}

}  // namespace kw
