/*
 * Runs the slamvale-roster command line. runRosterProgram answers --help and --version first;
 * otherwise parse builds a Command that is sent to the export, import, backups or restore runner.
 * Each runner reads the password from the program folder's settings and calls the roster library.
 * Failures come back as exceptions, and their type picks the exit code: bad usage, an existing
 * target or a bad pack give kExitBadInput, and any other std::exception gives kExitFailed. The
 * output streams and the clock are passed in, and needsProgramFolder tells the caller when a
 * program folder is needed at all.
 */
#include "roster/RosterProgram.h"

#include "roster/Export.h"
#include "roster/Import.h"
#include "roster/PackError.h"
#include "roster/PackFormat.h"
#include "store/ProgramFolder.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace slamvale::rostertool {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: slamvale-roster export [--force] [--] PACK.zip [--only NAME...]\n"
    "       slamvale-roster import [--dry-run] [--on-clash skip|replace|rename] [--] PACK.zip\n"
    "       slamvale-roster backups\n"
    "       slamvale-roster restore [--] FILE\n"
    "       slamvale-roster --help | --version\n";

constexpr const char* kHelp =
    "Shares a Slamvale roster as a pack and keeps backups of it.\n"
    "\n"
    "A pack is a zip file holding roster.json (the roster by name: wrestlers with\n"
    "their moves, brands, belts with holders and title histories, announcers, the\n"
    "move library) and every picture and theme it names. It never holds the\n"
    "database password.\n"
    "\n"
    "Commands:\n"
    "  export PACK.zip        write the whole roster as a pack\n"
    "    --force              replace PACK.zip when it is already there (never the\n"
    "                         roster, the settings, a backup or another file of\n"
    "                         the game's folder that is not a pack)\n"
    "    --only NAME...       only these wrestlers and the brands they belong to\n"
    "  import PACK.zip        merge a pack into the roster, all of it or nothing;\n"
    "                         backs up data.mdb first\n"
    "    --dry-run            change nothing, print what an import would do\n"
    "    --on-clash MODE      a wrestler, belt or announcer whose name is taken:\n"
    "                         skip (the default), replace it, or rename the new one\n"
    "  backups                list the backups in backups/ with their counts\n"
    "  restore FILE           put a backup in place of data.mdb: a bare name is one\n"
    "                         in backups/, a name with a slash a path. A roster that\n"
    "                         opens is backed up first; one that does not is kept\n"
    "                         aside as data.mdb.broken-<time>. Refused while the\n"
    "                         game runs (restore from its Share the Roster window)\n"
    "  --                     ends the options: what follows is a file or a name,\n"
    "                         even if it starts with \"-\"\n"
    "  -h, --help             show this help and end\n"
    "  --version              show the version and end\n"
    "\n"
    "The roster is data.mdb in the game's folder, whose password comes from\n"
    "slamvale.ini there.\n"
    "\n"
    "Exit codes: 0 done; 1 the roster or a file could not be read or written;\n"
    "2 a wrong command line or a bad pack (nothing was changed); 3 the pack was\n"
    "exported without the rows it cannot carry, each listed with why.\n";

// Thrown by parse and runRestore. It is not a std::exception, so only its own catch clause in
// runRosterProgram handles it.
struct BadUsage {
    std::string message;
};

// Holds the parsed command line. file stays empty for "backups", and only is filled only after
// "--only".
struct Command {
    std::string name;
    std::string file;
    std::vector<std::string> only;
    bool dryRun = false;
    bool force = false;
    roster::OnClash onClash = roster::OnClash::Skip;
};

// How every program of the game words a mistake on its command line.
std::string inQuotes(const std::string& arg) {
    return "'" + arg + "'";
}

