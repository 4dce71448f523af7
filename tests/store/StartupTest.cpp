/*
 * Tests the startup steps: checkDirs creating the six media folders, mediaFile building media
 * paths, the database file checks, and DbConnection::onMainMenuLoad. checkDirs reports each folder
 * as created or present, in a fixed order, and records in failedAt the first folder it could not
 * make, then stops. DbConnectionTest builds on StoreTest, which creates data.mdb, and closes the
 * fixture's own connection first so that DbConnection opens the file itself. The tests show that a
 * load opens the database once, asking for the password only then, and on every load reads the
 * lowest brand id and checks the folders, which are not checked when the open fails.
 */
#include "StoreFixture.h"

#include "store/Startup.h"

#include <sys/stat.h>

#include <functional>

#include <string>
#include <vector>

namespace slamvale::test {
namespace {

using store::checkDirs;

// The order checkDirs handles the folders in; both created and present keep this order.
const std::vector<std::string> kAllFolders{"wrestlers",  "belts",  "logs",
                                           "announcers", "sounds", "music"};

TEST(CheckDirsTest, CreatesEveryMissingFolderInOrder) {
    TempFolder program;
    const auto result = checkDirs(program.path());
    EXPECT_EQ(result.created, kAllFolders);
    EXPECT_TRUE(result.present.empty());
    EXPECT_FALSE(result.failedAt.has_value());
    for (const auto& folder : kAllFolders) {
        EXPECT_TRUE(std::filesystem::is_directory(program.path() / folder)) << folder;
    }
    // The second load finds everything in place.
    const auto again = checkDirs(program.path());
    EXPECT_TRUE(again.created.empty());
    EXPECT_EQ(again.present, kAllFolders);
}

TEST(CheckDirsTest, ExistingFoldersAreLeftAloneAndTheCheckGoesOn) {
    TempFolder program;
    const auto logs = program.path() / "logs";
    const auto wrestlers = program.path() / "wrestlers";
    std::filesystem::create_directory(logs);
    std::filesystem::create_directory(wrestlers);
    writeBytes(wrestlers / "kestrel-vane.jpg", "picture");
    // The inode is saved so the test can show logs was not removed and made again.
    struct stat before {};
    ASSERT_EQ(::stat(logs.c_str(), &before), 0);

    const auto result = checkDirs(program.path());

    // Present and created each follow kAllFolders order, so wrestlers is listed before logs.
    EXPECT_EQ(result.present, (std::vector<std::string>{"wrestlers", "logs"}));
    EXPECT_EQ(result.created, (std::vector<std::string>{"belts", "announcers", "sounds", "music"}));
    struct stat after {};
    ASSERT_EQ(::stat(logs.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_TRUE(std::filesystem::is_empty(logs));
    EXPECT_EQ(fileBytes(wrestlers / "kestrel-vane.jpg"), "picture");
}

TEST(CheckDirsTest, AFileInAFoldersPlaceIsLeftAndDoesNotStopTheCheck) {
    TempFolder program;
    // A plain file named logs sits where a folder belongs; checkDirs neither overwrites it nor
    // sets failedAt, and the later folders are still made.
    writeBytes(program.path() / "logs", "not a folder");
    const auto result = checkDirs(program.path());
    EXPECT_FALSE(result.failedAt.has_value());
    EXPECT_EQ(fileBytes(program.path() / "logs"), "not a folder");
    EXPECT_TRUE(std::filesystem::is_directory(program.path() / "music"));
}

TEST(CheckDirsTest, AFailureStopsTheCheckSilently) {
    TempFolder parent;
    const auto missingProgram = parent.path() / "not-there";
    // The program folder does not exist, so making the first folder fails and the check stops at
    // once; parent folders are not created.
    const auto result = checkDirs(missingProgram);
    EXPECT_EQ(result.failedAt, "wrestlers");
    EXPECT_TRUE(result.created.empty());
    EXPECT_FALSE(std::filesystem::exists(missingProgram));
}

TEST(MediaFileTest, BareNamesOnly) {
    const std::filesystem::path program = "/games/slamvale";
    EXPECT_EQ(store::mediaFile(program, "wrestlers", "kestrel-vane.jpg"),
              program / "wrestlers" / "kestrel-vane.jpg");
    EXPECT_EQ(store::mediaFile(program, "music", "Sully O'Dare theme.mp3"),
              program / "music" / "Sully O'Dare theme.mp3");
    // Rejected: empty, dot and dot-dot, names with either kind of slash, and absolute paths.
    for (const char* name :
         {"", ".", "..", "../data.mdb", "sub/x.jpg", "..\\x.jpg", "/etc/passwd"}) {
        EXPECT_FALSE(store::mediaFile(program, "wrestlers", name).has_value()) << name;
    }
}

TEST(DatabaseCheckTest, SeesTheFileAppearAndGo) {
    TempFolder program;
    EXPECT_FALSE(store::databaseExists(program.path()));
    // An empty file is enough; only existence is checked.
    writeBytes(store::databaseFile(program.path()), "");
    EXPECT_TRUE(store::databaseExists(program.path()));
    EXPECT_EQ(store::databaseFile(program.path()), program.path() / "data.mdb");
}

} // namespace
} // namespace slamvale::test

namespace slamvale::test {
namespace {

class DbConnectionTest : public StoreTest {
protected:
    // Counts the calls, so a test can tell whether the password was asked for.
    std::function<std::string()> countingPassword(std::string password) {
        return [this, password] {
            ++passwordReads;
            return password;
        };
    }
    int passwordReads = 0;
};

TEST_F(DbConnectionTest, OpensOnTheFirstLoadOnlyAndRepeatsTheOtherSteps) {
    // The brand is inserted before the fixture's connection is closed, so it is on disk when
    // DbConnection opens the file.
    const auto first = store::insertBrand(db(), {0, "Zulu"});
    closeDb();
    store::DbConnection connection;
    EXPECT_FALSE(connection.isOpen());

    const auto load = connection.onMainMenuLoad(folder(), countingPassword(kPassword));
    EXPECT_TRUE(load.openedNow);
    EXPECT_EQ(load.lowestBrandId, first);
    // All six are created because the TempFolder starts empty.
    EXPECT_EQ(load.folders.created.size(), 6u);
    ASSERT_TRUE(connection.isOpen());
    store::Database* opened = &connection.database();

    // A later load keeps the connection (the password is not even asked for)
    // but reads the lowest brand and checks the folders again.
    const auto second = store::insertBrand(connection.database(), {0, "Alpha"});
    store::deleteBrand(connection.database(), first);
    std::filesystem::remove(folder() / "music");
    // A wrong password here would fail an open, so passing proves the connection was kept.
    const auto again = connection.onMainMenuLoad(folder(), countingPassword("wrong"));
    EXPECT_FALSE(again.openedNow);
    EXPECT_EQ(again.lowestBrandId, second);
    EXPECT_EQ(again.folders.created, std::vector<std::string>{"music"});
    // The same Database object is still in use.
    EXPECT_EQ(&connection.database(), opened);
    EXPECT_EQ(passwordReads, 1);
}

TEST_F(DbConnectionTest, ADatabaseGoneSinceTheLastLoadGivesTheMissingMessage) {
    closeDb();
    store::DbConnection connection;
    connection.onMainMenuLoad(folder(), countingPassword(kPassword));
    // data.mdb is removed while the connection is open; the next load still checks for the file
    // and throws MissingFile.
    std::filesystem::remove(file());
    try {
        connection.onMainMenuLoad(folder(), countingPassword(kPassword));
        FAIL() << "the load went on without data.mdb";
    } catch (const store::StoreError& error) {
        EXPECT_EQ(error.kind(), store::StoreErrorKind::MissingFile);
        EXPECT_EQ(std::string(error.what()), store::kMissingDatabaseMessage);
    }
}

TEST_F(DbConnectionTest, AFailedOpenLeavesItClosedAndTheFoldersUnchecked) {
    closeDb();
    store::DbConnection connection;
    // The open fails before any folder is checked, so no wrestlers folder is made.
    EXPECT_THROW(connection.onMainMenuLoad(folder(), countingPassword("wrong")), store::StoreError);
    EXPECT_FALSE(connection.isOpen());
    // With no open connection, database() throws.
    EXPECT_THROW(connection.database(), store::StoreError);
    EXPECT_FALSE(std::filesystem::exists(folder() / "wrestlers"));

    // A failed open leaves nothing behind, and a retry with the right password opens the database.
    EXPECT_TRUE(connection.onMainMenuLoad(folder(), countingPassword(kPassword)).openedNow);
}

} // namespace
} // namespace slamvale::test
