// Rows a player edited by hand, with numbers the game's fields cannot hold.
// One such row must never hide the others.

#include "StoreFixture.h"

#include "store/EditorQueries.h"
#include "store/Queries.h"

#include <limits>
#include <vector>

namespace slamvale::test {
namespace {

using namespace slamvale::store;

// The largest 32-bit value. Wins and Losses read as this when the stored number is above it, and a
// record that reaches it stops there when addWin or addLoss runs.
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Builds rows through the normal insert path, then changes single columns with raw SQL, the way an
// edit made outside the game would.
class OutOfRangeTest : public StoreTest {
protected:
    // Fills only what a wrestler needs (name, HP, every move name, a finisher name) and returns
    // the 16-bit ID the store handed out. Later set calls target that ID.
    std::int16_t add(const std::string& name) {
        WrestlerRow row;
        row.WrestlerName = name;
        row.HP = 40;
        for (auto& move : row.MoveName)
            move = "Chop";
        row.FinisherName = "Drop";
        return insertWrestler(db(), row);
    }
    // Sets one column of one row as a hand edit would, the value as SQL text.
    void set(const char* table, const char* column, const char* value, std::int64_t id) {
        // Only the row ID is bound. The value is written into the SQL as given, so its literal
        // form decides what is stored: "'lots'" stores text, "1e300" a real, and "3000000000" an
        // integer wider than 32 bits.
        Statement statement(db(), std::string("UPDATE ") + table + " SET " + column + " = " +
                                      value + " WHERE ID = ?");
        statement.bind(1, id);
        statement.run();
    }
    // Collects names in list order, so one equality check tests both which rows are listed and
    // their order.
    std::vector<std::string> names(const std::vector<WrestlerRow>& rows) {
        std::vector<std::string> out;
        for (const auto& row : rows)
            out.push_back(row.WrestlerName);
        return out;
    }
};

// Traces each value to what is read back. HP 100000 becomes 32767. Wins 3000000000 becomes the
// int32 maximum and Losses -3000000000 the int32 minimum. Style 2.75 becomes 2, damage 1e300
// becomes 32767, and text becomes 0. Brand 40000 becomes 0, not 32767.
TEST_F(OutOfRangeTest, NumbersOutOfRangeReadAsTheNearestValueAndTheRowStaysListed) {
    add("Able");
    const std::int16_t odd = add("Baker");
    add("Carver");
    set("Wrestlers", "HP", "100000", odd);
    set("Wrestlers", "Wins", "3000000000", odd);
    set("Wrestlers", "Losses", "-3000000000", odd);
    set("Wrestlers", "Style", "2.75", odd);
    set("Wrestlers", "MoveDamage1", "1e300", odd);
    set("Wrestlers", "FinisherDamage", "'lots'", odd);
    set("Wrestlers", "Brand", "40000", odd);

    const auto rows = listWrestlers(db());
    ASSERT_EQ(names(rows), (std::vector<std::string>{"Able", "Baker", "Carver"}));
    // Indexing rows[1] relies on the ASSERT above having confirmed exactly three rows in name
    // order.
    const WrestlerRow& baker = rows[1];
    EXPECT_EQ(baker.HP, 32767);
    EXPECT_EQ(baker.Wins, kInt32Max);
    EXPECT_EQ(baker.Losses, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(baker.Style, 2);
    EXPECT_EQ(baker.MoveDamage[0], 32767);
    EXPECT_EQ(baker.FinisherDamage, 0);
    // Brand is the one field not clamped to the nearest value. A clamped 32767 could point at a
    // real brand, so a brand ID out of range reads as none.
    EXPECT_EQ(baker.Brand, 0) << "a brand no ID can match is no brand";

    // Every other way rows are listed or found reads it the same way.
    // Like a brand that has gone, his is listed under "All" only.
    EXPECT_EQ(listWrestlersWithoutBrand(db()).size(), 2u);
    // The single-row lookups, by ID and by name (ignoring letter case), clamp the same way the
    // list does.
    EXPECT_EQ(findWrestler(db(), odd)->HP, 32767);
    EXPECT_EQ(findWrestlerByName(db(), "baker")->Wins, kInt32Max);
    const auto records = listRecords(db());
    ASSERT_EQ(records.size(), 3u);
    // The clamped int32 maximum is above the other rows' zero wins, so the edited row heads the
    // records list.
    EXPECT_EQ(records.front().WrestlerName, "Baker");
    EXPECT_EQ(records.front().Wins, kInt32Max);
}

// Moving the ID itself to 40000, past the 16-bit range, makes the whole row unusable. It drops out
// of every list and lookup, the belt it holds reads as vacant, and unusableRows gives one line
// naming the table and the ID.
TEST_F(OutOfRangeTest, ARowWhoseIdTheGameCannotHoldIsLeftOutAndNamedOnce) {
    add("Able");
    const std::int16_t moved = add("Baker");
    add("Carver");
    // The store reports nothing unusable before the edit, so the single line checked at the end
    // comes from this edit.
    EXPECT_TRUE(unusableRows(db()).empty());
    set("Wrestlers", "ID", "40000", moved);
    // The belt's Holder1 is then pointed at the out-of-range ID, standing for the moved wrestler's
    // title.
    const std::int16_t belt = insertBelt(db(), {0, "World", kSinglesBelt, 0, 0, ""});
    set("Belts", "Holder1", "40000", belt);

    EXPECT_EQ(names(listWrestlers(db())), (std::vector<std::string>{"Able", "Carver"}));
    EXPECT_FALSE(findWrestlerByName(db(), "Baker").has_value());
    EXPECT_EQ(listRecords(db()).size(), 2u);
    // The title he holds reads as vacant, and is still listed.
    const auto held = beltWithHolders(db(), "World");
    ASSERT_EQ(held.size(), 1u);
    // Holder1 reads as 0 and no holder name is joined, the same shape a belt nobody has held
    // gives.
    EXPECT_EQ(held.front().belt.Holder1, 0);
    EXPECT_FALSE(held.front().WrestlerName.has_value());
    EXPECT_EQ(listBeltsOfType(db(), kSinglesBelt).size(), 1u);

    const auto lines = unusableRows(db());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("Wrestlers"), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find("40000"), std::string::npos) << lines.front();
}

// Tens of thousands of such rows are told as what they are, not as one row.
TEST_F(OutOfRangeTest, TheNoticeOfUnusableRowsGivesTheirCount) {
    // The one usable row is added first, so the name lists below can show it survives beside 30000
    // unusable ones.
    add("Able");
    // The recursive query inserts IDs 40000 through 69999 inclusive, which is 69999 - 40000 + 1 =
    // 30000 rows, all past 16 bits. They are reported as one line with the count and the first ID.
    db().execute("WITH RECURSIVE n(i) AS (SELECT 40000 UNION ALL SELECT i + 1 FROM n "
                 "WHERE i < 69999) INSERT INTO Wrestlers (ID, WrestlerName) SELECT i, 'Far' "
                 "FROM n");
    // A negative ID is also unusable. A single such row gets a line of its own that names the ID.
    db().execute("INSERT INTO Brands (ID, BrandName) VALUES (-5, 'Below')");
    const auto lines = unusableRows(db());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Wrestlers holds 30000 rows"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("40000"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Brands holds a row with the ID -5"), std::string::npos) << lines[1];
    // The name lists leave out unusable rows: only the one usable wrestler shows, and the only
    // brand row is unusable, so no brands show.
    EXPECT_EQ(listNames(db(), kWrestlerNames), std::vector<std::string>{"Able"});
    EXPECT_TRUE(listNamedRows(db(), kBrandNames).empty());
}