// A leading "--" makes even the command word literal, so "-- -x" reports an unknown command rather
// than an unknown option. After "--" every argument is the file or an --only name. The order of
// arguments matters: "export --only A p.zip" takes p.zip as a name and then fails with "export
// needs a file".
Command parse(std::span<const std::string> args) {
    Command command;
    // "--" ends the options, before the command or after it.
    bool optionsEnd = !args.empty() && args[0] == "--";
    if (optionsEnd) {
        args = args.subspan(1);
    }
    if (args.empty()) {
        throw BadUsage{"no command given"};
    }
    command.name = args[0];
    if (command.name != "export" && command.name != "import" && command.name != "backups" &&
        command.name != "restore") {
        throw BadUsage{command.name.starts_with("-") && !optionsEnd
                           ? "unknown option " + inQuotes(command.name)
                           : "unknown command " + inQuotes(command.name)};
    }
    bool onlyList = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (optionsEnd) {
            if (onlyList) {
                command.only.push_back(arg);
            } else if (command.file.empty() && command.name != "backups") {
                command.file = arg;
            } else {
                throw BadUsage{"unexpected argument " + inQuotes(arg)};
            }
        } else if (command.name == "export" && arg == "--only") {
            onlyList = true;
        } else if (command.name == "export" && arg == "--force") {
            command.force = true;
        } else if (command.name == "import" && arg == "--dry-run") {
            command.dryRun = true;
        } else if (command.name == "import" && arg == "--on-clash") {
            // The next argument is always taken as the mode, even if it starts with "-".
            if (i + 1 >= args.size()) {
                throw BadUsage{"the option '--on-clash' needs a value: skip, replace or rename"};
            }
            const std::string& mode = args[++i];
            if (mode == "skip") {
                command.onClash = roster::OnClash::Skip;
            } else if (mode == "replace") {
                command.onClash = roster::OnClash::Replace;
            } else if (mode == "rename") {
                command.onClash = roster::OnClash::Rename;
            } else {
                throw BadUsage{"--on-clash takes skip, replace or rename, not " + mode};
            }
        } else if (arg.starts_with("--") || (arg.starts_with("-") && arg.size() > 1 && !onlyList)) {
            throw BadUsage{"unknown option " + inQuotes(arg)};
        } else if (onlyList) {
            command.only.push_back(arg);
        } else if (command.file.empty() && command.name != "backups") {
            command.file = arg;
        } else {
            throw BadUsage{"unexpected argument " + inQuotes(arg)};
        }
    }
    // "--only" with no names after it is refused.
    if (command.name != "backups" && command.file.empty()) {
        throw BadUsage{command.name + " needs a file"};
    }
    if (onlyList && command.only.empty()) {
        throw BadUsage{"--only needs at least one wrestler's name"};
    }
    return command;
}

store::Database openRoster(const fs::path& programDir, const std::string& password,
                           store::OpenMode mode) {
    // A missing database is turned into a MissingFile StoreError that names the expected path,
    // rather than being left to Database::open.
    if (!store::databaseExists(programDir)) {
        throw store::StoreError(store::StoreErrorKind::MissingFile,
                                "There is no roster at '" +
                                    store::databaseFile(programDir).string() + "'.");
    }
    return store::Database::open(store::databaseFile(programDir), password, mode);
}

int runExport(const Command& command, const fs::path& programDir, std::ostream& out) {
    // Where a pack may not go is said before the roster is even opened.
    roster::checkExportTarget(programDir, command.file);
    auto db =
        openRoster(programDir, store::databasePassword(programDir), store::OpenMode::ReadOnly);
    const auto summary =
        roster::exportPack(db, programDir, command.file, command.only, {}, command.force);
    // Only leftOut rows change the exit code to kExitLeftOut. Entries that are not files or are
    // not found are listed but still end with kExitOk.
    for (const auto& row : summary.leftOut) {
        out << "left out: " << roster::printable(row) << "\n";
    }
    for (const auto& thing : summary.notFiles) {
        out << "not a file, left out: " << roster::printable(thing) << "\n";
    }
    for (const auto& missing : summary.missing) {
        out << "not found, left out: " << roster::printable(missing) << "\n";
    }
    out << "Exported " << summary.wrestlers << " wrestlers, " << summary.brands << " brands, "
        << summary.belts << " belts, " << summary.announcers << " announcers, " << summary.moves
        << " moves and " << summary.files << " files to " << roster::printable(command.file)
        << "\n";
    return summary.leftOut.empty() ? kExitOk : kExitLeftOut;
}

