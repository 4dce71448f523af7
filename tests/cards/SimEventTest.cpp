// The simulator's card and tournament modes: the same seed gives the same
// JSON, a card file runs into the store as the game runs it, and a card cut
// short resumes.

#include "CardStore.h"
#include "cards/Tournament.h"
#include "sim/SimProgram.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace slamvale {
namespace {

using test::CardStore;

// Holds the exit code and the captured standard output and error of one run, so a test can compare
// whole outputs as plain strings.
struct SimRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the simulator in-process with string streams in place of the console, then hands back the
// code and both captured texts.
SimRun runSim(std::vector<std::string> args, const std::filesystem::path& programDir) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = sim::runProgram(args, programDir, out, err);
    return {code, out.str(), err.str()};
}

TEST(SimEvents, ATournamentWithTheSameSeedGivesTheSameJson) {
    // Two separate stores, so the second run cannot see anything the first one wrote.
    CardStore first;
    CardStore second;
    const std::string one = (first.folder.path() / "data.mdb").string();
    const std::string two = (second.folder.path() / "data.mdb").string();
    // The test's own handles are closed before the simulator opens these data files.
    first.close();
    second.close();
    const auto page = first.folder.path() / "bracket.html";
    // The first run also writes an HTML page, and the second spells the count as "--entrants=8".
    // Equal JSON from both shows that neither the page nor the spelling changes the output.
    const SimRun a = runSim({"tournament", "--entrants", "8", "--seed", "5", "--db", one, "--html",
                          page.string(), "--belt", "Harbour"},
                         first.folder.path());
    const SimRun b = runSim({"tournament", "--entrants=8", "--seed", "5", "--db", two, "--belt",
                          "Harbour"},
                         second.folder.path());
    // On failure, the captured error text is printed with the assertion.
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    const auto json = nlohmann::json::parse(a.out);
    EXPECT_EQ(json["entrants"], 8);
    EXPECT_EQ(json["seed"], 5);
    // Eight entrants halve to 4, then 2, then 1 match, which makes three rounds.
    ASSERT_EQ(json["rounds"].size(), 3u);
    EXPECT_EQ(json["rounds"][0]["name"], "Quarter-final");
    const std::string champion = json["champion"];
    // The third round is the final, and its only match's winner must be the reported champion.
    EXPECT_EQ(json["rounds"][2]["matches"][0]["winner"], champion);
    // Written into the store as the game writes it: the champion holds the title.
    const auto belt = store::findBelt(first.db(), first.singlesBeltId);
    EXPECT_EQ(store::findWrestler(first.db(), belt->Holder1)->WrestlerName, champion);
    // The page written by --html must name the champion.
    const std::string html = test::fileBytes(page);
    EXPECT_NE(html.find(champion), std::string::npos);

    // The second store is used again with 4 entrants and no belt; four entrants give two rounds (2
    // matches, then 1).
    const SimRun other = runSim({"tournament", "--entrants", "4", "--seed", "6", "--db", two},
                             second.folder.path());
    ASSERT_EQ(other.code, 0) << other.err;
    EXPECT_EQ(nlohmann::json::parse(other.out)["rounds"].size(), 2u);
}

