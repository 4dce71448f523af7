// The index behind the title histories: laid down in a new store, added to an
// older one when it opens for writing, never at the cost of the opening, and
// never written into a file that may only be read.

#include "FilePermissions.h"
#include "StoreFixture.h"

#include "store/Queries.h"
#include "store/ReportQueries.h"

#include <sqlite3.h>

#include <string>
#include <vector>

namespace slamvale::test {
namespace {

using store::Database;
using store::OpenMode;
using store::PageCheck;

bool hasHistoryIndex(Database& db) {
    store::Statement query(
        db,
        "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'TitleHistoryByBelt'");
    return query.step() && query.integer(0) == 1;
}

// Every row of the history table, in key order, as one text per row.
std::vector<std::string> historyTable(Database& db) {
    store::Statement query(db, "SELECT ID, BeltID, Holder, Date FROM TitleHistory ORDER BY ID");
    std::vector<std::string> rows;
    while (query.step())
        rows.push_back(std::to_string(query.integer(0)) + "|" + std::to_string(query.integer(1)) +
                       "|" + query.text(2) + "|" + query.text(3));
    return rows;
}

// The holders of the belt as each of the game's three history reads lists them.
struct HistoryReads {
    std::vector<std::string> editor;
    std::vector<std::string> byName;
    std::vector<std::string> report;
    bool operator==(const HistoryReads&) const = default;
};

HistoryReads readHistory(Database& db, std::int16_t beltId) {
    HistoryReads reads;
    for (const auto& row : store::titleHistoryOfBelt(db, beltId))
        reads.editor.push_back(row.Holder);
    for (const auto& row : store::beltHistoryByName(db, "Iron Crown"))
        reads.byName.push_back(row.Holder.value_or("(none)"));
    if (const auto reigns = store::reignsOfBelt(db, beltId))
        for (std::size_t i = 0; i < reigns->reigns.size(); ++i)
            reads.report.emplace_back(reigns->reigns.holder(i));
    return reads;
}

const std::vector<std::string> kNewestFirst = {"Latest", "Third", "Second", "First"};

class HistoryIndexTest : public StoreTest {
protected:
    // A belt whose entries were added out of date order, two on one day, and
    // a second belt's entry that must stay out of its history.
    void fillHistory() {
        store::BeltRow crown;
        crown.BeltName = "Iron Crown";
        belt_ = store::insertBelt(db(), crown);
        store::BeltRow other;
        other.BeltName = "Tin Cup";
        const auto tin = store::insertBelt(db(), other);
        store::insertTitleHistory(db(), {0, belt_, "Second", "2024-03-02"});
        store::insertTitleHistory(db(), {0, belt_, "First", "2023-02-11"});
        store::insertTitleHistory(db(), {0, tin, "Elsewhere", "2025-01-01"});
        store::insertTitleHistory(db(), {0, belt_, "Latest", "2024-12-01"});
        store::insertTitleHistory(db(), {0, belt_, "Third", "2024-03-02"});
    }

    // The store as a version without the index left it, closed.
    void makeOldStore() {
        db().execute("DROP INDEX TitleHistoryByBelt");
        before_ = historyTable(db());
        closeDb();
    }

    std::int16_t belt_ = 0;
    std::vector<std::string> before_;
};

TEST_F(HistoryIndexTest, ANewStoreHasItAndTheHistoryReadsUseItWithoutSorting) {
    fillHistory();
    ASSERT_TRUE(hasHistoryIndex(db()));

    // Catch the statements the reads really run and ask the store how it runs each.
    std::vector<std::string> statements;
    sqlite3_trace_v2(
        db().handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* sql) {
            const std::string text = static_cast<const char*>(sql);
            if (text.find("TitleHistory") != std::string::npos)
                static_cast<std::vector<std::string>*>(context)->push_back(text);
            return 0;
        },
        &statements);
    const HistoryReads reads = readHistory(db(), belt_);
    sqlite3_trace_v2(db().handle(), 0, nullptr, nullptr);
    EXPECT_EQ(reads, (HistoryReads{kNewestFirst, kNewestFirst, kNewestFirst}));

