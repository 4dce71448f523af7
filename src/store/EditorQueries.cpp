#include "store/EditorQueries.h"

#include "store/QuerySupport.h"
#include "store/Schema.h"

#include <algorithm>

namespace slamvale::store {

namespace {

// The table and column as the schema spells them; anything else is refused
// before it comes near a statement.
const NamedTable& checked(const NamedTable& named) {
    const TableDef& def = schemaTable(named.table);
    const bool known = std::any_of(def.columns.begin(), def.columns.end(), [&](const ColumnDef& c) {
        return c.name == named.keyColumn && c.type == ColumnType::Text;
    });
    if (!known) {
        throw StoreError(StoreErrorKind::WrongSchema, "The table " + std::string(named.table) +
                                                          " has no name column " +
                                                          std::string(named.keyColumn) + ".");
    }
    return named;
}

std::string orderByName(const NamedTable& named) {
    return " ORDER BY " + std::string(named.keyColumn) + ", ID";
}

} // namespace

std::vector<std::string> listNames(Database& db, const NamedTable& table) {
    const NamedTable& t = checked(table);
    Statement statement(db, "SELECT " + std::string(t.keyColumn) + " FROM " + std::string(t.table) +
                                orderByName(t));
    std::vector<std::string> names;
    while (statement.step()) {
        names.push_back(statement.text(0));
    }
    return names;
}

int countNamed(Database& db, const NamedTable& table, std::string_view name) {
    const NamedTable& t = checked(table);
    return detail::countNamed(db, t.table, t.keyColumn, name);
}

std::optional<std::int16_t> firstIdNamed(Database& db, const NamedTable& table,
                                         std::string_view name) {
    const NamedTable& t = checked(table);
    Statement statement(db, "SELECT ID FROM " + std::string(t.table) + " WHERE " +
                                std::string(t.keyColumn) + " = ?" + orderByName(t) + " LIMIT 1");
    statement.bind(1, name);
    if (!statement.step()) {
        return std::nullopt;
    }
    return statement.int16(0);
}

bool deleteById(Database& db, const NamedTable& table, std::int16_t id) {
    return detail::deleteRow(db, checked(table).table, id);
}

} // namespace slamvale::store
