/*
 * Tests the simulator's command-line parsing. parseArguments turns an argument list into a
 * ParsedCommand that holds the chosen command and, for a run, the SimOptions read from it; on bad
 * input it throws InputError with a one-line message. needsProgramFolder decides from the raw
 * arguments whether the run reads the roster in the program's folder. parseRules and rulesText
 * read and write the list of victory rules. The refusals form one parameterized suite, and each
 * case names a fragment its message must contain.
 */
#include "CaseNames.h"
#include "sim/SimOptions.h"
#include "sim/SimProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace slamvale::sim {
namespace {

// The vector is taken by value so each test can pass a brace list of strings; the tests give only
// options and command words, with no program name first.
ParsedCommand parse(std::vector<std::string> args) {
    return parseArguments(args);
}

TEST(SimOptions, ReadsEveryOptionOfASinglesRun) {
    // Names are split at commas and trimmed, so "Tomas Quill, Sully O'Dare" gives two names
    // without the space. The seed is the largest 64-bit value, so it must be read as an unsigned
    // 64-bit number.
    const auto parsed = parse({"--wrestlers", "Tomas Quill, Sully O'Dare", "--matches", "250",
                               "--seed", "18446744073709551615", "--rules", "ko,pin", "--belt",
                               "Open Cup", "--log", "first.txt", "--db", "/tmp/x/data.mdb"});
    ASSERT_EQ(parsed.command, Command::Simulate);
    const SimOptions& o = parsed.options;
    EXPECT_FALSE(o.tag);
    EXPECT_EQ(o.names, (std::vector<std::string>{"Tomas Quill", "Sully O'Dare"}));
    EXPECT_EQ(o.matches, 250u);
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 18446744073709551615ULL);
    // "--rules ko,pin" turns on pin fall and knock-out and leaves submission off.
    EXPECT_EQ(o.rules.AllowPinFall, 1);
    EXPECT_EQ(o.rules.AllowSubmission, 0);
    EXPECT_EQ(o.rules.AllowKnockOut, 1);
    EXPECT_EQ(o.belt, "Open Cup");
    EXPECT_EQ(o.log, std::filesystem::path("first.txt"));
    EXPECT_EQ(o.db, std::filesystem::path("/tmp/x/data.mdb"));
}

TEST(SimOptions, TagRunKeepsTheNamesInSlotOrderAndDefaultsTheRest) {
    // Options also take the --name=value form, and the four tag names keep the order given, which
    // is the slot order.
    const auto parsed = parse({"--tag=D,C,B,A", "--matches=3"});
    ASSERT_EQ(parsed.command, Command::Simulate);
    EXPECT_TRUE(parsed.options.tag);
    EXPECT_EQ(parsed.options.names, (std::vector<std::string>{"D", "C", "B", "A"}));
    // With no --seed the seed stays empty. The rules default to all three, written in pin,sub,ko
    // order, and belt, log and db stay unset.
    EXPECT_FALSE(parsed.options.seed.has_value());
    EXPECT_EQ(rulesText(parsed.options.rules), "pin,sub,ko");
    EXPECT_FALSE(parsed.options.belt || parsed.options.log || parsed.options.db);
}

// A help or version option wins over anything else on the line, even after a full run's options or
// a command word. A lone "bench" picks the benchmark.
TEST(SimOptions, BenchAndHelp) {
    EXPECT_EQ(parse({"bench"}).command, Command::Bench);
    EXPECT_EQ(parse({"--help"}).command, Command::Help);
    EXPECT_EQ(parse({"-h"}).command, Command::Help);
    EXPECT_EQ(parse({"--wrestlers", "A,B", "--help"}).command, Command::Help);
    EXPECT_EQ(parse({"--version"}).command, Command::Version);
    EXPECT_EQ(parse({"round-robin", "--version"}).command, Command::Version);
}

// "--" ends the options. It may come last after a run's options, after a command word or before
// one, and after --help, and the command picked stays the same.
TEST(SimOptions, TheEndOfOptionsIsAccepted) {
    EXPECT_EQ(parse({"--wrestlers", "A,B", "--matches", "5", "--"}).command, Command::Simulate);
    EXPECT_EQ(parse({"round-robin", "--matches", "5", "--"}).command, Command::RoundRobin);
    EXPECT_EQ(parse({"--", "bench"}).command, Command::Bench);
    EXPECT_EQ(parse({"bench", "--"}).command, Command::Bench);
    EXPECT_EQ(parse({"--help", "--"}).command, Command::Help);
    // As an option's value it is only a value.
    const ParsedCommand logged = parse({"--wrestlers", "A,B", "--matches", "5", "--log", "--"});
    EXPECT_EQ(logged.options.log, std::filesystem::path("--"));
    // round-robin also reads --html in the = form.
    EXPECT_EQ(parse({"round-robin", "--matches=7", "--html=page.html"}).options.html,
              std::filesystem::path("page.html"));
}

