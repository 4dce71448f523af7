/*
 * Tests the store's query functions for wrestlers, brands, belts, announcers, moves, title history
 * and transactions, against the connection the StoreTest fixture provides through db(). Rows are
 * built with the wrestler and everyColumnDistinct helpers, inserted, then read back and compared
 * whole, or by name through the names template. Some tests call reopen() before reading back, so
 * the compared row comes from a fresh connection. BeltHoldersTest inserts three wrestlers before
 * each belt test, so holder IDs run against name order.
 */
#include "StoreFixture.h"

#include "store/Queries.h"

#include <algorithm>
#include <vector>

namespace slamvale::test {
namespace {

using namespace slamvale::store;

// Builds a minimal wrestler: HP 40, the given brand (0 by default, which the brand queries treat
// as no brand), a numbered name in every move slot, and a finisher name.
WrestlerRow wrestler(const std::string& name, std::int16_t brand = 0) {
    WrestlerRow row;
    row.WrestlerName = name;
    row.HP = 40;
    row.Brand = brand;
    for (std::size_t i = 0; i < row.MoveName.size(); ++i) {
        row.MoveName[i] = "Move " + std::to_string(i + 1);
    }
    row.FinisherName = "Finisher";
    return row;
}

// Every column holds a value of its own, so a column read into the wrong field shows.
WrestlerRow everyColumnDistinct() {
    WrestlerRow row;
    row.WrestlerName = "Percy D'Arcy-Finch";
    row.HP = 39;
    row.Wins = 12345;
    row.Losses = 54321;
    row.Style = 4;
    row.Picture = "percy-darcy-finch.jpg";
    row.Music = "percy-darcy-finch.mp3";
    row.Brand = 7;
    // Slot i gets damage i+1 and sub damage 5-i, so slot 0 holds 1 and 5 while slot 4 holds 5 and
    // 1. The pin and sub flags alternate out of phase. A slot read from the wrong index or from a
    // swapped column therefore changes the row.
    for (std::size_t i = 0; i < 5; ++i) {
        const auto n = static_cast<std::int16_t>(i);
        row.MoveName[i] = "Move " + std::to_string(i + 1);
        row.MoveDamage[i] = static_cast<std::int16_t>(1 + n);
        row.MoveSubDamage[i] = static_cast<std::int16_t>(5 - n);
        row.MovePin[i] = (i % 2 == 0) ? kTrue : kFalse;
        row.MoveSub[i] = (i % 2 == 1) ? kTrue : kFalse;
    }
    row.FinisherName = "Finch Flight";
    row.FinisherDamage = 13;
    row.FinisherSubDamage = 2;
    row.FinisherPin = kTrue;
    row.FinisherSub = kFalse;
    return row;
}

// Takes a pointer to member, so one helper pulls the name field out of any row type in list order.
template <typename Row, typename Field>
std::vector<std::string> names(const std::vector<Row>& rows, Field field) {
    std::vector<std::string> out;
    for (const auto& row : rows) {
        out.push_back(row.*field);
    }
    return out;
}

class QueriesTest : public StoreTest {};

// ---- wrestlers

TEST_F(QueriesTest, WrestlerRoundTripsEveryColumn) {
    // The whole-row comparison needs the ID the store returned, so it is copied into row first.
    auto row = everyColumnDistinct();
    row.ID = insertWrestler(db(), row);
    EXPECT_EQ(findWrestler(db(), row.ID), row);

    auto changed = row;
    changed.WrestlerName = "Percy Finch";
    changed.HP = 60;
    changed.MoveName[4] = "Rana Driver";
    changed.MoveSub[0] = kTrue;
    changed.FinisherSub = kTrue;
    changed.FinisherPin = kFalse;
    // Changes fields of several kinds at once (name, number, a move name, and pin and sub flags),
    // so a column left out of the update shows after reopen.
    EXPECT_TRUE(updateWrestler(db(), changed));
    reopen();
    EXPECT_EQ(findWrestler(db(), row.ID), changed);
}

// An unknown ID makes update and delete return false rather than throw, and the failed update
// creates no row.
TEST_F(QueriesTest, UpdateAndDeleteOfAMissingRowReportFalse) {
    auto row = wrestler("Ghost");
    row.ID = 99;
    EXPECT_FALSE(updateWrestler(db(), row));
    EXPECT_FALSE(deleteWrestler(db(), 99));
    EXPECT_FALSE(updateBelt(db(), BeltRow{99, "X", 0, 0, 0, ""}));
    EXPECT_FALSE(deleteBelt(db(), 99));
    EXPECT_TRUE(listWrestlers(db()).empty());
}

// IDs only grow. A deleted ID is not handed out again, and the ID a caller sets before insert is
// ignored.
TEST_F(QueriesTest, IdsAreNumberedByTheStoreAndNeverReused) {
    const auto first = insertWrestler(db(), wrestler("Alpha"));
    const auto second = insertWrestler(db(), wrestler("Bravo"));
    EXPECT_GT(first, 0);
    EXPECT_GT(second, first);

    // A belt keeps a deleted holder's ID; a newcomer must not inherit the title.
    ASSERT_TRUE(deleteWrestler(db(), second));
    const auto third = insertWrestler(db(), wrestler("Charlie"));
    EXPECT_GT(third, second);

    auto row = wrestler("Delta");
    row.ID = 1000; // the caller's ID is not written
    const auto fourth = insertWrestler(db(), row);
    // The next ID is third + 1, so neither the deleted second ID nor the caller's 1000 changed the
    // numbering.
    EXPECT_EQ(fourth, third + 1);
    EXPECT_FALSE(findWrestler(db(), 1000).has_value());
}

// Setting sqlite_sequence to 32766 makes the next automatic ID 32767, the int16 maximum.
TEST_F(QueriesTest, IdsBeyondSixteenBitsAreNeverHandedOutAndFreedOnesAreGivenAgain) {
    insertBrand(db(), {0, "First"});
    db().execute("UPDATE sqlite_sequence SET seq = 32766 WHERE name = 'Brands'");
    EXPECT_EQ(insertBrand(db(), {0, "Last"}), 32767);
    // The numbering has passed the last ID the game holds: the lowest free one is used.
    EXPECT_EQ(insertBrand(db(), {0, "Second"}), 2);
    // With every ID taken, the row is refused and nothing is stored.
    db().execute("WITH RECURSIVE n(x) AS (SELECT 3 UNION ALL SELECT x + 1 FROM n WHERE x < 32766) "
                 "INSERT INTO Brands (ID, BrandName) SELECT x, 'Filler ' || x FROM n");
    // IDs 1 (First), 2 (Second), 3 through 32766 (fillers) and 32767 (Last) are now all used. The
    // insert has no ID left, throws InvalidValue, and the table keeps its 32767 rows.
    try {
        insertBrand(db(), {0, "One Too Many"});
        FAIL() << "an ID beyond 16 bits was handed out";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), StoreErrorKind::InvalidValue);
    }
    EXPECT_FALSE(findBrandByName(db(), "One Too Many"));
    EXPECT_EQ(listBrands(db()).size(), 32767u);
}

