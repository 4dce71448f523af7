/*
 * Tests the roster backups: `makeBackup` copies an open database into the backup folder under a
 * name taken from an injected clock, and the tests expect only the newest ten distinct states to
 * be kept there. `backUpBeforeFirstWrite` hooks a database so that the first committed write of a
 * run takes one backup and any failure is reported once. `restoreBackup` and `restoreRoster` put a
 * copy back and keep what they replace. Each test builds its own `ProgramFolder`, writes through
 * `store::` calls and checks the folder's names and bytes. The roster tool is driven both
 * in-process and as a separate process.
 */
#include "PackFixture.h"

#include "roster/Backups.h"
#include "roster/RosterProgram.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

namespace slamvale::test {
namespace {

using roster::backupFiles;
using roster::makeBackup;

// A clock that moves on a second at every reading.
roster::Clock tickingClock(std::time_t start) {
    // The lambda owns its own copy of `start` and post-increments it, so readings go start,
    // start+1, start+2 and so on. Every backup made with one clock therefore falls in its own
    // second: 1700000000, then 1700000001.
    return [now = start]() mutable { return now++; };
}

// Keeps the order given, so comparing two lists checks both which backups exist and the order they
// are listed in.
std::vector<std::string> names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) {
        out.push_back(f.filename().string());
    }
    return out;
}

// Opening read-only with the test key and listing wrestlers only succeeds if the copy was written
// under that same key.
int wrestlersIn(const fs::path& file) {
    auto db = store::Database::open(file, kPassword, store::OpenMode::ReadOnly);
    return static_cast<int>(store::listWrestlers(db).size());
}

TEST(Backups, RotationKeepsTheNewestTenReadableWithTheSameKey) {
    ProgramFolder folder;
    auto db = folder.open();
    const std::time_t start = 1700000000;
    auto clock = tickingClock(start);
    std::vector<std::string> made;
    // The brand inserted after each backup makes every next backup see a new state; the rotation
    // test below shows an unchanged state makes no new copy.
    for (int i = 0; i < 12; ++i) {
        made.push_back(makeBackup(db, kPassword, folder.path(), clock).filename().string());
        store::insertBrand(db, {0, "Brand " + std::to_string(i)}); // the next state differs
    }
    // Twelve made with ten kept pushes out made[0] and made[1]. `backupFiles` lists oldest first,
    // so what remains is made[2] through made[11].
    const std::vector<std::string> newestTen(made.begin() + 2, made.end());
    EXPECT_EQ(names(backupFiles(folder.path())), newestTen);
    // The first reading of the clock names the first backup, so a name depends on the time alone.
    EXPECT_EQ(made[0], roster::backupFileName(start));
    // Brand inserts leave the wrestlers alone, so the newest copy still holds the 17 wrestlers the
    // test expects from a fresh folder.
    EXPECT_EQ(wrestlersIn(backupFiles(folder.path()).back()), 17);
    // Only backups and their list are in the folder: no half-written copy is left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(roster::backupFolder(folder.path())),
                            fs::directory_iterator()),
              11);

    // Two in the same second get different names, in the order made.
    const roster::Clock frozen = [] { return std::time_t{1800000000}; };
    // A frozen clock makes both backups share one second. The second backup still gets its own
    // name, and it sorts after the first.
    const auto first = makeBackup(db, kPassword, folder.path(), frozen);
    // The state must change between the two calls, or the second call would return the first file
    // instead of making a new one.
    store::insertBrand(db, {0, "One more"});
    const auto second = makeBackup(db, kPassword, folder.path(), frozen);
    EXPECT_NE(first, second);
    const auto files = backupFiles(folder.path());
    // Only the last two names are compared, since rotation has already dropped the older files.
    EXPECT_EQ(names({files.end() - 2, files.end()}),
              (std::vector<std::string>{first.filename().string(), second.filename().string()}));
}

