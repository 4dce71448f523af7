#include "PackFixture.h"

#include "roster/Backups.h"

#include <sys/stat.h>

namespace slamvale::test {
namespace {

using roster::backupFiles;
using roster::makeBackup;

// A clock that moves on a second at every reading.
roster::Clock tickingClock(std::time_t start) {
    return [now = start]() mutable { return now++; };
}

std::vector<std::string> names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) {
        out.push_back(f.filename().string());
    }
    return out;
}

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
    for (int i = 0; i < 12; ++i) {
        made.push_back(makeBackup(db, kPassword, folder.path(), clock).filename().string());
    }
    const std::vector<std::string> newestTen(made.begin() + 2, made.end());
    EXPECT_EQ(names(backupFiles(folder.path())), newestTen);
    EXPECT_EQ(made[0], roster::backupFileName(start));
    EXPECT_EQ(wrestlersIn(backupFiles(folder.path()).back()), 17);
    // Only backups are in the folder: no half-written copy is left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(roster::backupFolder(folder.path())),
                            fs::directory_iterator()),
              10);

    // Two in the same second get different names, in the order made.
    const roster::Clock frozen = [] { return std::time_t{1800000000}; };
    const auto first = makeBackup(db, kPassword, folder.path(), frozen);
    const auto second = makeBackup(db, kPassword, folder.path(), frozen);
    EXPECT_NE(first, second);
    const auto files = backupFiles(folder.path());
    EXPECT_EQ(names({files.end() - 2, files.end()}),
              (std::vector<std::string>{first.filename().string(), second.filename().string()}));
}

TEST(Backups, TheFirstWriteOfARunIsBackedUpOnceAndAFailureIsToldOnce) {
    ProgramFolder folder;
    auto db = folder.open();
    std::vector<std::string> told;
    roster::backUpBeforeFirstWrite(db, kPassword, folder.path(), tickingClock(1700000000),
                                   [&](const std::string& problem) { told.push_back(problem); });
    store::listWrestlers(db); // reading takes no backup
    EXPECT_TRUE(backupFiles(folder.path()).empty());
    const auto before = store::listBelts(db).size();
    store::insertBrand(db, {0, "Harborside"});
    store::insertBrand(db, {0, "Dockside"});
    ASSERT_EQ(backupFiles(folder.path()).size(), 1u);
    {
        auto copy = store::Database::open(backupFiles(folder.path())[0], kPassword,
                                          store::OpenMode::ReadOnly);
        EXPECT_FALSE(store::findBrandByName(copy, "Harborside")); // taken before the write
        EXPECT_EQ(store::listBelts(copy).size(), before);
    }
    EXPECT_TRUE(told.empty());

    // Where no backup can be made, the player hears it once and the writes go on.
    ProgramFolder full;
    writeBytes(full.path() / "backups", "a file where the folder should be");
    auto other = full.open();
    roster::backUpBeforeFirstWrite(other, kPassword, full.path(), tickingClock(1700000000),
                                   [&](const std::string& problem) { told.push_back(problem); });
    store::insertBrand(other, {0, "Harborside"});
    store::insertBrand(other, {0, "Dockside"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("backups"), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("The game goes on"), std::string::npos) << told[0];
    EXPECT_EQ(told[0].find(kPassword), std::string::npos);
    EXPECT_TRUE(store::findBrandByName(other, "Dockside"));
}

TEST(Backups, RestoreBringsBackADeletedBeltWithItsHistory) {
    ProgramFolder folder;
    auto clock = tickingClock(1700000000);
    fs::path saved;
    std::vector<store::TitleHistoryRow> history;
    {
        auto db = folder.open();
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
        const auto current = roster::restoreBackup(db, kPassword, folder.path(), saved, clock);
        // The roster it replaced was kept first.
        auto copy = store::Database::open(current, kPassword, store::OpenMode::ReadOnly);
        EXPECT_EQ(rosterByName(copy), afterDelete);
    }
    auto db = folder.open();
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
        db.backupTo(foreign, kPassword);
    }
    {
        // The same roster under another key.
        auto other = store::Database::open(foreign, kPassword);
        other.execute("PRAGMA rekey = 'another password'");
    }
    const fs::path damaged = folder.path() / "damaged.mdb";
    writeBytes(damaged, std::string(8192, 'x'));
    for (const auto& file : {foreign, damaged}) {
        SCOPED_TRACE(file.filename().string());
        const auto before = folderContents(folder.path());
        auto db = folder.open();
        EXPECT_THROW(roster::restoreBackup(db, kPassword, folder.path(), file, tickingClock(1)),
                     store::StoreError);
        EXPECT_EQ(changedEntries(before, folderContents(folder.path())),
                  std::vector<std::string>{});
    }
}

} // namespace
} // namespace slamvale::test
