#include "store/Schema.h"

#include "store/Database.h"

#include <array>
#include <exception>

namespace slamvale::store {

namespace {

constexpr ColumnType K = ColumnType::Key;
constexpr ColumnType I = ColumnType::Integer;
constexpr ColumnType T = ColumnType::Text;

constexpr std::array kWrestlers{
    ColumnDef{"ID", K},
    ColumnDef{"WrestlerName", T},
    ColumnDef{"HP", I},
    ColumnDef{"Wins", I},
    ColumnDef{"Losses", I},
    ColumnDef{"Style", I},
    ColumnDef{"Picture", T},
    ColumnDef{"Music", T},
    ColumnDef{"Brand", I},
    ColumnDef{"MoveName1", T},
    ColumnDef{"MoveName2", T},
    ColumnDef{"MoveName3", T},
    ColumnDef{"MoveName4", T},
    ColumnDef{"MoveName5", T},
    ColumnDef{"MoveDamage1", I},
    ColumnDef{"MoveDamage2", I},
    ColumnDef{"MoveDamage3", I},
    ColumnDef{"MoveDamage4", I},
    ColumnDef{"MoveDamage5", I},
    ColumnDef{"MoveSubDamage1", I},
    ColumnDef{"MoveSubDamage2", I},
    ColumnDef{"MoveSubDamage3", I},
    ColumnDef{"MoveSubDamage4", I},
    ColumnDef{"MoveSubDamage5", I},
    ColumnDef{"MovePin1", I},
    ColumnDef{"MovePin2", I},
    ColumnDef{"MovePin3", I},
    ColumnDef{"MovePin4", I},
    ColumnDef{"MovePin5", I},
    ColumnDef{"MoveSub1", I},
    ColumnDef{"MoveSub2", I},
    ColumnDef{"MoveSub3", I},
    ColumnDef{"MoveSub4", I},
    ColumnDef{"MoveSub5", I},
    ColumnDef{"FinisherName", T},
    ColumnDef{"FinisherDamage", I},
    ColumnDef{"FinisherSubDamage", I},
    ColumnDef{"FinisherPin", I},
    ColumnDef{"FinisherSub", I},
};

constexpr std::array kMoves{
    ColumnDef{"ID", K},         ColumnDef{"MoveName", T},
    ColumnDef{"MoveDamage", I}, ColumnDef{"MoveSubDamage", I},
    ColumnDef{"MovePin", I},    ColumnDef{"MoveSub", I},
};

constexpr std::array kBrands{ColumnDef{"ID", K}, ColumnDef{"BrandName", T}};

constexpr std::array kBelts{
    ColumnDef{"ID", K},      ColumnDef{"BeltName", T}, ColumnDef{"Type", I},
    ColumnDef{"Holder1", I}, ColumnDef{"Holder2", I},  ColumnDef{"Picture", T},
};

constexpr std::array kAnnouncers{ColumnDef{"ID", K}, ColumnDef{"AnnouncerName", T},
                                 ColumnDef{"Picture", T}};

constexpr std::array kTitleHistory{ColumnDef{"ID", K}, ColumnDef{"BeltID", I},
                                   ColumnDef{"Holder", T}, ColumnDef{"Date", T}};

const std::array kTables{
    TableDef{"Wrestlers", kWrestlers},   TableDef{"Moves", kMoves},
    TableDef{"Brands", kBrands},         TableDef{"Belts", kBelts},
    TableDef{"Announcers", kAnnouncers}, TableDef{"TitleHistory", kTitleHistory},
};

struct IndexDef {
    std::string_view name;
    std::string_view create;
};

// A belt's history is read newest first (date, then the later entry of a
// day). This index gives the rows in that order and holds every column those
// reads take, so a long history comes straight off the index: no sort, and
// no visit to the table's rows. ID is named although every index ends with
// the row's key anyway: here it must sort before Holder.
//
// The roster's names are listed whole by the set-up screen's slots and the
// editors, in name order (equal names oldest row first): this index holds them
// in that order with the row's key, so such a list is read off it, a fraction
// of the table's pages, without a sort.
constexpr std::array kIndexes{
    IndexDef{"TitleHistoryByBelt",
             "CREATE INDEX IF NOT EXISTS TitleHistoryByBelt ON TitleHistory (BeltID, Date, ID, "
             "Holder)"},
    IndexDef{"WrestlersByName",
             "CREATE INDEX IF NOT EXISTS WrestlersByName ON Wrestlers (WrestlerName)"},
};

// The tables of cards and tournaments came after the six roster tables: a
// roster made before them gains them on opening, empty, like the index above.
// They are the game's own bookkeeping, never part of a roster pack. A card's
// matches and a tournament's bracket are read by their owner's ID, in order.
constexpr std::array kEventTables{
    IndexDef{"Cards",
             "CREATE TABLE IF NOT EXISTS Cards (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "Name TEXT NOT NULL DEFAULT '', Created TEXT NOT NULL DEFAULT '', "
             "TournamentID INTEGER NOT NULL DEFAULT 0)"},
    IndexDef{"CardMatches",
             "CREATE TABLE IF NOT EXISTS CardMatches (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "CardID INTEGER NOT NULL, Position INTEGER NOT NULL DEFAULT 0, "
             "TagMatch INTEGER NOT NULL DEFAULT 0, Wrestler1 INTEGER NOT NULL DEFAULT 0, "
             "Wrestler2 INTEGER NOT NULL DEFAULT 0, Wrestler3 INTEGER NOT NULL DEFAULT 0, "
             "Wrestler4 INTEGER NOT NULL DEFAULT 0, Announcer1 INTEGER NOT NULL DEFAULT 0, "
             "Announcer2 INTEGER NOT NULL DEFAULT 0, BeltID INTEGER NOT NULL DEFAULT 0, "
             "AllowPinFall INTEGER NOT NULL DEFAULT 1, AllowSubmission INTEGER NOT NULL DEFAULT 1, "
             "AllowKnockOut INTEGER NOT NULL DEFAULT 1, State INTEGER NOT NULL DEFAULT 0, "
             "Simulated INTEGER NOT NULL DEFAULT 0, WinnerSide INTEGER NOT NULL DEFAULT -1, "
             "Winners TEXT NOT NULL DEFAULT '', Losers TEXT NOT NULL DEFAULT '', "
             "Method INTEGER NOT NULL DEFAULT 0, Length TEXT NOT NULL DEFAULT '', "
             "TitleChange TEXT NOT NULL DEFAULT '', LogFile TEXT NOT NULL DEFAULT '', "
             "Problem TEXT NOT NULL DEFAULT '')"},
    IndexDef{"CardMatchesByCard",
             "CREATE INDEX IF NOT EXISTS CardMatchesByCard ON CardMatches (CardID, Position)"},
    IndexDef{"Tournaments",
             "CREATE TABLE IF NOT EXISTS Tournaments (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "Name TEXT NOT NULL DEFAULT '', Created TEXT NOT NULL DEFAULT '', "
             "Size INTEGER NOT NULL DEFAULT 0, Tag INTEGER NOT NULL DEFAULT 0, "
             "BeltID INTEGER NOT NULL DEFAULT 0, BeltName TEXT NOT NULL DEFAULT '', "
             "Announcer1 INTEGER NOT NULL DEFAULT 0, Announcer2 INTEGER NOT NULL DEFAULT 0, "
             "AllowPinFall INTEGER NOT NULL DEFAULT 1, AllowSubmission INTEGER NOT NULL DEFAULT 1, "
             "AllowKnockOut INTEGER NOT NULL DEFAULT 1)"},
    IndexDef{"TournamentMatches",
             "CREATE TABLE IF NOT EXISTS TournamentMatches (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
             "TournamentID INTEGER NOT NULL, Round INTEGER NOT NULL, Number INTEGER NOT NULL, "
             "A1 INTEGER NOT NULL DEFAULT 0, A2 INTEGER NOT NULL DEFAULT 0, "
             "AName TEXT NOT NULL DEFAULT '', B1 INTEGER NOT NULL DEFAULT 0, "
             "B2 INTEGER NOT NULL DEFAULT 0, BName TEXT NOT NULL DEFAULT '', "
             "CardMatchID INTEGER NOT NULL DEFAULT 0, Winner INTEGER NOT NULL DEFAULT -1)"},
    IndexDef{"TournamentMatchesByRound",
             "CREATE INDEX IF NOT EXISTS TournamentMatchesByRound ON TournamentMatches "
             "(TournamentID, Round, Number)"},
};

constexpr std::array<std::string_view, kIndexes.size()> kIndexNames = [] {
    std::array<std::string_view, kIndexes.size()> names{};
    for (std::size_t i = 0; i < kIndexes.size(); ++i)
        names[i] = kIndexes[i].name;
    return names;
}();

bool hasIndex(Database& db, std::string_view name) {
    Statement query(db, "SELECT count(*) FROM sqlite_master WHERE name = ?");
    query.bind(1, name);
    return query.step() && query.integer(0) > 0;
}

std::string columnDeclaration(const ColumnDef& column) {
    std::string sql(column.name);
    switch (column.type) {
    case ColumnType::Key:
        return sql + " INTEGER PRIMARY KEY AUTOINCREMENT";
    case ColumnType::Integer:
        return sql + " INTEGER DEFAULT 0";
    case ColumnType::Text:
        return sql + " TEXT COLLATE NOCASE DEFAULT ''";
    }
    return sql;
}

} // namespace

std::span<const TableDef> schemaTables() {
    return kTables;
}

const TableDef& schemaTable(std::string_view name) {
    for (const auto& table : kTables) {
        if (table.name == name) {
            return table;
        }
    }
    throw StoreError(StoreErrorKind::QueryFailed, "Unknown table " + std::string(name) + ".");
}

std::string columnList(const TableDef& table, bool withKey, std::string_view prefix) {
    std::string list;
    for (const auto& column : table.columns) {
        if (column.type == ColumnType::Key && !withKey) {
            continue;
        }
        if (!list.empty()) {
            list += ", ";
        }
        if (!prefix.empty()) {
            list += std::string(prefix) + ".";
        }
        list += column.name;
    }
    return list;
}

std::string placeholderList(const TableDef& table) {
    std::string list;
    for (const auto& column : table.columns) {
        if (column.type == ColumnType::Key) {
            continue;
        }
        list += list.empty() ? "?" : ", ?";
    }
    return list;
}

std::string assignmentList(const TableDef& table) {
    std::string list;
    for (const auto& column : table.columns) {
        if (column.type == ColumnType::Key) {
            continue;
        }
        if (!list.empty()) {
            list += ", ";
        }
        list += std::string(column.name) + " = ?";
    }
    return list;
}

void createSchema(Database& db) {
    Transaction transaction(db);
    for (const auto& table : kTables) {
        std::string sql = "CREATE TABLE " + std::string(table.name) + " (";
        bool first = true;
        for (const auto& column : table.columns) {
            sql += first ? "" : ", ";
            sql += columnDeclaration(column);
            first = false;
        }
        sql += ")";
        db.execute(sql);
    }
    for (const auto& index : kIndexes)
        db.execute(index.create);
    for (const auto& table : kEventTables)
        db.execute(table.create);
    transaction.commit();
}

std::span<const std::string_view> schemaIndexNames() {
    return kIndexNames;
}

bool addMissingIndexes(Database& db) noexcept {
    try {
        for (const auto& index : kIndexes) {
            // Looked up first, so that opening an up-to-date file never asks
            // for the right to write it.
            if (!hasIndex(db, index.name))
                db.execute(index.create);
        }
        for (const auto& table : kEventTables) {
            if (!hasIndex(db, table.name))
                db.execute(table.create);
        }
        return true;
    } catch (const std::exception&) {
        // A statement that fails is undone by the store as a whole.
        return false;
    }
}

void verifySchema(Database& db) {
    for (const auto& table : kTables) {
        // Preparing a query that names every column fails on the first one that
        // is not there; nothing is read or written.
        const std::string sql =
            "SELECT " + columnList(table, true) + " FROM " + std::string(table.name) + " LIMIT 0";
        try {
            Statement probe(db, sql);
        } catch (const StoreError& error) {
            if (error.kind() != StoreErrorKind::QueryFailed) {
                throw;
            }
            throw StoreError(StoreErrorKind::WrongSchema,
                             "The database file '" + db.file().string() +
                                 "' is not a Slamvale database: the table " +
                                 std::string(table.name) +
                                 " or one of its columns is missing. Please make a new "
                                 "database with slamvale-newdb.");
        }
    }
}

} // namespace slamvale::store
