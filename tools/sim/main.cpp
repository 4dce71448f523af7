// slamvale-sim: plays matches from the roster of the program folder, or the
// built-in bench, and prints what happened.

#include "sim/SimProgram.h"
#include "store/ProgramFolder.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto choice = slamvale::store::findProgramFolder(slamvale::store::executableFolder());
    if (!choice.folder && slamvale::sim::needsProgramFolder(args)) {
        std::cerr << "slamvale-sim: " << choice.problem << '\n';
        return slamvale::sim::kExitFailure;
    }
    return slamvale::sim::runProgram(
        args, choice.folder ? choice.folder->path : std::filesystem::path(), std::cout, std::cerr);
}
