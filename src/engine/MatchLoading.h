#pragma once

#include "engine/MatchEvents.h"
#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

#include <string>

namespace slamvale {

// The slot loaders. Each fills one slot from a wrestler's row; the cheat keys
// call them in the same order as the loading does.
void Style_Moves(MatchState& st, int slot, const WrestlerData& row);
void Wrestler_Moves(MatchState& st, int slot, const WrestlerData& row);
void Wrestler_Stats(MatchState& st, int slot, const WrestlerData& row);

// Recomputes both sides' StyleModifier from the styles now in the ring.
void Style_Bonus(MatchState& st);

// The style-modifier rule for one pairing: the modifier of the side whose
// wrestler has `own` style when his opponent has `other`.
int styleModifierFor(const std::string& own, const std::string& other);

// Reads the belt at stake: MatchBeltName, MatchBeltPicture, then the display.
void Load_Belt(MatchState& st, MatchSource& source, MatchEvents& events);

// The two opening lines of a title match, each with its announcer prefix; the
// first ends in two line breaks, the second has none.
struct OpeningLines {
    std::string first;
    std::string second;
};
OpeningLines titleOpening(const MatchState& st);

// The whole loading of a match from the set-up record and the victory rules,
// ending with the first control roll. Throws MatchLoadError when a row the
// set-up names does not exist; `st` is then not a playable match. It is the two
// halves below, one after the other.
void loadMatch(MatchState& st, const MatchSetup& setup, const VictoryRules& rules,
               MatchSource& source, Rng& rng, MatchEvents& events);

// The first half: every row the set-up names read into a fresh state and shown.
// Draws nothing and says nothing, so a copy of its result can open any number
// of matches of the same set-up.
void loadMatchRows(MatchState& st, const MatchSetup& setup, const VictoryRules& rules,
                   MatchSource& source, MatchEvents& events);

// The second half: the opening lines, then the first control roll.
void openMatch(MatchState& st, Rng& rng, MatchEvents& events);

} // namespace slamvale
