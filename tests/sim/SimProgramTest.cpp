/*
 * Tests of the simulator's command-line program, each run inside a fresh SimTest folder holding a
 * copy of the default-password roster and calling sim::runProgram through run(). Bad-input cases
 * form a table of BadInput entries: each prepares the folder and builds the arguments, then the
 * parameterized test requires exit code 2 and a single stderr line. The other tests check the
 * one-line JSON report and the match log, and compare timing-stripped reports to show that a seed
 * replays a run. They also rebuild the first match with loadPlan and a MatchRunner on the same
 * seed to compare its commentary, and check that data.mdb and its folder are left untouched.
 */
#include "../store/FilePermissions.h"
#include "CaseNames.h"
#include "HotJournal.h"
#include "SimFixture.h"
#include "store/AtomicFile.h"

#include "Version.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "engine/Rng.h"
#include "sim/MatchRunner.h"
#include "sim/RosterLoader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <functional>
#include <regex>

namespace slamvale::test {
namespace {

namespace fs = std::filesystem;

// The key the fixture's roster is made with; used to open data.mdb directly and to check that no
// error output ever contains it.
const std::string kPassword(store::kDefaultDatabasePassword);

// Takes the vector by value, so the caller's copy stays unsorted; sorting makes listings
// comparable because directory_iterator gives no fixed order.
std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// File names only, not full paths, and only the top level, so two listings of the same folder
// compare equal regardless of where it lives.
std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return sorted(names);
}

// ---- bad input

struct BadInput {
    // What PrintTo shows for a failing case.
    const char* title;
    // Builds the arguments for a program folder; may change the folder first.
    std::function<std::vector<std::string>(const fs::path& folder)> prepare;
    // A piece of text the one stderr line has to contain.
    const char* fragment;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case prints as its title
// instead of the bytes of the struct with its std::function.
void PrintTo(const BadInput& c, std::ostream* out) {
    *out << c.title;
}

// Example: singles("A,B", {"--rules", "pin"}) gives --wrestlers A,B --matches 3 --rules pin, so
// the extra options always follow a valid base.
std::vector<std::string> singles(std::string names, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--wrestlers", std::move(names), "--matches", "3"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Each case runs in its own fixture, so a prepare that deletes or adds files affects only that
// case's folder.
const BadInput kBadInputs[] = {
    {"unknown wrestler", [](const fs::path&) { return singles("Tomas Quill,Nobody Known"); },
     "no wrestler named 'Nobody Known'"},
    {"same wrestler twice, letter case aside",
     [](const fs::path&) { return singles("Tomas Quill,tomas quill"); }, "named twice"},
    {"same wrestler twice in a tag team",
     [](const fs::path&) {
         // Kestrel Vane sits in slots 1 and 3; the message has to name the repeated wrestler, not
         // just report a repeat.
         return std::vector<std::string>{
             "--tag", "Tomas Quill,Kestrel Vane,Mira Calloway,Kestrel Vane", "--matches", "2"};
     },
     "'Kestrel Vane' is named twice"},
    {"bad rule list",
     [](const fs::path&) {
         // The message quotes the entry that failed, here the second one.
         return singles("Tomas Quill,Kestrel Vane", {"--rules", "pin,dq"});
     },
     "bad rule 'dq'"},
    {"no rule",
     [](const fs::path&) {
         // A list holding only a space yields no rule at all, which has its own message, separate
         // from a bad rule.
         return singles("Tomas Quill,Kestrel Vane", {"--rules", " "});
     },
     "no rule"},
    {"no --matches",
     [](const fs::path&) {
         // Wrestlers are given but the match count is not; there is no default count.
         return std::vector<std::string>{"--wrestlers", "Tomas Quill,Kestrel Vane"};
     },
     "--matches is missing"},
    {"unknown championship",
     [](const fs::path&) {
         // The roster has no belt of that name.
         return singles("Tomas Quill,Kestrel Vane", {"--belt", "Gold Cup"});
     },
     "no championship named 'Gold Cup'"},
    {"tag-team title in a singles match",
     [](const fs::path&) {
         // This belt was inserted with kTagTeamBelt, so it cannot be contested by two singles
         // wrestlers.
         return singles("Tomas Quill,Kestrel Vane", {"--belt", "Greyport Tag Team"});
     },
     "is a tag-team title"},
    {"singles title in a tag-team match",
     [](const fs::path&) {
         // Open Cup is a vacant kSinglesBelt, so a four-wrestler tag match cannot be for it.
         return std::vector<std::string>{
             "--tag",     "Tomas Quill,Kestrel Vane,Mira Calloway,Brannoc Vance",
             "--matches", "2",
             "--belt",    "Open Cup"};
     },
     "is a singles title"},
    {"no data.mdb beside the program",
     [](const fs::path& folder) {
         // Without --db the program looks for data.mdb in the folder passed to runProgram, which
         // is this fixture folder.
         fs::remove(folder / "data.mdb");
         return singles("Tomas Quill,Kestrel Vane");
     },
     "does not exist"},
    {"--db names a missing file",
     [](const fs::path& folder) {
         // A --db path that does not exist gets the same message as a missing data.mdb.
         return singles("Tomas Quill,Kestrel Vane", {"--db", (folder / "elsewhere.mdb").string()});
     },
     "does not exist"},
    {"--db names a folder",
     [](const fs::path& folder) {
         // A path that exists but is a folder is reported apart from a missing one.
         fs::create_directory(folder / "adir");
         return singles("Tomas Quill,Kestrel Vane", {"--db", (folder / "adir").string()});
     },
     "is not a file"},
    {"not a database",
     [](const fs::path& folder) {
         // A file that cannot be opened with the key is reported in terms of the password, the
         // same as a wrong key.
         writeBytes(folder / "notes.mdb", std::string(4096, 'x'));
         return singles("Tomas Quill,Kestrel Vane", {"--db", (folder / "notes.mdb").string()});
     },
     "password"},
    {"wrong password in slamvale.ini",
     [](const fs::path& folder) {
         // slamvale.ini beside data.mdb supplies the key; a wrong one must stop the run with a
         // password message.
         writeBytes(folder / "slamvale.ini", "[Database]\nPassword=not-the-key\n");
         return singles("Tomas Quill,Kestrel Vane");
     },
     "password"},
    {"roster with one announcer",
     [](const fs::path& folder) {
         // A fresh database with two wrestlers but one announcer; a match needs a play-by-play and
         // a colour announcer.
         auto db = store::Database::create(folder / "small.mdb", kPassword);
         store::createSchema(db);
         store::insertWrestler(db, wrestlerRow("One", 30, 1, {"F", 9, 1, true, false}));
         store::insertWrestler(db, wrestlerRow("Two", 30, 1, {"G", 9, 1, true, false}));
         store::insertAnnouncer(db, store::AnnouncerRow{0, "Solo Voice", ""});
         return singles("One,Two", {"--db", (folder / "small.mdb").string()});
     },
     "at least two announcers"},
    {"wrestler who is also commentating",
     [](const fs::path& folder) {
         // Adds a wrestler named like Ada Voss, who is the default play-by-play announcer. Mira
         // Calloway also has both roles yet wrestles in passing tests, because she is third in
         // name order and not a default announcer. The db object is destroyed when the lambda
         // returns, before the program opens the file.
         auto db = store::Database::open(folder / "data.mdb", kPassword);
         store::insertWrestler(db, wrestlerRow("Ada Voss", 30, 1, {"F", 9, 1, true, false}));
         return singles("Ada Voss,Tomas Quill");
     },
     "You cannot have a wrestler do commentary"},
    {"belt of an unknown type",
     [](const fs::path& folder) {
         auto db = store::Database::open(folder / "data.mdb", kPassword);
         // 7 matches neither belt-type constant used by the roster; the message quotes the number.
         store::insertBelt(db, store::BeltRow{0, "Mystery Cup", 7, 0, 0, ""});
         return singles("Tomas Quill,Kestrel Vane", {"--belt", "Mystery Cup"});
     },
     "'Mystery Cup' has the belt type 7, which is unknown"},
    {"a change cut off by a killed program",
     [](const fs::path& folder) {
         // Leaves data.mdb as a write killed midway would; the program must refuse to read it and
         // say so.
         leaveHotJournal(folder / "data.mdb", kPassword);
         return singles("Tomas Quill,Kestrel Vane");
     },
     "cut off before it was finished"},
    {"an empty password in slamvale.ini",
     [](const fs::path& folder) {
         // An empty Password= line is rejected with its own message.
         writeBytes(folder / "slamvale.ini", "[Database]\nPassword=\n");
         return singles("Tomas Quill,Kestrel Vane");
     },
     "empty database password"},
    {"slamvale.ini is a pipe",
     [](const fs::path& folder) {
         ::mkfifo((folder / "slamvale.ini").c_str(), 0600);
         // Opening a FIFO for reading waits for a writer, so the program has to reject the path as
         // not a file before it reads it, or this case would hang.
         return singles("Tomas Quill,Kestrel Vane");
     },
     "is not a file"},
    {"log in a folder that does not exist",
     [](const fs::path& folder) {
         // The log's parent folder is missing, so the log cannot be created even though everything
         // else is valid.
         return singles("Tomas Quill,Kestrel Vane",
                        {"--log", (folder / "no" / "log.txt").string()});
     },
     "cannot write the match log"},
};

// Combines the folder fixture with a BadInput parameter; GoogleTest builds a new fixture, and so a
// new folder, for each case.
class SimBadInput : public SimTest, public ::testing::WithParamInterface<BadInput> {};

TEST_P(SimBadInput, GetsOneLineOnStderrAndExitCodeTwo) {
    // prepare runs first, so its changes to the folder are in place when the program starts.
    const auto args = GetParam().prepare(folder());
    const RunResult r = run(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    // rfind with position 0 only looks at the start, so this checks that the text begins with the
    // program's name.
    EXPECT_EQ(r.err.rfind("slamvale-sim: ", 0), 0u) << r.err;
    // The first newline must be the last character: exactly one line, ended by '\n'. Text with no
    // newline gives npos and fails.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(GetParam().fragment), std::string::npos) << r.err;
    // Holds even for the password errors, where the key would be the most tempting thing to print.
    EXPECT_EQ(r.err.find(kPassword), std::string::npos) << "the password leaked";
}

INSTANTIATE_TEST_SUITE_P(Cases, SimBadInput, ::testing::ValuesIn(kBadInputs), test::ByTitle{});

// ---- output

TEST_F(SimTest, PrintsOneJsonObjectWithTheKeysInOrder) {
    // Names typed in other letter case must still be found; slots later show the roster's
    // spelling.
    const RunResult r =
        run({"--wrestlers", "tomas quill,SULLY O'DARE", "--matches", "300", "--seed", "42"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(r.err.empty());
    ASSERT_FALSE(r.out.empty());
    // A single trailing '\n' means the whole report is one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";

    // "mean" and "max" appear twice because the seconds and steps objects both hold them; since
    // each search starts past the previous hit, the second pair must come after the first.
    const char* keys[] = {
        "\"matches\":",    "\"seed\":",      "\"rules\":",     "\"tag\":",          "\"slots\":",
        "\"wins\":",       "\"side0\":",     "\"side1\":",     "\"methods\":",      "\"Pin-Fall\":",
        "\"Submission\":", "\"Knock-Out\":", "\"seconds\":",   "\"mean\":",         "\"p50\":",
        "\"p90\":",        "\"max\":",       "\"steps\":",     "\"mean\":",         "\"max\":",
        "\"tags\":",       "\"shifts\":",    "\"elapsed_s\":", "\"matches_per_s\":"};
    std::size_t at = 0;
    for (const char* key : keys) {
        const auto found = r.out.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " missing or out of order in " << r.out;
        // One past the hit, so the next key is only looked for later in the text.
        at = found + 1;
    }

    const QJsonObject o = parseJson(r.out);
    EXPECT_EQ(o["matches"].toInteger(), 300);
    EXPECT_EQ(o["seed"].toInteger(), 42);
    // With no --rules option all three ways of winning are allowed.
    EXPECT_EQ(o["rules"].toString(), "pin,sub,ko");
    // toBool(true) makes a missing field read as true, so only an explicit false passes.
    EXPECT_EQ(o["tag"].toBool(true), false);
    // The roster's spelling, not what was typed.
    EXPECT_EQ(o["slots"].toArray(), (QJsonArray{"Tomas Quill", "Sully O'Dare"}));
    const QJsonObject wins = o["wins"].toObject();
    // Every match has exactly one winning side, so the wins add up to the match count.
    EXPECT_EQ(wins["side0"].toInteger() + wins["side1"].toInteger(), 300);
    const QJsonObject methods = o["methods"].toObject();
    // Likewise each match ends by exactly one method.
    EXPECT_EQ(methods["Pin-Fall"].toInteger() + methods["Submission"].toInteger() +
                  methods["Knock-Out"].toInteger(),
              300);
    const QJsonObject seconds = o["seconds"].toObject();
    EXPECT_GT(seconds["p50"].toInteger(), 0);
    // Percentiles and the maximum have to be in rising order.
    EXPECT_LE(seconds["p50"].toInteger(), seconds["p90"].toInteger());
    EXPECT_LE(seconds["p90"].toInteger(), seconds["max"].toInteger());
    EXPECT_LE(seconds["mean"].toDouble(), seconds["max"].toDouble());
    const QJsonObject steps = o["steps"].toObject();
    EXPECT_GE(steps["mean"].toDouble(), 1.0);
    EXPECT_LE(steps["mean"].toDouble(), steps["max"].toDouble());
    EXPECT_EQ(o["tags"].toDouble(-1), 0.0) << "nobody tags in a singles match";
    EXPECT_GE(o["shifts"].toDouble(-1), 0.0);
    EXPECT_GE(o["elapsed_s"].toDouble(-1), 0.0);
}

TEST_F(SimTest, SameSeedSameOutputButTheTiming) {
    const std::vector<std::string> args{
        "--tag",     "Tomas Quill,Kestrel Vane,Mira Calloway,Brannoc Vance",
        "--matches", "200",
        "--seed",    "9001"};
    const RunResult first = run(args);
    const RunResult second = run(args);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // Proves the timing regex fits the report; if it matched nothing, the comparisons below would
    // be made on the unaltered text.
    EXPECT_NE(withoutTiming(first.out), first.out) << "the timing fields were not found";
    EXPECT_EQ(withoutTiming(first.out), withoutTiming(second.out));

    auto other = args;
    // The last argument is the seed value, so this is the same run with seed 9002, which has to
    // give a different report.
    other.back() = "9002";
    EXPECT_NE(withoutTiming(run(other).out), withoutTiming(first.out));
}

TEST_F(SimTest, WithoutSeedTheSeedUsedIsPrintedAndReplaysTheRun) {
    const RunResult unseeded =
        run({"--wrestlers", "Kestrel Vane,Mira Calloway", "--matches", "50"});
    ASSERT_EQ(unseeded.exitCode, 0) << unseeded.err;
    // A missing seed reads as -1 and fails the check below.
    const qint64 seed = parseJson(unseeded.out)["seed"].toInteger(-1);
    ASSERT_GE(seed, 0);
    const RunResult replay = run({"--wrestlers", "Kestrel Vane,Mira Calloway", "--matches", "50",
                                  "--seed", std::to_string(seed)});
    EXPECT_EQ(withoutTiming(replay.out), withoutTiming(unseeded.out));
}

TEST_F(SimTest, OnlyTheAllowedVictoryConditionsEndMatches) {
    struct Case {
        const char* rules;
        const char* method;
    };
    // One rule at a time: with a single rule allowed, all 100 matches must end by that method.
    for (const Case c :
         {Case{"pin", "Pin-Fall"}, Case{"sub", "Submission"}, Case{"ko", "Knock-Out"}}) {
        const RunResult r = run({"--wrestlers", "Tomas Quill,Brannoc Vance", "--matches", "100",
                                 "--seed", "5", "--rules", c.rules});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QJsonObject o = parseJson(r.out);
        EXPECT_EQ(o["rules"].toString(), c.rules);
        // The method counts come back as a JSON object keyed by method name.
        EXPECT_EQ(o["methods"].toObject()[c.method].toInteger(), 100) << c.rules << r.out;
    }
}

// ---- tag teams

TEST_F(SimTest, TagNamesFillSlotsZeroToThreeInOrder) {
    const fs::path log = folder() / "tag.txt";
    const RunResult r = run({"--tag", "Tomas Quill,Kestrel Vane,Mira Calloway,Brannoc Vance",
                             "--matches", "300", "--seed", "3", "--log", log.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const QJsonObject o = parseJson(r.out);
    EXPECT_EQ(o["tag"].toBool(false), true);
    EXPECT_EQ(o["slots"].toArray(),
              (QJsonArray{"Tomas Quill", "Kestrel Vane", "Mira Calloway", "Brannoc Vance"}));
    // Unlike singles, four-wrestler matches do show tags.
    EXPECT_GT(o["tags"].toDouble(), 0.0);
    // Teams are slots 0 with 2 and 1 with 3.
    EXPECT_EQ(
        fileBytes(log).rfind("Tomas Quill & Mira Calloway vs. Kestrel Vane & Brannoc Vance\r\n", 0),
        0u);

    // Checks the slot order again from the other side: the plan's wrestler IDs are looked up in
    // the store and turned back into names.
    sim::SimOptions options;
    options.tag = true;
    options.names = {"Tomas Quill", "Kestrel Vane", "Mira Calloway", "Brannoc Vance"};
    // loadPlan reads the same folder as the program, so it sees the same data.mdb.
    const sim::MatchPlan plan = sim::loadPlan(options, folder());
    auto db = store::Database::open(dataFile(), kPassword);
    for (std::size_t slot = 0; slot < 4; ++slot) {
        const auto row = store::findWrestler(db, plan.setup.MatchWrestlerId[slot]);
        ASSERT_TRUE(row.has_value()) << slot;
        EXPECT_EQ(row->WrestlerName, options.names[slot]);
    }
}

// ---- match log

TEST_F(SimTest, LogHoldsTheFirstMatchInTheGamesFormat) {
    const fs::path log = folder() / "first.txt";
    const RunResult r = run({"--wrestlers", "Tomas Quill,Sully O'Dare", "--matches", "20", "--seed",
                             "77", "--log", log.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = fileBytes(log);

    // Header, date, empty line, the commentary and one line end.
    const std::regex head("Tomas Quill vs\\. Sully O'Dare\r\n[0-9]{4}-[0-9]{2}-[0-9]{2}\r\n\r\n");
    std::smatch m;
    // match_continuous anchors the pattern at the start of the file, so the header has to be the
    // very first thing in the log.
    ASSERT_TRUE(std::regex_search(text, m, head, std::regex_constants::match_continuous)) << text;
    // Everything after the header and the blank line is the first match's commentary.
    const std::string commentary = text.substr(static_cast<std::size_t>(m.length(0)));
    ASSERT_GE(commentary.size(), 2u);
    // The log ends with one CRLF.
    EXPECT_EQ(commentary.substr(commentary.size() - 2), "\r\n");

    // The very match the run played first, with the defaults of the set-up
    // screen: the first two announcers in name order.
    sim::SimOptions options;
    options.names = {"Tomas Quill", "Sully O'Dare"};
    sim::MatchPlan plan = sim::loadPlan(options, folder());
    // A freshly seeded generator with the run's seed of 77: the test expects it to reproduce
    // exactly the first match the run played.
    SeededRng rng(77);
    sim::MatchRunner runner(plan.setup, plan.rules, plan.source, rng, sim::CommentaryText::On);
    runner.play();
    // The log adds one CRLF after the runner's commentary.
    EXPECT_EQ(commentary, runner.commentary() + "\r\n");
    // Ada Voss speaks first as the play-by-play default, and Bram Kettle follows after a blank
    // line as colour.
    EXPECT_EQ(commentary.rfind("Ada Voss: ", 0), 0u) << commentary.substr(0, 80);
    EXPECT_NE(commentary.find("\r\n\r\nBram Kettle: "), std::string::npos);
}

TEST_F(SimTest, TitleMatchesOpenWithTheTitleLines) {
    struct Case {
        std::vector<std::string> args;
        const char* opening;
    };
    // A defended title names its holder, Tomas Quill; a vacant one says so; the tag title reads
    // "Championships". The lowercase belt name must still be found.
    const Case cases[] = {
        {{"--wrestlers", "Kestrel Vane,Tomas Quill", "--belt", "greyport heavyweight"},
         "Ada Voss: In our next match, the Greyport Heavyweight Championship will be at stake as "
         "Kestrel Vane takes on Tomas Quill in a Normal Match.\r\n\r\nBram Kettle: It should be an "
         "interesting match as Tomas Quill tries to successfully defend the title."},
        {{"--wrestlers", "Kestrel Vane,Mira Calloway", "--belt", "Open Cup"},
         "Ada Voss: This next match is a Normal Match and it's for the vacant Open Cup "
         "Championship."},
        {{"--tag", "Kestrel Vane,Brannoc Vance,Mira Calloway,Sully O'Dare", "--belt",
          "Greyport Tag Team"},
         "Ada Voss: In our next match, the Greyport Tag Team Championships will be on the line"},
    };
    for (const Case& c : cases) {
        // The same log path serves every case; each case reads it right after its own run.
        const fs::path log = folder() / "title.txt";
        auto args = c.args;
        // Two matches with seed 1 are enough, since only the opening lines are checked.
        for (const char* more : {"--matches", "2", "--seed", "1", "--log"})
            args.emplace_back(more);
        args.push_back(log.string());
        const RunResult r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // Each opening follows a blank line after the header and date.
        EXPECT_NE(fileBytes(log).find(std::string("\r\n\r\n") + c.opening), std::string::npos)
            << fileBytes(log).substr(0, 300);
    }
}

// ---- the store

TEST_F(SimTest, NeverChangesTheStore) {
    const std::string before = fileBytes(dataFile());
    const auto entriesBefore = folderEntries(folder());
    // The write time is compared too, since rewriting the same bytes would still change it.
    const auto timeBefore = fs::last_write_time(dataFile());

    const RunResult r = run({"--tag", "Tomas Quill,Kestrel Vane,Mira Calloway,Brannoc Vance",
                             "--matches", "100", "--belt", "Greyport Tag Team"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fileBytes(dataFile()) == before) << "data.mdb changed";
    EXPECT_EQ(fs::last_write_time(dataFile()), timeBefore);
    // Catches any journal, lock or temporary file left beside data.mdb.
    EXPECT_EQ(folderEntries(folder()), entriesBefore) << "files appeared beside data.mdb";

    // No wins, losses or title changes either: the holders are as they were.
    auto db = store::Database::open(dataFile(), kPassword);
    // Results are not saved: Kestrel Vane still has no wins and the tag belt has no title history.
    EXPECT_EQ(store::findWrestlerByName(db, "Kestrel Vane")->Wins, 0);
    EXPECT_EQ(
        store::titleHistoryOfBelt(db, store::findBeltByName(db, "Greyport Tag Team")->ID).size(),
        0u);
}

TEST_F(SimTest, RunsOnAWriteProtectedStoreAndLeavesItAlone) {
    const std::string before = fileBytes(dataFile());
    const auto entriesBefore = folderEntries(folder());
    RunResult r;
    {
        // The permission object lives only in this block, so it is gone before data.mdb is read
        // again below.
        FilePermissions readOnly(dataFile(), 0444);
        // The test is skipped, not failed, when the read-only bits cannot be set.
        if (!readOnly.bind())
            GTEST_SKIP() << "the permission bits cannot be made to hold here";
        r = run({"--wrestlers", "Tomas Quill,Kestrel Vane", "--matches", "50", "--belt",
                 "Greyport Heavyweight"});
    }
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(parseJson(r.out)["matches"].toInteger(), 50);
    EXPECT_TRUE(fileBytes(dataFile()) == before) << "data.mdb changed";
    EXPECT_EQ(folderEntries(folder()), entriesBefore) << "files appeared beside data.mdb";
}

TEST_F(SimTest, OtherDatabaseUsesThePasswordBesideIt) {
    const fs::path other = folder() / "other";
    fs::create_directory(other);
    makeRosterFile(other / "roster.mdb", "league-secret");
    writeBytes(other / "slamvale.ini", "[Database]\nPassword=league-secret\n");
    // Removing the folder's own data.mdb shows the run uses only the --db file and the ini beside
    // it.
    fs::remove(dataFile()); // the program folder's own roster is not needed

    const RunResult r = run({"--wrestlers", "Tomas Quill,Kestrel Vane", "--matches", "10", "--db",
                             (other / "roster.mdb").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(parseJson(r.out)["matches"].toInteger(), 10);
    // The key read from the ini must not appear in the report.
    EXPECT_EQ(r.out.find("league-secret"), std::string::npos);
}

// A full disk while the log is written: the run fails, no empty or partial
// file is left, and an older log of that name stays as it was.
TEST_F(SimTest, ALogThatCannotBeWrittenLeavesNothingBehind) {
    const fs::path fresh = folder() / "fresh.txt";
    const fs::path older = folder() / "older.txt";
    writeBytes(older, "an older log");
    // Every write through this function fails with ENOSPC for as long as fullDisk exists, covering
    // both runs below.
    const store::ScopedWriteFunction fullDisk([](int, const char*, std::size_t) {
        errno = ENOSPC;
        return ssize_t{-1};
    });
    // Once for a new name and once for a name that already holds a log.
    for (const fs::path& log : {fresh, older}) {
        const RunResult r = run(
            {"--wrestlers", "Tomas Quill,Kestrel Vane", "--matches", "3", "--log", log.string()});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("cannot write the match log"), std::string::npos) << r.err;
        // The error line includes the system's own text for ENOSPC.
        EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(fileBytes(older), "an older log");
}

// The password is the rest of its line in slamvale.ini, exactly as written.
TEST_F(SimTest, APasswordWithIniSpecialCharactersIsUsedAsWritten) {
    // Leading and trailing spaces, a semicolon, quotes, a backslash and a hash are all part of the
    // key and must not be trimmed, unescaped or taken as a comment.
    const std::string password = " secret;part2 \"q\" \\n # ";
    const fs::path other = folder() / "other";
    fs::create_directory(other);
    makeRosterFile(other / "roster.mdb", password);
    // CRLF line endings: the CR must not end up in the key.
    writeBytes(other / "slamvale.ini", "[Database]\r\nPassword=" + password + "\r\n");
    const RunResult r = run({"--wrestlers", "Tomas Quill,Kestrel Vane", "--matches", "2", "--db",
                             (other / "roster.mdb").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST_F(SimTest, HelpNeedsNoDatabase) {
    // Without data.mdb, both --help and --version still succeed.
    fs::remove(dataFile());
    const RunResult help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("slamvale-sim --tag \"A,B,C,D\" --matches N"), std::string::npos);
    // The help text has to cover the version option, the home folder setting and the exit codes.
    for (const char* part : {"--version", "SLAMVALE_HOME", "~/.local/share/slamvale", "Exit codes"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    EXPECT_TRUE(help.err.empty());

    const RunResult version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The version output is exactly one line: the program name, the version and a newline.
    EXPECT_EQ(version.out, "slamvale-sim " + std::string(kVersion) + "\n");
}

} // namespace
} // namespace slamvale::test
