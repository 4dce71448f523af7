// slamvale-sim: plays matches from the roster of the program folder, or the
// built-in bench, and prints what happened.

#include "sim/SimProgram.h"
#include "store/ProgramFolder.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The program folder, where data.mdb and slamvale.ini are looked for; the
// executable's own folder when no rule gives one.
std::filesystem::path programFolder() {
    const auto programDir = slamvale::store::executableFolder();
    const auto folder = slamvale::store::findProgramFolder(programDir);
    return folder ? folder->path : programDir;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return slamvale::sim::runProgram(args, programFolder(), std::cout, std::cerr);
}