TEST(Backups, TheFirstWriteOfARunIsBackedUpOnceAndAFailureIsToldOnce) {
    ProgramFolder folder;
    auto db = folder.open();
    std::vector<std::string> told;
    // The callback collects each problem message, so the test can count how often the player is
    // told something.
    roster::backUpBeforeFirstWrite(db, kPassword, folder.path(), tickingClock(1700000000),
                                   [&](const std::string& problem) { told.push_back(problem); });
    store::listWrestlers(db); // reading takes no backup
    EXPECT_TRUE(backupFiles(folder.path()).empty());
    const auto before = store::listBelts(db).size();
    store::insertBrand(db, {0, "Harborside"});
    store::insertBrand(db, {0, "Dockside"});
    // Two inserts make two writes but only one backup, because only the first write of a run is
    // backed up.
    ASSERT_EQ(backupFiles(folder.path()).size(), 1u);
    {
        // The copy lives in its own scope so that it is closed before the second half of the test.
        auto copy = store::Database::open(backupFiles(folder.path())[0], kPassword,
                                          store::OpenMode::ReadOnly);
        // The copy is taken before the first insert lands, so it lacks "Harborside" but otherwise
        // matches the roster, as the belt count shows.
        EXPECT_FALSE(store::findBrandByName(copy, "Harborside")); // taken before the write
        EXPECT_EQ(store::listBelts(copy).size(), before);
    }
    EXPECT_TRUE(told.empty());

    // Where no backup can be made, the player hears it once and the writes go on.
    ProgramFolder full;
    // A plain file named `backups` stands where the folder must be created, so every backup
    // attempt in this folder fails.
    writeBytes(full.path() / "backups", "a file where the folder should be");
    auto other = full.open();
    roster::backUpBeforeFirstWrite(other, kPassword, full.path(), tickingClock(1700000000),
                                   [&](const std::string& problem) { told.push_back(problem); });
    store::insertBrand(other, {0, "Harborside"});
    store::insertBrand(other, {0, "Dockside"});
    // Both writes fail to get a backup, yet the message is delivered only once.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("backups"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("The game goes on"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("a file of that name lies there."), std::string::npos) << told[0];
    // The message must never echo the key it was given.
    EXPECT_EQ(told[0].find(kPassword), std::string::npos);
    // The failed backup does not block the writes that follow it.
    EXPECT_TRUE(store::findBrandByName(other, "Dockside"));
}

TEST(Backups, RestoreBringsBackADeletedBeltWithItsHistory) {
    ProgramFolder folder;
    auto clock = tickingClock(1700000000);
    fs::path saved;
    std::vector<store::TitleHistoryRow> history;
    {
        // Each block closes its database when it ends, so the next `folder.open()` reads what was
        // committed.
        auto db = folder.open();
        // The dereference relies on the fresh folder holding this belt.
        const auto belt = *store::findBeltByName(db, "Slamvale World");
        history = store::titleHistoryOfBelt(db, belt.ID);
        ASSERT_FALSE(history.empty());
        saved = makeBackup(db, kPassword, folder.path(), clock);
        store::deleteBelt(db, belt.ID);
    }
    std::string afterDelete;
    {
        auto db = folder.open();
        afterDelete = rosterByName(db);
        // `restoreBackup` returns the path of a copy of the roster it replaces; that copy shows
        // the state after the delete.
        const auto current = roster::restoreBackup(db, kPassword, folder.path(), saved, clock);
        // The roster it replaced was kept first.
        auto copy = store::Database::open(current, kPassword, store::OpenMode::ReadOnly);
        EXPECT_EQ(rosterByName(copy), afterDelete);
    }
    auto db = folder.open();
    // The restored file must pass the database's own integrity check and bring back the belt's
    // history rows unchanged.
    EXPECT_EQ(db.integrityCheck(), "ok");
    const auto belt = store::findBeltByName(db, "Slamvale World");
    ASSERT_TRUE(belt);
    EXPECT_EQ(store::titleHistoryOfBelt(db, belt->ID), history);
}

