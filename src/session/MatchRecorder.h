#pragma once

#include "engine/MatchResult.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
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

// One result for one set-up, however a match comes to be played twice from
// it (a doubled click on "Start Match" while the game was busy). The set-up
// screen opens a set-up; the match played from it records under that set-up,
// and only the first result of a set-up reaches the store.
class MatchRecorder {
public:
    // A new set-up: its number, never 0 and never given before in this run.
    std::uint32_t openSetup() { return ++lastSetup_; }

    // Records `result` (see recordMatch, which `rosterRead` is passed on to) as
    // the one result of `setup`. Nothing
    // is written, and nothing is returned, for a set-up that was never opened
    // or whose result is in the store already. Throws as recordMatch does; a
    // result that was not written may be recorded again.
    std::optional<TitleDecision> record(store::Database& db, std::uint32_t setup,
                                        const MatchResult& result, const std::string& todayIso,
                                        std::optional<std::uint64_t> rosterRead = std::nullopt);

    // As record, but the result is written by `write` (all or nothing, as
    // recordMatch does it), which returns the title decision.
    std::optional<TitleDecision> recordBy(std::uint32_t setup,
                                          const std::function<TitleDecision()>& write);

    bool recorded(std::uint32_t setup) const { return recorded_.count(setup) != 0; }

private:
    std::uint32_t lastSetup_ = 0;
    std::set<std::uint32_t> recorded_;
};

} // namespace slamvale