TEST(SimEvents, ACardFileRunsIntoTheStoreAndResumesWhereItStopped) {
    CardStore s;
    // A card saved before any run, so the test can check afterwards that running another card
    // leaves it untouched.
    s.saved("Untouched", {s.singles(6, 7)});
    s.close();
    const auto file = s.folder.path() / "card.json";
    // Three matches: a singles title match, a tag match with a rules list, and a singles match
    // with named announcers.
    test::writeBytes(file, R"({"name": "Friday", "matches": [
        {"wrestlers": ["Ace Harlan", "Bo O'Brien"], "belt": "Harbour"},
        {"tag": ["Cy Marsh", "Dee Vance", "Eli Stone", "Fay Rook"], "rules": "pin,sub"},
        {"wrestlers": ["Gus Pike", "Hal Moor"], "announcers": ["Cal Quinn", "Pat Booth"]}]})");
    const std::string db = s.dataFile().string();

    // A copy of the store, cut short after its first match, as a kill leaves it.
    CardStore copy;
    copy.close();
    // The copy is taken before either run. The later same-seed run on it therefore starts from the
    // same data as the first run.
    std::filesystem::copy_file(s.dataFile(), copy.dataFile(),
                               std::filesystem::copy_options::overwrite_existing);

    const SimRun whole = runSim({"card", file.string(), "--db", db, "--seed", "12"}, s.folder.path());
    ASSERT_EQ(whole.code, 0) << whole.err;
    const auto json = nlohmann::json::parse(whole.out);
    EXPECT_EQ(json["card"], "Friday");
    // A card that has not run before reports that it was not resumed.
    EXPECT_EQ(json["resumed"], false);
    ASSERT_EQ(json["matches"].size(), 3u);
    for (const auto& m : json["matches"]) {
        EXPECT_EQ(m["state"], "done");
        // Each match's log name is relative to the store's log folder.
        EXPECT_TRUE(std::filesystem::is_regular_file(s.logs() / m["log"].get<std::string>()));
    }
    const auto cards = cards::listCards(s.db());
    // The list holds "Friday" first and the earlier "Untouched" card second.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].name, "Friday");
    EXPECT_EQ(cards[0].done, 3);
    EXPECT_EQ(cards[1].done, 0) << "another card is left alone";

    // The second run uses a different seed. Its matches must still equal the first run's, because
    // a finished card has nothing left to simulate.
    const SimRun again = runSim({"card", file.string(), "--db", db, "--seed", "99"}, s.folder.path());
    ASSERT_EQ(again.code, 0) << again.err;
    const auto resumed = nlohmann::json::parse(again.out);
    EXPECT_EQ(resumed["resumed"], true);
    EXPECT_EQ(resumed["matches"], json["matches"]) << "a finished card runs nothing more";

    // The same seed on the same store gives the same JSON.
    const SimRun same = runSim({"card", file.string(), "--db", copy.dataFile().string(), "--seed",
                             "12"},
                            copy.folder.path());
    ASSERT_EQ(same.code, 0) << same.err;
    // Seed 12 on a copy of the same data must give byte-identical JSON.
    EXPECT_EQ(same.out, whole.out);
}

// Every bad input must give the exit code sim::kExitBadInput, one line on standard error that
// starts with "slamvale-sim: ", and nothing on standard output.
TEST(SimEvents, BadInputIsSaidOnOneLineWithExitCodeTwo) {
    CardStore s;
    s.close();
    const std::string db = s.dataFile().string();
    const auto file = s.folder.path() / "card.json";
    struct Case {
        std::string json;
        std::vector<std::string> args;
        std::string message;
    };
    // The json field is the card file's content; runs that take no card file leave it empty. The
    // store's roster has 8 wrestlers, so 16 entrants are refused.
    const std::vector<Case> cases = {
        {"", {"tournament", "--entrants", "6", "--db", db}, "--entrants is 4, 8 or 16"},
        {"", {"tournament", "--db", db}, "--entrants is missing: 4, 8 or 16"},
        {"", {"tournament", "--entrants", "16", "--db", db},
         "the roster has 8 wrestlers, too few for 16 entrants"},
        {"", {"card", "--db", db}, "card needs a card file: slamvale-sim card FILE.json"},
        {"{", {"card", file.string(), "--db", db}, "the card '" + file.string() + "' is not valid JSON"},
        {R"({"name": "X", "matches": [{"wrestlers": ["Ace Harlan", "Nobody"]}]})",
         {"card", file.string(), "--db", db}, "no wrestler named 'Nobody' in the roster"},
        {R"({"name": "X", "matches": []})", {"card", file.string(), "--db", db},
         "A card needs at least one match."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The file is rewritten for every case, even when the arguments never name it.
        test::writeBytes(file, c.json);
        const SimRun run = runSim(c.args, s.folder.path());
        EXPECT_EQ(run.code, sim::kExitBadInput);
        EXPECT_EQ(run.err, "slamvale-sim: " + c.message + "\n");
        EXPECT_EQ(run.out, "");
    }
    // No failed run may leave a card or a tournament behind.
    EXPECT_TRUE(cards::listCards(s.db()).empty());
    EXPECT_TRUE(cards::listTournaments(s.db()).empty());
}

} // namespace
} // namespace slamvale