// Sets Holder2 of a tag-team belt to 99999. The belt is still listed, the bad slot reads 0, and
// Holder1 keeps its name.
TEST_F(OutOfRangeTest, ABeltWithAHolderOutOfRangeIsListedAsVacant) {
    const std::int16_t able = add("Able");
    const std::int16_t belt = insertBelt(db(), {0, "Pairs", kTagTeamBelt, able, 0, ""});
    insertBelt(db(), {0, "Other Pairs", kTagTeamBelt, 0, 0, ""});
    set("Belts", "Holder2", "99999", belt);
    const auto belts = listBeltsWithHoldersOfType(db(), kTagTeamBelt);
    ASSERT_EQ(belts.size(), 2u);
    // The belt is at index 1 because belts list by name and "Other Pairs" sorts before "Pairs".
    EXPECT_EQ(belts[1].belt.BeltName, "Pairs");
    EXPECT_EQ(belts[1].belt.Holder2, 0);
    EXPECT_EQ(belts[1].WrestlerName, "Able");
}

// History rows whose IDs pass 16 bits drop out of both history queries. Once none is left, the
// belt still shows as the single empty row a belt without history gives.
TEST_F(OutOfRangeTest, HistoryRowsBeyondSixteenBitsAreLeftOutAndTheBeltStays) {
    const std::int16_t belt = insertBelt(db(), {0, "World", kSinglesBelt, 0, 0, ""});
    const std::int16_t kept = insertTitleHistory(db(), {0, belt, "Able", "2020-01-01"});
    const std::int16_t gone = insertTitleHistory(db(), {0, belt, "Baker", "2021-01-01"});
    set("TitleHistory", "ID", "70000", gone);
    const auto history = titleHistoryOfBelt(db(), belt);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front().ID, kept);
    EXPECT_EQ(beltHistoryByName(db(), "World").size(), 1u);

    set("TitleHistory", "ID", "70001", kept);
    const auto bare = beltHistoryByName(db(), "World");
    ASSERT_EQ(bare.size(), 1u) << "the belt shows without its unusable history";
    // The history ID is empty rather than 0, which marks the row as the belt alone.
    EXPECT_FALSE(bare.front().ID.has_value());
}

// A match adds to a record; at the top of its range it stays there, and the
// roster stays readable.
TEST_F(OutOfRangeTest, WinsAndLossesStopAtTheLargestValueTheGameReads) {
    const std::int16_t able = add("Able");
    const std::int16_t baker = add("Baker");
    set("Wrestlers", "Wins", std::to_string(kInt32Max).c_str(), able);
    set("Wrestlers", "Losses", std::to_string(kInt32Max - 1).c_str(), baker);
    // One win on top of the int32 maximum leaves it there. Two losses starting one below the
    // maximum stop at the maximum instead of passing it.
    addWin(db(), able);
    addLoss(db(), baker);
    addLoss(db(), baker);
    // Reads the raw stored columns, so the stop is shown in the stored value and not only in how
    // rows are read. ORDER BY ID puts the first-added wrestler first.
    Statement raw(db(), "SELECT Wins, Losses FROM Wrestlers ORDER BY ID");
    ASSERT_TRUE(raw.step());
    EXPECT_EQ(raw.integer(0), kInt32Max);
    ASSERT_TRUE(raw.step());
    EXPECT_EQ(raw.integer(1), kInt32Max);
    EXPECT_EQ(listWrestlers(db()).size(), 2u);
}

} // namespace
} // namespace slamvale::test