    ASSERT_EQ(statements.size(), 3u);
    for (const std::string& sql : statements) {
        store::Statement plan(db(), "EXPLAIN QUERY PLAN " + sql);
        std::string steps;
        while (plan.step())
            steps += plan.text(3) + "\n";
        EXPECT_NE(steps.find("COVERING INDEX TitleHistoryByBelt"), std::string::npos) << sql << "\n"
                                                                                      << steps;
        EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << sql << "\n" << steps;
    }
}

// The report keeps every reign's texts in one buffer: each holder and date
// must still come back whole and apart, empty ones and long ones included.
TEST_F(HistoryIndexTest, TheReportsReadKeepsEachHoldersAndDatesTextApart) {
    store::BeltRow row;
    row.BeltName = "Odd Prize";
    const auto belt = store::insertBelt(db(), row);
    const std::string longHolder(300, 'x');
    // Written as a hand-edited file may hold them: an empty holder, an empty
    // date, a holder longer than the editor allows, a name with a quote mark.
    store::Statement insert(db(), "INSERT INTO TitleHistory (ID, BeltID, Holder, Date) "
                                  "VALUES (?, ?, ?, ?)");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"", "2024-05-05"}, {"Ann O'Hare", ""}, {longHolder, "2023-01-01"}, {"", ""}};
    std::int64_t id = 1;
    for (const auto& [holder, date] : rows) {
        insert.reset().bind(1, id++).bind(2, belt).bind(3, holder).bind(4, date);
        insert.run();
    }

    const auto read = store::reignsOfBelt(db(), belt);
    ASSERT_TRUE(read.has_value());
    // Date descending, then ID descending: the empty dates last, the later of them first.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"", "2024-05-05"}, {longHolder, "2023-01-01"}, {"", ""}, {"Ann O'Hare", ""}};
    std::vector<std::pair<std::string, std::string>> got;
    for (std::size_t i = 0; i < read->reigns.size(); ++i)
        got.emplace_back(read->reigns.holder(i), read->reigns.date(i));
    EXPECT_EQ(got, expected);
}

// An older roster gains the index on its first opening for writing, whether
// the page check runs at once or after the first paint; its rows stay as they
// were and every history reads as before.
TEST_F(HistoryIndexTest, AnOlderStoreGainsItWhenOpenedForWritingAndKeepsItsRows) {
    fillHistory();
    for (const PageCheck check : {PageCheck::Full, PageCheck::Deferred}) {
        SCOPED_TRACE(check == PageCheck::Full ? "full check" : "deferred check");
        makeOldStore();
        const auto untouched = fileBytes(file());
        {
            auto db = Database::open(file(), kPassword, OpenMode::ReadWrite, check);
            if (check == PageCheck::Deferred) {
                // Nothing is written before every page has been checked.
                EXPECT_FALSE(hasHistoryIndex(db));
                EXPECT_EQ(fileBytes(file()), untouched);
                db.checkPages();
            }
            EXPECT_TRUE(hasHistoryIndex(db));
            EXPECT_EQ(historyTable(db), before_);
            EXPECT_EQ(readHistory(db, belt_),
                      (HistoryReads{kNewestFirst, kNewestFirst, kNewestFirst}));
            // A later entry takes its place at the top through the index.
            const auto newest = store::insertTitleHistory(db, {0, belt_, "Newest", "2025-06-30"});
            EXPECT_EQ(store::titleHistoryOfBelt(db, belt_).front().Holder, "Newest");
            store::deleteTitleHistory(db, newest);
        }
        reopen();
    }
}

// A write-protected roster opened to read is read in the history order all
// the same, and not one byte of it changes.
TEST_F(HistoryIndexTest, AnOlderStoreOpenedToReadIsReadAsBeforeAndLeftAlone) {
    fillHistory();
    makeOldStore();
    const auto untouched = fileBytes(file());
    {
        FilePermissions bits(file(), 0444);
        if (!bits.bind())
            GTEST_SKIP() << "the permission bits cannot be made to hold here";
        auto db = Database::open(file(), kPassword, OpenMode::ReadOnly);
        EXPECT_FALSE(hasHistoryIndex(db));
        EXPECT_EQ(readHistory(db, belt_), (HistoryReads{kNewestFirst, kNewestFirst, kNewestFirst}));
        EXPECT_EQ(historyTable(db), before_);
    }
    EXPECT_EQ(fileBytes(file()), untouched);
}

// Another program in the middle of a write keeps the index out for now; the
// game still opens and reads, and the next opening adds it.
TEST_F(HistoryIndexTest, AFileThatCannotTakeItNowStillOpensAndGainsItLater) {
    fillHistory();
    makeOldStore();
    {
        // The other program: a connection that adds no index of its own.
        auto writer = Database::open(file(), kPassword, OpenMode::ReadWrite, PageCheck::Deferred);
        writer.execute("PRAGMA query_only = 0");
        writer.execute("BEGIN IMMEDIATE");
        auto db = Database::open(file(), kPassword);
        EXPECT_FALSE(hasHistoryIndex(db));
        EXPECT_EQ(readHistory(db, belt_), (HistoryReads{kNewestFirst, kNewestFirst, kNewestFirst}));
        EXPECT_FALSE(store::addMissingIndexes(db));
        writer.execute("ROLLBACK");
    }
    auto db = Database::open(file(), kPassword);
    EXPECT_TRUE(hasHistoryIndex(db));
    EXPECT_EQ(historyTable(db), before_);
}

} // namespace
} // namespace slamvale::test
