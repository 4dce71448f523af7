#pragma once

// Plays whole matches headless, again and again from one set-up: the game's
// headless listener (cards/HeadlessMatch.h) with the set-up's rows read once.

#include "cards/HeadlessMatch.h"
#include "commentary/LineCache.h"
#include "engine/MatchEvents.h"
#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace slamvale::sim {

// The game's headless listener, shared with the game's simulated matches.
using cards::CommentaryText;
using cards::EndlessMatchError;
using SimEvents = cards::HeadlessEvents;

// What the statistics keep of one match.
struct MatchOutcome {
    int winnerSide = 0;
    WinMethod method = WinMethod::PinFall;
    std::int16_t seconds = 0; // the match clock at the end
    std::uint32_t steps = 0;  // clicks of "Continue"
    std::uint32_t tags = 0;
    std::uint32_t shifts = 0; // momentum shifts
};

// Plays one set-up again and again. The set-up's rows are read from the source
// once, for the first match; the source is not expected to change meanwhile.
class MatchRunner {
public:
    // Far beyond any match that can end; only a set-up that cannot end gets there.
    static constexpr std::uint32_t kClickLimit = cards::kClickLimit;

    MatchRunner(const MatchSetup& setup, const VictoryRules& rules, MatchSource& source, Rng& rng,
                CommentaryText text, std::uint32_t clickLimit = kClickLimit);

    // Loads and plays one whole match. Throws MatchLoadError when a row is
    // missing and EndlessMatchError when the click limit is reached.
    MatchOutcome play();

    // The last match's final state and commentary.
    const MatchState& state() const { return state_; }
    const std::string& commentary() const { return events_.box; }

private:
    MatchSetup setup_;
    VictoryRules rules_;
    MatchSource& source_;
    Rng& rng_;
    std::uint32_t clickLimit_;
    // The set-up's rows as loaded once; each later match starts from its
    // progress and current move, the rest of the state being unchanged.
    std::optional<MatchState> loaded_;
    MatchState state_;
    // Every match of a runner has the same cast, so its lines can be kept.
    commentary::LineCache lines_;
    SimEvents events_;
};

} // namespace slamvale::sim
