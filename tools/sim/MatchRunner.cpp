/*
 * Plays one set-up again and again, always through the same state object. The first play loads the
 * set-up's rows through the engine and keeps a copy; each later play restores only the match's
 * progress and current move from that copy before opening and running the match. Each play's
 * outcome comes from the final state and the events the listener collected.
 */
#include "sim/MatchRunner.h"

#include "engine/MatchLoading.h"
#include "engine/TurnLoop.h"

namespace slamvale::sim {

// The listener is bound to state_ and lines_, which are declared before events_ and so already
// exist; source and rng are held by reference and must outlive the runner.
MatchRunner::MatchRunner(const MatchSetup& setup, const VictoryRules& rules, MatchSource& source,
                         Rng& rng, CommentaryText text, std::uint32_t clickLimit)
    : setup_(setup), rules_(rules), source_(source), rng_(rng), clickLimit_(clickLimit),
      events_(state_, rng, text, &lines_) {}

MatchOutcome MatchRunner::play() {
    // Clears what the listener gathered last match (the win method, tags, shifts, commentary), so
    // none of it leaks into this outcome.
    events_.reset();
    if (!loaded_) {
        MatchState rows;
        loadMatchRows(rows, setup_, rules_, source_, events_);
        loaded_ = std::move(rows);
        state_ = *loaded_;
    } else {
        // The runner presses no hidden keys, so a match changed nothing of the
        // loaded state but its progress and the current move.
        static_cast<MatchProgress&>(state_) = *loaded_;
        state_.CurrentMove = loaded_->CurrentMove;
        state_.CurrentDamage = loaded_->CurrentDamage;
    }
    openMatch(state_, rng_, events_);
    const std::uint32_t steps = runMatch(state_, rng_, events_, clickLimit_);
    // A match that neither ended nor recorded how it was won is taken to have hit the click limit.
    if (!state_.MatchEnded || !events_.method)
        throw EndlessMatchError("a match was still going after " + std::to_string(clickLimit_) +
                                " clicks of Continue: these wrestlers cannot finish each other "
                                "under these rules");
    MatchOutcome outcome;
    outcome.winnerSide = state_.ControlSide;
    outcome.method = *events_.method;
    outcome.seconds = state_.MatchSeconds;
    outcome.steps = steps;
    outcome.tags = events_.tags;
    outcome.shifts = events_.shifts;
    return outcome;
}

} // namespace slamvale::sim