// Finds and counts in all five tables match names regardless of letter case, but only whole names:
// a missing letter or a trailing space matches nothing.
TEST_F(QueriesTest, NameLookupsIgnoreLetterCase) {
    insertWrestler(db(), wrestler("Kestrel Vane"));
    insertBrand(db(), {0, "Nightfall"});
    insertBelt(db(), {0, "Slamvale World", 0, 0, 0, ""});
    insertAnnouncer(db(), {0, "Hollis Brandt", ""});
    insertMove(db(), {0, "Sleeper Hold (rest hold)", 1, 3, 0, -1});

    EXPECT_EQ(findWrestlerByName(db(), "kestrel VANE")->WrestlerName, "Kestrel Vane");
    EXPECT_EQ(countWrestlersNamed(db(), "KESTREL vane"), 1);
    EXPECT_EQ(findBrandByName(db(), "NIGHTFALL")->BrandName, "Nightfall");
    EXPECT_EQ(countBrandsNamed(db(), "nightfall"), 1);
    EXPECT_EQ(findBeltByName(db(), "slamvale world")->BeltName, "Slamvale World");
    EXPECT_EQ(countBeltsNamed(db(), "SLAMVALE WORLD"), 1);
    EXPECT_EQ(findAnnouncerByName(db(), "hollis brandt")->AnnouncerName, "Hollis Brandt");
    EXPECT_EQ(countAnnouncersNamed(db(), "HOLLIS BRANDT"), 1);
    EXPECT_EQ(findMoveByName(db(), "sleeper hold (REST HOLD)")->MoveName,
              "Sleeper Hold (rest hold)");

    EXPECT_FALSE(findWrestlerByName(db(), "Kestrel Van").has_value());
    EXPECT_EQ(countWrestlersNamed(db(), "Kestrel Vane "), 0);
}

