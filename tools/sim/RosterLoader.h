#pragma once

// Turns the command line's names into a match set-up, reading the roster once
// and never writing to it.

#include "engine/MatchSource.h"
#include "engine/MatchState.h"
#include "sim/SimOptions.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace slamvale::sim {

// Rows held in memory, so a run of millions of matches never goes back to the
// store.
class RosterSource final : public MatchSource {
public:
    void addWrestler(WrestlerData row);
    void addBelt(std::int16_t id, BeltData row);
    void addAnnouncer(std::int16_t id, AnnouncerData row);

    std::optional<WrestlerData> wrestler(std::int16_t id) override;
    std::optional<BeltData> belt(std::int16_t id) override;
    std::optional<AnnouncerData> announcer(std::int16_t id) override;

private:
    std::map<std::int16_t, WrestlerData> wrestlers_;
    std::map<std::int16_t, BeltData> belts_;
    std::map<std::int16_t, AnnouncerData> announcers_;
};

// Everything a run needs: the set-up record as the set-up screen would leave
// it, the victory rules and the rows the match loads from.
struct MatchPlan {
    MatchSetup setup;
    VictoryRules rules;
    RosterSource source;
    std::vector<std::string> slotNames; // the roster's spelling, by slot
};

// The data.mdb the simulator reads: --db, or the one in the program folder.
std::filesystem::path databasePath(const SimOptions& options,
                                   const std::filesystem::path& programDir);

// Opens the roster with the password from slamvale.ini beside the database
// file, looks the names up and closes it again. Throws InputError with a
// one-line message for an unreadable store and for names, a belt or a
// combination that the set-up screen would not let through.
MatchPlan loadPlan(const SimOptions& options, const std::filesystem::path& programDir);

} // namespace slamvale::sim
