/*
 * Assembles and runs the SQL that the per-table query files share, building each statement from
 * the schema's column lists so that its columns and placeholders line up with the TableDef.
 * insertRow keeps every new ID within 16 bits inside one transaction. updateRow and deleteRow
 * report through the connection's change count whether a row was hit. unusableRows describes the
 * rows of each schema table whose ID falls outside 1..32767.
 */
#include "store/QuerySupport.h"

#include "store/Queries.h"

#include <limits>

namespace slamvale::store::detail {

std::string selectAll(std::string_view table) {
    // Columns come in schema order with the key included, so a reader that starts at offset 0
    // finds ID first.
    return "SELECT " + columnList(schemaTable(table), true) + " FROM " + std::string(table);
}

std::int16_t insertRow(Database& db, std::string_view table,
                       const std::function<void(Statement&)>& bindValues) {
    const TableDef& def = schemaTable(table);
    Transaction transaction(db);
    {
        Statement statement(db, "INSERT INTO " + std::string(table) + " (" +
                                    columnList(def, false) + ") VALUES (" + placeholderList(def) +
                                    ")");
        bindValues(statement);
        statement.run();
    }
    std::int64_t id = db.lastInsertId();
    if (id > std::numeric_limits<std::int16_t>::max()) {
        // The table's numbering has passed the last ID the game can hold
        // (it never goes back, even after deletes); the row takes the lowest
        // number that is free instead.
        Statement lowest(db, "SELECT CASE WHEN NOT EXISTS (SELECT 1 FROM " + std::string(table) +
                                 " WHERE ID = 1) THEN 1 ELSE (SELECT min(a.ID) + 1 FROM " +
                                 std::string(table) +
                                 " a WHERE a.ID BETWEEN 1 AND 32766 AND NOT EXISTS (SELECT 1 "
                                 "FROM " +
                                 std::string(table) + " b WHERE b.ID = a.ID + 1)) END");
        // The lowest free number is 1 when no row holds it; otherwise it is one past the smallest
        // ID in 1..32766 whose successor is missing, so IDs 1, 2 and 4 give 3. When 1..32767 are
        // all taken, the inner min is NULL, the ID stays too large and the check below throws.
        if (lowest.step() && !lowest.isNull(0)) {
            const std::int64_t free = lowest.integer(0);
            Statement renumber(db, "UPDATE " + std::string(table) + " SET ID = ? WHERE ID = ?");
            // The new row moves from its oversized ID to the free number while the transaction is
            // still open.
            renumber.bind(1, free).bind(2, id).run();
            id = free;
        }
    }
    if (id <= 0 || id > std::numeric_limits<std::int16_t>::max()) {
        // Leaving the transaction uncommitted takes the row back out.
        throw StoreError(StoreErrorKind::InvalidValue,
                         "The table " + std::string(table) +
                             " has used up its record numbers; no more rows can be added.");
    }
    transaction.commit();
    return static_cast<std::int16_t>(id);
}

bool updateRow(Database& db, std::string_view table, std::int16_t id, int keyIndex,
               const std::function<void(Statement&)>& bindValues) {
    Statement statement(db, "UPDATE " + std::string(table) + " SET " +
                                assignmentList(schemaTable(table)) + " WHERE ID = ?");
    bindValues(statement);
    // The key's placeholder follows one placeholder per non-key column, so keyIndex is their count
    // plus one: 6 for Moves, whose five non-key columns fill 1..5.
    statement.bind(keyIndex, id);
    statement.run();
    // False when no row carries that ID.
    return db.changes() > 0;
}

bool deleteRow(Database& db, std::string_view table, std::int16_t id) {
    Statement statement(db, "DELETE FROM " + std::string(table) + " WHERE ID = ?");
    statement.bind(1, id);
    statement.run();
    return db.changes() > 0;
}

int countNamed(Database& db, std::string_view table, std::string_view column,
               std::string_view name) {
    Statement statement(db, "SELECT count(*) FROM " + std::string(table) + " WHERE name_fold(" +
                                std::string(column) + ") = name_fold(?)");
    statement.bind(1, name);
    // count(*) always yields one row, so the step's result needs no check.
    statement.step();
    return static_cast<int>(statement.integer(0));
}

} // namespace slamvale::store::detail

namespace slamvale::store {

std::vector<std::string> unusableRows(Database& db) {
    std::vector<std::string> lines;
    for (const TableDef& table : schemaTables()) {
        // Both conditions walk the key's order from one end: the cost grows
        // with the rows found, not with the table.
        Statement statement(db, "SELECT count(*), min(ID) FROM " + std::string(table.name) +
                                    " WHERE ID < 1 OR ID > 32767");
        // A table with no such row adds no line, so the list is empty when every ID is usable.
        if (!statement.step() || statement.integer(0) == 0) {
            continue;
        }
        const std::int64_t count = statement.integer(0);
        // min(ID) picks the lowest offender, so a zero or negative ID is shown before any above
        // 32767. With rows at -2, 5 and 40000 the line reads "3 rows with IDs such as -2".
        const std::string example = std::to_string(statement.integer(1));
        lines.push_back(
            "The table " + std::string(table.name) + " holds " +
            (count == 1 ? "a row with the ID " + example + ", which"
                        : std::to_string(count) + " rows with IDs such as " + example + ", which") +
            " the game cannot use (IDs run from 1 to 32767); " +
            (count == 1 ? "that row is" : "those rows are") + " left out of every list.");
    }
    return lines;
}

} // namespace slamvale::store