// Names with apostrophes, doubled quotes, double quotes and SQL fragments are stored, found and
// counted once each, unchanged. The table survives, since the list still holds every row.
TEST_F(QueriesTest, NamesWithApostrophesAndQuotesAreStoredAndFoundVerbatim) {
    const std::vector<std::string> tricky{"Sully O'Dare", "O''Brien", "It's 'Quoted'",
                                          "Robert'); DROP TABLE Wrestlers; --", "\"Double\""};
    for (const auto& name : tricky) {
        insertWrestler(db(), wrestler(name));
    }
    for (const auto& name : tricky) {
        const auto found = findWrestlerByName(db(), name);
        ASSERT_TRUE(found.has_value()) << name;
        EXPECT_EQ(found->WrestlerName, name);
        EXPECT_EQ(countWrestlersNamed(db(), name), 1) << name;
    }
    EXPECT_EQ(listWrestlers(db()).size(), tricky.size());

    const auto brand = insertBrand(db(), {0, "Champ's Corner"});
    insertWrestler(db(), wrestler("Brannoc Hale", brand));
    EXPECT_EQ(names(listWrestlersOfBrand(db(), "champ's corner"), &WrestlerRow::WrestlerName),
              std::vector<std::string>{"Brannoc Hale"});

    const auto belt = insertBelt(db(), {0, "King's Crown", 0, 0, 0, "kings-crown.jpg"});
    insertTitleHistory(db(), {0, belt, "Sully O'Dare", "2024-01-20"});
    const auto history = beltHistoryByName(db(), "King's Crown");
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Holder, "Sully O'Dare");
}

// Lists sort by name ignoring case. A byte order would put "Bravo" and "Delta" before the
// lowercase names.
TEST_F(QueriesTest, NameListsSortAlphabeticallyIgnoringCase) {
    for (const char* name : {"charlie", "Bravo", "alpha", "Delta"}) {
        insertWrestler(db(), wrestler(name));
        insertBrand(db(), {0, name});
        insertBelt(db(), {0, name, 0, 0, 0, ""});
        insertAnnouncer(db(), {0, name, ""});
        insertMove(db(), {0, name, 0, 0, 0, 0});
    }
    const std::vector<std::string> expected{"alpha", "Bravo", "charlie", "Delta"};
    EXPECT_EQ(names(listWrestlers(db()), &WrestlerRow::WrestlerName), expected);
    EXPECT_EQ(names(listBrands(db()), &BrandRow::BrandName), expected);
    EXPECT_EQ(names(listBelts(db()), &BeltRow::BeltName), expected);
    EXPECT_EQ(names(listAnnouncers(db()), &AnnouncerRow::AnnouncerName), expected);
    EXPECT_EQ(names(listMoves(db()), &MoveRow::MoveName), expected);
}

// Brand 77 has no brand row, so that wrestler is in the full roster but under no brand and not
// among those without one. Only brand 0 counts as without a brand.
TEST_F(QueriesTest, WrestlerListsByBrand) {
    const auto ironclad = insertBrand(db(), {0, "Ironclad"});
    const auto nightfall = insertBrand(db(), {0, "Nightfall"});
    insertWrestler(db(), wrestler("Otto", ironclad));
    insertWrestler(db(), wrestler("Dax", ironclad));
    insertWrestler(db(), wrestler("Mira", nightfall));
    insertWrestler(db(), wrestler("Rook", 0));
    insertWrestler(db(), wrestler("Stray", 77)); // a brand that does not exist

    EXPECT_EQ(names(listWrestlersOfBrand(db(), "ironclad"), &WrestlerRow::WrestlerName),
              (std::vector<std::string>{"Dax", "Otto"}));
    EXPECT_EQ(names(listWrestlersWithoutBrand(db()), &WrestlerRow::WrestlerName),
              std::vector<std::string>{"Rook"});
    EXPECT_TRUE(listWrestlersOfBrand(db(), "Tidewater").empty());
    EXPECT_EQ(listWrestlers(db()).size(), 5u);
}

