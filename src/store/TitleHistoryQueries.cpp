/*
 * Reads and writes rows of TitleHistory through Statement and the detail helpers. readHistory
 * turns the ID, BeltID, Holder and Date columns into a TitleHistoryRow, and yields nothing for a
 * row whose ID does not fit the key type. Inserts and updates are refused unless Date passes
 * isIsoDate, because the listings sort on Date as text. beltHistoryByName joins Belts to their
 * history so that a belt shows even when it has none.
 */
#include "store/Dates.h"
#include "store/Queries.h"
#include "store/QuerySupport.h"

namespace slamvale::store {

namespace {

// `at` is the position of the row's first column in the result, so the same reader works for any
// select whose columns come in table order.
std::optional<TitleHistoryRow> readHistory(const Statement& s, int at) {
    const auto id = s.key(at);
    if (!id) {
        return std::nullopt;
    }
    return TitleHistoryRow{*id, s.reference(at + 1), s.text(at + 2), s.text(at + 3)};
}

// Dates sort as text, so only the one form may go in.
void requireIsoDate(const TitleHistoryRow& row) {
    if (!isIsoDate(row.Date)) {
        throw StoreError(StoreErrorKind::InvalidValue,
                         "The date \"" + row.Date + "\" is not a calendar date; it was not saved.");
    }
}

// Parameters 1 to 3 are the columns after the key, in table order; ID is never bound here.
void bindHistory(Statement& s, const TitleHistoryRow& row) {
    s.bind(1, row.BeltID).bind(2, row.Holder).bind(3, row.Date);
}

} // namespace

std::optional<TitleHistoryRow> findTitleHistory(Database& db, std::int16_t id) {
    Statement statement(db, detail::selectAll("TitleHistory") + " WHERE ID = ?");
    statement.bind(1, id);
    return detail::readFirst<TitleHistoryRow>(statement, readHistory);
}

// Newest first by the text of Date; rows with the same date put the higher ID first.
std::vector<TitleHistoryRow> titleHistoryOfBelt(Database& db, std::int16_t beltId) {
    Statement statement(db, detail::selectAll("TitleHistory") +
                                " WHERE BeltID = ? ORDER BY Date DESC, ID DESC");
    statement.bind(1, beltId);
    return detail::readAll<TitleHistoryRow>(statement, readHistory);
}

// Same query and order as titleHistoryOfBelt, but each row goes to `visit` as it is read rather
// than into a vector.
void forEachTitleHistoryOfBelt(Database& db, std::int16_t beltId,
                               const std::function<void(const TitleHistoryRow&)>& visit) {
    Statement statement(db, detail::selectAll("TitleHistory") +
                                " WHERE BeltID = ? ORDER BY Date DESC, ID DESC");
    statement.bind(1, beltId);
    detail::forEachRow<TitleHistoryRow>(statement, readHistory, visit);
}

// The LEFT JOIN gives a belt without history one row whose history columns are NULL. Names are
// compared after name_fold on both sides, and several belts can match, each grouped under its
// Belts.ID.
std::vector<BeltHistoryRow> beltHistoryByName(Database& db, std::string_view beltName) {
    Statement statement(
        db, "SELECT Belts.ID, Belts.BeltName, Belts.Picture, TitleHistory.ID, "
            "TitleHistory.Holder, TitleHistory.Date FROM Belts LEFT JOIN TitleHistory "
            "ON TitleHistory.BeltID = Belts.ID WHERE name_fold(Belts.BeltName) = name_fold(?) "
            "ORDER BY Belts.ID, TitleHistory.Date DESC, TitleHistory.ID DESC");
    statement.bind(1, beltName);
    // A history row whose ID the game cannot hold is left out; the belt's
    // other rows (or its one empty row) still come.
    bool anyHistory = false;
    auto rows = detail::readAll<BeltHistoryRow>(
        statement, [&anyHistory](const Statement& s, int at) -> std::optional<BeltHistoryRow> {
            const auto beltId = s.key(at);
            if (!beltId) {
                return std::nullopt;
            }
            const auto historyId = s.key(at + 3);
            // Set for any row with a usable belt ID that carries a history ID, even when that row
            // is dropped below; this lets an empty result caused only by dropped rows be told
            // apart.
            if (!s.isNull(at + 3)) {
                anyHistory = true;
            }
            // A NULL history ID means a belt without history, and that row is kept with empty
            // history fields; a non-NULL ID that the key cannot hold drops the row.
            if (!historyId && !s.isNull(at + 3)) {
                return std::nullopt;
            }
            return BeltHistoryRow{*beltId,
                                  s.text(at + 1),
                                  s.text(at + 2),
                                  historyId,
                                  historyId ? s.optionalText(at + 4) : std::nullopt,
                                  historyId ? s.optionalText(at + 5) : std::nullopt};
        });
    // The fallback adds only the first belt whose ID fits, ordered by BeltName and then ID, even
    // when several belts match the name.
    if (rows.empty() && anyHistory) {
        // Every history row was unusable: the belt still shows, without history.
        Statement belt(
            db, "SELECT ID, BeltName, Picture FROM Belts WHERE name_fold(BeltName) = name_fold(?) "
                "ORDER BY BeltName, ID");
        belt.bind(1, beltName);
        while (belt.step()) {
            if (const auto id = belt.key(0)) {
                rows.push_back(BeltHistoryRow{*id, belt.text(1), belt.text(2), std::nullopt,
                                              std::nullopt, std::nullopt});
                break;
            }
        }
    }
    return rows;
}

std::int16_t insertTitleHistory(Database& db, const TitleHistoryRow& row) {
    requireIsoDate(row);
    return detail::insertRow(db, "TitleHistory", [&](Statement& s) { bindHistory(s, row); });
}

// 4 is TitleHistory's column count: the key plus the three bound columns.
bool updateTitleHistory(Database& db, const TitleHistoryRow& row) {
    requireIsoDate(row);
    return detail::updateRow(db, "TitleHistory", row.ID, 4,
                             [&](Statement& s) { bindHistory(s, row); });
}

// No date check here; a row is deleted by its ID alone.
bool deleteTitleHistory(Database& db, std::int16_t id) {
    return detail::deleteRow(db, "TitleHistory", id);
}

} // namespace slamvale::store
