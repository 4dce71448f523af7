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

// A row read as ID and name; a row whose ID the game cannot hold is left out.
std::optional<NamedRow> readNamedRow(const Statement& s, int at) {
    const auto id = s.key(at);
    if (!id) {
        return std::nullopt;
    }
    return NamedRow{*id, s.text(at + 1)};
}

} // namespace

std::vector<NamedRow> listNamedRows(Database& db, const NamedTable& table) {
    const NamedTable& t = checked(table);
    Statement statement(db, "SELECT ID, " + std::string(t.keyColumn) + " FROM " +
                                std::string(t.table) + " WHERE ID " +
                                std::string(detail::kUsableId) + orderByName(t));
    return detail::readAll<NamedRow>(statement, readNamedRow);
}

std::vector<std::string> listNames(Database& db, const NamedTable& table) {
    std::vector<std::string> names;
    for (NamedRow& row : listNamedRows(db, table)) {
        names.push_back(std::move(row.name));
    }
    return names;
}

std::vector<NamedRow> listWrestlerNames(Database& db, std::optional<std::int16_t> brandId) {
    // The conditions and order of listWrestlers, listWrestlersWithoutBrand and
    // listWrestlersOfBrandId, word for word.
    std::string sql = "SELECT ID, WrestlerName FROM Wrestlers";
    if (brandId) {
        sql += *brandId == 0 ? " WHERE Brand = 0" : " WHERE Brand = ?";
    }
    Statement statement(db, sql + " ORDER BY WrestlerName, ID");
    if (brandId && *brandId != 0) {
        statement.bind(1, *brandId);
    }
    return detail::readAll<NamedRow>(statement, readNamedRow);
}

int countNamed(Database& db, const NamedTable& table, std::string_view name) {
    const NamedTable& t = checked(table);
    return detail::countNamed(db, t.table, t.keyColumn, name);
}

bool deleteById(Database& db, const NamedTable& table, std::int16_t id) {
    return detail::deleteRow(db, checked(table).table, id);
}

} // namespace slamvale::store
