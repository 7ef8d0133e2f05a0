#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Entropy.h"
#include "engine/RequestTypes.h"
#include "engine/RequestVerdict.h"
#include "engine/SimpleMethod.h"
#include "engine/SitePasswords.h"
#include "engine/SiteRules.h"

namespace kw {

class PasswordGenerator;
class StringList;

// A site's password rules, a length and the characters never to use.
struct SiteRulesConfig {
    std::u16string host;                  // the host whose rules these are; empty for rules given as text
    std::optional<std::u16string> rules;  // none: the host has no entry
    int length = 0;                       // 0: the preferred length, 20 brought within the rules' limits
    std::u16string exclusion;
    // Typed: the user's own rules, strictly. Page: a page's or the site file's, as browsers read them.
    SiteRulesReading reading = SiteRulesReading::Typed;
};

// Passwords the rules accept, each equally likely; their strength is log2 of their exact number. The rules
// are parsed and the passwords of the length counted once, when the request is made: the reason, the
// figure and the generator all use that count.
class SiteRulesRequest {
public:
    explicit SiteRulesRequest(SiteRulesConfig config);
    // The rules of the host (or its nearest parent domain) in the site table; `host` is the one matched,
    // or the host asked for when none is.
    static SiteRulesRequest ForHost(std::u16string_view hostOrUrl, int length = 0,
                                    std::u16string exclusion = {});

    const SiteRulesConfig& Config() const { return config_; }
    // The first error of the rules text, when it does not follow the language (typed reading only).
    const std::optional<SiteRulesError>& SyntaxError() const { return error_; }
    // What the page reading dropped, in the order of the text.
    const std::vector<SiteRulesWarning>& Warnings() const { return warnings_; }
    // Null when there are no rules (unknown host, syntax error).
    const SitePasswords* Passwords() const { return passwords_.get(); }
    // The length drawn: the one asked for, or the preferred one.
    int Length() const { return length_; }
    // Why nothing can be drawn at Length(), in the engine's detail.
    SiteRulesProblem Problem() const;

    std::u16string Generate(PasswordGenerator& generator, StringList* list, unsigned count) const;
    EntropyResult Entropy() const;
    NothingToDraw WhyNothingToDraw() const;
    RequestVerdict Verdict() const;
    std::uint64_t LongestLine() const;
    // The rules' lengths; none when they allow none.
    std::optional<SizeRange> Sizes() const;
    SiteRulesRequest WithSize(int length) const;
    // The host, the rules, the length, the alphabet, each requirement, the exact count and its bits;
    // none when nothing can be drawn.
    std::optional<std::string> Explain(PasswordGenerator&) const;

private:
    SiteRulesConfig config_;
    std::optional<SiteRulesError> error_;
    std::vector<SiteRulesWarning> warnings_;
    std::shared_ptr<const SitePasswords> passwords_;  // shared: a request is copied per size tried
    int length_ = 0;
    // At length_: why nothing can be drawn, and the number of valid passwords when it was counted.
    void Judge();
    SiteRulesProblem problem_ = SiteRulesProblem::NoValidPassword;
    BigUnsigned count_;
};

}  // namespace kw
