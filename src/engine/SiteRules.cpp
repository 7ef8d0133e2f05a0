/*
 * Turns the text of site rules into a SiteRules value, going once from left to right with no
 * backtracking beyond the current word. Run loops over the properties; ReadProperty looks up a
 * name and passes its value to Number, PageNumber or ClassList, and ClassList uses Set for the
 * bracketed sets. These share one cursor, `pos`, and one `error`: after a failure Run judges from
 * where the cursor was left whether the page reading loses one property or the whole text. The
 * typed reading ends at its first error, while the page reading always yields rules, with warnings
 * for what it left out.
 */
#include "engine/SiteRules.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "support/StringHelpers.h"

namespace kw {

// Ascending by character code, since the loop walks the range in order.
std::u16string AsciiSet::Characters() const {
    std::u16string characters;
    for (char16_t c = First; c <= Last; ++c)
        if (Has(c)) characters += c;
    return characters;
}

namespace {

enum class Property { MinLength, MaxLength, MaxConsecutive, Required, Allowed };

// The value is a plain int so that one Lookup serves both tables. Lookup returns -1 for "not
// found", so values must not be negative.
struct Named {
    std::u16string_view name;
    int value;
};

// Names must stay in lower case here: the page reading compares them exactly.
constexpr std::array<Named, 5> Properties = {{
    {u"minlength", static_cast<int>(Property::MinLength)},
    {u"maxlength", static_cast<int>(Property::MaxLength)},
    {u"max-consecutive", static_cast<int>(Property::MaxConsecutive)},
    {u"required", static_cast<int>(Property::Required)},
    {u"allowed", static_cast<int>(Property::Allowed)},
}};

enum class Class { Upper, Lower, Digit, Special, Printable };

// "unicode" gives the same set as "ascii-printable", so it adds no character beyond ASCII.
constexpr std::array<Named, 6> Classes = {{
    {u"upper", static_cast<int>(Class::Upper)},
    {u"lower", static_cast<int>(Class::Lower)},
    {u"digit", static_cast<int>(Class::Digit)},
    {u"special", static_cast<int>(Class::Special)},
    {u"ascii-printable", static_cast<int>(Class::Printable)},
    {u"unicode", static_cast<int>(Class::Printable)},
}};

// Compares without regard to ASCII case; -1 when the word is not in the table.
template <std::size_t N>
int Lookup(const std::array<Named, N>& table, std::u16string_view word) {
    for (const Named& entry : table)
        if (EqualsIgnoreAsciiCase(entry.name, word)) return entry.value;
    return -1;
}

// Special is whatever is left after letters and digits, so '_' and '!' are special. The space
// belongs to no class and can only come in through a set such as "[ ]".
AsciiSet ClassSet(Class c) {
    AsciiSet set;
    for (char16_t ch = u'!'; ch <= AsciiSet::Last; ++ch) {  // never the space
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

// Just these five characters; a no-break space, for one, is no blank and so does not end a word.
bool IsRulesBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\f' || c == u'\r' || c == u'\n';
}

// What ends a word: a blank or a character of the language's syntax.
bool EndsWord(char16_t c) {
    // '-' is not among them, so "max-consecutive" is read as one word.
    return IsRulesBlank(c) || c == u':' || c == u';' || c == u',' || c == u'[' || c == u']';
}

// Browsers read names as runs of these, and stop at anything else.
bool IsNameCharacter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-';
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::u16string Quoted(std::u16string_view word) {
    return u"'" + std::u16string(word) + u"'";
}

// Returns a view into the same text, so its start offset stays valid.
std::u16string_view TrimmedEnd(std::u16string_view text) {
    while (!text.empty() && IsRulesBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// One parser for both readings: they share the language and part only where the page reading follows
// what browsers do. In the page reading a property that breaks off at ';' or the end is dropped and the
// rest read; anything else that breaks the language drops the whole text, as browsers drop it.
class SiteRulesParser {
public:
    // `text` is only a view, so the source must outlive the parser; the rules get a copy of their
    // own.
    SiteRulesParser(std::u16string_view source, SiteRulesReading reading)
        : text(source), page(reading == SiteRulesReading::Page) {
        rules.text_.assign(source);
    }

    // Moves the rules and warnings out at the end, so a parser can run only once.
    SiteRulesParse Run() {
        SkipBlanks();
        while (!AtEnd()) {
            // The typed reading accepts "minlength: 8;; maxlength: 20". In the page reading the
            // second ';' is no name character, so the check below stops there and keeps what was
            // read before it.
            if (text[pos] == u';' && !page) {  // an empty property
                ++pos;
                SkipBlanks();
                continue;
            }
            if (page && !IsNameCharacter(text[pos])) {
                Warn(SiteRulesWarningKind::RestIgnored, pos,
                     u"expected a property name: the rules from here on are ignored");
                break;
            }
            const std::size_t start = pos;
            const Outcome outcome = ReadProperty();
            if (outcome == Outcome::Failed) {
                if (!page) return {std::nullopt, error, {}};
                // The cursor decides how much is lost. For "minlength; maxlength: 20" it stands at
                // the ';', so only the first property is dropped. For "minlength: 8x; maxlength:
                // 20" it stands at the 'x', so the whole text is ignored. Each failing path must
                // therefore leave `pos` where reading broke off.
                SkipBlanks();
                if (!AtEnd() && text[pos] != u';') return AllIgnored();
                // error.position counts from 1 and Warn adds 1 again, hence the subtraction.
                Warn(SiteRulesWarningKind::PropertyDropped, static_cast<std::size_t>(error.position - 1),
                     Quoted(TrimmedEnd(text.substr(start, pos - start))) + u" is ignored: " + error.message);
            }
            SkipBlanks();
            if (AtEnd()) break;
            if (text[pos] != u';')  // only the typed reading gets here: the page reading's values end at ';'
                return Fail(SiteRulesErrorKind::MissingSemicolon, pos,
                            classes_ ? u"expected ',' or ';' after " + Quoted(last_)
                                     : u"expected ';' after the value of " + Quoted(last_));
            ++pos;
            SkipBlanks();
        }
        // With no character named anywhere every printable one is allowed. The typed reading counts a
        // property as naming characters even when they are all left out: "allowed: [é]" allows none.
        const bool named = page ? !allowed_.Empty() : anyClassProperty_;
        // "minlength: 8" alone therefore allows every printable character except the space, which
        // ClassSet leaves out.
        rules.allowed_ = named ? allowed_ : ClassSet(Class::Printable);
        return {std::move(rules), {}, std::move(warnings)};
    }

private:
    // Read and Dropped both let Run go on, Dropped after a warning. Failed means `error` is set
    // and `pos` tells the page reading how far the damage goes.
    enum class Outcome { Read, Dropped, Failed };

    bool AtEnd() const { return pos >= text.size(); }
    void SkipBlanks() {
        while (!AtEnd() && IsRulesBlank(text[pos])) ++pos;
    }
    // Empty when the cursor already stands at a blank, a syntax character or the end; callers
    // treat that as a missing word.
    std::u16string_view Word() {
        const std::size_t start = pos;
        while (!AtEnd() && !EndsWord(text[pos])) ++pos;
        return text.substr(start, pos - start);
    }
    // For "upper2" the typed reading takes the whole word, which is then an unknown class; the
    // page reading takes "upper" and stops at the '2', where ClassList misses its separator.
    std::u16string_view Name() {
        if (!page) return Word();
        const std::size_t start = pos;
        while (!AtEnd() && IsNameCharacter(text[pos])) ++pos;
        return text.substr(start, pos - start);
    }

    SiteRulesParse Fail(SiteRulesErrorKind kind, std::size_t at, std::u16string message) {
        Error(kind, at, std::move(message));
        return {std::nullopt, error, {}};
    }
    // Takes an offset from 0 and stores a position from 1. It returns Failed so that a caller can
    // record the error and leave in one statement.
    Outcome Error(SiteRulesErrorKind kind, std::size_t at, std::u16string message) {
        error = {kind, static_cast<int>(at) + 1, std::move(message)};
        return Outcome::Failed;
    }
    // Error for the functions that return bool.
    bool Refuse(SiteRulesErrorKind kind, std::size_t at, std::u16string message) {
        Error(kind, at, std::move(message));
        return false;
    }
    void Warn(SiteRulesWarningKind kind, std::size_t at, std::u16string message) {
        warnings.push_back({kind, static_cast<int>(at) + 1, std::move(message)});
    }
    // Browsers' fall-back for a text they cannot read: no rules at all.
    SiteRulesParse AllIgnored() {
        // Starts from a fresh SiteRules so that limits and requirements already read do not
        // survive. Earlier warnings are dropped too, leaving just the one that gives the reason.
        SiteRules none;
        none.text_ = rules.text_;
        none.allowed_ = ClassSet(Class::Printable);
        return {std::move(none),
                {},
                {{SiteRulesWarningKind::AllIgnored, error.position,
                  u"the rules are ignored as a whole, as browsers ignore them: " + error.message}}};
    }

    Outcome ReadProperty() {
        const std::size_t nameStart = pos;
        const std::u16string_view name = Name();
        if (name.empty())
            return Error(SiteRulesErrorKind::ExpectedProperty, pos,
                         u"expected a property name (minlength, maxlength, max-consecutive, required or "
                         u"allowed)");
        // Browsers know the names in lower case only.
        const int property = page ? LookupExact(name) : Lookup(Properties, name);
        if (property < 0) {
            // Without this step back, "foo; minlength: 8" would leave the cursor at the ';' and
            // Run would drop only "foo" instead of the whole text.
            pos = nameStart;  // where browsers stop
            return Error(SiteRulesErrorKind::UnknownProperty, nameStart,
                         page && Lookup(Properties, name) >= 0
                             ? u"property names are lower case: " + Quoted(name)
                             : u"unknown property " + Quoted(name));
        }
        // "minlength : 8" is thus fine as typed, but in the page reading the blank before the ':'
        // is an error, and since Run then finds the ':' rather than a ';', the whole text is
        // ignored.
        if (!page) SkipBlanks();
        if (AtEnd() || text[pos] != u':')
            return Error(SiteRulesErrorKind::MissingColon, pos,
                         (page ? u"expected ':' right after " : u"expected ':' after ") + Quoted(name));
        ++pos;
        SkipBlanks();
        if (page && (AtEnd() || text[pos] == u';')) {
            Warn(SiteRulesWarningKind::EmptyValue, pos,
                 Quoted(std::u16string(name) + u":") + u" has no value and is ignored");
            return Outcome::Dropped;
        }
        // For a class property ClassList replaces this with the class it read last, so the message
        // about a missing ';' names what stands just before the gap.
        last_ = name;
        classes_ = false;
        switch (static_cast<Property>(property)) {
            case Property::MinLength:
            case Property::MaxLength:
            case Property::MaxConsecutive: {
                const std::size_t valueStart = pos;
                const std::optional<int> number = page ? PageNumber() : Number(name);
                if (!number) return Outcome::Failed;
                // The typed reading keeps the 0, which lets SitePasswords report a maxlength or
                // max-consecutive of 0 as a problem of its own.
                if (*number == 0 && page) {
                    Warn(SiteRulesWarningKind::ZeroNumber, valueStart,
                         Quoted(std::u16string(name) + u": 0") + u" is ignored: browsers read 0 as no value");
                    return Outcome::Dropped;
                }
                std::optional<int>& field =
                    property == static_cast<int>(Property::MinLength)   ? rules.minLength_
                    : property == static_cast<int>(Property::MaxLength) ? rules.maxLength_
                                                                        : rules.maxConsecutive_;
                // Repeated limits combine to the strictest: "minlength: 8; minlength: 12" gives
                // 12, and "maxlength: 20; maxlength: 16" gives 16.
                const bool largest = property == static_cast<int>(Property::MinLength);
                field = !field ? *number : largest ? std::max(*field, *number) : std::min(*field, *number);
                return Outcome::Read;
            }
            case Property::Required:
            case Property::Allowed: {
                classes_ = true;
                const std::size_t valueStart = pos;
                AsciiSet set;
                setDropped_ = false;
                if (!ClassList(set)) return Outcome::Failed;
                // ClassList has skipped the blanks before the ';', so they are cut off again here.
                const std::u16string_view source = TrimmedEnd(text.substr(valueStart, pos - valueStart));
                anyClassProperty_ = true;
                if (property == static_cast<int>(Property::Required)) {
                    // The typed reading goes on and stores the empty requirement, so that it can
                    // be reported instead of silently vanishing.
                    if (page && set.Empty()) {
                        if (setDropped_) return Outcome::Dropped;  // its warning says why
                        Warn(SiteRulesWarningKind::EmptyRequirement, valueStart,
                             Quoted(u"required: " + std::u16string(source)) +
                                 u" is ignored: it names no printable ASCII character");
                        return Outcome::Dropped;
                    }
                    // One entry per property, with its classes merged: "required: upper, digit"
                    // asks for one character of either kind, while two separate properties ask for
                    // one of each. Repeats are not merged, so "required: digit" twice needs two
                    // digits.
                    rules.requirements_.push_back({set, std::u16string(source)});
                }
                // Required characters are allowed as well: "required: digit; allowed: lower"
                // allows digits and lower-case letters.
                allowed_ |= set;
                return Outcome::Read;
            }
        }
        return Outcome::Read;
    }

    static int LookupExact(std::u16string_view word) {
        for (const Named& entry : Properties)
            if (entry.name == word) return entry.value;
        return -1;
    }

    // Reads the whole word before judging it, so an error quotes "12x" in full. Leading zeros do
    // no harm: "008" is 8.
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
            if (!IsDigit(c)) {
                Error(SiteRulesErrorKind::NotWholeNumber, start, Quoted(word) + u" is not a whole number");
                return std::nullopt;
            }
            // The cap of 2^40 keeps the multiplication by 10 far inside 64 bits however many
            // digits follow, and is still above the int limit, so the check after the loop catches
            // it.
            value = std::min<std::int64_t>(value * 10 + (c - u'0'), std::int64_t{1} << 40);
        }
        if (value > 2147483647) {
            Error(SiteRulesErrorKind::NumberTooLarge, start, Quoted(word) + u" is too large");
            return std::nullopt;
        }
        return static_cast<int>(value);
    }

    // Digits up to ';' or the end, nothing else, not even a blank; a number beyond int reads as the
    // largest int, which is no limit for maxlength and max-consecutive, as it is to browsers.
    std::optional<int> PageNumber() {
        const std::size_t start = pos;
        std::int64_t value = 0;
        while (!AtEnd() && IsDigit(text[pos])) {
            value = std::min<std::int64_t>(value * 10 + (text[pos] - u'0'), std::int64_t{1} << 40);
            ++pos;
        }
        // Must come first: once it has failed with digits read, the cursor cannot be at the end,
        // so the next test may look at text[pos].
        if (pos > start && (AtEnd() || text[pos] == u';'))
            return static_cast<int>(std::min<std::int64_t>(value, 2147483647));
        // The cursor stays on the blank, which Run skips: "minlength: 8 ;" loses just this
        // property, "minlength: 8 9" the whole text.
        if (pos > start && IsRulesBlank(text[pos])) {
            Error(SiteRulesErrorKind::MissingSemicolon, pos, u"expected ';' right after the number");
            return std::nullopt;
        }
        // The word is read again only for the message. For "8x;" that moves the cursor to the ';',
        // so it must go back to the 'x', or Run would drop one property instead of everything.
        const std::size_t stop = pos;
        pos = start;
        const std::u16string_view word = Word();
        pos = stop;
        Error(SiteRulesErrorKind::NotWholeNumber, start,
              Quoted(word.empty() ? text.substr(start, 1) : word) + u" is not a whole number");
        return std::nullopt;
    }

    // One or more classes separated by ','; last_ becomes the last one as written.
    bool ClassList(AsciiSet& set) {
        // Adds to `set` as it goes, so after a failure it may be partly filled; the caller then
        // discards it. On success the cursor is at ';' or the end, or in the typed reading at
        // whatever stands where a separator belongs.
        while (true) {
            const std::size_t start = pos;
            if (!AtEnd() && text[pos] == u'[') {
                if (!Set(set)) return false;
            } else {
                const std::u16string_view word = Name();
                if (word.empty())
                    return Refuse(
                        SiteRulesErrorKind::ExpectedClass, start,
                        u"expected a class (upper, lower, digit, special, ascii-printable, unicode) or "
                        u"a set of characters in [ ]");
                const int c = Lookup(Classes, word);
                if (c < 0) {
                    // As with an unknown property, stepping back makes the page reading ignore the
                    // whole text even when a ';' follows the word.
                    pos = start;  // where browsers stop
                    return Refuse(SiteRulesErrorKind::UnknownClass, start, u"unknown class " + Quoted(word));
                }
                set |= ClassSet(static_cast<Class>(c));
            }
            last_ = text.substr(start, pos - start);
            SkipBlanks();
            if (AtEnd() || text[pos] == u';') return true;
            if (text[pos] != u',') {
                if (!page) return true;  // the caller names the missing ';'
                return Refuse(SiteRulesErrorKind::MissingSemicolon, pos,
                              u"expected ',' or ';' after " + Quoted(last_));
            }
            // A class must follow, so "upper," fails at the end of the text.
            ++pos;
            SkipBlanks();
        }
    }

    // A set "[...]"; in the page reading a set without its ']' adds nothing, and the property keeps
    // what else it names.
    bool Set(AsciiSet& set) {
        const std::size_t open = pos++;
        const std::size_t first = pos;
        bool any = false;
        bool space = false;
        // Collected apart from `set`, so that a set that never closes adds nothing to it.
        AsciiSet members;
        while (true) {
            if (AtEnd()) {
                if (!page)
                    return Refuse(SiteRulesErrorKind::UnterminatedSet, open,
                                  u"the set opened here has no closing ']'");
                Warn(SiteRulesWarningKind::PropertyDropped, open,
                     u"the set opened here has no closing ']' and is ignored");
                setDropped_ = true;
                return true;
            }
            const char16_t c = text[pos];
            if (c == u']') {
                // "[a]]" holds 'a' and ']', and "[]]" holds just ']'. Without looking one
                // character ahead, the set would end at the first ']' and the second would be left
                // over as a syntax error.
                if (pos + 1 < text.size() && text[pos + 1] == u']') {  // "]]": a ']' ends the set
                    members.Add(u']');
                    pos += 2;
                    break;
                }
                ++pos;
                if (!any && !page)
                    return Refuse(SiteRulesErrorKind::EmptySet, open, u"the set has no character");
                break;
            }
            // There are no ranges: "[-az]" holds three characters, while "[a-z]" is an error as
            // typed and just 'a' and 'z' in the page reading.
            if (c == u'-' && pos != first) {
                if (!page)
                    return Refuse(SiteRulesErrorKind::MisplacedDash, pos,
                                  u"'-' may only be the first character of a set");
                Warn(SiteRulesWarningKind::DashIgnored, pos,
                     u"'-' is ignored: it may only be the first character of a set");
                ++pos;
                continue;
            }
            // Set even for characters that are then left out, so "[é]" is not reported as an empty
            // set though it adds nothing.
            any = true;
            // Only noted here, because whether the space counts depends on the rest of the set.
            if (c == u' ') {
                space = true;
                ++pos;
            } else if (AsciiSet::Printable(c)) {
                members.Add(c);
                ++pos;
            } else {
                // A character may take two UTF-16 units, so the cursor moves by the number
                // CharacterAt gives. Each ignored character is recorded once.
                int units = 1;
                CharacterAt(text, pos, units);
                const std::u16string_view character = text.substr(pos, static_cast<std::size_t>(units));
                if (rules.ignored_.find(character) == std::u16string::npos) rules.ignored_ += character;
                pos += static_cast<std::size_t>(units);
            }
        }
        // A space counts only when no other printable character is in the set: "[ ]" allows it,
        // while "[a ]" allows just 'a' and flags the space as left out.
        if (space) {
            if (members.Empty())
                members.Add(u' ');
            else
                rules.spaceLeftOut_ = true;
        }
        set |= members;
        return true;
    }

    std::u16string_view text;
    const bool page;
    std::size_t pos = 0;
    SiteRules rules;
    // The latest failure; the page reading turns it into a warning and may overwrite it at a later
    // property.
    SiteRulesError error;
    std::vector<SiteRulesWarning> warnings;
    // The union of the sets of all accepted required and allowed properties.
    AsciiSet allowed_;
    bool anyClassProperty_ = false;
    std::u16string_view last_;  // the last value read, for the message of a missing ';'
    bool classes_ = false;      // the property being read takes classes
    bool setDropped_ = false;   // page reading: a set of the property being read had no ']'
};

// The parser lives only for this call; the result holds its own copies of the text it needs.
SiteRulesParse SiteRules::Parse(std::u16string_view text, SiteRulesReading reading) {
    return SiteRulesParser(text, reading).Run();
}

}  // namespace kw
