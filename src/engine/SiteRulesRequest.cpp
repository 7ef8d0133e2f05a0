/*
 * Turns a site's rules text, a length and excluded characters into a request that can draw
 * passwords, measure their strength and say why it cannot draw. The constructor parses the rules,
 * builds the shared SitePasswords and calls Judge, which sets the problem and the exact count for
 * length_ together. Generate, Entropy, WhyNothingToDraw and Explain read that result without
 * counting again. Without rules or after a syntax error passwords_ stays null, so methods that use
 * it test it first.
 */
#include "engine/SiteRulesRequest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/PasswordGenerator.h"
#include "engine/PasswordGeneratorRun.h"
#include "engine/SiteRulesTable.h"
#include "support/StringHelpers.h"

namespace kw {

namespace {

void AppendJsonString(std::string& out, std::u16string_view text) {
    out += '"';
    for (const char c : ToUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            // The cast matters where char is signed: the bytes of a non-ASCII character would be
            // negative there and be escaped as control characters instead of passing through as
            // UTF-8.
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

// Both early returns leave passwords_ null and problem_ at NoValidPassword, so nothing is drawn.
// length_ must be set before Judge reads it; a configured length of 0 or less takes the preferred
// one.
SiteRulesRequest::SiteRulesRequest(SiteRulesConfig config) : config_(std::move(config)) {
    if (!config_.rules) return;
    SiteRulesParse parse = SiteRules::Parse(*config_.rules, config_.reading);
    warnings_ = std::move(parse.warnings);
    if (!parse.rules) {
        error_ = std::move(parse.error);
        return;
    }
    passwords_ = std::make_shared<const SitePasswords>(*parse.rules, config_.exclusion);
    length_ = config_.length > 0 ? config_.length : passwords_->Lengths().preferred;
    Judge();
}

void SiteRulesRequest::Judge() {
    // A copy made by WithSize still holds the count of the old length; clearing it first keeps
    // that from surviving when nothing is counted for the new one.
    count_ = {};
    problem_ =
        passwords_ ? passwords_->WhyNothingToDraw(length_, &count_) : SiteRulesProblem::NoValidPassword;
}

SiteRulesRequest SiteRulesRequest::ForHost(std::u16string_view hostOrUrl, int length,
                                           std::u16string exclusion) {
    SiteRulesConfig config;
    config.length = length;
    config.exclusion = std::move(exclusion);
    // With no entry, rules stays unset, which WhyNothingToDraw reports as an unknown host.
    if (const SiteRulesEntry* entry = FindSiteRules(hostOrUrl)) {
        config.host = entry->host;
        config.rules = std::u16string(entry->rules);
        config.reading = SiteRulesReading::Page;
    } else {
        config.host = HostOf(hostOrUrl);
    }
    return SiteRulesRequest(std::move(config));
}

SiteRulesProblem SiteRulesRequest::Problem() const {
    return problem_;
}

std::u16string SiteRulesRequest::Generate(PasswordGenerator& generator, StringList* list,
                                          unsigned count) const {
    if (!passwords_ || problem_ != SiteRulesProblem::None) {
        // An earlier result must not remain in the list when nothing is drawn.
        if (list) ClearList(*list);
        return {};
    }
    return generator.GenerateSiteRules(*passwords_, length_, count_, list, count);
}

EntropyResult SiteRulesRequest::Entropy() const {
    // The logarithm of zero is not finite, so a request without valid passwords is given 0 bits
    // directly.
    if (count_.IsZero()) return {0, 0, true};
    const double bits = count_.Log2();
    return {bits, bits, true};
}

NothingToDraw SiteRulesRequest::WhyNothingToDraw() const {
    // These two checks come first because passwords_ is null in both cases, and the switch would
    // report them as SiteUnsatisfiable.
    if (!config_.rules) return NothingToDraw::SiteUnknownHost;
    if (error_) return NothingToDraw::SiteRulesSyntax;
    switch (Problem()) {
        case SiteRulesProblem::None:
            return NothingToDraw::None;
        case SiteRulesProblem::NoCharacter:
            return NothingToDraw::SiteNoCharacter;
        case SiteRulesProblem::RequirementEmptied:
            return NothingToDraw::SiteRequirementEmptied;
        case SiteRulesProblem::LengthOutOfRange:
            return NothingToDraw::SiteLengthOutOfRange;
        case SiteRulesProblem::TooComplex:
            return NothingToDraw::SiteTooComplex;
        // These share the general answer below. They are listed instead of using a default, so a
        // compiler that checks enum switches can point out a problem added later.
        case SiteRulesProblem::NoPrintableCharacter:
        case SiteRulesProblem::RequirementWithoutCharacter:
        case SiteRulesProblem::MaxLengthZero:
        case SiteRulesProblem::MaxConsecutiveZero:
        case SiteRulesProblem::LengthLimitsContradict:
        case SiteRulesProblem::TooManyRequirements:
        case SiteRulesProblem::MinLengthTooLarge:
        case SiteRulesProblem::NoValidPassword:
        case SiteRulesProblem::BitsUnreachable:
            break;
    }
    return NothingToDraw::SiteUnsatisfiable;
}

RequestVerdict SiteRulesRequest::Verdict() const {
    RequestVerdict verdict;
    verdict.reason = WhyNothingToDraw();
    verdict.syntaxError = error_;
    verdict.warnings = warnings_;
    verdict.host = config_.host;
    verdict.length = length_;
    // The fields above hold for any request; those below need parsed rules.
    if (!passwords_) return verdict;
    const SiteRules& rules = passwords_->Rules();
    verdict.siteProblem = problem_;
    if (const int index = passwords_->EmptiedRequirement(); index >= 0)
        verdict.emptiedRequirement = rules.Requirements()[static_cast<std::size_t>(index)].text;
    verdict.minLength = rules.MinLength();
    verdict.maxLength = rules.MaxLength();
    verdict.requirementCount = static_cast<int>(rules.Requirements().size());
    verdict.lengths = passwords_->Lengths();
    verdict.spaceLeftOut = rules.SpaceLeftOut();
    verdict.nonAsciiLeftOut = rules.Ignored();
    return verdict;
}

// Every character is ASCII: one code unit each.
std::uint64_t SiteRulesRequest::LongestLine() const {
    // The clamp comes before the cast: a length of -1 set by WithSize gives 0, not a huge unsigned
    // number.
    if (!passwords_ || passwords_->Lengths().Empty()) return 0;
    return static_cast<std::uint64_t>(std::clamp(length_, 0, MaxPasswordLength));
}

// A password of length L is one of |alphabet|^L strings: at most log2 |alphabet| bits a character.
std::optional<SizeRange> SiteRulesRequest::Sizes() const {
    // This asks for the problem of the rules themselves, not problem_, which depends on length_: a
    // length out of range must not hide the range to choose from.
    if (!passwords_ || passwords_->Problem() != SiteRulesProblem::None) return std::nullopt;
    const SiteLengthRange lengths = passwords_->Lengths();
    if (lengths.Empty()) return std::nullopt;
    // An alphabet of 64 characters gives 6 bits; the lower bound of 1 gives 0 bits where log2 of 0
    // would not be finite.
    const double perCharacter =
        std::log2(static_cast<double>(std::max<std::size_t>(passwords_->Alphabet().size(), 1)));
    return SizeRange{SizeRange::Characters, lengths.min, lengths.max, perCharacter};
}

// Unlike the constructor, this takes 0 literally and not as the preferred length. The copy shares
// passwords_, so the rules are not parsed again.
SiteRulesRequest SiteRulesRequest::WithSize(int length) const {
    SiteRulesRequest request = *this;
    request.config_.length = length;
    request.length_ = length;
    request.Judge();
    return request;
}

std::optional<std::string> SiteRulesRequest::Explain(PasswordGenerator&) const {
    if (!passwords_ || problem_ != SiteRulesProblem::None) return std::nullopt;
    const BigUnsigned& count = count_;
    std::string out = "{\"host\":";
    AppendJsonString(out, config_.host);
    out += ",\"rules\":";
    AppendJsonString(out, *config_.rules);
    out += ",\"length\":" + std::to_string(length_) + ",\"alphabet\":";
    AppendJsonString(out, passwords_->Alphabet());
    out += ",\"requirements\":[";
    bool first = true;
    for (const SiteRequirement& requirement : passwords_->Rules().Requirements()) {
        if (!first) out += ',';
        first = false;
        AppendJsonString((out += "{\"classes\":"), requirement.text);
        std::u16string characters = requirement.characters.Characters();
        // A requirement's characters come from the rules alone, so the excluded ones are taken out
        // here.
        std::erase_if(characters,
                      [this](char16_t c) { return config_.exclusion.find(c) != std::u16string::npos; });
        AppendJsonString((out += ",\"characters\":"), characters);
        out += '}';
    }
    char bits[32];
    // Adding 0.0 turns a negative zero, which would print as "-0.0000", into plain zero.
    std::snprintf(bits, sizeof bits, "%.4f", count.Log2() + 0.0);
    // The count is a string because JSON readers that keep numbers as doubles lose digits above
    // 2^53.
    out += "],\"count\":\"" + count.ToDecimal() + "\",\"bits\":" + bits;
    // What the rules allow but no password holds, and why.
    out += ",\"leftOut\":[";
    const SiteRules& rules = passwords_->Rules();
    if (rules.SpaceLeftOut()) {
        AppendJsonString((out += "{\"characters\":"), u" ");
        // The fixed texts go in unescaped: they hold no quote, backslash or control character, and
        // must stay that way.
        out += ",\"why\":\"" + std::string(LeftOutSpace) + "\"}";
    }
    if (!rules.Ignored().empty()) {
        if (rules.SpaceLeftOut()) out += ',';
        AppendJsonString((out += "{\"characters\":"), rules.Ignored());
        out += ",\"why\":\"" + std::string(LeftOutNonAscii) + "\"}";
    }
    out += "],\"warnings\":[";
    first = true;
    for (const SiteRulesWarning& warning : warnings_) {
        if (!first) out += ',';
        first = false;
        out += "{\"position\":" + std::to_string(warning.position) + ",\"message\":";
        AppendJsonString(out, warning.message);
        out += '}';
    }
    out += "]}";
    return out;
}

}  // namespace kw
