/*
 * Tests the roster path from JSON text to the store: parseRoster turns text into a Roster or
 * throws RosterError, and writeRoster saves a parsed roster into a database that already has its
 * schema, where store queries read the rows back. One minimal valid roster string is the base for
 * every case. Each fault case patches one substring of it through replaced and expects a refusal
 * whose message locates the fault. The last test parses the starter roster and checks each
 * wrestler's six moves against the style moves the match engine hands out, and checks that each
 * theme file is his own and ships in the source tree.
 */
#include "StoreFixture.h"

#include "engine/MatchLoading.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "session/StoreMatchSource.h"
#include "store/Queries.h"

#include <QString>

#include <filesystem>
#include <set>
#include <string>

namespace slamvale::test {
namespace {

using newdb::parseRoster;
using newdb::RosterError;

// The smallest roster the tool accepts; each case below spoils one thing.
const std::string kMinimal = R"json({
  "brands": ["Ironclad", "Nightfall"],
  "wrestlers": [
    {"name": "Kestrel Vane", "hp": 38, "style": 0, "brand": "Nightfall", "wins": 3, "losses": 1,
     "picture": "kestrel-vane.jpg", "music": "kestrel-vane.mp3",
     "moves": [
       {"name": "Dropkick", "damage": 3, "bodyDamage": 1, "pin": false, "sub": false},
       {"name": "Hurricanrana", "damage": 4, "bodyDamage": 2, "pin": true, "sub": false},
       {"name": "Armbar", "damage": 2, "bodyDamage": 3, "pin": false, "sub": true},
       {"name": "Enziguri", "damage": 3, "bodyDamage": 1, "pin": false, "sub": false},
       {"name": "Suicide Dive", "damage": 5, "bodyDamage": 2, "pin": false, "sub": false}],
     "finisher": {"name": "Windshear Moonsault", "damage": 13, "bodyDamage": 2, "pin": true, "sub": false}},
    {"name": "Sully O'Dare", "hp": 50, "style": 2, "brand": "", "wins": 0, "losses": 0,
     "picture": "sully-odare.jpg", "music": "",
     "moves": [
       {"name": "Right Hand", "damage": 2, "bodyDamage": 0, "pin": false, "sub": false},
       {"name": "Headbutt", "damage": 3, "bodyDamage": 1, "pin": false, "sub": false},
       {"name": "Chair Shot", "damage": 5, "bodyDamage": 1, "pin": false, "sub": false},
       {"name": "Back Body Drop", "damage": 3, "bodyDamage": 2, "pin": true, "sub": false},
       {"name": "Stomp", "damage": 2, "bodyDamage": 2, "pin": false, "sub": false}],
     "finisher": {"name": "Harbor Lights", "damage": 12, "bodyDamage": 2, "pin": true, "sub": false}}
  ],
  "belts": [
    {"name": "Slamvale World", "type": 0, "holders": ["Sully O'Dare"], "picture": "slamvale-world.jpg",
     "history": [{"holder": "Sully O'Dare", "date": "2024-01-20"}]},
    {"name": "Tag Titles", "type": 1, "holders": [], "picture": "",
     "history": []}
  ],
  "announcers": [{"name": "Hollis Brandt", "picture": "hollis-brandt.jpg"}, {"name": "Peg Underhill", "picture": "peg-underhill.jpg"}],
  "moves": [{"name": "Sleeper Hold (rest hold)", "damage": 1, "bodyDamage": 3, "pin": false, "sub": true},
            {"name": "Cradle Crossface (hybrid)", "damage": 3, "bodyDamage": 4, "pin": true, "sub": true}]
})json";

// Replaces only the first match of from. If from is absent, the test records a failure and returns
// the text unchanged. The unchanged text is the valid minimal roster, so a mistyped case also
// shows up as "accepted" rather than passing silently.
std::string replaced(const std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the case does not apply: " << from;
        return text;
    }
    // Copies the text first because replace works in place. Because only the first match changes,
    // the damage-6 case hits the first move of the first wrestler, which is why its message must
    // name moves[0].
    return std::string(text).replace(at, from.size(), to);
}