TEST(Backups, RestoreRefusesAFileItCannotOpenAndChangesNothing) {
    ProgramFolder folder;
    const fs::path foreign = folder.path() / "other-key.mdb";
    {
        auto db = folder.open();
        // `backupTo` writes a second copy of the roster, so the test has a sound file to re-key.
        db.backupTo(foreign, kPassword);
    }
    {
        // The same roster under another key.
        auto other = store::Database::open(foreign, kPassword);
        other.execute("PRAGMA rekey = 'another password'");
    }
    const fs::path damaged = folder.path() / "damaged.mdb";
    // 8192 bytes of 'x' form a file that is not a database at all.
    writeBytes(damaged, std::string(8192, 'x'));
    for (const auto& file : {foreign, damaged}) {
        SCOPED_TRACE(file.filename().string());
        // The snapshot is taken per file. An empty diff afterwards means nothing was added,
        // removed or rewritten, including no kept copy of the current roster.
        const auto before = folderContents(folder.path());
        auto db = folder.open();
        // The restore must throw `StoreError`; the clock's start value does not matter here.
        EXPECT_THROW(roster::restoreBackup(db, kPassword, folder.path(), file, tickingClock(1)),
                     store::StoreError);
        EXPECT_EQ(changedEntries(before, folderContents(folder.path())),
                  std::vector<std::string>{});
    }
}

// Everything in backups/, names and bytes.
std::map<std::string, std::string> backupFolderBytes(const fs::path& programDir) {
    std::map<std::string, std::string> out;
    // Everything in the folder is read, including the backup list file, so a comparison of the
    // results also catches a rewritten list.
    for (const auto& entry : fs::directory_iterator(roster::backupFolder(programDir)))
        out[entry.path().filename().string()] = fileBytes(entry.path());
    return out;
}

// Ten backups of ten different states, made a second apart.
std::vector<std::string> tenDistinctBackups(store::Database& db, const fs::path& programDir,
                                            const roster::Clock& clock) {
    std::vector<std::string> made;
    for (int i = 0; i < 10; ++i) {
        // The insert comes before each backup, so all ten copies hold different states.
        store::insertBrand(db, {0, "State " + std::to_string(i)});
        made.push_back(makeBackup(db, kPassword, programDir, clock).filename().string());
    }
    return made;
}

TEST(Backups, WritesThatAreRolledBackLeaveTheBackupsAsTheyWere) {
    ProgramFolder folder;
    auto db = folder.open();
    auto clock = tickingClock(1700000000);
    const auto made = tenDistinctBackups(db, folder.path(), clock);
    // A change made after the newest backup means that the next backup taken would be a new state.
    store::insertBrand(db, {0, "Since the newest backup"});
    const auto before = backupFolderBytes(folder.path());
    std::vector<std::string> told;
    roster::backUpBeforeFirstWrite(db, kPassword, folder.path(), clock,
                                   [&](const std::string& problem) { told.push_back(problem); });
    // Three runs that fail after their first write (as a failed import does).
    for (int run = 0; run < 3; ++run) {
        // Each `Transaction` leaves scope at the end of its loop pass without a commit. The check
        // below finds "Half done" gone, so all three runs were rolled back.
        store::Transaction work(db);
        store::insertBrand(db, {0, "Half done"});
        store::insertBrand(db, {0, "Never done"});
    }
    // Equal bytes show that no backup from a rolled-back run survived and nothing was pushed out
    // by one.
    EXPECT_EQ(backupFolderBytes(folder.path()), before);
    EXPECT_FALSE(store::findBrandByName(db, "Half done"));

    // The first write that commits is backed up, once, with the state before it.
    const std::string before11 = rosterByName(db);
    store::insertBrand(db, {0, "Committed"});
    store::insertBrand(db, {0, "Committed too"});
    const auto files = backupFiles(folder.path());
    // Still ten files: one new backup was added and made[0] was pushed out. The first nine
    // therefore equal made[1] through made[9].
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(names({files.begin(), files.end() - 1}),
              std::vector<std::string>(made.begin() + 1, made.end()));
    auto copy = store::Database::open(files.back(), kPassword, store::OpenMode::ReadOnly);
    EXPECT_EQ(rosterByName(copy), before11);
    EXPECT_TRUE(told.empty());
}

