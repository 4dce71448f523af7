#pragma once

// Reads for the report screens. They take only the columns the screens show,
// and IDs as the store holds them, so a long history (more reigns than a
// 16-bit number counts) still reads whole.

#include "store/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace slamvale::store {

// A championship as the title-history list knows it.
struct BeltEntry {
    std::int64_t ID = 0;
    std::string BeltName;
};

// One reign of a championship: who won it and when ("YYYY-MM-DD" as stored).
struct ReignRow {
    std::string Holder;
    std::string Date;
};

// A championship's picture and its reigns, newest first.
struct BeltReigns {
    std::string Picture;
    std::vector<ReignRow> reigns;
};

// Every championship, names in ascending order.
std::vector<BeltEntry> listBeltEntries(Database& db);

// The belt's picture with its reigns: Date descending, then ID descending (the
// later entry of one day first). A belt without any reign gives one reign with
// empty fields, as the history grid shows it; nothing when no such belt exists.
std::optional<BeltReigns> reignsOfBelt(Database& db, std::int64_t beltId);

} // namespace slamvale::store
