#pragma once

// The simulator's command line.

#include "engine/MatchState.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::sim {

// Input the simulator cannot work with. The message is one line, fit to show
// as it is; the program exits with code 2.
class InputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Command {
    Simulate, // play N matches of a set-up from the roster
    Bench,    // the fixed built-in matchup
    // every pairing of the roster or of one brand
    RoundRobin,
    Card,       // run a card from a file, in a store
    Tournament, // a whole tournament drawn from the roster
    Help,
    Version,
};

struct SimOptions {
    bool tag = false;
    std::vector<std::string> names; // roster names by slot: 2 for singles, 4 for tag team
    std::uint64_t matches = 0;
    std::optional<std::uint64_t> seed;
    VictoryRules rules{1, 1, 1};
    std::optional<std::string> belt;
    std::optional<std::filesystem::path> log;
    std::optional<std::filesystem::path> db;
    // round-robin only
    std::optional<std::string> brand;          // "None" for the wrestlers without one
    std::optional<unsigned> threads;           // default: every core
    std::optional<std::filesystem::path> html; // the report also as a page to look at
    // card and tournament only
    std::optional<std::filesystem::path> cardFile;
    std::optional<unsigned> entrants;
};

struct ParsedCommand {
    Command command = Command::Help;
    SimOptions options;
};

// Throws InputError for anything it cannot take.
ParsedCommand parseArguments(std::span<const std::string> args);

// "pin,sub,ko" or any non-empty subset in any order, each rule once.
VictoryRules parseRules(std::string_view list);

// The allowed rules in their usual order, e.g. "pin,ko".
std::string rulesText(const VictoryRules& rules);

// Comma-separated roster names, blanks around each name dropped.
std::vector<std::string> splitNames(std::string_view list);

// What --help prints.
std::string usageText();

} // namespace slamvale::sim