TEST(Backups, TenDistinctStatesAreKeptAndNoStateTwice) {
    ProgramFolder folder;
    auto db = folder.open();
    auto clock = tickingClock(1700000000);
    const auto made = tenDistinctBackups(db, folder.path(), clock);
    // Nothing changed since the newest: no copy, nothing pushed out.
    const auto before = backupFolderBytes(folder.path());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(makeBackup(db, kPassword, folder.path(), clock).filename().string(), made.back());
    EXPECT_EQ(backupFolderBytes(folder.path()), before);

    // Back to an older state (by a restore): its new copy replaces the old
    // twin instead of pushing out a state kept only once.
    const fs::path third = roster::backupFolder(folder.path()) / made[2];
    // The roster this restore replaces equals the newest backup's state, which is already kept, so
    // the expected list below gets no file from the restore itself.
    roster::restoreBackup(db, kPassword, folder.path(), third, clock);
    // This copy holds made[2]'s state again. It replaces that twin instead of pushing out made[0],
    // so the list becomes made[0], made[1], made[3..9], then the new one: ten in all.
    const auto again = makeBackup(db, kPassword, folder.path(), clock);
    std::vector<std::string> expected(made.begin(), made.end());
    expected.erase(expected.begin() + 2);
    expected.push_back(again.filename().string());
    EXPECT_EQ(names(backupFiles(folder.path())), expected);
}

TEST(Backups, PruningRemovesOnlyBackupsItMadeAndNeverFollowsALink) {
    ProgramFolder folder;
    auto db = folder.open();
    auto clock = tickingClock(1700000000);
    const fs::path backups = roster::backupFolder(folder.path());
    // The folder is made first, so that the player's file can be placed in it before any backup
    // exists.
    fs::create_directory(backups);
    // A file of the player's with a backup's name, and one made here that the
    // player replaced since: neither is the game's to remove.
    writeBytes(backups / "data-20000101-000000.mdb", "the player's own");
    const auto first = makeBackup(db, kPassword, folder.path(), clock);
    // A file the game made and the player then overwrote; the test expects pruning to leave it
    // alone too.
    writeBytes(first, "replaced by the player");
    tenDistinctBackups(db, folder.path(), clock);
    store::insertBrand(db, {0, "Eleventh"});
    // Eleven game copies now exist, so the rotation must push one out. It must touch neither
    // foreign file.
    makeBackup(db, kPassword, folder.path(), clock);
    EXPECT_EQ(fileBytes(backups / "data-20000101-000000.mdb"), "the player's own");
    EXPECT_EQ(fileBytes(first), "replaced by the player");
    // Twelve files remain: the ten the game made and kept, plus the two it must not remove.
    EXPECT_EQ(backupFiles(folder.path()).size(), 12u); // ten made and kept, two not ours

    // backups/ as a link to a folder elsewhere: nothing is written or removed there.
    ProgramFolder linked;
    TempFolder elsewhere;
    // Twelve files with backup names lie outside the program folder, more than ten, so a prune
    // that followed the link would remove some of them.
    for (int i = 0; i < 12; ++i)
        writeBytes(elsewhere.path() / roster::backupFileName(1600000000 + i), "keep me");
    // `backups/` is made a symbolic link to that other folder.
    fs::create_directory_symlink(elsewhere.path(), roster::backupFolder(linked.path()));
    const auto outside = folderContents(elsewhere.path());
    auto other = linked.open();
    try {
        // A backup through the link must throw `StoreError` with a message that names the link.
        makeBackup(other, kPassword, linked.path(), clock);
        FAIL() << "a backup was made through the link";
    } catch (const store::StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("is a link to another place"), std::string::npos)
            << error.what();
    }
    // A prune on the linked folder must change nothing behind the link, and `backupFiles` lists
    // nothing through it.
    roster::pruneBackups(linked.path(), 0);
    EXPECT_TRUE(backupFiles(linked.path()).empty());
    EXPECT_EQ(changedEntries(outside, folderContents(elsewhere.path())), std::vector<std::string>{});
}

