/*
 * Runs the slamvale-roster program through `run` in temporary program folders and checks its exit
 * code, its output and what it leaves on disk. The first tests cover the command line: help and
 * version, and usage errors that exit with 2 and leave the folder untouched. Then a missing
 * roster, which exits with 1, and listing and restoring backups. The last test spoils the roster
 * in four ways and checks the wording of each error: a held lock, a cut-off journal and
 * overwritten bytes. `ProgramFolder` gives a folder with a roster; `TempFolder` gives an empty
 * one.
 */
#include "PackFixture.h"

#include "roster/Backups.h"
#include "HotJournal.h"
#include "ToolRun.h"

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace slamvale::test {
namespace {

TEST(RosterProgram, HelpAndVersionSayWhatItIs) {
    TempFolder folder;
    const ToolRun help = run(folder.path(), {"--help"});
    EXPECT_EQ(help.code, 0);
    // Each of these words must appear somewhere in the help text, so the help covers both
    // commands, the options, restore and the exit codes.
    for (const char* part : {"export PACK.zip", "--only", "--dry-run", "--on-clash", "backups",
                             "restore FILE", "Exit codes: 0"}) {
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    }
    const ToolRun version = run(folder.path(), {"--version"});
    EXPECT_EQ(version.code, 0);
    // `rfind` with position 0 can only match at the very start, so this checks that the version
    // text begins with the program's name.
    EXPECT_EQ(version.out.rfind("slamvale-roster ", 0), 0u) << version.out;
    // Wherever it stands before a "--", as with the other programs.
    EXPECT_EQ(run(folder.path(), {"export", "p.zip", "--help"}).out, help.out);
    // `--version` after the command and before a closing "--" still prints the version. The next
    // line checks that the export given alongside `--help` wrote no pack.
    EXPECT_EQ(run(folder.path(), {"backups", "--version", "--"}).out, version.out);
    EXPECT_FALSE(fs::exists(folder.path() / "p.zip"));
}

TEST(RosterProgram, AWrongCommandLineIsNamedAndChangesNothing) {
    ProgramFolder folder;
    const auto before = folderContents(folder.path());
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    // A bare name, with no slash, is looked up only in the roster's backups folder. The message
    // names that folder and tells how to reach a file elsewhere.
    const auto noBackupNamed = [&](const std::string& name) {
        return "slamvale-roster: There is no backup named '" + name + "' in '" +
               (folder.path() / "backups").string() +
               "'. 'slamvale-roster backups' lists them; give a path with a slash "
               "(./" + name + ") for a file elsewhere.";
    };
    // Each case pairs an argument list with the exact first line the tool must print to stderr.
    const std::vector<Case> cases{
        {{"--frobnicate"}, "slamvale-roster: unknown option '--frobnicate'"},
        {{"--help=x"}, "slamvale-roster: unknown option '--help=x'"},
        {{"import", "p.zip", "--force"}, "slamvale-roster: unknown option '--force'"},
        {{"export", "p.zip", "--dry-run"}, "slamvale-roster: unknown option '--dry-run'"},
        {{"import", "p.zip", "--on-clash", "merge"},
         "slamvale-roster: --on-clash takes skip, replace or rename, not merge"},
        {{"import", "p.zip", "--on-clash"},
         "slamvale-roster: the option '--on-clash' needs a value: skip, replace or rename"},
        {{"import"}, "slamvale-roster: import needs a file"},
        {{"export", "p.zip", "--only"},
         "slamvale-roster: --only needs at least one wrestler's name"},
        {{"sing"}, "slamvale-roster: unknown command 'sing'"},
        {{}, "slamvale-roster: no command given"},
        {{"restore", "no-such-backup.mdb"},
         noBackupNamed("no-such-backup.mdb")},
        {{"restore", "./no-such-backup.mdb"},
         "slamvale-roster: There is no backup file './no-such-backup.mdb'."},
        // "--" ends the options, before the command or after it: what
        // follows is a file or a name, however it starts.
        {{"restore", "--", "-dash.mdb"}, noBackupNamed("-dash.mdb")},
        {{"--", "restore", "--help"}, noBackupNamed("--help")},
        {{"--", "--help"}, "slamvale-roster: unknown command '--help'"},
        {{"backups", "--", "extra"}, "slamvale-roster: unexpected argument 'extra'"},
        {{"restore", "a.mdb", "--", "b.mdb"}, "slamvale-roster: unexpected argument 'b.mdb'"},
        {{"import", "--", "p.zip", "--dry-run"},
         "slamvale-roster: unexpected argument '--dry-run'"},
    };
    // Every usage error exits with 2, ends its one line with " (see --help)", and changes nothing
    // in the program folder, not even a backup.
    for (const auto& c : cases) {
        const ToolRun r = run(folder.path(), c.args);
        EXPECT_EQ(r.code, 2) << c.line;
        EXPECT_EQ(r.err, c.line + " (see --help)\n");
        EXPECT_EQ(changedEntries(before, folderContents(folder.path())), std::vector<std::string>{})
            << c.line;
    }
}

// A folder with no roster is a failure of the run (exit 1), not a bad command line (exit 2). This
// holds even though the command itself is valid.
TEST(RosterProgram, MissingRosterIsAFailureNotABadPack) {
    TempFolder empty;
    const ToolRun r = run(empty.path(), {"export", (empty.path() / "p.zip").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("There is no roster at"), std::string::npos) << r.err;
}

TEST(RosterProgram, BackupsAreListedWithTheirCountsAndRestoredByName) {
    ProgramFolder folder;
    // With no imports yet there are no backups, and the listing names the folder it looked in.
    EXPECT_EQ(run(folder.path(), {"backups"}).out,
              "No backups in " + roster::backupFolder(folder.path()).string() + "\n");

    // An import backs up first; the copy holds the roster before it.
    const fs::path pack = folder.path() / "p.zip";
    // Exporting one wrestler and importing it back with rename adds a renamed copy. The import
    // first backs up the roster as it was.
    ASSERT_EQ(run(folder.path(), {"export", pack.string(), "--only", "Kestrel Vane"}).code, 0);
    const ToolRun imported = run(folder.path(), {"import", pack.string(), "--on-clash", "rename"});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // A file with a backup's kind of name that is not a roster must still be listed, with the
    // reason it cannot be opened, rather than stop the listing.
    writeBytes(roster::backupFolder(folder.path()) / "data-20200101-000000.mdb", "not a roster");

    const ToolRun listed = run(folder.path(), {"backups"});
    EXPECT_EQ(listed.code, 0);
    const std::string first = roster::backupFileName(1700000000);
    // The inner `find` gives the end of the first line, and the outer `find` from just past it
    // gives the end of the second; adding 1 keeps that newline. So the first two lines of the
    // listing are compared: the spoiled file's line first, then the import's backup with its
    // counts.
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\n', listed.out.find('\n') + 1) + 1),
              "data-20200101-000000.mdb  cannot be opened: The database file '" +
                  (roster::backupFolder(folder.path()) / "data-20200101-000000.mdb").string() +
                  "' could not be opened. Either the database password (set in slamvale.ini "
                  "beside the game, or the built-in one when that file has none) is not the one "
                  "the file was made with, or the file is not a Slamvale database.\n" +
                  first + "  17 wrestlers, 5 belts\n");

    // Restoring by the bare backup name brings back the roster from before the import. The renamed
    // copy is therefore gone and the count is back to 17.
    const ToolRun restored = run(folder.path(), {"restore", first});
    ASSERT_EQ(restored.code, 0) << restored.err;
    auto db = folder.open();
    EXPECT_FALSE(store::findWrestlerByName(db, "Kestrel Vane (2)"));
    EXPECT_EQ(store::listWrestlers(db).size(), 17u);
}


// Each thing that stops the tool is named as what it is: "in use" only when
// another program holds the roster, and never a word of starting the game,
// which is no cure the tool can offer (the game may be what holds the file).
TEST(RosterProgram, WhatStopsTheToolIsNamedAsItIs) {
    // `spoil` damages the fresh folder before the run. Any database it returns is kept alive for
    // the whole run.
    struct Case {
        const char* name;
        std::vector<std::string> args; // "<pack>" stands for a pack's path
        std::function<std::optional<store::Database>(ProgramFolder&)> spoil;
        const char* said;
    };
    // `BEGIN EXCLUSIVE` followed by a write holds the roster's lock while the transaction stays
    // open. The open handle is returned so the lock lasts until the case's loop iteration ends.
    const auto holdTheFile = [](ProgramFolder& folder) -> std::optional<store::Database> {
        auto holder = folder.open();
        holder.execute("BEGIN EXCLUSIVE");
        holder.execute("INSERT INTO Brands (BrandName) VALUES ('Held')");
        return holder;
    };
    const std::vector<Case> cases{
        {"held, export", {"export", "<pack>"}, holdTheFile, "is in use by another program"},
        {"held, import", {"import", "<pack>"}, holdTheFile, "is in use by another program"},
        {"cut off, export",
         {"export", "<pack>"},
         [](ProgramFolder& folder) -> std::optional<store::Database> {
             // Leaves a journal beside the roster, as a write stopped midway would.
             leaveHotJournal(folder.database(), kPassword);
             return std::nullopt;
         },
         "holds a change that was cut off"},
        {"damaged, export",
         {"export", "<pack>"},
         [](ProgramFolder& folder) -> std::optional<store::Database> {
             // Overwrites 4096 bytes starting at byte 12288, inside the roster file, with 'Z', so
             // the database reads as damaged.
             std::fstream file(folder.database(), std::ios::in | std::ios::out | std::ios::binary);
             file.seekp(4096 * 3);
             file << std::string(4096, 'Z');
             return std::nullopt;
         },
         "is damaged"},
    };
    // One pack is exported from a separate, unspoiled folder, so the import cases have a valid
    // pack to read.
    TempFolder packs;
    const fs::path pack = packs.path() / "starter.zip";
    {
        ProgramFolder source;
        ASSERT_EQ(run(source.path(), {"export", pack.string()}).code, 0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        // An export writes to a fresh `out.zip`, so the starter pack is never overwritten. An
        // import reads the starter pack.
        std::vector<std::string> args = c.args;
        for (auto& arg : args)
            if (arg == "<pack>")
                arg = c.args[0] == "export" ? (packs.path() / "out.zip").string() : pack.string();
        // `holder` outlives the run, so a held lock stays held while the tool tries to open the
        // roster.
        std::optional<store::Database> holder = c.spoil(folder);
        const ToolRun r = run(folder.path(), args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // When the expected cause is not a lock, the error must not claim the roster is in use.
        if (std::string(c.said).find("in use") == std::string::npos) {
            EXPECT_EQ(r.err.find("in use"), std::string::npos) << r.err;
        }
        for (const char* never : {"start Slamvale", "start the game", "Please start"})
            EXPECT_EQ(r.err.find(never), std::string::npos) << r.err;
        // Removes the export target, so the next case does not fail on "is already there".
        fs::remove(packs.path() / "out.zip");
    }
}

} // namespace
} // namespace slamvale::test
