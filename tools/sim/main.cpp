// slamvale-sim: plays matches from the roster beside the program, or the
// built-in bench, and prints what happened.

#include "sim/SimProgram.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The program's folder, where data.mdb and slamvale.ini are looked for.
std::filesystem::path programFolder(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return std::filesystem::absolute(argv0, ec).parent_path();
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return slamvale::sim::runProgram(args, programFolder(argv[0]), std::cout, std::cerr);
}