TEST_F(QueriesTest, WrestlerWithBrandName) {
    const auto brand = insertBrand(db(), {0, "Tidewater"});
    insertWrestler(db(), wrestler("Otto", brand));
    insertWrestler(db(), wrestler("Stray", 77));

    // The lookup ignores case and joins the brand's name onto the wrestler.
    const auto otto = findWrestlerWithBrandByName(db(), "otto");
    ASSERT_TRUE(otto.has_value());
    EXPECT_EQ(otto->wrestler.WrestlerName, "Otto");
    EXPECT_EQ(otto->BrandName, "Tidewater");

    const auto stray = findWrestlerWithBrandByName(db(), "Stray");
    ASSERT_TRUE(stray.has_value());
    EXPECT_EQ(stray->wrestler.Brand, 77);
    // A brand ID with no brand row is returned as stored, and the joined name is empty.
    EXPECT_FALSE(stray->BrandName.has_value());

    EXPECT_FALSE(findWrestlerWithBrandByName(db(), "Nobody").has_value());
}

// holderIdsByNames maps "None" to 0 and ignores letter case. It returns the IDs of the named
// holders ordered by name, with a 0 for an empty slot last. A name given twice counts once, so Zed
// with Zed gives {zed, 0}.
TEST_F(QueriesTest, HolderIdsComeInNameOrder) {
    const auto zed = insertWrestler(db(), wrestler("Zed"));
    const auto amy = insertWrestler(db(), wrestler("Amy O'Hara"));
    using Ids = std::pair<std::int16_t, std::int16_t>;
    struct Case {
        const char* name1;
        const char* name2;
        Ids expected;
    };
    const Case cases[] = {
        {"None", "None", {0, 0}},          {"Zed", "None", {zed, 0}},
        {"None", "amy o'hara", {amy, 0}},  {"Zed", "Amy O'Hara", {amy, zed}},
        {"Amy O'Hara", "Zed", {amy, zed}}, {"Zed", "Zed", {zed, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(holderIdsByNames(db(), c.name1, c.name2), c.expected)
            << c.name1 << " / " << c.name2;
    }
}

// Each addWin or addLoss adds exactly one to one wrestler and leaves the other column and the
// other wrestlers alone.
TEST_F(QueriesTest, WinsAndLossesCountUpOneAtATime) {
    const auto a = insertWrestler(db(), wrestler("A"));
    const auto b = insertWrestler(db(), wrestler("B"));
    addWin(db(), a);
    addWin(db(), a);
    addLoss(db(), b);
    EXPECT_EQ(findWrestler(db(), a)->Wins, 2);
    EXPECT_EQ(findWrestler(db(), a)->Losses, 0);
    EXPECT_EQ(findWrestler(db(), b)->Wins, 0);
    EXPECT_EQ(findWrestler(db(), b)->Losses, 1);
}

// Records are ordered by wins, highest first. 99999 fits Wins, though it would not fit 16 bits.
TEST_F(QueriesTest, RecordsListMostWinsFirst) {
    for (const auto& [name, wins, losses] :
         {std::tuple{"Few", 1, 7}, std::tuple{"Most", 99999, 0}, std::tuple{"Some", 3, 5}}) {
        auto row = wrestler(name);
        row.Wins = wins;
        row.Losses = losses;
        insertWrestler(db(), row);
    }
    const auto records = listRecords(db());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].WrestlerName, "Most");
    EXPECT_EQ(records[0].Wins, 99999);
    EXPECT_EQ(records[1].WrestlerName, "Some");
    EXPECT_EQ(records[1].Losses, 5);
    EXPECT_EQ(records[2].WrestlerName, "Few");
}