// Writes the minimal roster into a new database, then reads each kind of link back by name:
// wrestler to brand, belt to holder and history, and the roster-level move library.
TEST(RosterTest, MinimalRosterIsWrittenWithItsLinks) {
    TempFolder program;
    // The database file lives in the temporary folder, and the schema must exist before
    // writeRoster runs.
    auto db = store::Database::create(program.path() / "data.mdb", "pw");
    store::createSchema(db);
    newdb::writeRoster(db, parseRoster(kMinimal));

    const auto kestrel = store::findWrestlerWithBrandByName(db, "Kestrel Vane");
    ASSERT_TRUE(kestrel.has_value());
    EXPECT_EQ(kestrel->BrandName, "Nightfall");
    // Index 2 is the third listed move, the only submission in the first wrestler's list, so its
    // flags show each move keeps its own slot.
    EXPECT_EQ(kestrel->wrestler.MoveSub[2], store::kTrue);
    EXPECT_EQ(kestrel->wrestler.MovePin[2], store::kFalse);
    EXPECT_EQ(kestrel->wrestler.FinisherDamage, 13);
    EXPECT_EQ(kestrel->wrestler.Wins, 3);
    // A wrestler whose brand is the empty string is stored with brand 0.
    EXPECT_EQ(store::findWrestlerByName(db, "Sully O'Dare")->Brand, 0);

    const auto world = store::beltWithHolders(db, "Slamvale World");
    ASSERT_EQ(world.size(), 1u);
    EXPECT_EQ(world[0].WrestlerName, "Sully O'Dare");
    EXPECT_EQ(store::titleHistoryOfBelt(db, world[0].belt.ID).at(0).Date, "2024-01-20");
    // A belt with no holders still comes back as one row, with no holder name.
    EXPECT_EQ(store::beltWithHolders(db, "Tag Titles").at(0).WrestlerName, std::nullopt);

    // The roster-level move below has both pin and sub true and is still written, while the same
    // pair on a wrestler's move is refused in the fault cases.
    const auto library = store::findMoveByName(db, "Cradle Crossface (hybrid)");
    ASSERT_TRUE(library.has_value());
    EXPECT_EQ(library->MovePin, store::kTrue);
    EXPECT_EQ(library->MoveSub, store::kTrue);
}

