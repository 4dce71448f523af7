/*
 * Maps the Wrestlers table to WrestlerRow and back, and runs the wrestler lookups, listings and
 * record updates. The column offsets below fix the row layout in one place: readWrestler reads
 * columns by them and bindWrestler binds parameters by the same numbers, so reading, inserting and
 * updating agree. Name lookups compare through name_fold and order by WrestlerName and then ID, so
 * the first of several matches is chosen the same way each time. Win and loss counters are raised
 * inside SQL and capped at kMaxRecordCount.
 */
#include "store/Queries.h"
#include "store/QuerySupport.h"

namespace slamvale::store {

namespace {

// The key, eight single columns, five move groups of five columns each and five finisher columns:
// 1 + 8 + 25 + 5 = 39. It is also the position of BrandName in selectWithBrand.
constexpr int kWrestlerColumns = 39;

// Column offsets within a Wrestlers row as the schema orders it.
constexpr int kMoveNameAt = 9;
// Each move group starts five columns after the one before, and the finisher's five columns follow
// the last group.
constexpr int kMoveDamageAt = 14;
constexpr int kMoveSubDamageAt = 19;
constexpr int kMovePinAt = 24;
constexpr int kMoveSubAt = 29;
constexpr int kFinisherAt = 34;

// Yields nothing when the ID does not fit the key type; the other columns are read by the offsets
// above.
std::optional<WrestlerRow> readWrestler(const Statement& s, int at) {
    const auto id = s.key(at);
    if (!id) {
        return std::nullopt;
    }
    WrestlerRow row;
    row.ID = *id;
    row.WrestlerName = s.text(at + 1);
    row.HP = s.int16(at + 2);
    row.Wins = s.int32(at + 3);
    row.Losses = s.int32(at + 4);
    row.Style = s.int16(at + 5);
    row.Picture = s.text(at + 6);
    row.Music = s.text(at + 7);
    row.Brand = s.reference(at + 8);
    // Slot i of each group sits at the group's offset plus i: the second move's pin (i = 1) is
    // column at + 25.
    for (int i = 0; i < kMovesPerWrestler; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        row.MoveName[slot] = s.text(at + kMoveNameAt + i);
        row.MoveDamage[slot] = s.int16(at + kMoveDamageAt + i);
        row.MoveSubDamage[slot] = s.int16(at + kMoveSubDamageAt + i);
        row.MovePin[slot] = s.int16(at + kMovePinAt + i);
        row.MoveSub[slot] = s.int16(at + kMoveSubAt + i);
    }
    row.FinisherName = s.text(at + kFinisherAt);
    row.FinisherDamage = s.int16(at + kFinisherAt + 1);
    row.FinisherSubDamage = s.int16(at + kFinisherAt + 2);
    row.FinisherPin = s.int16(at + kFinisherAt + 3);
    row.FinisherSub = s.int16(at + kFinisherAt + 4);
    return row;
}

// Binds every column but the key; parameter n is column n of the schema.
void bindWrestler(Statement& s, const WrestlerRow& row) {
    // ID is column 0 and is not bound, so parameter n is column n and the read offsets double as
    // parameter numbers: Brand is column and parameter 8, and the first MoveName is 9.
    s.bind(1, row.WrestlerName);
    s.bind(2, row.HP);
    s.bind(3, row.Wins);
    s.bind(4, row.Losses);
    s.bind(5, row.Style);
    s.bind(6, row.Picture);
    s.bind(7, row.Music);
    s.bind(8, row.Brand);
    for (int i = 0; i < kMovesPerWrestler; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        s.bind(kMoveNameAt + i, row.MoveName[slot]);
        s.bind(kMoveDamageAt + i, row.MoveDamage[slot]);
        s.bind(kMoveSubDamageAt + i, row.MoveSubDamage[slot]);
        s.bind(kMovePinAt + i, row.MovePin[slot]);
        s.bind(kMoveSubAt + i, row.MoveSub[slot]);
    }
    s.bind(kFinisherAt, row.FinisherName);
    s.bind(kFinisherAt + 1, row.FinisherDamage);
    s.bind(kFinisherAt + 2, row.FinisherSubDamage);
    s.bind(kFinisherAt + 3, row.FinisherPin);
    s.bind(kFinisherAt + 4, row.FinisherSub);
}

// A wrestler joined with the brand his Brand column names.
std::string selectWithBrand() {
    // The columns are qualified with Wrestlers because Brands has an ID too. The LEFT JOIN keeps a
    // wrestler whose Brand matches no brand row, with a NULL BrandName.
    return "SELECT " + columnList(schemaTable("Wrestlers"), true, "Wrestlers") +
           ", Brands.BrandName FROM Wrestlers LEFT JOIN Brands ON Brands.ID = Wrestlers.Brand";
}

std::optional<WrestlerWithBrandRow> readWrestlerWithBrand(const Statement& s, int at) {
    auto wrestler = readWrestler(s, at);
    if (!wrestler) {
        return std::nullopt;
    }
    // BrandName follows the 39 wrestler columns, so it is read at at + kWrestlerColumns; a NULL
    // gives no brand name.
    return WrestlerWithBrandRow{std::move(*wrestler), s.optionalText(at + kWrestlerColumns)};
}

// Binds parameter 1 only when one is given, for the queries that contain a "?".
std::vector<WrestlerRow> wrestlersWhere(Database& db, const std::string& sql,
                                        std::optional<std::string_view> parameter) {
    Statement statement(db, sql);
    if (parameter) {
        statement.bind(1, *parameter);
    }
    return detail::readAll<WrestlerRow>(statement, readWrestler);
}

// Counters stop at the largest value the game reads and shows rather than
// run past it: a value beyond it could no longer be read back as it is.
void addToColumn(Database& db, const char* sql, std::int16_t wrestlerId) {
    Statement statement(db, sql);
    // ?1 is the cap and ?2 the wrestler, so min(x + 1, cap) leaves a counter that is already at
    // kMaxRecordCount where it is.
    statement.bind(1, kMaxRecordCount);
    statement.bind(2, wrestlerId);
    statement.run();
}

} // namespace

std::optional<WrestlerRow> findWrestler(Database& db, std::int16_t id) {
    Statement statement(db, detail::selectAll("Wrestlers") + " WHERE ID = ?");
    statement.bind(1, id);
    return detail::readFirst<WrestlerRow>(statement, readWrestler);
}

// Of several matching names, returns the first by stored WrestlerName and then the lowest ID.
std::optional<WrestlerRow> findWrestlerByName(Database& db, std::string_view name) {
    Statement statement(
        db, detail::selectAll("Wrestlers") +
                " WHERE name_fold(WrestlerName) = name_fold(?) ORDER BY WrestlerName, ID");
    statement.bind(1, name);
    return detail::readFirst<WrestlerRow>(statement, readWrestler);
}

// Picks among matches the same way as findWrestlerByName, with the brand's name joined in.
std::optional<WrestlerWithBrandRow> findWrestlerWithBrandByName(Database& db,
                                                                std::string_view name) {
    Statement statement(db, selectWithBrand() +
                                " WHERE name_fold(Wrestlers.WrestlerName) = name_fold(?) "
                                "ORDER BY Wrestlers.WrestlerName, Wrestlers.ID");
    statement.bind(1, name);
    return detail::readFirst<WrestlerWithBrandRow>(statement, readWrestlerWithBrand);
}

std::optional<WrestlerWithBrandRow> findWrestlerWithBrand(Database& db, std::int16_t id) {
    Statement statement(db, selectWithBrand() + " WHERE Wrestlers.ID = ?");
    statement.bind(1, id);
    return detail::readFirst<WrestlerWithBrandRow>(statement, readWrestlerWithBrand);
}

int countWrestlersNamed(Database& db, std::string_view name) {
    return detail::countNamed(db, "Wrestlers", "WrestlerName", name);
}

std::vector<WrestlerRow> listWrestlers(Database& db) {
    return wrestlersWhere(db, detail::selectAll("Wrestlers") + " ORDER BY WrestlerName, ID",
                          std::nullopt);
}

void forEachWrestler(Database& db, const std::function<void(const WrestlerRow&)>& visit) {
    Statement statement(db, detail::selectAll("Wrestlers") + " ORDER BY WrestlerName, ID");
    detail::forEachRow<WrestlerRow>(statement, readWrestler, visit);
}

// The INNER JOIN leaves out wrestlers whose Brand matches no brand row; the wrestlers of every
// brand whose folded name matches come back together.
std::vector<WrestlerRow> listWrestlersOfBrand(Database& db, std::string_view brandName) {
    return wrestlersWhere(db,
                          "SELECT " + columnList(schemaTable("Wrestlers"), true, "Wrestlers") +
                              " FROM Wrestlers INNER JOIN Brands ON Brands.ID = Wrestlers.Brand "
                              "WHERE name_fold(Brands.BrandName) = name_fold(?) "
                              "ORDER BY Wrestlers.WrestlerName, Wrestlers.ID",
                          brandName);
}

std::vector<WrestlerRow> listWrestlersOfBrandId(Database& db, std::int16_t brandId) {
    Statement statement(db, detail::selectAll("Wrestlers") +
                                " WHERE Brand = ? ORDER BY WrestlerName, ID");
    statement.bind(1, brandId);
    return detail::readAll<WrestlerRow>(statement, readWrestler);
}

// Only Brand = 0 counts as without brand; a Brand value that matches no brand row is not listed
// here.
std::vector<WrestlerRow> listWrestlersWithoutBrand(Database& db) {
    return wrestlersWhere(
        db, detail::selectAll("Wrestlers") + " WHERE Brand = 0 ORDER BY WrestlerName, ID",
        std::nullopt);
}

// The slots fill in the query's name order, not in argument order: the first usable row goes to
// first, the next to second, and the loop stops once second is set. With the names "Zed" and
// "Ace", first gets Ace's ID. A name with no match, or one wrestler matching both names, leaves
// second at 0; two wrestlers sharing one matching name fill both slots.
std::pair<std::int16_t, std::int16_t> holderIdsByNames(Database& db, std::string_view name1,
                                                       std::string_view name2) {
    Statement statement(db,
                        "SELECT ID FROM Wrestlers WHERE name_fold(WrestlerName) = name_fold(?) OR "
                        "name_fold(WrestlerName) = name_fold(?) ORDER BY WrestlerName, ID");
    statement.bind(1, name1).bind(2, name2);
    std::pair<std::int16_t, std::int16_t> ids{0, 0};
    while (statement.step() && ids.second == 0) {
        if (const auto id = statement.key(0)) {
            (ids.first == 0 ? ids.first : ids.second) = *id;
        }
    }
    return ids;
}

// Most wins first; equal wins fall back to the lower ID.
std::vector<RecordRow> listRecords(Database& db) {
    Statement statement(
        db, "SELECT ID, WrestlerName, Wins, Losses FROM Wrestlers ORDER BY Wins DESC, ID");
    return detail::readAll<RecordRow>(
        statement, [](const Statement& s, int at) -> std::optional<RecordRow> {
            const auto id = s.key(at);
            if (!id) {
                return std::nullopt;
            }
            return RecordRow{*id, s.text(at + 1), s.int32(at + 2), s.int32(at + 3)};
        });
}

std::int16_t insertWrestler(Database& db, const WrestlerRow& row) {
    return detail::insertRow(db, "Wrestlers", [&](Statement& s) { bindWrestler(s, row); });
}

// kWrestlerColumns gives updateRow the table's full column count, key included.
bool updateWrestler(Database& db, const WrestlerRow& row) {
    return detail::updateRow(db, "Wrestlers", row.ID, kWrestlerColumns,
                             [&](Statement& s) { bindWrestler(s, row); });
}

bool deleteWrestler(Database& db, std::int16_t id) {
    return detail::deleteRow(db, "Wrestlers", id);
}

void addWin(Database& db, std::int16_t wrestlerId) {
    addToColumn(db, "UPDATE Wrestlers SET Wins = min(Wins + 1, ?1) WHERE ID = ?2", wrestlerId);
}

void addLoss(Database& db, std::int16_t wrestlerId) {
    addToColumn(db, "UPDATE Wrestlers SET Losses = min(Losses + 1, ?1) WHERE ID = ?2", wrestlerId);
}

} // namespace slamvale::store
