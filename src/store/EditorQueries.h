#pragma once

// What the roster editors ask of every table they list by name: the names in
// list order, how many rows carry a name, which row a name stands for, and
// removing that row. Table and column come from the fixed set below, never
// from anything typed; names are always bound.

#include "store/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::store {

// A table and the column an editor lists it by.
struct NamedTable {
    std::string_view table;
    std::string_view keyColumn;
};

inline constexpr NamedTable kWrestlerNames{"Wrestlers", "WrestlerName"};
inline constexpr NamedTable kMoveNames{"Moves", "MoveName"};
inline constexpr NamedTable kBrandNames{"Brands", "BrandName"};
inline constexpr NamedTable kBeltNames{"Belts", "BeltName"};
inline constexpr NamedTable kAnnouncerNames{"Announcers", "AnnouncerName"};

// A row as an editor lists it: its ID and its name (empty for a NULL name).
struct NamedRow {
    std::int16_t ID = 0;
    std::string name;

    bool operator==(const NamedRow&) const = default;
};

// Every row the game can hold (its ID in 1..32767), names in ascending order
// (letter case ignored), equal names oldest row first. Other rows are left out.
std::vector<NamedRow> listNamedRows(Database& db, const NamedTable& table);
// The names of those rows, in the same order.
std::vector<std::string> listNames(Database& db, const NamedTable& table);
// The wrestlers' IDs and names alone, in the order and with the rows of the
// full wrestler lists (Queries.h): every wrestler when no brand is given, those
// whose Brand is 0 for brand 0, else those of that brand ID. For lists that
// show names and keep IDs, without reading the other 37 columns of every row.
std::vector<NamedRow> listWrestlerNames(Database& db,
                                        std::optional<std::int16_t> brandId = std::nullopt);
// How many rows carry the name, letter case ignored.
int countNamed(Database& db, const NamedTable& table, std::string_view name);
// Removes one row by its ID; false when it was already gone.
bool deleteById(Database& db, const NamedTable& table, std::int16_t id);

} // namespace slamvale::store
