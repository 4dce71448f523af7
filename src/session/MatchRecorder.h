#pragma once

#include "engine/MatchResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace slamvale {

namespace store {
class Database;
}

// Writes what a finished match changes in the store, all of it or nothing:
// the wins and losses, and for a title match the belt's new holders and a
// title-history row dated `todayIso` ("YYYY-MM-DD") when the title changes
// hands. Returns the title decision with the ring announcer's line. Throws
// (store::StoreError, or std::runtime_error when the belt at stake is gone)
// with nothing written. `rosterRead` is the store's generation when the match
// read its wrestlers: when another program changed the roster since, their
// IDs may name other wrestlers now, and nothing is written (ChangedElsewhere).
TitleDecision recordMatch(store::Database& db, const MatchResult& result,
                          const std::string& todayIso,
                          std::optional<std::uint64_t> rosterRead = std::nullopt);

} // namespace slamvale
