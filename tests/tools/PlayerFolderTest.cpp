#include "TempFolder.h"

#include "newdb/PlayerFolder.h"
#include "newdb/RosterData.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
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

// A folder whose roster is gone but whose backups are there gets no new
// roster: the game offers to put a backup back instead.
TEST(PlayerFolderTest, AFolderWithBackupsOfAMissingRosterGetsNoNewRoster) {
    TempFolder temp;
    const fs::path media = makeStarterMedia(temp.path());
    const fs::path folder = temp.path() / "slamvale";
    fs::create_directories(folder / "backups");
    writeBytes(folder / "backups" / "data-20261217-120000.mdb", "a backup");

    EXPECT_EQ(newdb::preparePlayerFolder(folder, media, starterRoster()),
              FolderPrepared::BackupsOnly);

    EXPECT_FALSE(fs::exists(folder / "data.mdb"));
    const auto files = filesUnder(folder);
    EXPECT_EQ(files.at("backups/data-20261217-120000.mdb"), "a backup");
    EXPECT_EQ(files.at("sounds/tag.mp3"), "the tag sound");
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

// Whoever made data.mdb (slamvale-newdb run before the first start, a copy),
// the start lays out each media folder the program folder lacks altogether;
// the roster and every folder already there, even an emptied one, stay as
// they are.
TEST(PlayerFolderTest, AFolderWithARosterGetsOnlyTheMediaFoldersItLacks) {
    struct Case {
        const char* what;
        std::vector<std::string> folders; // media folders there before the start
        std::map<std::string, std::string> laidOut;
    };
    const std::vector<Case> cases{
        {"a roster alone",
         {},
         {{"wrestlers/kestrel-vane.jpg", "kestrel's picture"},
          {"sounds/tag.mp3", "the tag sound"}}},
        {"an emptied wrestlers folder", {"wrestlers"}, {{"sounds/tag.mp3", "the tag sound"}}},
        {"every media folder", {"wrestlers", "sounds"}, {}},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        const fs::path media = makeStarterMedia(temp.path());
        const fs::path folder = temp.path() / "Slamvale";
        fs::create_directories(folder);
        writeBytes(folder / "data.mdb", "the player's roster");
        for (const std::string& name : c.folders)
            fs::create_directories(folder / name);
        auto expected = filesUnder(folder);
        expected.insert(c.laidOut.begin(), c.laidOut.end());

        EXPECT_EQ(newdb::preparePlayerFolder(folder, media, starterRoster()),
                  FolderPrepared::AlreadyThere)
            << c.what;
        EXPECT_EQ(filesUnder(folder), expected) << c.what;
        for (const std::string& name : c.folders)
            EXPECT_TRUE(fs::is_empty(folder / name)) << c.what << ": " << name;
        // No hidden work folder is left behind.
        std::vector<std::string> names{"data.mdb"};
        for (const char* name : {"sounds", "wrestlers"})
            names.push_back(name);
        EXPECT_EQ(namesIn(folder), names) << c.what;
    }
}

// Two starts of the game at once for the same folder: each one comes up on
// the folder one of them made, and the roster is whole and keyed with the
// folder's slamvale.ini.
TEST(PlayerFolderTest, TwoStartsAtOnceShareTheFolderOneOfThemMade) {
    struct Case {
        const char* what;
        bool iniFirst; // the folder holds only slamvale.ini; else it does not exist
        std::string password;
    };
    const std::vector<Case> cases{
        {"a folder holding only slamvale.ini", true, "set before the first start"},
        {"no folder yet", false, kDefaultPassword},
    };
    const newdb::Roster roster = starterRoster();
    for (const Case& c : cases) {
        TempFolder temp;
        const fs::path media = makeStarterMedia(temp.path());
        const fs::path folder = temp.path() / "slamvale";
        if (c.iniFirst) {
            fs::create_directories(folder);
            writeBytes(folder / "slamvale.ini", "[Database]\nPassword=" + c.password + "\n");
        }
        // Both wait on one pipe, so that they set off together.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> starts;
        for (int n = 0; n < 2; ++n) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(gate[1]);
                char go = 0;
                if (::read(gate[0], &go, 1) != 1)
                    ::_exit(3);
                try {
                    const auto prepared = newdb::preparePlayerFolder(folder, media, roster);
                    ::_exit(prepared == FolderPrepared::AlreadyThere ? 1 : 0);
                } catch (const std::exception&) {
                    ::_exit(2);
                }
            }
            starts.push_back(child);
        }
        ::close(gate[0]);
        ASSERT_EQ(::write(gate[1], "gg", 2), 2);
        ::close(gate[1]);
        std::vector<int> outcomes;
        for (const pid_t child : starts) {
            int status = 0;
            ::waitpid(child, &status, 0);
            ASSERT_TRUE(WIFEXITED(status)) << c.what;
            outcomes.push_back(WEXITSTATUS(status));
        }
        std::sort(outcomes.begin(), outcomes.end());
        // One made or filled the folder, the other used it (or, coming
        // late, found it there): neither failed.
        EXPECT_LE(outcomes[1], 1) << c.what << ": a start failed";
        EXPECT_EQ(outcomes[0], 0) << c.what << ": nobody made the folder";
        EXPECT_EQ(wrestlersIn(folder, c.password), roster.wrestlers.size()) << c.what;
        EXPECT_EQ(filesUnder(folder).at("wrestlers/kestrel-vane.jpg"), "kestrel's picture");
        for (const std::string& name : namesIn(folder))
            EXPECT_NE(name[0], '.') << c.what << ": left " << name;
        for (const std::string& name : namesIn(temp.path()))
            EXPECT_NE(name[0], '.') << c.what << ": left " << name;
    }
}

// The base-directory rules: the folders the game makes on the way to its
// own (~/.local, ~/.local/share) are for their owner only; a folder that was
// there keeps its mode.
TEST(PlayerFolderTest, FoldersMadeOnTheWayArePrivate) {
    TempFolder temp;
    const fs::path home = temp.path() / "home";
    fs::create_directories(home);
    fs::permissions(home, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const mode_t previous = ::umask(022);
    newdb::preparePlayerFolder(home / ".local" / "share" / "slamvale", temp.path() / "no-media",
                               starterRoster());
    ::umask(previous);
    const auto modeOf = [](const fs::path& path) {
        return fs::status(path).permissions() & fs::perms::all;
    };
    EXPECT_EQ(modeOf(home), fs::perms(0755));
    for (const fs::path& made :
         {home / ".local", home / ".local" / "share", home / ".local" / "share" / "slamvale"})
        EXPECT_EQ(modeOf(made), fs::perms::owner_all) << made;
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
