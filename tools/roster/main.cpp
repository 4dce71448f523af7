// slamvale-roster: shares a roster as a pack, and keeps backups of data.mdb.

#include "roster/RosterProgram.h"
#include "store/ProgramFolder.h"

#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    // The game's own rule, so that every program finds the same roster, or
    // says why there is none in the same words.
    const auto choice = slamvale::store::findProgramFolder(slamvale::store::executableFolder());
    if (!choice.folder && slamvale::rostertool::needsProgramFolder(args)) {
        std::cerr << "slamvale-roster: " << choice.problem << "\n";
        return slamvale::rostertool::kExitFailed;
    }
    return slamvale::rostertool::runRosterProgram(
        args, choice.folder ? choice.folder->path : std::filesystem::path(), std::cout, std::cerr);
}
