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
// Throws StoreError(WrongSchema) naming the first table or column that is missing.
void verifySchema(Database& db);

} // namespace slamvale::store
