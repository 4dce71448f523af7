#pragma once

#include "engine/MatchState.h"

#include <string_view>

namespace slamvale {

// The rule-set name shown as "Match Type" and used in the opening lines,
// with its tooltip.
struct RuleSetCaption {
    std::string_view caption;
    std::string_view tooltip;
};

// Captions for the seven allowed combinations of the victory flags. With every
// flag clear (which the dialog and the cheat keys never allow) the caption is empty.
RuleSetCaption Match_Caption(const VictoryRules& rules);

} // namespace slamvale
