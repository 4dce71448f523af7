#pragma once

#include "store/Database.h"
#include "store/Rows.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::newdb {

// A roster read from its JSON form, checked against everything the game's
// editors would refuse, and ready to be written into a fresh database.
struct RosterWrestler {
    store::WrestlerRow row; // ID and Brand are filled in when written
    std::string brand;      // brand name, empty for none
};

struct RosterTitleChange {
    std::string holder;
    std::string date; // "YYYY-MM-DD"
};

struct RosterBelt {
    store::BeltRow row;               // holder IDs are filled in when written
    std::vector<std::string> holders; // wrestler names, none when vacant
    std::vector<RosterTitleChange> history;
};

struct Roster {
    std::vector<std::string> brands;
    std::vector<RosterWrestler> wrestlers;
    std::vector<RosterBelt> belts;
    std::vector<store::AnnouncerRow> announcers;
    std::vector<store::MoveRow> moves;
};

class RosterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws RosterError naming the first entry that is wrong.
Roster parseRoster(std::string_view json);

// Writes every row; the database must hold the empty schema.
void writeRoster(store::Database& db, const Roster& roster);

} // namespace slamvale::newdb
