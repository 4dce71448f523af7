/*
 * Maps the three victory flags to a caption and tooltip, counting a flag as on only when it equals
 * 1. The full set is tested first, then each pair, then each single flag.
 */
#include "engine/MatchCaption.h"

namespace slamvale {

RuleSetCaption Match_Caption(const VictoryRules& rules) {
    const bool pin = rules.AllowPinFall == 1;
    const bool sub = rules.AllowSubmission == 1;
    const bool ko = rules.AllowKnockOut == 1;
    if (pin && sub && ko)
        return {"Normal", "Pin-Falls, Submissions & Knock-Outs Allowed"};
    if (pin && sub)
        return {"Pin-Falls & Submissions", "Pin-Falls & Submissions Only"};
    if (pin && ko)
        return {"Pin-Falls & Knock-Outs", "Pin-Falls & Knock-Outs Only"};
    if (sub && ko)
        return {"Submissions & KOs", "Submissions & Knock-Outs Only"};
    if (pin)
        return {"Pin-Falls Only", "Pin-Falls Only"};
    if (sub)
        return {"Submission", "Submissions Only"};
    if (ko)
        return {"Last Man Standing", "Knock-Outs Only"};
    // With all three flags off, both strings are empty.
    return {"", ""};
}

} // namespace slamvale