// ---- moves, brands, announcers

TEST_F(QueriesTest, MovesMayShareANameAndTheOldestComesFirst) {
    // Two moves whose names differ only in case are both kept, and the name lookup returns the one
    // with the lower ID.
    const auto first = insertMove(db(), {0, "Suplex", 3, 2, -1, 0});
    const auto second = insertMove(db(), {0, "suplex", 9, 1, 0, -1});
    EXPECT_EQ(findMoveByName(db(), "SUPLEX")->ID, first);
    EXPECT_EQ(listMoves(db()).size(), 2u);

    MoveRow changed{second, "Suplex (belly to back)", 4, 5, -1, -1};
    EXPECT_TRUE(updateMove(db(), changed));
    EXPECT_EQ(findMove(db(), second), changed);
    EXPECT_TRUE(deleteMove(db(), first));
    // After the first is deleted and the second renamed, no move matches the name.
    EXPECT_EQ(findMoveByName(db(), "suplex"), std::nullopt);
}

// Brand names are stored exactly as typed: the surrounding spaces are kept, and a name like " None
// " is not treated as special.
TEST_F(QueriesTest, BrandNamesAreKeptAsTypedAndRenamingKeepsTheId) {
    const auto id = insertBrand(db(), {0, " None "});
    EXPECT_EQ(findBrand(db(), id)->BrandName, " None ");
    EXPECT_TRUE(updateBrand(db(), {id, "Harbor"}));
    EXPECT_EQ(findBrandByName(db(), "harbor")->ID, id);
}

// Deleting a brand sets Brand to 0 on its wrestlers only. A wrestler of another brand keeps its
// ID.
TEST_F(QueriesTest, DeletingABrandLeavesItsWrestlersWithoutABrand) {
    const auto gone = insertBrand(db(), {0, "Gone"});
    const auto kept = insertBrand(db(), {0, "Kept"});
    const auto a = insertWrestler(db(), wrestler("A", gone));
    const auto b = insertWrestler(db(), wrestler("B", kept));
    const auto c = insertWrestler(db(), wrestler("C", gone));

    EXPECT_TRUE(deleteBrand(db(), gone));
    EXPECT_FALSE(findBrand(db(), gone).has_value());
    EXPECT_EQ(findWrestler(db(), a)->Brand, 0);
    EXPECT_EQ(findWrestler(db(), c)->Brand, 0);
    EXPECT_EQ(findWrestler(db(), b)->Brand, kept);
}

// Gives 0 when there are no brands. Otherwise it gives the lowest ID, not the first name: Zulu,
// inserted first, wins over Alpha.
TEST_F(QueriesTest, LowestBrandId) {
    EXPECT_EQ(lowestBrandId(db()), 0);
    const auto first = insertBrand(db(), {0, "Zulu"});
    const auto second = insertBrand(db(), {0, "Alpha"});
    EXPECT_EQ(lowestBrandId(db()), first);
    deleteBrand(db(), first);
    EXPECT_EQ(lowestBrandId(db()), second);
}

// An announcer round-trips, including an update to an empty picture, and a name lookup in capitals
// finds the updated row.
TEST_F(QueriesTest, AnnouncerRoundTrip) {
    AnnouncerRow row{0, "Peg Underhill", "peg-underhill.jpg"};
    row.ID = insertAnnouncer(db(), row);
    EXPECT_EQ(findAnnouncer(db(), row.ID), row);
    row.Picture = "";
    EXPECT_TRUE(updateAnnouncer(db(), row));
    EXPECT_EQ(findAnnouncerByName(db(), "PEG UNDERHILL"), row);
    EXPECT_TRUE(deleteAnnouncer(db(), row.ID));
    EXPECT_FALSE(findAnnouncer(db(), row.ID).has_value());
}

// ---- belts and their holders

class BeltHoldersTest : public QueriesTest {
protected:
    void SetUp() override {
        // Zed is added first so his ID is the lower one: holder order must
        // follow Holder1/Holder2, not IDs or names.
        zed = insertWrestler(db(), wrestler("Zed"));
        amy = insertWrestler(db(), wrestler("Amy"));
        ben = insertWrestler(db(), wrestler("Ben"));
    }

