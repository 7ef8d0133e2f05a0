// Any text as site rules, in both readings, with any exclusion: parsing must not raise, crash or hang, must
// place an error or a warning inside the text, the page reading must always give rules, and rules must
// give, at a short length they allow, only passwords they accept: the generator's (whole passwords or by
// rank) and the first and last rank's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzGenerator.h"
#include "FuzzTarget.h"
#include "engine/PasswordGenerator.h"
#include "engine/SitePasswords.h"
#include "support/RandomSource.h"
#include "support/StringHelpers.h"

namespace {

// The rules' meaning checked apart from the counting: allowed characters, runs, and a character of its own
// for every requirement (augmenting paths over the positions).
bool Accepts(const kw::SiteRules& rules, std::u16string_view exclusion, std::u16string_view password) {
    const auto& requirements = rules.Requirements();
    const int runLimit = rules.MaxConsecutive().value_or(1 << 30);
    int run = 0;
    for (std::size_t i = 0; i < password.size(); ++i) {
        const char16_t c = password[i];
        if (!rules.Allowed().Has(c) || exclusion.find(c) != std::u16string_view::npos) return false;
        run = i > 0 && c == password[i - 1] ? run + 1 : 1;
        if (run > runLimit) return false;
    }
    std::vector<int> holder(password.size(), -1);
    for (std::size_t r = 0; r < requirements.size(); ++r) {
        std::vector<char> seen(password.size(), 0);
        const auto augment = [&](auto&& self, std::size_t req) -> bool {
            for (std::size_t i = 0; i < password.size(); ++i) {
                if (seen[i] || !requirements[req].characters.Has(password[i])) continue;
                seen[i] = 1;
                if (holder[i] < 0 || self(self, static_cast<std::size_t>(holder[i]))) {
                    holder[i] = static_cast<int>(req);
                    return true;
                }
            }
            return false;
        };
        if (!augment(augment, r)) return false;
    }
    return true;
}

void CheckReading(const std::u16string& text, const std::u16string& exclusion, kw::SiteRulesReading reading) {
    const kw::SiteRulesParse parsed = kw::SiteRules::Parse(text, reading);
    const auto inside = [&text](int position) {
        return position >= 1 && position <= static_cast<int>(text.size()) + 1;
    };
    for (const kw::SiteRulesWarning& warning : parsed.warnings)
        if (reading != kw::SiteRulesReading::Page || !inside(warning.position) || warning.message.empty())
            std::abort();
    if (!parsed.rules) {
        if (reading == kw::SiteRulesReading::Page || !inside(parsed.error.position) ||
            parsed.error.message.empty())
            std::abort();
        return;
    }
    const kw::SiteRules& rules = *parsed.rules;
    for (const auto& requirement : rules.Requirements())
        for (const char16_t c : requirement.characters.Characters())
            if (!rules.Allowed().Has(c)) std::abort();
    // The space only where a set names it alone.
    if (rules.Allowed().Has(u' ') && text.find(u' ') == std::u16string::npos) std::abort();

    const kw::SitePasswords passwords(rules, exclusion);
    const kw::SiteLengthRange lengths = passwords.Lengths();
    if (passwords.Problem() != kw::SiteRulesProblem::None) return;
    if (lengths.Empty() || lengths.preferred < lengths.min || lengths.preferred > lengths.max) std::abort();
    const int length = std::min(lengths.preferred, std::max(lengths.min, 24));
    kw::BigUnsigned count;
    if (passwords.WhyNothingToDraw(length, &count) != kw::SiteRulesProblem::None) return;
    if (count.IsZero() || count.BitLength() > length * 7) std::abort();

    const std::u16string password = kw::fuzz::Generator().GenerateSiteRules(rules, length, exclusion);
    if (static_cast<int>(password.size()) != length || !Accepts(rules, exclusion, password)) std::abort();

    kw::SiteSampler sampler(passwords, length);
    std::vector<std::uint32_t> last = count.Limbs();
    std::vector<std::uint32_t> oneLimbs(last.size(), 0);
    oneLimbs[0] = 1;
    kw::limbs::Sub(last.data(), oneLimbs.data(), static_cast<int>(last.size()));
    std::u16string ranked(static_cast<std::size_t>(length), u'?');
    for (const kw::BigUnsigned& rank :
         {kw::BigUnsigned(0), kw::BigUnsigned::FromLimbs(last.data(), static_cast<int>(last.size()))}) {
        if (sampler.Unrank(rank, ranked.data()) && !Accepts(rules, exclusion, ranked)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte is the length of the exclusion that follows (bytes as characters); the rest is the
    // rules text in UTF-8.
    if (size < 1) return 0;
    const std::size_t split = std::min<std::size_t>(data[0], size - 1);
    std::u16string exclusion;
    for (std::size_t i = 0; i < split; ++i) exclusion += static_cast<char16_t>(data[1 + i]);
    const std::u16string text =
        kw::FromUtf8(std::string_view(reinterpret_cast<const char*>(data) + 1 + split, size - 1 - split));

    for (const kw::SiteRulesReading reading : {kw::SiteRulesReading::Typed, kw::SiteRulesReading::Page})
        CheckReading(text, exclusion, reading);
    return 0;
}
