#pragma once

// Shared plumbing of the per-table query files; not for use outside the store.

#include "store/Database.h"
#include "store/Schema.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::store::detail {

// "SELECT <every column> FROM <table>" for a table of the schema.
std::string selectAll(std::string_view table);

template <typename Row, typename Reader>
std::optional<Row> readFirst(Statement& statement, Reader read) {
    if (!statement.step()) {
        return std::nullopt;
    }
    return read(statement, 0);
}

template <typename Row, typename Reader>
std::vector<Row> readAll(Statement& statement, Reader read) {
    std::vector<Row> rows;
    while (statement.step()) {
        rows.push_back(read(statement, 0));
    }
    return rows;
}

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

// Counts rows whose `column` equals `name` under the column's own collation.
int countNamed(Database& db, std::string_view table, std::string_view column,
               std::string_view name);

} // namespace slamvale::store::detail