    // One entry per row beltWithHolders returns, nullopt where the row has no holder.
    std::vector<std::optional<std::string>> holderNames(const std::string& belt) {
        std::vector<std::optional<std::string>> out;
        for (const auto& row : beltWithHolders(db(), belt)) {
            out.push_back(row.WrestlerName);
        }
        return out;
    }

    std::int16_t zed = 0;
    std::int16_t amy = 0;
    std::int16_t ben = 0;
};

// A belt nobody holds gives one row with no name. Holders come Holder1 then Holder2, whatever
// their IDs or names. The same wrestler in both slots gives one row, and an unknown belt gives
// none.
TEST_F(BeltHoldersTest, OneRowPerHolderInHolderOrder) {
    using Names = std::vector<std::optional<std::string>>;
    insertBelt(db(), {0, "Vacant Belt", 0, 0, 0, ""});
    insertBelt(db(), {0, "Single", 0, amy, 0, ""});
    insertBelt(db(), {0, "Pair", 1, amy, zed, ""});
    insertBelt(db(), {0, "Reversed", 1, zed, amy, ""});
    insertBelt(db(), {0, "Same Twice", 1, ben, ben, ""});

    EXPECT_EQ(holderNames("Vacant Belt"), Names{std::nullopt});
    EXPECT_EQ(holderNames("single"), Names{"Amy"});
    EXPECT_EQ(beltWithHolders(db(), "single").at(0).belt.BeltName, "Single");
    EXPECT_EQ(holderNames("Pair"), (Names{"Amy", "Zed"}));
    EXPECT_EQ(holderNames("Reversed"), (Names{"Zed", "Amy"}));
    EXPECT_EQ(holderNames("Same Twice"), Names{"Ben"});
    EXPECT_TRUE(beltWithHolders(db(), "No Such Belt").empty());
}

// Deleting a holder leaves the ID on the belt. The join then finds no name, so a single belt reads
// as vacant and a tag belt lists only its remaining holder.
TEST_F(BeltHoldersTest, DeletedHolderReadsAsVacant) {
    insertBelt(db(), {0, "Crown", 0, ben, 0, ""});
    insertBelt(db(), {0, "Tag", 1, ben, amy, ""});
    deleteWrestler(db(), ben);

    using Names = std::vector<std::optional<std::string>>;
    EXPECT_EQ(holderNames("Crown"), Names{std::nullopt});
    EXPECT_EQ(holderNames("Tag"), Names{"Amy"});
    EXPECT_EQ(findBeltByName(db(), "Crown")->Holder1, ben); // the ID itself stays
}

// Belts of a type list by name. The holder listing gives one row per holder, with a vacant belt as
// one row with no name, and belts of type 0 are kept out of the tag-team query.
TEST_F(BeltHoldersTest, BeltsOfATypeWithTheirHolders) {
    insertBelt(db(), {0, "World", 0, zed, 0, "world.jpg"});
    insertBelt(db(), {0, "Tag B", 1, amy, ben, ""});
    insertBelt(db(), {0, "Tag A", 1, 0, 0, ""});

    EXPECT_EQ(names(listBeltsOfType(db(), kTagTeamBelt), &BeltRow::BeltName),
              (std::vector<std::string>{"Tag A", "Tag B"}));

    const auto tag = listBeltsWithHoldersOfType(db(), kTagTeamBelt);
    ASSERT_EQ(tag.size(), 3u);
    EXPECT_EQ(tag[0].belt.BeltName, "Tag A");
    EXPECT_FALSE(tag[0].WrestlerName.has_value());
    EXPECT_EQ(tag[1].WrestlerName, "Amy");
    EXPECT_EQ(tag[1].WrestlerID, amy);
    EXPECT_EQ(tag[2].WrestlerName, "Ben");

    const auto singles = listBeltsWithHoldersOfType(db(), kSinglesBelt);
    ASSERT_EQ(singles.size(), 1u);
    EXPECT_EQ(singles[0].belt, (BeltRow{singles[0].belt.ID, "World", 0, zed, 0, "world.jpg"}));
    EXPECT_EQ(singles[0].WrestlerName, "Zed");
}

