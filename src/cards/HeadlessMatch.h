#pragma once

// A match that nobody watches: the engine's own loading and "Continue" steps,
// with the announcers writing into a string instead of the commentary box.
// The game simulates a card's matches with it and the simulator plays its
// thousands of matches with it, so a simulated match draws the same rolls and
// says the same lines as the match screen would.

#include "commentary/LineCache.h"
#include "engine/MatchEvents.h"
#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace slamvale::cards {

// Whether the announcers' sentences are written. Without text the commentary
// procedures are not called at all, so their line rolls are not drawn either:
// the same seed then plays out differently.
enum class CommentaryText : std::uint8_t { On, Off };

// A match that the rules and the wrestlers cannot bring to an end.
class EndlessMatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The listener of a headless match: counts what the simulator's statistics
// need and, with text on, lets the announcers speak into `box` exactly as
// they speak into the match screen's box. Given `lines`, the announcers copy
// the lines kept there: every match it then hears must have the same cast
// (see LineCache.h).
class HeadlessEvents final : public MatchEvents {
public:
    HeadlessEvents(slamvale::MatchState& state, Rng& rng, CommentaryText text,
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
    slamvale::MatchState& state_;
    Rng& rng_;
    bool text_;
    commentary::LineCache* lines_;
};

// Far beyond any match that can end; only a set-up that cannot end gets there.
inline constexpr std::uint32_t kClickLimit = 1'000'000;

struct HeadlessMatch {
    slamvale::MatchState state; // the final state (the engine's, not a card match's)
    std::string commentary; // the commentary box at the end
    WinMethod method = WinMethod::PinFall;
    std::uint32_t steps = 0; // clicks of "Continue"
};

// Loads the set-up as the match screen does and clicks "Continue" until the
// match is decided, with the commentary on. Throws MatchLoadError when a row
// the set-up names is missing, EndlessMatchError at the click limit.
HeadlessMatch playHeadless(const MatchSetup& setup, const VictoryRules& rules, MatchSource& source,
                           Rng& rng, std::uint32_t clickLimit = kClickLimit);

} // namespace slamvale::cards
