/*
 * Checks that Match_Caption turns each of the seven pin-fall, submission and knock-out flag
 * combinations with at least one flag set into its exact caption and tooltip. The all-zero
 * combination is not listed.
 */
#include "engine/MatchCaption.h"

#include <gtest/gtest.h>

namespace slamvale {
namespace {

struct CaptionCase {
    std::uint8_t pin, sub, ko;
    const char* caption;
    const char* tooltip;
};

TEST(MatchCaption, EveryAllowedRuleSetHasItsNameAndTooltip) {
    const CaptionCase cases[] = {
        {1, 1, 1, "Normal", "Pin-Falls, Submissions & Knock-Outs Allowed"},
        {1, 0, 0, "Pin-Falls Only", "Pin-Falls Only"},
        {0, 1, 0, "Submission", "Submissions Only"},
        {0, 0, 1, "Last Man Standing", "Knock-Outs Only"},
        {1, 1, 0, "Pin-Falls & Submissions", "Pin-Falls & Submissions Only"},
        {1, 0, 1, "Pin-Falls & Knock-Outs", "Pin-Falls & Knock-Outs Only"},
        {0, 1, 1, "Submissions & KOs", "Submissions & Knock-Outs Only"},
    };
    for (const auto& c : cases) {
        const auto got = Match_Caption(VictoryRules{c.pin, c.sub, c.ko});
        // The three flags are streamed as digits, so a failure names its case, for example 101 for
        // pin-falls and knock-outs.
        EXPECT_EQ(got.caption, c.caption) << int(c.pin) << int(c.sub) << int(c.ko);
        EXPECT_EQ(got.tooltip, c.tooltip) << int(c.pin) << int(c.sub) << int(c.ko);
    }
}

} // namespace
} // namespace slamvale
