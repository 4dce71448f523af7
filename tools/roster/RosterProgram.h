#pragma once

#include "roster/Backups.h"

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

namespace slamvale::rostertool {

// Exit codes of slamvale-roster.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // the store or a file could not be read or written
inline constexpr int kExitBadInput = 2; // a wrong command line or a bad pack
inline constexpr int kExitLeftOut = 3;  // exported, but rows a pack cannot carry were left out

// Runs slamvale-roster with the arguments after the program's name, on the
// program folder `programDir`. Reports go to `out`, problems to `err`.
int runRosterProgram(std::span<const std::string> args, const std::filesystem::path& programDir,
                     std::ostream& out, std::ostream& err,
                     const roster::Clock& clock = roster::systemClock);

// Whether the command line works on the program folder (every command does;
// --help and --version do not).
bool needsProgramFolder(std::span<const std::string> args);

} // namespace slamvale::rostertool