TEST(Backups, WhatAKilledRunLeftIsRemovedByTheNextButALiveRunKeepsItsCopy) {
    ProgramFolder folder;
    auto db = folder.open();
    const fs::path backups = roster::backupFolder(folder.path());
    fs::create_directory(backups);
    // A process that has ended, and one that is alive (the test's parent).
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // The test's parent is still running, so its pid names a live process.
    const std::string live = std::to_string(::getppid());
    // Leftovers carry the dead pid in their names. They sit both in `backups/` and beside
    // data.mdb, and include a journal of a partial copy.
    const std::vector<fs::path> leftovers{
        backups / (".data-20200101-000000." + dead + ".part"),
        backups / (".data-20200101-000000." + dead + ".part-journal"),
        folder.path() / (".data.mdb." + dead + ".part"),
    };
    const fs::path running = backups / (".data-20200101-000001." + live + ".part");
    for (const auto& file : leftovers)
        writeBytes(file, "half a copy");
    writeBytes(running, "a copy being made");
    // A `.part` file with no pid in its name does not match the game's pattern, so it must stay.
    writeBytes(backups / ".notes.part", "not ours");
    // Making a backup is what triggers the cleanup checked below.
    roster::makeBackup(db, kPassword, folder.path(), tickingClock(1700000000));
    for (const auto& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(backups / ".notes.part"));
}

// A sound backup whose later pages were damaged on the disk.
fs::path damagedBackup(store::Database& db, const fs::path& programDir) {
    const auto file = makeBackup(db, kPassword, programDir, tickingClock(1650000000));
    std::string bytes = fileBytes(file);
    // 2048 bytes from the middle onward are XORed, so the file keeps its sound start but its later
    // pages are damaged.
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 2048; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    writeBytes(file, bytes);
    return file;
}

TEST(Backups, TheListMarksADamagedBackupAsDamaged) {
    ProgramFolder folder;
    auto db = folder.open();
    const auto damaged = damagedBackup(db, folder.path());
    store::insertBrand(db, {0, "Later"});
    makeBackup(db, kPassword, folder.path(), tickingClock(1700000000));
    // `listBackups` lists oldest first, so the damaged file, made at the earlier clock, is
    // list[0].
    const auto list = roster::listBackups(folder.path(), kPassword);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].file, damaged);
    EXPECT_TRUE(list[0].damaged) << list[0].problem;
    // A damaged entry has no wrestler count, while the sound one reports 17.
    EXPECT_FALSE(list[0].wrestlers);
    EXPECT_FALSE(list[1].damaged);
    EXPECT_EQ(list[1].wrestlers, 17);

    // The roster tool says so in its list.
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args{"backups"};
    // Runs the tool's `backups` command in-process against the same folder.
    ASSERT_EQ(rostertool::runRosterProgram(args, folder.path(), out, err), 0) << err.str();
    // The first line of the listing is the oldest backup.
    const std::string firstLine = out.str().substr(0, out.str().find('\n'));
    // `rfind(prefix, 0) == 0` tests that the line starts with the file name followed by the
    // damaged marker.
    EXPECT_EQ(firstLine.rfind(damaged.filename().string() + "  damaged, cannot be restored: ", 0),
              0u)
        << firstLine;
}

// A program folder whose data.mdb does not open, in each way a player meets.
struct BrokenRoster {
    // Used with `SCOPED_TRACE` to tell the cases apart.
    const char* name;
    // Receives the path of data.mdb and spoils it in place.
    std::function<void(const fs::path& roster)> breakIt;
};

