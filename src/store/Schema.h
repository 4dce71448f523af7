#pragma once

#include <span>
#include <string>
#include <string_view>

namespace slamvale::store {

class Database;

enum class ColumnType { Key, Integer, Text };

struct ColumnDef {
    std::string_view name;
    ColumnType type;
};

struct TableDef {
    std::string_view name;
    std::span<const ColumnDef> columns; // the key first
};

// The six tables of the roster, in the order they are created.
std::span<const TableDef> schemaTables();
const TableDef& schemaTable(std::string_view name);

// "A, B, C" for the table's columns, without the key when withKey is false;
// each name preceded by "prefix." when a prefix is given (for joins).
std::string columnList(const TableDef& table, bool withKey, std::string_view prefix = {});
// "?, ?, ?" with one placeholder per column that columnList(table, false) names.
std::string placeholderList(const TableDef& table);
// "A = ?, B = ?" for every column but the key.
std::string assignmentList(const TableDef& table);

// Lays the tables down in an empty database.
void createSchema(Database& db);
// The indexes the game's reads rely on for speed, by name: they hold no data
// of their own, so a store without them reads the same rows, only slower.
std::span<const std::string_view> schemaIndexNames();
// Adds whichever of those indexes (and of the tables of cards and
// tournaments, which came later) the store lacks and leaves the rows as they
// are. Returns false, having changed nothing, when the file could not take
// them (written elsewhere at the moment, a full disk): the game goes on
// without them and tries again on its next opening.
bool addMissingIndexes(Database& db) noexcept;

// Throws StoreError(WrongSchema) naming the first table or column that is missing.
void verifySchema(Database& db);

} // namespace slamvale::store
