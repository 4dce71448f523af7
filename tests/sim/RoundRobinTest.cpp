/*
 * Runs the simulator's round-robin command through the SimTest fixture's run helper. It checks the
 * JSON report on stdout, the optional HTML page, and the refusals. The constructor adds two brands
 * to the fixture's database before each test, so --brand has members to pick. Reports are read
 * with Qt's JSON classes, and runs are compared after withoutTiming.
 */
#include "CaseNames.h"
#include "SimFixture.h"

#include "sim/RoundRobin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <map>
#include <regex>
#include <set>

namespace slamvale::test {
namespace {

namespace fs = std::filesystem;

// Reads the report's names array in order, and that order also indexes the rows and columns of
// win_rate.
std::vector<std::string> namesOf(const QJsonObject& report) {
    std::vector<std::string> names;
    for (const auto& name : report["names"].toArray())
        names.push_back(name.toString().toStdString());
    return names;
}

// The fixture's roster with two brands: Quill and Vane in "Greyport", Vance
// alone in "Lone Star", Calloway and O'Dare in none.
class RoundRobinTest : public SimTest {
protected:
    RoundRobinTest() {
        // Opens the fixture's data file with the default password, adds two brands and moves three
        // wrestlers into them, using the ids insertBrand returns.
        auto db = store::Database::open(dataFile(), std::string(store::kDefaultDatabasePassword));
        const std::int16_t greyport = store::insertBrand(db, store::BrandRow{0, "Greyport"});
        const std::int16_t lone = store::insertBrand(db, store::BrandRow{0, "Lone Star"});
        for (const char* name : {"Tomas Quill", "Kestrel Vane", "Brannoc Vance"}) {
            auto row = *store::findWrestlerByName(db, name);
            // Only Brannoc Vance goes to Lone Star, which leaves that brand with one member for
            // the refusal case.
            row.Brand = std::string_view(name) == "Brannoc Vance" ? lone : greyport;
            store::updateWrestler(db, row);
        }
    }
};

TEST_F(RoundRobinTest, ReportsEveryPairingAndARanking) {
    const auto r = run({"round-robin", "--matches", "40", "--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    const QJsonObject report = parseJson(r.out);
    // Five wrestlers make 10 pairings, and 40 matches each make 400 in all. Without --brand the
    // brand field is null.
    EXPECT_EQ(report["pairs"].toInt(), 10);
    EXPECT_EQ(report["matches"].toInt(), 400);
    EXPECT_TRUE(report["brand"].isNull());
    const auto names = namesOf(report);
    // Here the names come out in alphabetical order.
    EXPECT_EQ(names, (std::vector<std::string>{"Brannoc Vance", "Kestrel Vane", "Mira Calloway",
                                               "Sully O'Dare", "Tomas Quill"}));

    // Each pairing's two rates are its 40 matches, shared out.
    const QJsonArray rates = report["win_rate"].toArray();
    ASSERT_EQ(rates.size(), 5);
    std::map<std::string, double> winsOf;
    for (qsizetype i = 0; i < 5; ++i) {
        const QJsonArray row = rates[i].toArray();
        ASSERT_EQ(row.size(), 5);
        EXPECT_TRUE(row[i].isNull());
        for (qsizetype j = 0; j < 5; ++j) {
            if (i == j)
                continue;
            // For each ordered pair, i's rate over j plus j's rate over i must be 1, and that rate
            // times 40 gives i's wins against j. The diagonal is null.
            EXPECT_DOUBLE_EQ(row[j].toDouble() + rates[j].toArray()[i].toDouble(), 1.0);
            winsOf[names[std::size_t(i)]] += row[j].toDouble() * 40;
        }
    }

    // The ranking lists everyone once, most wins first, with 160 matches each.
    const QJsonArray ranking = report["ranking"].toArray();
    ASSERT_EQ(ranking.size(), 5);
    // Starts above any possible win count so the first entry passes the check that wins never rise
    // down the list.
    double before = 1e9;
    std::set<std::string> ranked;
    for (const auto& entry : ranking) {
        const QJsonObject e = entry.toObject();
        const std::string name = e["name"].toString().toStdString();
        ranked.insert(name);
        EXPECT_NEAR(e["wins"].toDouble(), winsOf[name], 1e-6) << name;
        // Each wrestler meets four others 40 times each, which makes 160 matches.
        EXPECT_EQ(e["wins"].toInt() + e["losses"].toInt(), 160) << name;
        EXPECT_LE(e["wins"].toDouble(), before);
        before = e["wins"].toDouble();
    }
    EXPECT_EQ(ranked.size(), 5u);

    // The most lopsided pairing is the one whose underdog won least.
    const QJsonObject lopsided = report["most_lopsided"].toObject();
    // Finds the smallest rate off the diagonal. most_lopsided must carry it, and its underdog's
    // row at its favourite's column must hold it.
    double lowest = 1.0;
    for (qsizetype i = 0; i < 5; ++i)
        for (qsizetype j = 0; j < 5; ++j)
            if (i != j)
                lowest = std::min(lowest, rates[i].toArray()[j].toDouble());
    EXPECT_DOUBLE_EQ(lopsided["underdog_win_rate"].toDouble(), lowest);
    // Gives a name's position in names, used as a row or column index into win_rate.
    const auto at = [&](const QString& name) {
        return qsizetype(std::find(names.begin(), names.end(), name.toStdString()) - names.begin());
    };
    EXPECT_DOUBLE_EQ(rates[at(lopsided["underdog"].toString())]
                         .toArray()[at(lopsided["favourite"].toString())]
                         .toDouble(),
                     lowest);
}

// Each pairing draws from a generator of its own, so the way the pairings are
// shared among threads cannot change a single result.
TEST_F(RoundRobinTest, SameSeedSameReportOnAnyNumberOfThreads) {
    std::string first;
    // The first thread count's output is kept, and every later count must give the same output.
    for (const char* threads : {"1", "2", "3", "16"}) {
        const auto r =
            run({"round-robin", "--matches", "30", "--seed", "11", "--threads", threads});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (first.empty())
            first = withoutTiming(r.out);
        else
            EXPECT_EQ(withoutTiming(r.out), first) << threads << " threads";
    }
    const auto other = run({"round-robin", "--matches", "30", "--seed", "12"});
    EXPECT_NE(withoutTiming(other.out), first) << "the seed changed nothing";

    // The seeds of the pairings differ from each other and from run to run.
    std::set<std::uint64_t> seeds;
    // The u values widen to 64 bits. Two seeds times 100 pairings must give 200 distinct pairSeed
    // values.
    for (std::uint64_t seed : {11u, 12u})
        for (std::uint64_t pair = 0; pair < 100; ++pair)
            seeds.insert(sim::pairSeed(seed, pair));
    EXPECT_EQ(seeds.size(), 200u);
}

// --brand matches regardless of case ("greyport" finds Greyport), and the report shows the stored
// name. "None" picks the wrestlers with no brand. Two wrestlers make one pairing, so 4 matches in
// all.
TEST_F(RoundRobinTest, BrandTakesItsOwnWrestlersOnly) {
    struct Case {
        const char* brand;
        const char* shownAs;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"greyport", "Greyport", {"Kestrel Vane", "Tomas Quill"}},
        {"None", "None", {"Mira Calloway", "Sully O'Dare"}},
    };
    for (const Case& c : cases) {
        const auto r = run({"round-robin", "--matches", "4", "--seed", "1", "--brand", c.brand});
        ASSERT_EQ(r.exitCode, 0) << c.brand << ": " << r.err;
        const QJsonObject report = parseJson(r.out);
        EXPECT_EQ(report["brand"].toString().toStdString(), c.shownAs);
        EXPECT_EQ(namesOf(report), c.names) << c.brand;
        EXPECT_EQ(report["matches"].toInt(), 4);
    }
}

// One refused round-robin command line and a fragment its error must contain.
struct BadRoundRobin {
    const char* title;
    std::vector<std::string> args;
    const char* fragment;
};

// Prints only the title when a case fails.
void PrintTo(const BadRoundRobin& c, std::ostream* out) {
    *out << c.title;
}

// Covers options that belong to other commands, bad --threads values, unknown brands and a brand
// of one, a total match count that is too large, stray words, and --html targets that are empty or
// in a missing folder.
const BadRoundRobin kBadRoundRobins[] = {
    {"no --matches", {"round-robin", "--seed", "3"}, "--matches is missing"},
    {"zero matches", {"round-robin", "--matches", "0"}, "--matches must be"},
    {"wrestlers named",
     {"round-robin", "--matches", "5", "--wrestlers", "A,B"},
     "--wrestlers is not used by round-robin"},
    {"a belt", {"round-robin", "--matches", "5", "--belt", "Open Cup"}, "--belt is not used"},
    {"a log", {"round-robin", "--matches", "5", "--log", "x.txt"}, "--log is not used"},
    {"--brand outside a round robin",
     {"--wrestlers", "Tomas Quill,Kestrel Vane", "--matches", "3", "--brand", "Greyport"},
     "--brand belongs to round-robin"},
    {"no threads", {"round-robin", "--matches", "5", "--threads", "0"}, "--threads must be"},
    {"threads not a number",
     {"round-robin", "--matches", "5", "--threads", "all"},
     "--threads needs a whole number"},
    {"unknown brand",
     {"round-robin", "--matches", "5", "--brand", "Atlantis"},
     "no brand named 'Atlantis'"},
    {"a brand of one",
     {"round-robin", "--matches", "5", "--brand", "Lone Star"},
     "the brand 'Lone Star' has 1"},
    {"too many matches in all", {"round-robin", "--matches", "500000000000"}, "matches in all"},
    {"stray word", {"round-robin", "everyone", "--matches", "5"}, "unexpected argument"},
    {"a page outside a round robin",
     {"--wrestlers", "Tomas Quill,Kestrel Vane", "--matches", "3", "--html", "x.html"},
     "--html belongs to round-robin"},
    {"a page without a name", {"round-robin", "--matches", "5", "--html="}, "--html needs a file"},
    {"a page in a missing folder",
     {"round-robin", "--matches", "5", "--html", "/no-such-folder-for-slamvale/page.html"},
     "the folder '/no-such-folder-for-slamvale' does not exist"},
};

// Inherits the brand set-up of RoundRobinTest, so the brand cases find Lone Star.
class RoundRobinBadInput : public RoundRobinTest,
                           public ::testing::WithParamInterface<BadRoundRobin> {};

TEST_P(RoundRobinBadInput, GetsOneLineOnStderrAndExitCodeTwo) {
    const auto r = run(GetParam().args);
    // A refusal exits with 2 and prints nothing on stdout. Its stderr starts with "slamvale-sim:
    // ".
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.rfind("slamvale-sim: ", 0), 0u) << r.err;
    // The only newline is the last character, so the message is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundRobinBadInput, ::testing::ValuesIn(kBadRoundRobins),
                         test::ByTitle{});

// The page holds the same run as the JSON beside it: every pairing both ways.
TEST_F(RoundRobinTest, WritesThePageAndStillPrintsTheReport) {
    // The page is written into the fixture's folder, and the JSON report still goes to stdout.
    const fs::path page = folder() / "balance.html";
    const auto r = run({"round-robin", "--matches", "40", "--seed", "5", "--html", page.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QJsonObject report = parseJson(r.out);
    EXPECT_EQ(report["pairs"].toInt(), 10);
    std::ifstream in(page, std::ios::binary);
    const std::string html(std::istreambuf_iterator<char>(in), {});
    ASSERT_FALSE(html.empty());
    const std::regex cell(
        R"(<td class="\w+" style="[^"]*" title="[^"]* beat [^"]* in ([0-9.]+) % of 40 matches">)");
    // Five wrestlers give 20 cells off the diagonal, and each cell names 40 matches.
    EXPECT_EQ(
        std::distance(std::sregex_iterator(html.begin(), html.end(), cell), std::sregex_iterator()),
        20);
    for (const char* name :
         {"Brannoc Vance", "Kestrel Vane", "Mira Calloway", "Sully O&#39;Dare", "Tomas Quill"})
        EXPECT_NE(html.find(name), std::string::npos) << name;
    // The JSON's first rate is the page's first cell.
    std::smatch first;
    ASSERT_TRUE(std::regex_search(html, first, cell));
    // The page shows rates as percentages with one decimal, so the rate is divided by 100 and
    // allowed a 0.0005 gap from the JSON's row 0, column 1.
    EXPECT_NEAR(std::stod(first[1]) / 100.0,
                report["win_rate"].toArray()[0].toArray()[1].toDouble(), 0.0005);
}

// Two wrestlers whose moves do no harm, of a style the editors never write (so
// no style moves either), can never knock each other out: the run says which
// pairing is stuck instead of spinning for ever.
TEST_F(RoundRobinTest, APairingThatCannotFinishIsNamed) {
    {
        // db goes out of scope at the end of this block, before run is called.
        auto db = store::Database::open(dataFile(), std::string(store::kDefaultDatabasePassword));
        const std::int16_t ghosts = store::insertBrand(db, store::BrandRow{0, "Ghosts"});
        for (const char* name : {"Pale Wisp", "Dim Shade"}) {
            // Both wrestlers get style 9 and zero damage on every move, so with knock-outs as the
            // only rule neither of them can win.
            auto row = wrestlerRow(name, 30, 9, {"Nothing", 0, 0, false, false});
            for (auto& damage : row.MoveDamage)
                damage = 0;
            row.Brand = ghosts;
            store::insertWrestler(db, row);
        }
    }
    // The run must stop with exit code 2 and name both wrestlers of the stuck pairing in name
    // order.
    const auto r = run({"round-robin", "--matches", "3", "--brand", "Ghosts", "--rules", "ko"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("'Dim Shade' and 'Pale Wisp' cannot finish a match"), std::string::npos)
        << r.err;
}

} // namespace
} // namespace slamvale::test
