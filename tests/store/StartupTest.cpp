#include "StoreFixture.h"

#include "store/Startup.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace slamvale::test {
namespace {

using store::checkDirs;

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
    struct stat before {};
    ASSERT_EQ(::stat(logs.c_str(), &before), 0);

    const auto result = checkDirs(program.path());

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
    writeBytes(program.path() / "logs", "not a folder");
    const auto result = checkDirs(program.path());
    EXPECT_FALSE(result.failedAt.has_value());
    EXPECT_EQ(fileBytes(program.path() / "logs"), "not a folder");
    EXPECT_TRUE(std::filesystem::is_directory(program.path() / "music"));
}

TEST(CheckDirsTest, AFailureStopsTheCheckSilently) {
    TempFolder parent;
    const auto missingProgram = parent.path() / "not-there";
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
    for (const char* name :
         {"", ".", "..", "../data.mdb", "sub/x.jpg", "..\\x.jpg", "/etc/passwd"}) {
        EXPECT_FALSE(store::mediaFile(program, "wrestlers", name).has_value()) << name;
    }
}

TEST(DatabaseCheckTest, SeesTheFileAppearAndGo) {
    TempFolder program;
    EXPECT_FALSE(store::databaseExists(program.path()));
    writeBytes(store::databaseFile(program.path()), "");
    EXPECT_TRUE(store::databaseExists(program.path()));
    EXPECT_EQ(store::databaseFile(program.path()), program.path() / "data.mdb");
}

} // namespace
} // namespace slamvale::test
