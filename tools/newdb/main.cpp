// slamvale-newdb [PATH]: makes a fresh data.mdb with the starter roster.

#include "newdb/NewDatabase.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: slamvale-newdb [PATH]\n"
    "Creates a new Slamvale database with the starter roster at PATH (default: data.mdb\n"
    "beside this program). The password comes from slamvale.ini in the database's folder,\n"
    "or the built-in default. An existing file is never replaced.\n";

int fail(const std::string& message) {
    std::fprintf(stderr, "slamvale-newdb: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto args = QCoreApplication::arguments();
    if (args.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (args.size() == 2 &&
        (args[1] == QLatin1String("-h") || args[1] == QLatin1String("--help"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path target = args.size() == 2
                                             ? std::filesystem::path(args[1].toStdString())
                                             : slamvale::store::databaseFile(programDir);
    try {
        const auto folder =
            target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
        const auto roster = slamvale::newdb::parseRoster(slamvale::newdb::starterRosterJson());
        slamvale::newdb::createNewDatabase(target, slamvale::store::databasePassword(folder),
                                           roster);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    std::printf("Created %s\n", target.string().c_str());
    return 0;
}