// Changing Holder1 and updating moves the title, and the whole belt row reads back as written.
TEST_F(BeltHoldersTest, UpdateBeltMovesTheTitle) {
    BeltRow belt{0, "Crown", 0, zed, 0, "crown.jpg"};
    belt.ID = insertBelt(db(), belt);
    belt.Holder1 = amy;
    EXPECT_TRUE(updateBelt(db(), belt));
    EXPECT_EQ(findBelt(db(), belt.ID), belt);
}

// ---- title history

TEST_F(QueriesTest, HistoryIsNewestFirstThenHighestIdFirst) {
    // History orders by date, newest first, and breaks a tie on the same date with the higher ID
    // first. The later insert on the shared date therefore comes before the earlier one, and
    // another belt's entries are left out.
    const auto belt = insertBelt(db(), {0, "Crown", 0, 0, 0, "crown.jpg"});
    const auto other = insertBelt(db(), {0, "Other", 0, 0, 0, ""});
    const auto oldest = insertTitleHistory(db(), {0, belt, "First", "2023-02-11"});
    const auto sameDayEarlier = insertTitleHistory(db(), {0, belt, "Second", "2024-03-02"});
    const auto newestYear = insertTitleHistory(db(), {0, belt, "Latest", "2024-12-01"});
    const auto sameDayLater = insertTitleHistory(db(), {0, belt, "Third", "2024-03-02"});
    insertTitleHistory(db(), {0, other, "Elsewhere", "2025-01-01"});

    std::vector<std::int16_t> ids;
    for (const auto& row : titleHistoryOfBelt(db(), belt)) {
        ids.push_back(row.ID);
    }
    EXPECT_EQ(ids, (std::vector<std::int16_t>{newestYear, sameDayLater, sameDayEarlier, oldest}));

    // The by-name query (ignoring letter case) keeps the same order and joins the belt's picture
    // and ID onto every history row.
    const auto joined = beltHistoryByName(db(), "crown");
    ASSERT_EQ(joined.size(), 4u);
    EXPECT_EQ(joined[0].Holder, "Latest");
    EXPECT_EQ(joined[1].ID, sameDayLater);
    EXPECT_EQ(joined[3].Date, "2023-02-11");
    EXPECT_EQ(joined[3].Picture, "crown.jpg");
    EXPECT_EQ(joined[3].BeltID, belt);
}

// A belt with no history still gives one row carrying its ID and picture, with empty ID, holder
// and date. An unknown belt name gives no rows.
TEST_F(QueriesTest, BeltWithoutHistoryGivesOneEmptyRow) {
    const auto belt = insertBelt(db(), {0, "Fresh", 1, 0, 0, "fresh.jpg"});
    const auto rows = beltHistoryByName(db(), "Fresh");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].BeltID, belt);
    EXPECT_EQ(rows[0].Picture, "fresh.jpg");
    EXPECT_FALSE(rows[0].ID.has_value());
    EXPECT_FALSE(rows[0].Holder.has_value());
    EXPECT_FALSE(rows[0].Date.has_value());
    EXPECT_TRUE(beltHistoryByName(db(), "Missing").empty());
    EXPECT_TRUE(titleHistoryOfBelt(db(), belt).empty());
}

// A history entry's holder and date can be changed and read back whole; once deleted, it cannot be
// found.
TEST_F(QueriesTest, HistoryEntryCanBeEditedAndDeleted) {
    const auto belt = insertBelt(db(), {0, "Crown", 0, 0, 0, ""});
    TitleHistoryRow row{0, belt, "Vacant", "2024-02-17"};
    row.ID = insertTitleHistory(db(), row);
    EXPECT_EQ(findTitleHistory(db(), row.ID), row);
    row.Holder = "Otto Brakeman & Hedda Marsh";
    row.Date = "2020-02-29";
    EXPECT_TRUE(updateTitleHistory(db(), row));
    EXPECT_EQ(findTitleHistory(db(), row.ID), row);
    EXPECT_TRUE(deleteTitleHistory(db(), row.ID));
    EXPECT_FALSE(findTitleHistory(db(), row.ID).has_value());
}