// needsProgramFolder looks only at the raw words. A run, round robin, tournament or card needs the
// program's folder unless --db, in either form, names another database. Bench, help, version and
// arguments that fail to parse need no folder.
TEST(SimOptions, OnlyARunOnTheProgramFoldersRosterNeedsTheFolder) {
    const std::vector<std::pair<std::vector<std::string>, bool>> cases{
        {{"--wrestlers", "A,B", "--matches", "5"}, true},
        {{"round-robin", "--matches", "5"}, true},
        {{"--wrestlers", "A,B", "--matches", "5", "--db", "/tmp/x.mdb"}, false},
        {{"round-robin", "--matches", "5", "--db=/tmp/x.mdb"}, false},
        {{"tournament", "--entrants", "8"}, true},
        {{"card", "friday.json"}, true},
        {{"tournament", "--entrants", "8", "--db", "/tmp/x.mdb"}, false},
        {{"card", "friday.json", "--db=/tmp/x.mdb"}, false},
        {{"bench"}, false},
        {{"--help"}, false},
        {{"--version"}, false},
        {{"--bogus"}, false}, // refused before any folder is looked for
    };
    for (const auto& [args, needs] : cases)
        EXPECT_EQ(needsProgramFolder(args), needs) << ::testing::PrintToString(args);
}

// One refused command line: a title that names the test instance, the arguments, and a piece of
// the expected message.
struct BadArguments {
    const char* title;
    std::vector<std::string> args;
    const char* fragment; // part of the message that tells the user what is wrong
};

// Lets gtest print a failing case as its title and its quoted arguments instead of raw bytes.
void PrintTo(const BadArguments& c, std::ostream* out) {
    *out << c.title << ":";
    for (const std::string& arg : c.args)
        *out << " '" << arg << "'";
}

class SimOptionsRefuse : public ::testing::TestWithParam<BadArguments> {};

