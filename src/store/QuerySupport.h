#pragma once

// Shared plumbing of the per-table query files; not for use outside the store.

#include "store/Database.h"
#include "store/Schema.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace slamvale::store::detail {

// "SELECT <every column> FROM <table>" for a table of the schema.
std::string selectAll(std::string_view table);

// Readers return nothing for a row the game cannot hold (its ID out of
// range); such a row is skipped and never hides the others.
template <typename Row, typename Reader>
std::optional<Row> readFirst(Statement& statement, Reader read) {
    while (statement.step()) {
        if (std::optional<Row> row = read(statement, 0)) {
            return row;
        }
    }
    return std::nullopt;
}

// Hands each usable row to `visit` as it is read, holding none of them.
template <typename Row, typename Reader, typename Visit>
void forEachRow(Statement& statement, Reader read, const Visit& visit) {
    while (statement.step()) {
        if (std::optional<Row> row = read(statement, 0)) {
            visit(*row);
        }
    }
}

template <typename Row, typename Reader>
std::vector<Row> readAll(Statement& statement, Reader read) {
    std::vector<Row> rows;
    while (statement.step()) {
        if (std::optional<Row> row = read(statement, 0)) {
            rows.push_back(std::move(*row));
        }
    }
    return rows;
}

// The condition that keeps the rows with an ID the game can hold, for queries
// that pick one row by its place (the lowest ID) rather than list them.
inline constexpr std::string_view kUsableId = "BETWEEN 1 AND 32767";

// Runs an INSERT whose statement `bindValues` fills, and returns the new ID.
// IDs are held in 16 bits everywhere in the game, so a table whose numbering
// has run past that refuses the row rather than store one nobody can address.
std::int16_t insertRow(Database& db, std::string_view table,
                       const std::function<void(Statement&)>& bindValues);

// Runs an UPDATE of every column but the key, `bindValues` filling the values
// and the key binding last at `keyIndex`. True when a row was changed.
bool updateRow(Database& db, std::string_view table, std::int16_t id, int keyIndex,
               const std::function<void(Statement&)>& bindValues);

// DELETE FROM <table> WHERE ID = ?; true when a row went.
bool deleteRow(Database& db, std::string_view table, std::int16_t id);

// Counts rows whose `column` equals `name`, letter case ignored in every script.
int countNamed(Database& db, std::string_view table, std::string_view column,
               std::string_view name);

} // namespace slamvale::store::detail
