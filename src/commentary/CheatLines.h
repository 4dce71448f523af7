#pragma once

// The fixed sentences the announcers say when a hidden key of the match
// brings somebody into the ring: a wrestler running in, or the hidden
// character's curse. Unlike the event tables they draw no roll.

#include "engine/MatchEvents.h"
#include "engine/MatchState.h"

#include <cstdint>
#include <string>

namespace slamvale::commentary {

// Appends the announcer's line for `code` to `box` (two line breaks, the
// announcer's name, ": " and the sentence) and returns true, when `code` is
// one of the hidden keys' codes; returns false and writes nothing otherwise.
bool writeCheatLine(const MatchState& st, Announcer who, std::int16_t code, std::string& box);

} // namespace slamvale::commentary
