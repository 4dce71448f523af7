// slamvale-roster: shares a roster as a pack, and keeps backups of data.mdb.

#include "roster/RosterProgram.h"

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
    const auto programDir =
        slamvale::rostertool::programFolder(QCoreApplication::applicationDirPath().toStdString());
    return slamvale::rostertool::runRosterProgram(args, programDir, std::cout, std::cerr);
}
