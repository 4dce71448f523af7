/*
 * Reads and writes rows of the Moves table through the shared detail helpers. Each query builds a
 * Statement on selectAll("Moves") with its own filter and order, binds its parameters, and hands
 * readMove to the reader to turn columns into a MoveRow. Insert and update share bindMove for the
 * five columns other than the ID.
 */
#include "store/Queries.h"
#include "store/QuerySupport.h"

namespace slamvale::store {

namespace {

// Columns are read from `at` on: the key first, then the name and four int16 values. When the key
// column gives no ID, no row is returned.
std::optional<MoveRow> readMove(const Statement& s, int at) {
    const auto id = s.key(at);
    if (!id) {
        return std::nullopt;
    }
    return MoveRow{
        *id, s.text(at + 1), s.int16(at + 2), s.int16(at + 3), s.int16(at + 4), s.int16(at + 5)};
}

void bindMove(Statement& s, const MoveRow& row) {
    s.bind(1, row.MoveName)
        .bind(2, row.MoveDamage)
        .bind(3, row.MoveSubDamage)
        .bind(4, row.MovePin)
        .bind(5, row.MoveSub);
}

} // namespace

std::optional<MoveRow> findMove(Database& db, std::int16_t id) {
    Statement statement(db, detail::selectAll("Moves") + " WHERE ID = ?");
    statement.bind(1, id);
    return detail::readFirst<MoveRow>(statement, readMove);
}

std::optional<MoveRow> findMoveByName(Database& db, std::string_view name) {
    // Both sides go through name_fold, which must be registered on the connection. Ordering by
    // name, then ID, makes the first of several equal names always the same row.
    Statement statement(db, detail::selectAll("Moves") +
                                " WHERE name_fold(MoveName) = name_fold(?) ORDER BY MoveName, ID");
    statement.bind(1, name);
    return detail::readFirst<MoveRow>(statement, readMove);
}

std::vector<MoveRow> listMoves(Database& db) {
    Statement statement(db, detail::selectAll("Moves") + " ORDER BY MoveName, ID");
    return detail::readAll<MoveRow>(statement, readMove);
}

void forEachMove(Database& db, const std::function<void(const MoveRow&)>& visit) {
    Statement statement(db, detail::selectAll("Moves") + " ORDER BY MoveName, ID");
    detail::forEachRow<MoveRow>(statement, readMove, visit);
}

std::int16_t insertMove(Database& db, const MoveRow& row) {
    return detail::insertRow(db, "Moves", [&](Statement& s) { bindMove(s, row); });
}

bool updateMove(Database& db, const MoveRow& row) {
    return detail::updateRow(db, "Moves", row.ID, 6, [&](Statement& s) { bindMove(s, row); });
}

bool deleteMove(Database& db, std::int16_t id) {
    return detail::deleteRow(db, "Moves", id);
}

} // namespace slamvale::store
