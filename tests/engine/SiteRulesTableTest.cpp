#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "FakeRandom.h"
#include "engine/PasswordGenerator.h"
#include "engine/SitePasswords.h"
#include "engine/SiteRulesTable.h"
#include "support/Limits.h"
#include "support/StringHelpers.h"

namespace kw {
namespace {

TEST(SiteRulesTable, HostsAreLowerCaseUniqueAndAscending) {
    const auto entries = SiteRulesEntries();
    EXPECT_EQ(entries.size(), 434u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(HostOf(entries[i].host), entries[i].host);
        if (i > 0) {
            EXPECT_LT(entries[i - 1].host, entries[i].host);
        }
    }
}

TEST(SiteRulesTable, HostOfAnAddress) {
    const struct {
        std::u16string text;
        std::u16string host;
    } cases[] = {
        {u"example.com", u"example.com"},
        {u"  WWW.Example.COM  ", u"www.example.com"},
        {u"https://user:secret@www.example.com:8443/login?next=/a#top", u"www.example.com"},
        {u"HTTP://example.com./", u"example.com"},
        {u"//example.com/path", u"example.com"},
        {u"example.com:80", u"example.com"},
        {u"example.com/a@b", u"example.com"},
        {u"https://[::1]:8080/", u"[::1]"},
        {u"https://", u""},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(HostOf(c.text), c.host) << ToUtf8(c.text);
}

TEST(SiteRulesTable, TheHostOrItsNearestParentUnlessExactOnly) {
    const SiteRulesEntry table[] = {
        {u"a.example.com", u"minlength: 1", true},
        {u"example.com", u"minlength: 2", false},
        {u"only.org", u"minlength: 3", true},
        {u"shop.only.org", u"minlength: 4", false},
    };
    const struct {
        std::u16string text;
        std::u16string found;  // "" for none
    } cases[] = {
        {u"example.com", u"example.com"},
        {u"https://WWW.Example.com/login", u"example.com"},
        {u"a.example.com", u"a.example.com"},
        {u"b.a.example.com", u"example.com"},  // a.example.com is for itself alone
        {u"only.org", u"only.org"},
        {u"www.only.org", u""},
        {u"eu.shop.only.org", u"shop.only.org"},
        {u"notexample.com", u""},
        {u"com", u""},
        {u"", u""},
    };
    for (const auto& c : cases) {
        const SiteRulesEntry* entry = FindSiteRules(table, c.text);
        EXPECT_EQ(entry ? entry->host : u"", c.found) << ToUtf8(c.text);
    }

    const struct {
        std::u16string text;
        std::u16string found;
    } real[] = {
        {u"www.aeon.co.jp", u"aeon.co.jp"},
        {u"https://Account.Samsung.com/accounts/v1/signup", u"account.samsung.com"},
        {u"samsung.com", u""},
        {u"https://idmsa.apple.com/", u"apple.com"},
    };
    for (const auto& c : real) {
        const SiteRulesEntry* entry = FindSiteRules(c.text);
        EXPECT_EQ(entry ? entry->host : u"", c.found) << ToUtf8(c.text);
    }
    EXPECT_EQ(std::u16string(FindSiteRules(u"www.aeon.co.jp")->rules),
              u"minlength: 8; maxlength: 8; max-consecutive: 3; required: digit; required: "
              u"upper,lower,[#$+./:=?@[^_|~]];");
}

// The rules read again, apart from the engine's parser, as plainly as the file's texts allow.
struct Reading {
    int minLength = 0;
    int maxLength = INT_MAX;
    int maxRun = INT_MAX;
    std::vector<std::u16string> required;
    std::u16string allowed;
    bool anyClass = false;
};

std::u16string ClassCharacters(std::u16string_view name) {
    std::u16string out;
    for (char16_t c = u'!'; c <= u'~'; ++c) {
        const bool upper = c >= u'A' && c <= u'Z', lower = c >= u'a' && c <= u'z',
                   digit = c >= u'0' && c <= u'9';
        const std::string n = ToUtf8(name);
        if ((n == "upper" && upper) || (n == "lower" && lower) || (n == "digit" && digit) ||
            (n == "special" && !upper && !lower && !digit) || n == "ascii-printable" || n == "unicode")
            out += c;
    }
    return out;
}

Reading Read(std::u16string_view text) {
    Reading reading;
    std::vector<std::u16string> parts(1);  // split at ';' outside sets
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'[') {
            const std::size_t close = text.find(u']', i + 1 + (text[i + 1] == u']' ? 1 : 0));
            const std::size_t end = close + 1 < text.size() && text[close + 1] == u']' ? close + 1 : close;
            parts.back() += text.substr(i, end - i + 1);
            i = end;
        } else if (text[i] == u';') {
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    for (const std::u16string& part : parts) {
        const std::size_t colon = part.find(u':');
        if (colon == std::u16string::npos) continue;
        const std::u16string name(TrimBlanks(std::u16string_view(part).substr(0, colon)));
        const std::u16string_view value = TrimBlanks(std::u16string_view(part).substr(colon + 1));
        if (name == u"minlength") reading.minLength = std::max(reading.minLength, std::stoi(ToUtf8(value)));
        if (name == u"maxlength") reading.maxLength = std::min(reading.maxLength, std::stoi(ToUtf8(value)));
        if (name == u"max-consecutive") reading.maxRun = std::min(reading.maxRun, std::stoi(ToUtf8(value)));
        if (name != u"required" && name != u"allowed") continue;
        reading.anyClass = true;
        std::u16string characters;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] == u'[') {
                for (++i; i < value.size() &&
                          !(value[i] == u']' && (i + 1 >= value.size() || value[i + 1] != u']'));
                     ++i)
                    if (value[i] > u' ' && value[i] <= u'~') characters += value[i];
            } else if (value[i] != u',' && value[i] != u' ') {
                const std::size_t end = std::min(value.find(u',', i), value.size());
                characters += ClassCharacters(TrimBlanks(value.substr(i, end - i)));
                i = end;
            }
        }
        if (name == u"required") reading.required.push_back(characters);
        reading.allowed += characters;
    }
    if (!reading.anyClass) reading.allowed = ClassCharacters(u"ascii-printable");
    return reading;
}

