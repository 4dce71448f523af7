// slamvale-newdb [PATH]: makes a fresh data.mdb with the starter roster.

#include "newdb/NewDatabase.h"
#include "newdb/PlayerFolder.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "store/ProgramFolder.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include "Version.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The text is built at run time because it includes programFolderHelp().
std::string usage() {
    return "Usage: slamvale-newdb [--] [PATH]\n"
           "       slamvale-newdb --help | --version\n"
           "\n"
           "Creates a new Slamvale database with the starter roster at PATH, by default data.mdb\n"
           "in the program folder (made if missing). The password comes from slamvale.ini in\n"
           "the database's folder, or is the built-in default. An existing file is never\n"
           "replaced. \"--\" ends the options, so that PATH may start with \"-\".\n"
           "\n"
           "Options:\n"
           "  -h, --help     show this help and end\n"
           "  --version      show the version and end\n"
           "\n" +
           slamvale::store::programFolderHelp() +
           "\n"
           "Exit codes: 0 created, 1 not created (the file exists, the folder cannot be\n"
           "written, slamvale.ini is wrong), 2 a mistake on the command line.\n";
}

// Exit code 2 is for command-line mistakes; fail() below uses 1 for everything else.
int badCommandLine(const std::string& message) {
    std::fprintf(stderr, "slamvale-newdb: %s (see --help)\n", message.c_str());
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "slamvale-newdb: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // QCoreApplication must exist before arguments() can be called.
    QCoreApplication app(argc, argv);
    const auto args = QCoreApplication::arguments();
    // Anything that looks like an option and is not one is a mistake, never a
    // file name; "--" lets a path that starts with "-" through.
    std::optional<QString> path;
    bool optionsEnd = false;
    // Arguments are handled left to right, and the first decisive one ends the run. "x.mdb -h"
    // prints help, but "-x -h" fails on "-x" first.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (!optionsEnd && (arg == QLatin1String("-h") || arg == QLatin1String("--help"))) {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        if (!optionsEnd && arg == QLatin1String("--version")) {
            std::printf("slamvale-newdb %s\n", std::string(slamvale::kVersion).c_str());
            return 0;
        }
        if (!optionsEnd && arg == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        // A lone "-" also counts as an unknown option; it can only be a path after "--".
        if (!optionsEnd && arg.startsWith(QLatin1Char('-')))
            return badCommandLine("unknown option '" + arg.toStdString() + "'");
        if (path)
            return badCommandLine("unexpected argument '" + arg.toStdString() + "': only one PATH");
        if (arg.isEmpty())
            return badCommandLine("the PATH is empty");
        path = arg;
    }

    std::filesystem::path target;
    if (path) {
        target = path->toStdString();
    } else {
        // With no PATH, the target is data.mdb in the program folder found from the executable's
        // folder, and that folder is made first if it is missing.
        const auto choice = slamvale::store::findProgramFolder(slamvale::store::executableFolder());
        if (!choice.folder)
            return fail(choice.problem);
        const auto& folder = choice.folder->path;
        std::error_code ec;
        slamvale::newdb::makePrivateFolders(folder, ec);
        if (ec)
            return fail("cannot make the folder " + folder.string() + ": " + ec.message());
        target = slamvale::store::databaseFile(folder);
    }
    try {
        // A bare file name has an empty parent, so its password is looked up in ".", the current
        // folder.
        const auto folder =
            target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
        // The built-in roster is parsed on every run, so a RosterError in it ends here with exit
        // code 1 before any file is created.
        const auto roster = slamvale::newdb::parseRoster(slamvale::newdb::starterRosterJson());
        slamvale::newdb::createNewDatabase(target, slamvale::store::databasePassword(folder),
                                           roster);
    } catch (const std::exception& error) {
        return fail(error.what());
    }
    std::printf("Created %s\n", target.string().c_str());
    return 0;
}