TEST(Backups, ARosterThatWillNotOpenIsRestoredAndKeptAside) {
    const std::vector<BrokenRoster> cases{
        {"damaged pages",
         [](const fs::path& roster) {
             std::string bytes = fileBytes(roster);
             // Bytes 5000 to 8999 are overwritten, bounded by the file's size in case it is
             // shorter.
             for (std::size_t i = 5000; i < 9000 && i < bytes.size(); ++i)
                 bytes[i] = 'x';
             writeBytes(roster, bytes);
         }},
        {"another key",
         [](const fs::path& roster) {
             auto db = store::Database::open(roster, kPassword);
             db.execute("PRAGMA rekey = 'not the one in the settings'");
         }},
        {"not a database", [](const fs::path& roster) { writeBytes(roster, "hello"); }},
        {"missing", [](const fs::path& roster) { fs::remove(roster); }},
        {"a folder",
         [](const fs::path& roster) {
             // The roster path becomes a folder with a file inside it, which must be kept whole
             // when set aside.
             fs::remove(roster);
             fs::create_directory(roster);
             writeBytes(roster / "inside", "kept");
         }},
        {"with a journal of its own",
         [](const fs::path& roster) {
             // A file that is not a database gets a `-journal` beside it; the test expects the
             // journal to move with the roster.
             writeBytes(roster, std::string(4096, 'z'));
             writeBytes(fs::path(roster.string() + "-journal"), "a journal");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder folder;
        fs::path backup;
        std::string expected;
        {
            auto db = folder.open();
            store::insertBrand(db, {0, "In the backup"});
            expected = rosterByName(db);
            // The backup holds the good state, with the extra brand, taken before the roster is
            // broken.
            backup = makeBackup(db, kPassword, folder.path(), tickingClock(1700000000));
        }
        const fs::path roster = folder.database();
        c.breakIt(roster);
        // This snapshot records the broken roster and its journal as they were, for the byte check
        // below.
        const auto brokenBefore = folderContents(folder.path());
        std::error_code ec;
        // `symlink_status` with an error code does not throw on a missing path. `exists` on that
        // status tells whether any file, folder or link stands there.
        const bool wasThere = fs::exists(fs::symlink_status(roster, ec));

        // Works from the folder path rather than an open database, since the roster may not open
        // at all.
        const auto outcome =
            roster::restoreRoster(folder.path(), kPassword, backup, tickingClock(1800000000));
        auto db = folder.open();
        EXPECT_EQ(rosterByName(db), expected);
        // A roster that will not open gets no backup of its own; it is only set aside.
        EXPECT_TRUE(outcome.previous.empty());
        // In the "missing" case there is nothing to set aside.
        if (!wasThere) {
            EXPECT_TRUE(outcome.setAside.empty());
            continue;
        }
        EXPECT_EQ(outcome.setAside.filename().string().rfind("data.mdb.broken-", 0), 0u)
            << outcome.setAside;
        // The broken roster is kept whole under its new name, its journal beside it.
        for (const auto& [name, bytes] : brokenBefore) {
            if (name.rfind("data.mdb", 0) != 0)
                continue;
            const std::string kept = outcome.setAside.filename().string() + name.substr(8);
            const auto now = folderContents(folder.path());
            ASSERT_TRUE(now.count(kept)) << kept;
            EXPECT_EQ(now.at(kept), bytes) << kept;
        }
        // No journal is left beside the restored roster.
        EXPECT_FALSE(fs::exists(roster.string() + "-journal"));
    }
}

TEST(Backups, ARosterThatOpensIsBackedUpAndReplacedInPlace) {
    ProgramFolder folder;
    fs::path backup;
    std::string expected;
    std::string current;
    {
        auto db = folder.open();
        expected = rosterByName(db);
        backup = makeBackup(db, kPassword, folder.path(), tickingClock(1700000000));
        store::insertBrand(db, {0, "After the backup"});
        current = rosterByName(db);
    }
    const auto outcome =
        roster::restoreRoster(folder.path(), kPassword, backup, tickingClock(1800000000));
    // A roster that opens is not set aside. Instead `previous` names a copy of it taken before the
    // replace, holding the brand added after the backup.
    EXPECT_TRUE(outcome.setAside.empty());
    auto copy = store::Database::open(outcome.previous, kPassword, store::OpenMode::ReadOnly);
    EXPECT_EQ(rosterByName(copy), current);
    auto db = folder.open();
    EXPECT_EQ(rosterByName(db), expected);
}

// The roster tool run as a player runs it, on a program folder of its own.
struct ToolRun {
    // The tool's exit status, or -1 if it did not exit normally.
    int code;
    // Standard output and standard error together, because of the `2>&1` redirect.
    std::string output;
};
ToolRun rosterTool(const fs::path& programDir, const std::string& args) {
    // Runs from the program folder with `SLAMVALE_HOME` pointing at it; the executable's path
    // comes from the `SLAMVALE_ROSTER_EXE` build macro.
    const std::string command = "cd '" + programDir.string() + "' && SLAMVALE_HOME='" +
                                programDir.string() + "' '" SLAMVALE_ROSTER_EXE "' " + args +
                                " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer{};
    // Reads until `fread` returns 0, at end of output.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // `WEXITSTATUS` gives the exit code only when `WIFEXITED` says the process exited normally.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Backups, ARestoreFromAnotherProgramIsRefusedWhileTheGameHasTheRosterOpen) {
    ProgramFolder folder;
    auto game = folder.open();
    const auto backup = makeBackup(game, kPassword, folder.path(), tickingClock(1700000000));
    // The test fetches the row before the tool runs, the way a screen holds a row it shows.
    auto alpha = *store::findBrandByName(game, "Ironclad"); // a row the game shows
    // After this call the separate tool refuses the restore, as the checks below expect.
    game.markInUse();
    game.setChangeWatcher([](store::Database::ChangeSeen) {});
    store::insertBrand(game, {0, "Made in the game"});
    const std::string rosterBefore = fileBytes(folder.database());

    // A separate process, as a player would run the tool while the game is open.
    const ToolRun refused = rosterTool(folder.path(), "restore " + backup.filename().string());
    EXPECT_EQ(refused.code, 1) << refused.output;
    EXPECT_NE(refused.output.find("Slamvale is running with the roster"), std::string::npos)
        << refused.output;
    // Refused means the roster file is byte for byte what it was.
    EXPECT_EQ(fileBytes(folder.database()), rosterBefore);
    // The game's save of the row it shows goes to that row, as it was.
    alpha.BrandName = "Ironclad Docks";
    // The game's held row still updates, and its own insert is still present.
    EXPECT_TRUE(store::updateBrand(game, alpha));
    EXPECT_TRUE(store::findBrandByName(game, "Made in the game"));

    // Once the game has quit, the same command restores.
    { store::Database closed = std::move(game); }
    // Moving the database into `closed` and ending that scope releases the roster; the same
    // command then succeeds.
    const ToolRun restored = rosterTool(folder.path(), "restore " + backup.filename().string());
    EXPECT_EQ(restored.code, 0) << restored.output;
    auto db = folder.open();
    EXPECT_FALSE(store::findBrandByName(db, "Made in the game"));
}

TEST(Backups, ABareNameIsLookedUpInTheBackupFolderOnly) {
    ProgramFolder folder;
    auto db = folder.open();
    const auto backup = makeBackup(db, kPassword, folder.path(), tickingClock(1700000000));
    const std::string name = backup.filename().string();
    // A file of the same name in the folder the command runs in is not taken.
    fs::copy_file(backup, folder.path() / "elsewhere.mdb");
    // A bare name is resolved inside the backup folder.
    EXPECT_EQ(roster::resolveBackup(folder.path(), name), backup);
    EXPECT_THROW(roster::resolveBackup(folder.path(), "elsewhere.mdb"), store::StoreError);
    // ".." is refused as a bare name.
    EXPECT_THROW(roster::resolveBackup(folder.path(), ".."), store::StoreError);
    const std::string withSlash = (folder.path() / "elsewhere.mdb").string();
    // A name with a path in it is taken as given.
    EXPECT_EQ(roster::resolveBackup(folder.path(), withSlash), fs::path(withSlash));
}

} // namespace
} // namespace slamvale::test