TEST_F(QueriesTest, HistoryRefusesDatesThatAreNotCalendarDates) {
    const auto belt = insertBelt(db(), {0, "Crown", 0, 0, 0, ""});
    const auto kept = insertTitleHistory(db(), {0, belt, "Kept", "2024-01-01"});
    // Each text is refused with InvalidValue on both insert and update: an empty date, another
    // separator style, an impossible day, month 13, missing leading zeros and a word. The kept
    // row's date stays unchanged throughout.
    for (const char* date : {"", "3/2/2024", "2023-02-29", "2024-13-01", "2024-1-1", "yesterday"}) {
        try {
            insertTitleHistory(db(), {0, belt, "Someone", date});
            ADD_FAILURE() << "stored the date '" << date << "'";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreErrorKind::InvalidValue) << date;
        }
        try {
            updateTitleHistory(db(), {kept, belt, "Kept", date});
            ADD_FAILURE() << "changed the date to '" << date << "'";
        } catch (const StoreError& error) {
            EXPECT_EQ(error.kind(), StoreErrorKind::InvalidValue) << date;
        }
    }
    const auto history = titleHistoryOfBelt(db(), belt);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Date, "2024-01-01");
}

// Deleting a belt removes its own history rows and leaves another belt's history in place.
TEST_F(QueriesTest, DeletingABeltTakesItsHistoryOnly) {
    const auto gone = insertBelt(db(), {0, "Gone", 0, 0, 0, ""});
    const auto kept = insertBelt(db(), {0, "Kept", 0, 0, 0, ""});
    insertTitleHistory(db(), {0, gone, "A", "2023-01-01"});
    insertTitleHistory(db(), {0, gone, "B", "2023-02-01"});
    insertTitleHistory(db(), {0, kept, "C", "2023-03-01"});

    EXPECT_TRUE(deleteBelt(db(), gone));
    EXPECT_FALSE(findBelt(db(), gone).has_value());
    EXPECT_TRUE(titleHistoryOfBelt(db(), gone).empty());
    EXPECT_EQ(titleHistoryOfBelt(db(), kept).size(), 1u);
}

// ---- transactions

TEST_F(QueriesTest, TransactionWritesAllOrNothing) {
    // The transaction is destroyed without commit, so both the win and the new brand are rolled
    // back.
    const auto a = insertWrestler(db(), wrestler("A"));
    {
        Transaction transaction(db());
        addWin(db(), a);
        insertBrand(db(), {0, "Uncommitted"});
    }
    EXPECT_EQ(findWrestler(db(), a)->Wins, 0);
    EXPECT_TRUE(listBrands(db()).empty());

    {
        Transaction transaction(db());
        addWin(db(), a);
        transaction.commit();
    }
    // Read after reopen, so the committed win is shown from a fresh connection.
    reopen();
    EXPECT_EQ(findWrestler(db(), a)->Wins, 1);
}

// Leaving the outer transaction uncommitted undoes the belt delete and its history removal
// together, even though deleteBelt completed inside it.
TEST_F(QueriesTest, InnerWorkIsUndoneWithTheOuterTransaction) {
    const auto belt = insertBelt(db(), {0, "Crown", 0, 0, 0, ""});
    insertTitleHistory(db(), {0, belt, "A", "2023-01-01"});
    {
        Transaction outer(db());
        EXPECT_TRUE(deleteBelt(db(), belt)); // commits its own inner transaction
    }
    EXPECT_TRUE(findBelt(db(), belt).has_value());
    EXPECT_EQ(titleHistoryOfBelt(db(), belt).size(), 1u);
}

TEST_F(QueriesTest, FailedQueryInsideATransactionLeavesNothingBehind) {
    const auto a = insertWrestler(db(), wrestler("A"));
    // The bad date throws before commit, so unwinding destroys the transaction and the earlier
    // addWin is undone as well.
    try {
        Transaction transaction(db());
        addWin(db(), a);
        insertTitleHistory(db(), {0, 1, "Bad", "not a date"});
        transaction.commit();
        FAIL() << "the bad date was stored";
    } catch (const StoreError&) {
    }
    EXPECT_EQ(findWrestler(db(), a)->Wins, 0);
}

} // namespace
} // namespace slamvale::test