int runImport(const Command& command, const fs::path& programDir, std::ostream& out,
              std::ostream& err, const roster::Clock& clock) {
    const std::string password = store::databasePassword(programDir);
    // A dry run cannot change the roster even by mistake.
    auto db = openRoster(programDir, password,
                         command.dryRun ? store::OpenMode::ReadOnly : store::OpenMode::ReadWrite);
    roster::ImportOptions options;
    options.dryRun = command.dryRun;
    options.onClash = command.onClash;
    // The backup is taken before importPack and only for real imports. Problems found while
    // backing up go to err through the callback.
    if (!command.dryRun) {
        roster::backUpBeforeFirstWrite(
            db, password, programDir, clock,
            [&err](const std::string& problem) {
                err << "slamvale-roster: " << roster::printable(problem) << "\n";
            });
    }
    const auto report = roster::importPack(db, programDir, command.file, options);
    report.forEachLine([&out](std::string_view line) { out << line << "\n"; });
    // Import failures arrive as exceptions, so reaching this line always means success.
    return kExitOk;
}

int runBackups(const fs::path& programDir, std::ostream& out) {
    const auto list = roster::listBackups(programDir, store::databasePassword(programDir));
    if (list.empty()) {
        out << "No backups in " << roster::printable(roster::backupFolder(programDir).string())
            << "\n";
    }
    for (const auto& backup : list) {
        out << roster::printable(backup.file.filename().string());
        // Counts are shown only when the backup opened, and belts is read only in that case.
        // Otherwise it is reported as damaged or as not opened, with the problem.
        if (backup.wrestlers) {
            out << "  " << *backup.wrestlers << " wrestlers, " << *backup.belts << " belts\n";
        } else if (backup.damaged) {
            out << "  damaged, cannot be restored: " << roster::printable(backup.problem) << "\n";
        } else {
            out << "  cannot be opened: " << roster::printable(backup.problem) << "\n";
        }
    }
    return kExitOk;
}

int runRestore(const Command& command, const fs::path& programDir, std::ostream& out,
               const roster::Clock& clock) {
    fs::path file;
    try {
        file = roster::resolveBackup(programDir, command.file);
    } catch (const store::StoreError& missing) {
        // A backup name that cannot be resolved is treated as a command-line mistake, exit 2,
        // rather than a failure, exit 1.
        throw BadUsage{missing.what()};
    }
    const std::string password = store::databasePassword(programDir);
    const auto outcome = roster::restoreRoster(programDir, password, file, clock);
    out << "Restored " << roster::printable(file.string()) << ".";
    // An empty path means there was no such file: no previous roster was backed up, or none was
    // set aside.
    if (!outcome.previous.empty()) {
        out << " The roster it replaced is in " << roster::printable(outcome.previous.string()) << ".";
    }
    if (!outcome.setAside.empty()) {
        out << " The roster that did not open is kept as " << roster::printable(outcome.setAside.string()) << ".";
    }
    out << "\n";
    return kExitOk;
}

} // namespace

// Uses the same scan as runRosterProgram, so the caller can skip looking for the program folder
// when only help or the version is wanted. Anything after "--" is ignored.
bool needsProgramFolder(std::span<const std::string> args) {
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h" || arg == "--version") {
            return false;
        }
    }
    return true;
}

int runRosterProgram(std::span<const std::string> args, const fs::path& programDir,
                     std::ostream& out, std::ostream& err, const roster::Clock& clock) {
    // --help and --version answer wherever they stand before a "--".
    for (const std::string& arg : args) {
        if (arg == "--") {
            break;
        }
        if (arg == "--help" || arg == "-h") {
            out << kUsage << "\n" << kHelp << store::programFolderHelp();
            return kExitOk;
        }
        if (arg == "--version") {
            out << "slamvale-roster " << SLAMVALE_VERSION << "\n";
            return kExitOk;
        }
    }
    Command command;
    try {
        command = parse(args);
        if (command.name == "export") {
            return runExport(command, programDir, out);
        }
        if (command.name == "import") {
            return runImport(command, programDir, out, err, clock);
        }
        if (command.name == "backups") {
            return runBackups(programDir, out);
        }
        return runRestore(command, programDir, out, clock);
    } catch (const BadUsage& bad) {
        err << "slamvale-roster: " << roster::printable(bad.message) << " (see --help)\n";
        return kExitBadInput;
    } catch (const roster::TargetExists& error) {
        err << "slamvale-roster: " << roster::printable(error.what())
            << " Give --force to replace it.\n";
        return kExitBadInput;
    } catch (const roster::PackError& error) {
        err << "slamvale-roster: " << roster::printable(error.what()) << "\n";
        return kExitBadInput;
    } catch (const std::exception& error) {
        err << "slamvale-roster: " << roster::printable(error.what()) << "\n";
        return kExitFailed;
    }
}

} // namespace slamvale::rostertool