// Each case swaps one substring of the minimal roster and expects parseRoster to refuse it with a
// message that contains the named fragment.
TEST(RosterTest, FaultsAreNamedAndRefused) {
    struct Case {
        const char* from;
        const char* to;
        const char* named; // a piece of the message that locates the fault
    };
    // Duplicate names are caught even when they differ in case, both for wrestlers ("SULLY
    // O'DARE") and for brands ("ironclad"). A type-1 belt is refused with one holder. Deleting the
    // second announcer leaves one, which is below the minimum. Breaking the JSON syntax gives a
    // message with a character position.
    const Case cases[] = {
        {R"("hp": 38)", R"("hp": 61)", "Kestrel Vane"},
        {R"("style": 0)", R"("style": 5)", "style"},
        {R"("style": 0)", R"("style": 1.5)", "style"},
        {R"("damage": 3, "bodyDamage": 1, "pin": false)",
         R"("damage": 6, "bodyDamage": 1, "pin": false)", "moves[0]"},
        {R"("damage": 13)", R"("damage": 16)", "finisher"},
        {R"("name": "Armbar", "damage": 2, "bodyDamage": 3, "pin": false)",
         R"("name": "Armbar", "damage": 2, "bodyDamage": 3, "pin": true)", "not both"},
        {R"("brand": "Nightfall")", R"("brand": "Tidewater")", "Tidewater"},
        {R"("name": "Kestrel Vane")", R"("name": "SULLY O'DARE")", "appears twice"},
        {R"("name": "Kestrel Vane")", R"("name": "None")", "None"},
        {R"("name": "Kestrel Vane")", R"("name": " Kestrel")", "blank"},
        {R"("name": "Kestrel Vane")", R"("name": "Kestrel Vane the Unstoppable")",
         "longer than 22"},
        {R"("picture": "kestrel-vane.jpg")", R"("picture": "../kestrel-vane.jpg")",
         "bare file name"},
        {R"("music": "kestrel-vane.mp3")", R"("music": "kestrel-vane.wav")", ".mp3"},
        {R"("holders": ["Sully O'Dare"])", R"("holders": ["Nobody"])", "Nobody"},
        {R"("holders": ["Sully O'Dare"])", R"("holders": ["Sully O'Dare", "Kestrel Vane"])",
         "at most one"},
        {R"("holders": [])", R"("holders": ["Kestrel Vane"])", "two holders or none"},
        {R"("date": "2024-01-20")", R"("date": "1/20/2024")", "1/20/2024"},
        {R"(, {"name": "Peg Underhill", "picture": "peg-underhill.jpg"})", "",
         "at least 2 announcers"},
        {R"("brands": ["Ironclad", "Nightfall"])", R"("brands": ["Ironclad", "ironclad"])",
         "appears twice"},
        {R"("wins": 3)", R"("wins": "3")", "wins"},
        {R"("pin": true, "sub": false}},)", R"("pin": 1, "sub": false}},)", "true or false"},
        {R"("moves": [{"name": "Sleeper)", R"("moves": [{"nome": "Sleeper)", "missing \"name\""},
        {R"("announcers")", R"("announcers" [)", "at character"},
    };
    // A case that parses is a failure. A RosterError is checked for its fragment. Any other
    // exception escapes the loop and gtest fails the test.
    for (const auto& c : cases) {
        const std::string json = replaced(kMinimal, c.from, c.to);
        try {
            parseRoster(json);
            ADD_FAILURE() << "accepted: " << c.from << " -> " << c.to;
        } catch (const RosterError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos)
                << c.to << "\n  message: " << error.what();
        }
    }
}

// Every name the match screen can list under a wrestler's style: the first
// style move and both forms of the second, the strike and the hold.
std::set<QString> styleMoveNames(const newdb::RosterWrestler& wrestler) {
    // Collects the names case-folded, so the later comparison with the wrestler's own moves
    // ignores case.
    std::set<QString> names;
    // Per the comment above, running under these two rule sets yields both forms of the second
    // style move. The first style move's name repeats and collapses in the set.
    for (const VictoryRules rules : {VictoryRules{1, 1, 1}, VictoryRules{0, 1, 0}}) {
        MatchState st;
        st.Rules = rules;
        // Fills player 0's move set in a fresh MatchState from the wrestler's converted row.
        Style_Moves(st, 0, toWrestlerData(wrestler.row));
        for (const int index : {StyleMove1, StyleMove2})
            names.insert(QString::fromStdString(st.MoveSet[0][index].Name).toCaseFolded());
    }
    return names;
}

// A player reads a wrestler's moves on the match screen, so no two may look
// alike there, and every starter wrestler walks out to a theme of his own.
TEST(RosterTest, StarterWrestlersHaveSixOwnMovesAndAShippedTheme) {
    const newdb::Roster roster = parseRoster(newdb::starterRosterJson());
    // SLAMVALE_SOURCE_DIR points at the source tree, so the shipped music is checked where it
    // lives rather than where the test runs.
    const std::filesystem::path music =
        std::filesystem::path(SLAMVALE_SOURCE_DIR) / "assets" / "starter" / "music";
    // Collects themes across all wrestlers, so a theme used twice is caught on the second wrestler
    // that uses it.
    std::set<std::string> themes;
    for (const newdb::RosterWrestler& wrestler : roster.wrestlers) {
        const store::WrestlerRow& row = wrestler.row;
        SCOPED_TRACE(row.WrestlerName);
        const std::set<QString> style = styleMoveNames(wrestler);
        // Exactly three means the first style move and both forms of the second are distinct
        // names.
        ASSERT_EQ(style.size(), 3u);
        std::set<QString> own;
        // The five regular moves plus the finisher make the six names that own must end with.
        std::vector<std::string> moves(row.MoveName.begin(), row.MoveName.end());
        moves.push_back(row.FinisherName);
        for (const std::string& move : moves) {
            const QString folded = QString::fromStdString(move).toCaseFolded();
            // The case-folded insert fails for a second move that differs from an earlier one only
            // in case.
            EXPECT_TRUE(own.insert(folded).second) << move << " is listed twice";
            EXPECT_EQ(style.count(folded), 0u) << move << " is also one of his style's moves";
        }
        EXPECT_EQ(own.size(), 6u);

        EXPECT_FALSE(row.Music.empty()) << "no theme music";
        EXPECT_TRUE(themes.insert(row.Music).second) << row.Music << " is someone else's theme";
        // is_regular_file is false for a missing file and also for a directory of that name.
        EXPECT_TRUE(std::filesystem::is_regular_file(music / row.Music))
            << row.Music << " is not shipped in assets/starter/music";
    }
}

} // namespace
} // namespace slamvale::test
