#pragma once

// The two announcers. The engine raises a commentary code for every event of a
// match; each call appends one line to the commentary box: a blank line, the
// announcer's name, ": " and a sentence picked by a roll from 0 to 9 and the
// state of the match.

#include "engine/MatchState.h"
#include "engine/Rng.h"

#include <cstdint>
#include <string>

namespace slamvale::commentary {

class LineCache;

// The play-by-play announcer (MatchAnnouncerName[0]). Code 0 opens a match and
// is written without the blank line before it. Stores its roll in LineRoll.
// With a cache (see LineCache.h) a line written before is copied from it.
void Com_PBP(MatchState& st, std::int16_t code, Rng& rng, std::string& box,
             LineCache* cache = nullptr);

// The colour announcer (MatchAnnouncerName[1]). Rolls on its own; stores its
// roll in LineRoll.
void Com_Color(MatchState& st, std::int16_t code, Rng& rng, std::string& box,
               LineCache* cache = nullptr);

} // namespace slamvale::commentary
