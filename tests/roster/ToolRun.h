#pragma once

// Runs the roster tool in the test's own process, as its command line would,
// with a clock that ticks a second per reading.

#include "roster/RosterProgram.h"

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace slamvale::test {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

inline ToolRun run(const std::filesystem::path& programDir, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    std::time_t now = 1700000000;
    const int code =
        rostertool::runRosterProgram(args, programDir, out, err, [&] { return now++; });
    return {code, out.str(), err.str()};
}

} // namespace slamvale::test
