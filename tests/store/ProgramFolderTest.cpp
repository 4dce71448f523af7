#include "store/ProgramFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace slamvale::store {

void PrintTo(const ProgramFolder& folder, std::ostream* out) {
    *out << folder.path << " (rule " << static_cast<int>(folder.source) << ")";
}

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* what;
    FolderEnvironment environment;
    std::set<std::string> foldersWithDatabase;
    std::optional<ProgramFolder> expected;
};

const char* const kProgram = "/usr/games";

TEST(ProgramFolderTest, TheFirstRuleThatAppliesChoosesTheFolder) {
    const std::vector<FolderCase> cases{
        {"a new player gets the per-user folder under HOME",
         {"", "", "/home/ann"},
         {},
         ProgramFolder{"/home/ann/.local/share/slamvale", FolderSource::PerUser}},
        {"XDG_DATA_HOME moves the per-user folder",
         {"", "/data/ann", "/home/ann"},
         {},
         ProgramFolder{"/data/ann/slamvale", FolderSource::PerUser}},
        {"a relative XDG_DATA_HOME is ignored",
         {"", "data/ann", "/home/ann"},
         {},
         ProgramFolder{"/home/ann/.local/share/slamvale", FolderSource::PerUser}},
        {"XDG_DATA_HOME alone is enough",
         {"", "/data/ann", ""},
         {},
         ProgramFolder{"/data/ann/slamvale", FolderSource::PerUser}},
        {"~/Slamvale with a roster keeps being used",
         {"", "/data/ann", "/home/ann"},
         {"/home/ann/Slamvale"},
         ProgramFolder{"/home/ann/Slamvale", FolderSource::PlayFolder}},
        {"~/Slamvale without a roster does not count",
         {"", "", "/home/ann"},
         {},
         ProgramFolder{"/home/ann/.local/share/slamvale", FolderSource::PerUser}},
        {"a per-user roster loses to ~/Slamvale's",
         {"", "", "/home/ann"},
         {"/home/ann/Slamvale", "/home/ann/.local/share/slamvale"},
         ProgramFolder{"/home/ann/Slamvale", FolderSource::PlayFolder}},
        {"the program's own folder with a roster beats ~/Slamvale",
         {"", "", "/home/ann"},
         {kProgram, "/home/ann/Slamvale"},
         ProgramFolder{kProgram, FolderSource::BesideProgram}},
        {"SLAMVALE_HOME beats everything, even without a roster",
         {"/srv/league", "/data/ann", "/home/ann"},
         {kProgram, "/home/ann/Slamvale"},
         ProgramFolder{"/srv/league", FolderSource::Environment}},
        {"SLAMVALE_HOME alone is enough",
         {"/srv/league", "", ""},
         {},
         ProgramFolder{"/srv/league", FolderSource::Environment}},
        {"without HOME only the program's own roster is found",
         {"", "", ""},
         {kProgram},
         ProgramFolder{kProgram, FolderSource::BesideProgram}},
        {"nothing to go by", {"", "", ""}, {}, std::nullopt},
        {"nothing but a relative XDG_DATA_HOME", {"", "data", ""}, {}, std::nullopt},
    };
    for (const FolderCase& c : cases) {
        std::vector<std::string> asked;
        const auto chosen = chooseProgramFolder(c.environment, kProgram, [&](const fs::path& dir) {
            asked.push_back(dir.string());
            return c.foldersWithDatabase.count(dir.string()) != 0;
        });
        EXPECT_EQ(chosen, c.expected) << c.what;
        // Only the two places a roster may already lie are looked at.
        for (const std::string& dir : asked)
            EXPECT_TRUE(dir == kProgram || dir == "/home/ann/Slamvale") << c.what << ": " << dir;
    }
}

TEST(ProgramFolderTest, ShippedFilesLieUnderShareBesideTheProgramsFolder) {
    const std::vector<std::pair<fs::path, fs::path>> cases{
        {"/usr/games", "/usr/share/slamvale"},
        {"/usr/bin", "/usr/share/slamvale"},
        {"/tmp/root/usr/games", "/tmp/root/usr/share/slamvale"},
        {"/work/build/bin", "/work/build/share/slamvale"},
    };
    for (const auto& [programDir, shipped] : cases) {
        EXPECT_EQ(shippedDataFolder(programDir), shipped) << programDir;
        EXPECT_EQ(shippedStarterMedia(programDir), shipped / "starter-media") << programDir;
    }
}

} // namespace
} // namespace slamvale::store
