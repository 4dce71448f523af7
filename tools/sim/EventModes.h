#pragma once

// The simulator's card and tournament modes: whole events run headless with
// the game's own event layer, in a store (--db, written as the game writes
// it) or in a copy of the program folder's roster that is thrown away after.

#include "sim/SimOptions.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace slamvale::sim {

// "card FILE.json [--db DB] [--seed S]" and
// "tournament --entrants N [--seed S] [--db DB] [--html FILE] [--rules LIST] [--belt NAME]".
// Throws InputError.
ParsedCommand parseEventArguments(std::span<const std::string> args);

// Runs the card of options.cardFile; returns the JSON line (with its line end).
std::string runCardMode(const SimOptions& options, const std::filesystem::path& programDir,
                        std::uint64_t seed);
// Runs a whole tournament; returns the JSON line and writes the --html page.
std::string runTournamentMode(const SimOptions& options, const std::filesystem::path& programDir,
                              std::uint64_t seed);

} // namespace slamvale::sim
