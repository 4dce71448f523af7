#include "TempFolder.h"

#include "newdb/PlayerFolder.h"
#include "newdb/RosterData.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <map>

namespace slamvale::test {
namespace {

namespace fs = std::filesystem;
using newdb::FolderPrepared;
using newdb::PlayerFolderError;

const std::string kDefaultPassword(store::kDefaultDatabasePassword);

// Every file under `root`, by its path relative to it, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = fileBytes(entry.path());
    return files;
}

// Every file and folder under `root`, hidden ones too; a file with its bytes.
std::map<std::string, std::string> everythingUnder(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        entries[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? fileBytes(entry.path()) : "(folder)";
    return entries;
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A small stand-in for the shipped starter media.
fs::path makeStarterMedia(const fs::path& root) {
    const fs::path media = root / "share" / "starter-media";
    fs::create_directories(media / "wrestlers");
    fs::create_directories(media / "sounds");
    writeBytes(media / "wrestlers" / "kestrel-vane.jpg", "kestrel's picture");
    writeBytes(media / "sounds" / "tag.mp3", "the tag sound");
    return media;
}

newdb::Roster starterRoster() {
    return newdb::parseRoster(newdb::starterRosterJson());
}

// A roster whose writing fails half-way: the database file exists by then.
newdb::Roster brokenRoster() {
    newdb::Roster roster = starterRoster();
    roster.wrestlers.front().brand = "A brand nobody made";
    return roster;
}

std::size_t wrestlersIn(const fs::path& folder, const std::string& password) {
    auto db = store::openStore(folder, password);
    return store::listWrestlers(db).size();
}

TEST(PlayerFolderTest, AMissingFolderIsMadeWholeWithRosterMediaAndLogs) {
    TempFolder temp;
    const fs::path media = makeStarterMedia(temp.path());
    const fs::path folder = temp.path() / "home" / ".local" / "share" / "slamvale";

    EXPECT_EQ(newdb::preparePlayerFolder(folder, media, starterRoster()), FolderPrepared::Made);

    EXPECT_EQ(wrestlersIn(folder, kDefaultPassword), starterRoster().wrestlers.size());
    const auto files = filesUnder(folder);
    EXPECT_EQ(files.at("wrestlers/kestrel-vane.jpg"), "kestrel's picture");
    EXPECT_EQ(files.at("sounds/tag.mp3"), "the tag sound");
    EXPECT_TRUE(fs::is_directory(folder / "logs"));
    EXPECT_TRUE(fs::is_empty(folder / "logs"));
    // Nothing is left beside it.
    EXPECT_EQ(namesIn(folder.parent_path()), std::vector<std::string>{"slamvale"});
}

TEST(PlayerFolderTest, AFolderHoldingOnlySlamvaleIniIsFilledInAndKeyedWithItsPassword) {
    TempFolder temp;
    const fs::path media = makeStarterMedia(temp.path());
    const fs::path folder = temp.path() / "slamvale";
    fs::create_directories(folder / "wrestlers");
    writeBytes(folder / "slamvale.ini", "[Database]\nPassword=ann's own; secret\n");
    writeBytes(folder / "wrestlers" / "kestrel-vane.jpg", "the player's own picture");

    EXPECT_EQ(newdb::preparePlayerFolder(folder, media, starterRoster()),
              FolderPrepared::Completed);

    EXPECT_EQ(wrestlersIn(folder, "ann's own; secret"), starterRoster().wrestlers.size());
    EXPECT_THROW(store::openStore(folder, kDefaultPassword), store::StoreError);
    const auto files = filesUnder(folder);
    EXPECT_EQ(files.at("wrestlers/kestrel-vane.jpg"), "the player's own picture");
    EXPECT_EQ(files.at("sounds/tag.mp3"), "the tag sound");
}

TEST(PlayerFolderTest, AFolderWithARosterIsLeftAsItIs) {
    TempFolder temp;
    const fs::path media = makeStarterMedia(temp.path());
    const fs::path folder = temp.path() / "Slamvale";
    fs::create_directories(folder);
    writeBytes(folder / "data.mdb", "the player's roster");
    const auto before = filesUnder(folder);

    EXPECT_EQ(newdb::preparePlayerFolder(folder, media, starterRoster()),
              FolderPrepared::AlreadyThere);
    EXPECT_EQ(filesUnder(folder), before);
}

TEST(PlayerFolderTest, WithoutShippedMediaTheRosterAndLogsAreStillMade) {
    TempFolder temp;
    const fs::path folder = temp.path() / "slamvale";
    EXPECT_EQ(newdb::preparePlayerFolder(folder, temp.path() / "no-such-media", starterRoster()),
              FolderPrepared::Made);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"data.mdb", "logs"}));
}

// Each failure names the folder, and leaves no folder and no hidden remains.
TEST(PlayerFolderTest, AFailureLeavesNothingHalfMade) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path&)> arrange; // returns the folder to make
        newdb::Roster roster;
        std::string cause;
    };
    const std::vector<Case> cases{
        {"the roster fails half-way", [](const fs::path& root) { return root / "slamvale"; },
         brokenRoster(), ""},
        {"a file stands where a parent folder should be",
         [](const fs::path& root) {
             writeBytes(root / "share", "not a folder");
             return root / "share" / "slamvale";
         },
         starterRoster(), "Not a directory"},
        {"a file has the folder's name",
         [](const fs::path& root) {
             writeBytes(root / "slamvale", "not a folder");
             return root / "slamvale";
         },
         starterRoster(), "not a folder"},
        {"slamvale.ini sets an empty password",
         [](const fs::path& root) {
             fs::create_directories(root / "slamvale");
             writeBytes(root / "slamvale" / "slamvale.ini", "[Database]\nPassword=\n");
             return root / "slamvale";
         },
         starterRoster(), "slamvale.ini"},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const fs::path media = makeStarterMedia(temp.path() / "shipped");
        const fs::path folder = c.arrange(temp.path());
        const auto before = everythingUnder(temp.path());
        try {
            newdb::preparePlayerFolder(folder, media, c.roster);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const PlayerFolderError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(folder.string()), std::string::npos)
                << c.what << ": " << message;
            EXPECT_NE(message.find(c.cause), std::string::npos) << c.what << ": " << message;
        }
        EXPECT_EQ(everythingUnder(temp.path()), before) << c.what;
    }
}

// A start killed while making the folder leaves its hidden work folder; the
// next start clears it, but never the work of a start still going.
TEST(PlayerFolderTest, TheNextStartClearsWhatAKilledStartLeft) {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // from here on no such process runs

    TempFolder temp;
    const std::string dead = ".slamvale-new-" + std::to_string(child) + "-Ab12Cd";
    const std::string alive = ".slamvale-new-" + std::to_string(::getppid()) + "-Ef34Gh";
    for (const std::string& name : {dead, alive}) {
        fs::create_directories(temp.path() / name / "logs");
        writeBytes(temp.path() / name / "data.mdb", "half made");
    }

    newdb::preparePlayerFolder(temp.path() / "slamvale", temp.path() / "no-media", starterRoster());
    EXPECT_EQ(namesIn(temp.path()), (std::vector<std::string>{alive, "slamvale"}));
}

} // namespace
} // namespace slamvale::test
