/*
 * Brand lookups and edits over the Brands table, built on the shared detail helpers, with each
 * BrandRow read from an ID and a name column.
 */
#include "store/Queries.h"
#include "store/QuerySupport.h"

namespace slamvale::store {

namespace {

std::optional<BrandRow> readBrand(const Statement& s, int at) {
    const auto id = s.key(at);
    // NULL or an ID outside 1..32767 gives no BrandRow.
    if (!id) {
        return std::nullopt;
    }
    return BrandRow{*id, s.text(at + 1)};
}

} // namespace

std::optional<BrandRow> findBrand(Database& db, std::int16_t id) {
    Statement statement(db, detail::selectAll("Brands") + " WHERE ID = ?");
    statement.bind(1, id);
    return detail::readFirst<BrandRow>(statement, readBrand);
}

std::optional<BrandRow> findBrandByName(Database& db, std::string_view name) {
    // Names match through name_fold on both sides; among several matches the first by BrandName
    // and then ID is returned.
    Statement statement(db,
                        detail::selectAll("Brands") +
                            " WHERE name_fold(BrandName) = name_fold(?) ORDER BY BrandName, ID");
    statement.bind(1, name);
    return detail::readFirst<BrandRow>(statement, readBrand);
}

int countBrandsNamed(Database& db, std::string_view name) {
    return detail::countNamed(db, "Brands", "BrandName", name);
}

std::vector<BrandRow> listBrands(Database& db) {
    Statement statement(db, detail::selectAll("Brands") + " ORDER BY BrandName, ID");
    return detail::readAll<BrandRow>(statement, readBrand);
}

std::int16_t lowestBrandId(Database& db) {
    Statement statement(db, "SELECT ID FROM Brands WHERE ID " + std::string(detail::kUsableId) +
                                " ORDER BY ID LIMIT 1");
    // 0 stands for no usable brand: both an empty result and a key that Statement::key rejects
    // give it.
    return statement.step() ? statement.key(0).value_or(0) : std::int16_t{0};
}

std::int16_t insertBrand(Database& db, const BrandRow& row) {
    return detail::insertRow(db, "Brands", [&](Statement& s) { s.bind(1, row.BrandName); });
}

bool updateBrand(Database& db, const BrandRow& row) {
    return detail::updateRow(db, "Brands", row.ID, 2,
                             [&](Statement& s) { s.bind(1, row.BrandName); });
}

bool deleteBrand(Database& db, std::int16_t id) {
    Transaction transaction(db);
    const bool deleted = detail::deleteRow(db, "Brands", id);
    // Wrestlers on the removed brand move to brand 0 in the same transaction, so none keeps
    // pointing at a deleted ID; a throw from either statement rolls both back.
    Statement reset(db, "UPDATE Wrestlers SET Brand = 0 WHERE Brand = ?");
    reset.bind(1, id);
    reset.run();
    transaction.commit();
    return deleted;
}

} // namespace slamvale::store
