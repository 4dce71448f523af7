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
#include <optional>
#include <string>

namespace {

constexpr const char* kUsage =
    "usage: slamvale-newdb [--] [PATH]\n"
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
    // Anything that looks like an option and is not one is a mistake, never a
    // file name; "--" lets a path that starts with "-" through.
    std::optional<QString> path;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!optionsEnd && (arg == QLatin1String("-h") || arg == QLatin1String("--help"))) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!optionsEnd && arg == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if ((!optionsEnd && arg.startsWith(QLatin1Char('-'))) || path || arg.isEmpty()) {
            if (!optionsEnd && arg.startsWith(QLatin1Char('-')))
                std::fprintf(stderr, "slamvale-newdb: unknown option %s\n",
                             arg.toLocal8Bit().constData());
            std::fputs(kUsage, stderr);
            return 2;
        }
        path = arg;
    }

    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path target = path ? std::filesystem::path(path->toStdString())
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
