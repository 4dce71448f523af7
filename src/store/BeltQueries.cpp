/*
 * Belt queries over the Belts table. Each reader turns the columns starting at a given index into
 * a BeltRow, and bindBelt fills the value parameters for inserts and updates. Holder lookups join
 * Wrestlers and give one BeltHolderRow per matching holder. Deleting a belt also removes its
 * TitleHistory rows within one Transaction.
 */
#include "store/Queries.h"
#include "store/QuerySupport.h"

namespace slamvale::store {

namespace {

// ID, BeltName, Type, Holder1, Holder2 and Picture; in a joined row the wrestler's ID and name
// follow right after these.
constexpr int kBeltColumns = 6;

std::optional<BeltRow> readBelt(const Statement& s, int at) {
    const auto id = s.key(at);
    // Statement::key gives nothing for NULL or an ID outside 1..32767, so such a row yields no
    // BeltRow.
    if (!id) {
        return std::nullopt;
    }
    // Holders go through reference, which reads an out-of-range value such as 40000 or -1 as 0;
    // Type saturates to the int16 range.
    return BeltRow{
        *id,           s.text(at + 1), s.int16(at + 2), s.reference(at + 3), s.reference(at + 4),
        s.text(at + 5)};
}

void bindBelt(Statement& s, const BeltRow& row) {
    s.bind(1, row.BeltName)
        .bind(2, row.Type)
        .bind(3, row.Holder1)
        .bind(4, row.Holder2)
        .bind(5, row.Picture);
}

// A holder whose own ID the game cannot hold reads as no holder.
std::optional<BeltHolderRow> readBeltHolder(const Statement& s, int at) {
    auto belt = readBelt(s, at);
    if (!belt) {
        return std::nullopt;
    }
    // NULL from an unmatched LEFT JOIN also gives no ID, and then the name is not read either.
    const auto holderId = s.key(at + kBeltColumns);
    return BeltHolderRow{std::move(*belt), holderId,
                         holderId ? s.optionalText(at + kBeltColumns + 1) : std::nullopt};
}

// A belt joined with every wrestler whose ID is one of its holders; a belt
// that matches nobody still gives one row. Holder1's row comes first.
std::string beltsWithHoldersSql(const std::string& where) {
    // The OR join gives one row when both holders are the same wrestler; the CASE puts Holder1's
    // match ahead of Holder2's.
    return "SELECT " + columnList(schemaTable("Belts"), true, "Belts") +
           ", Wrestlers.ID, Wrestlers.WrestlerName FROM Belts LEFT JOIN Wrestlers ON "
           "Wrestlers.ID = Belts.Holder1 OR Wrestlers.ID = Belts.Holder2 WHERE " +
           where +
           " ORDER BY Belts.BeltName, Belts.ID, "
           "CASE WHEN Wrestlers.ID = Belts.Holder1 THEN 0 ELSE 1 END";
}

} // namespace

std::optional<BeltRow> findBelt(Database& db, std::int16_t id) {
    Statement statement(db, detail::selectAll("Belts") + " WHERE ID = ?");
    statement.bind(1, id);
    return detail::readFirst<BeltRow>(statement, readBelt);
}

std::optional<BeltRow> findBeltByName(Database& db, std::string_view name) {
    // When several belts fold to the same name, the first by BeltName and then ID is returned.
    Statement statement(db, detail::selectAll("Belts") +
                                " WHERE name_fold(BeltName) = name_fold(?) ORDER BY BeltName, ID");
    statement.bind(1, name);
    return detail::readFirst<BeltRow>(statement, readBelt);
}

int countBeltsNamed(Database& db, std::string_view name) {
    return detail::countNamed(db, "Belts", "BeltName", name);
}

std::vector<BeltRow> listBelts(Database& db) {
    Statement statement(db, detail::selectAll("Belts") + " ORDER BY BeltName, ID");
    return detail::readAll<BeltRow>(statement, readBelt);
}

void forEachBelt(Database& db, const std::function<void(const BeltRow&)>& visit) {
    Statement statement(db, detail::selectAll("Belts") + " ORDER BY BeltName, ID");
    detail::forEachRow<BeltRow>(statement, readBelt, visit);
}

std::vector<BeltRow> listBeltsOfType(Database& db, std::int16_t type) {
    Statement statement(db, detail::selectAll("Belts") + " WHERE Type = ? ORDER BY BeltName, ID");
    statement.bind(1, type);
    return detail::readAll<BeltRow>(statement, readBelt);
}

std::vector<BeltHolderRow> beltWithHolders(Database& db, std::string_view beltName) {
    Statement statement(db, beltsWithHoldersSql("name_fold(Belts.BeltName) = name_fold(?)"));
    statement.bind(1, beltName);
    return detail::readAll<BeltHolderRow>(statement, readBeltHolder);
}

std::vector<BeltHolderRow> beltWithHoldersById(Database& db, std::int16_t beltId) {
    Statement statement(db, beltsWithHoldersSql("Belts.ID = ?"));
    statement.bind(1, beltId);
    return detail::readAll<BeltHolderRow>(statement, readBeltHolder);
}

std::vector<BeltHolderRow> listBeltsWithHoldersOfType(Database& db, std::int16_t type) {
    Statement statement(db, beltsWithHoldersSql("Belts.Type = ?"));
    statement.bind(1, type);
    return detail::readAll<BeltHolderRow>(statement, readBeltHolder);
}

std::int16_t insertBelt(Database& db, const BeltRow& row) {
    return detail::insertRow(db, "Belts", [&](Statement& s) { bindBelt(s, row); });
}

bool updateBelt(Database& db, const BeltRow& row) {
    return detail::updateRow(db, "Belts", row.ID, kBeltColumns,
                             [&](Statement& s) { bindBelt(s, row); });
}

bool deleteBelt(Database& db, std::int16_t id) {
    // Both deletions happen inside this savepoint; if either statement throws, the Transaction
    // destructor rolls both back.
    Transaction transaction(db);
    const bool deleted = detail::deleteRow(db, "Belts", id);
    // Runs whether or not a belt row was removed, so history left under that ID is cleared too;
    // the result reports only the Belts deletion.
    Statement history(db, "DELETE FROM TitleHistory WHERE BeltID = ?");
    history.bind(1, id);
    history.run();
    transaction.commit();
    return deleted;
}

} // namespace slamvale::store