bool Assign(std::u16string_view password, const std::vector<std::u16string>& required, std::size_t next,
            std::vector<bool>& taken) {
    if (next == required.size()) return true;
    for (std::size_t i = 0; i < password.size(); ++i) {
        if (taken[i] || required[next].find(password[i]) == std::u16string::npos) continue;
        taken[i] = true;
        if (Assign(password, required, next + 1, taken)) return true;
        taken[i] = false;
    }
    return false;
}

// Whether the site would take the password, and why not.
std::string Refusal(const Reading& rules, std::u16string_view password) {
    const auto length = static_cast<int>(password.size());
    if (length < rules.minLength || length > rules.maxLength) return "length";
    int run = 0;
    for (std::size_t i = 0; i < password.size(); ++i) {
        if (rules.allowed.find(password[i]) == std::u16string::npos) return "character not allowed";
        run = i > 0 && password[i] == password[i - 1] ? run + 1 : 1;
        if (run > rules.maxRun) return "run too long";
    }
    std::vector<bool> taken(password.size());
    if (!Assign(password, rules.required, 0, taken)) return "a requirement not met";
    return "";
}

TEST(SiteRulesTable, EverySiteGivesAPasswordItAccepts) {
    test::FakeRandom fake;
    std::mt19937 rng(2026);
    for (int i = 0; i < 400000; ++i) fake.streams.Values(PoolSiteRules, {static_cast<std::uint32_t>(rng())});
    PasswordGenerator generator;
    for (const SiteRulesEntry& entry : SiteRulesEntries()) {
        const std::string site = ToUtf8(entry.host) + ": " + ToUtf8(entry.rules);
        // The file's rules are read as browsers read them, and both readings agree on every site.
        const SiteRulesParse parsed = SiteRules::Parse(entry.rules, SiteRulesReading::Page);
        ASSERT_TRUE(parsed.rules) << site;
        EXPECT_TRUE(parsed.warnings.empty()) << site << ": " << ToUtf8(parsed.warnings.at(0).message);
        const SiteRulesParse typed = SiteRules::Parse(entry.rules);
        ASSERT_TRUE(typed.rules) << site << ": " << ToUtf8(typed.error.message);
        EXPECT_EQ(typed.rules->Allowed(), parsed.rules->Allowed()) << site;
        EXPECT_EQ(typed.rules->Requirements().size(), parsed.rules->Requirements().size()) << site;
        EXPECT_EQ(typed.rules->MinLength(), parsed.rules->MinLength()) << site;
        EXPECT_EQ(typed.rules->MaxLength(), parsed.rules->MaxLength()) << site;
        EXPECT_EQ(typed.rules->MaxConsecutive(), parsed.rules->MaxConsecutive()) << site;
        const Reading reading = Read(entry.rules);
        const SitePasswords passwords(*parsed.rules, u"");
        ASSERT_EQ(passwords.Problem(), SiteRulesProblem::None) << site;
        const int lowest = std::max({1, reading.minLength, static_cast<int>(reading.required.size())});
        const int length = std::clamp(20, lowest, std::min(reading.maxLength, MaxPasswordLength));
        EXPECT_EQ(passwords.Lengths().preferred, length) << site;
        ASSERT_EQ(passwords.WhyNothingToDraw(length), SiteRulesProblem::None) << site;
        const std::u16string password = generator.GenerateSiteRules(*parsed.rules, length, u"");
        EXPECT_EQ(Refusal(reading, password), "") << site << ": " << ToUtf8(password);
    }
}

}  // namespace
}  // namespace kw
