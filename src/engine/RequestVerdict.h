#pragma once

// Why a request draws nothing, with everything a message needs to say so, worked out once when the
// request is made: the front ends format their messages from it and never look inside the request.

#include <optional>
#include <string>
#include <vector>

#include "engine/NothingToDraw.h"
#include "engine/SitePasswords.h"
#include "engine/SiteRules.h"

namespace kw {

struct RequestVerdict {
    NothingToDraw reason = NothingToDraw::None;

    // Site rules only; empty for the other methods.
    SiteRulesProblem siteProblem = SiteRulesProblem::None;  // the engine's detail of `reason`
    std::optional<SiteRulesError> syntaxError;              // with SiteRulesSyntax
    std::vector<SiteRulesWarning> warnings;                 // what the page reading dropped
    std::u16string host;                                    // the site matched; empty for rules as text
    std::u16string emptiedRequirement;  // the classes of the requirement left without a character
    std::optional<int> minLength;
    std::optional<int> maxLength;
    int requirementCount = 0;
    int length = 0;           // asked for
    SiteLengthRange lengths;  // the rules' limits
    bool spaceLeftOut = false;
    std::u16string nonAsciiLeftOut;
};

}  // namespace kw