// Every case must throw InputError, and the message must contain the case's fragment and hold no
// newline.
TEST_P(SimOptionsRefuse, WithAMessageNamingTheFault) {
    const BadArguments& c = GetParam();
    try {
        parseArguments(c.args);
        // Reached only if parsing returns normally, which counts as a failure.
        FAIL() << "accepted";
    } catch (const InputError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(c.fragment), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

// The cases cover missing parts, wrong name counts, blank names, bad or repeated numbers and
// rules, empty file values, unknown options and stray words, and what may follow "--".
// test::ByTitle is passed as gtest's parameter-name generator.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimOptionsRefuse,
    ::testing::Values(
        BadArguments{"NoArguments", {}, "nothing to do"},
        BadArguments{"NoWrestlers", {"--matches", "5"}, "no wrestlers"},
        BadArguments{"NoMatches", {"--wrestlers", "A,B"}, "--matches is missing"},
        BadArguments{"OneSinglesName", {"--wrestlers", "A", "--matches", "5"}, "needs 2 names"},
        BadArguments{
            "ThreeSinglesNames", {"--wrestlers", "A,B,C", "--matches", "5"}, "needs 2 names"},
        BadArguments{"ThreeTagNames", {"--tag", "A,B,C", "--matches", "5"}, "needs 4 names"},
        BadArguments{"EmptyNameBetweenCommas",
                     {"--wrestlers", "A,,B", "--matches", "5"},
                     "empty wrestler name"},
        BadArguments{"BlankName", {"--wrestlers", "A, ", "--matches", "5"}, "empty wrestler name"},
        BadArguments{"SinglesAndTag",
                     {"--wrestlers", "A,B", "--tag", "A,B,C,D", "--matches", "5"},
                     "either --wrestlers or --tag"},
        BadArguments{"ZeroMatches", {"--wrestlers", "A,B", "--matches", "0"}, "--matches must be"},
        BadArguments{"NegativeMatches", {"--wrestlers", "A,B", "--matches", "-3"}, "whole number"},
        BadArguments{
            "MatchesNotANumber", {"--wrestlers", "A,B", "--matches", "12x"}, "whole number"},
        BadArguments{"MatchesTooLarge",
                     {"--wrestlers", "A,B", "--matches", "99999999999999999999"},
                     "whole number"},
        BadArguments{"MatchesTwice",
                     {"--wrestlers", "A,B", "--matches", "5", "--matches", "6"},
                     "given twice"},
        BadArguments{"NegativeSeed",
                     {"--wrestlers", "A,B", "--matches", "5", "--seed", "-1"},
                     "whole number"},
        BadArguments{"SeedWithoutValue",
                     {"--wrestlers", "A,B", "--matches", "5", "--seed"},
                     "needs a value"},
        BadArguments{"UnknownLastOption",
                     {"--wrestlers", "A,B", "--matches", "5", "--speed"},
                     "unknown option '--speed'"},
        BadArguments{"UnknownRule",
                     {"--wrestlers", "A,B", "--matches", "5", "--rules", "pin,rope"},
                     "bad rule 'rope'"},
        BadArguments{"EmptyRuleBetweenCommas",
                     {"--wrestlers", "A,B", "--matches", "5", "--rules", "pin,,ko"},
                     "bad rule"},
        BadArguments{"NoRules", {"--wrestlers", "A,B", "--matches", "5", "--rules", ""}, "no rule"},
        BadArguments{"RuleTwice",
                     {"--wrestlers", "A,B", "--matches", "5", "--rules", "sub,sub"},
                     "given twice"},
        BadArguments{
            "BlankBelt", {"--wrestlers", "A,B", "--matches", "5", "--belt", " "}, "--belt needs"},
        BadArguments{"EmptyLog", {"--wrestlers", "A,B", "--matches", "5", "--log="}, "--log needs"},
        BadArguments{"EmptyDb", {"--wrestlers", "A,B", "--matches", "5", "--db="}, "--db needs"},
        BadArguments{"UnknownOption",
                     {"--wrestlers", "A,B", "--matches", "5", "--speed", "9"},
                     "unknown option '--speed'"},
        BadArguments{"StrayArgument",
                     {"--wrestlers", "A,B", "--matches", "5", "extra"},
                     "unexpected argument"},
        BadArguments{"BenchWithOptions", {"bench", "--matches", "5"}, "bench takes no options"},
        // The words all four programs use for a mistaken command line.
        BadArguments{"HelpWithAValue", {"--help=x"}, "unknown option '--help=x' (see --help)"},
        BadArguments{"VersionWithAValue",
                     {"--wrestlers", "A,B", "--matches", "5", "--version=1"},
                     "unknown option '--version=1' (see --help)"},
        BadArguments{"SingleDashOption", {"-x"}, "unknown option '-x' (see --help)"},
        BadArguments{"ValueMissingAtTheEnd",
                     {"--wrestlers", "A,B", "--matches"},
                     "the option '--matches' needs a value (see --help)"},
        // Nothing but a command word may follow "--".
        BadArguments{"OptionAfterTheEnd",
                     {"--wrestlers", "A,B", "--matches", "5", "--", "--seed", "3"},
                     "unexpected argument '--seed' (see --help)"},
        BadArguments{"SetUpAfterTheEnd",
                     {"--", "--wrestlers", "A,B"},
                     "unexpected argument '--wrestlers' (see --help)"},
        BadArguments{"BenchWithAWordAfterTheEnd", {"bench", "--", "x"}, "bench takes no options"}),
    test::ByTitle{});

// parseRules accepts any non-empty subset of pin, sub and ko in any order and trims spaces around
// each word. rulesText writes the chosen rules back in the fixed order pin, sub, ko.
TEST(SimRules, AnySubsetInAnyOrderComesBackInTheUsualOrder) {
    struct Case {
        const char* given;
        const char* text;
    };
    const Case cases[] = {{"pin,sub,ko", "pin,sub,ko"},
                          {"ko,sub,pin", "pin,sub,ko"},
                          {"sub", "sub"},
                          {" ko , pin ", "pin,ko"},
                          {"ko", "ko"},
                          {"sub,pin", "pin,sub"}};
    for (const Case& c : cases)
        EXPECT_EQ(rulesText(parseRules(c.given)), c.text) << c.given;
}

} // namespace
} // namespace slamvale::sim
