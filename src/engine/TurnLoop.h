#pragma once

#include "engine/MatchEvents.h"
#include "engine/MatchState.h"
#include "engine/Rng.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace slamvale {

// One click of "Continue". Does nothing once the match has ended.
void continueMatch(MatchState& st, Rng& rng, MatchEvents& events);

// The control roll, then the finisher unlock and the momentum shift.
void Check_Turn(MatchState& st, Rng& rng, MatchEvents& events);

// Splits MatchSeconds into ClockMinutes and ClockSeconds and shows the clock.
void Calc_Time(MatchState& st, MatchEvents& events);

// Makes `name` the move of record and `damage` (0 to 255) its damage, as the
// announcers read them. Reuses the texts' buffers: the turn loop calls it for
// every move.
void setCurrentMove(MatchState& st, std::string_view name, int damage);

// The clock as the screen shows it: minutes, ":", two-digit seconds.
std::string clockText(const MatchState& st);

// The top of the move roll (the roll runs from 1 to it) against a defender
// with `defenderHP`, with pin-falls allowed or not.
int moveRollRange(int defenderHP, bool pinFallsAllowed);

// Steps until the match ends or `stepLimit` clicks have been made; returns the
// number of clicks made. For headless runs; the screen clicks one at a time.
// To play many matches between the same wrestlers, load once and copy the
// loaded state before each run: assigning into a state that has held a match
// reuses its strings, so a run allocates nothing.
std::uint32_t runMatch(MatchState& st, Rng& rng, MatchEvents& events,
                       std::uint32_t stepLimit = UINT32_MAX);

} // namespace slamvale
