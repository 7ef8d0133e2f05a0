#pragma once

// One request for passwords: the options of exactly one method, and the few operations every front end
// needs. The window's pages, the List page and keywright-cli build a request and call these; none of
// them can look at which method it holds: what a message needs is in the request's Verdict().
//
// Adding a method: a request class of its own (beside SimpleRequest.h) that satisfies MethodAlternative,
// and one more alternative in MethodRequest::Alternatives.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/Entropy.h"
#include "engine/PassphraseRequest.h"
#include "engine/PatternRequest.h"
#include "engine/PronounceableRequest.h"
#include "engine/RequestTypes.h"
#include "engine/RequestVerdict.h"
#include "engine/SimpleRequest.h"
#include "engine/SiteRulesRequest.h"

namespace kw {

class PasswordGenerator;
class StringList;

template <class R>
concept MethodAlternative = requires(const R& request, PasswordGenerator& generator, StringList* list,
                                     int size) {
    { request.Generate(generator, list, 0u) } -> std::same_as<std::u16string>;
    { request.Entropy() } -> std::same_as<EntropyResult>;
    { request.WhyNothingToDraw() } -> std::same_as<NothingToDraw>;
    { request.LongestLine() } -> std::same_as<std::uint64_t>;
    { request.Sizes() } -> std::same_as<std::optional<SizeRange>>;
    { request.WithSize(size) } -> std::same_as<R>;
    { request.Explain(generator) } -> std::same_as<std::optional<std::string>>;
};

class MethodRequest {
public:
    using Alternatives = std::variant<SimpleRequest, PatternRequest, PronounceableRequest, PassphraseRequest,
                                      SiteRulesRequest>;

    template <MethodAlternative R>
    MethodRequest(R request) : request_(std::move(request)) {}  // NOLINT(google-explicit-constructor)

    // One password, or `count` of them into `list` and "". Empty when nothing can be drawn or an option
    // is out of range.
    std::u16string Generate(PasswordGenerator& generator, StringList* list = nullptr,
                            unsigned count = 0) const {
        return std::visit([&](const auto& r) { return r.Generate(generator, list, count); }, request_);
    }
    // Of one password, from the options alone; no random pool is touched.
    EntropyResult Entropy() const {
        return std::visit([](const auto& r) { return r.Entropy(); }, request_);
    }
    NothingToDraw WhyNothingToDraw() const {
        return std::visit([](const auto& r) { return r.WhyNothingToDraw(); }, request_);
    }
    // The reason with its detail; a method without detail gives the reason alone.
    RequestVerdict Verdict() const {
        return std::visit(
            [](const auto& r) {
                if constexpr (requires { r.Verdict(); }) {
                    return r.Verdict();
                } else {
                    RequestVerdict verdict;
                    verdict.reason = r.WhyNothingToDraw();
                    return verdict;
                }
            },
            request_);
    }
    // In UTF-16 code units: what a list of these passwords needs per line at most.
    std::uint64_t LongestLine() const {
        return std::visit([](const auto& r) { return r.LongestLine(); }, request_);
    }
    // What a strength target varies (length or words); none when the method has no such size.
    std::optional<SizeRange> Sizes() const {
        return std::visit([](const auto& r) { return r.Sizes(); }, request_);
    }
    MethodRequest WithSize(int size) const {
        return std::visit([size](const auto& r) { return MethodRequest(r.WithSize(size)); }, request_);
    }
    // A machine-readable account of how one password is drawn (JSON, one line); none when the method
    // offers none. Uses the generator's compiler, whose warnings go to its hooks.
    std::optional<std::string> Explain(PasswordGenerator& generator) const {
        return std::visit([&](const auto& r) { return r.Explain(generator); }, request_);
    }

    // The smallest size whose figure (exact, or a proven lower bound) reaches `bits`; none when even the
    // largest does not, or the method has no size.
    std::optional<SizeChoice> SmallestSizeFor(double bits) const;

private:
    Alternatives request_;
};

}  // namespace kw
