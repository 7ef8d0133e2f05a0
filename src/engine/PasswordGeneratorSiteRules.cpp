// Passwords that a site's rules accept, each valid password of the length equally likely (SiteSampler).
#include "engine/CRND.h"
#include "engine/PasswordGenerator.h"
#include "engine/PasswordGeneratorRun.h"
#include "engine/SitePasswords.h"
#include "support/Error.h"

namespace kw {

namespace {
constexpr std::string_view File = "PasswordGenerator";
}  // namespace

// Works out whether anything can be drawn before any run starts, so for unusable rules or length
// the list is emptied, an empty string comes back and no progress is reported. The `valid` passed
// to that check goes on to the other overload along with the compiled rules.
std::u16string PasswordGenerator::GenerateSiteRules(const SiteRules& rules, int length,
                                                    std::u16string_view exclusionText, StringList* list,
                                                    unsigned count) {
    const SitePasswords passwords(rules, exclusionText);
    BigUnsigned valid;
    if (passwords.WhyNothingToDraw(length, &valid) != SiteRulesProblem::None) {
        if (list) ClearList(*list);
        return {};
    }
    return GenerateSiteRules(passwords, length, valid, list, count);
}

std::u16string PasswordGenerator::GenerateSiteRules(const SitePasswords& passwords, int length,
                                                    const BigUnsigned& valid, StringList* list,
                                                    unsigned count) {
    // Cleared before the sampler is tested, so a sampler that is not ready leaves an empty list,
    // not the previous run's passwords.
    if (list) ClearList(*list);
    SiteSampler sampler(passwords, length, valid);
    if (!sampler.Ready()) return {};
    CryptoRandomizer* const random = RandomPools[PoolSiteRules];
    if (random == nullptr) AssertFailed(File, 1500);
    std::u16string password;
    RunBatch(
        list, count,
        [&](std::u16string& out) {
            // At most MaxPasswordLength characters, all ASCII.
            sampler.Make(*random, buffer.data());
            // Each password overwrites the same buffer, so exactly `length` characters are copied
            // out before the next one is made.
            out.assign(buffer.data(), static_cast<std::size_t>(length));
        },
        password);
    if (list) return {};
    return password;
}

}  // namespace kw
