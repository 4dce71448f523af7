#pragma once

// Plays whole matches headless: the engine's own loading and "Continue"
// steps, with the announcers writing into a string instead of a text box.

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

// Whether the announcers' sentences are written. Without text the commentary
// procedures are not called at all, so their line rolls are not drawn either:
// the same seed then plays out differently.
enum class CommentaryText : std::uint8_t { On, Off };

// What the statistics keep of one match.
struct MatchOutcome {
    int winnerSide = 0;
    WinMethod method = WinMethod::PinFall;
    std::int16_t seconds = 0; // the match clock at the end
    std::uint32_t steps = 0;  // clicks of "Continue"
    std::uint32_t tags = 0;
    std::uint32_t shifts = 0; // momentum shifts
};

// A match that the rules and the wrestlers cannot bring to an end.
class EndlessMatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The listener of a headless match: counts what the statistics need and,
// with text on, lets the announcers speak into `box`. Given `lines`, the
// announcers copy the lines kept there: every match it then hears must have
// the same cast (see LineCache.h).
class SimEvents final : public MatchEvents {
public:
    SimEvents(MatchState& state, Rng& rng, CommentaryText text,
              commentary::LineCache* lines = nullptr);

    void commentary(Announcer who, std::int16_t code) override;
    void commentaryText(std::string_view text, TextPlacement where) override;
    void matchEnded(WinMethod method) override;

    void reset();

    std::string box; // the match's commentary, as the match log holds it
    std::uint32_t tags = 0;
    std::uint32_t shifts = 0;
    std::optional<WinMethod> method;

private:
    MatchState& state_;
    Rng& rng_;
    bool text_;
    commentary::LineCache* lines_;
};

// Plays one set-up again and again. The set-up's rows are read from the source
// once, for the first match; the source is not expected to change meanwhile.
class MatchRunner {
public:
    // Far beyond any match that can end; only a set-up that cannot end gets there.
    static constexpr std::uint32_t kClickLimit = 1'000'000;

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
