/*
 * Tests how the folder for player data is chosen and where shipped files are found.
 * chooseProgramFolder takes three environment values (SLAMVALE_HOME, XDG_DATA_HOME, HOME, in that
 * order), the program's own folder and a callback that says whether a folder already holds a
 * database. It returns a FolderChoice holding either a folder, tagged with the rule that picked
 * it, or a problem text. findProgramFolder applies the same rules to the real process environment.
 * shippedDataFolder and shippedStarterMedia derive install paths from the program's folder alone.
 */
#include "store/ProgramFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>

namespace slamvale::store {

// These printers sit in the store namespace, so GoogleTest finds them by argument-dependent lookup
// and failure messages show a folder's path and rule number instead of raw bytes.
void PrintTo(const ProgramFolder& folder, std::ostream* out) {
    *out << folder.path << " (rule " << static_cast<int>(folder.source) << ")";
}

// A choice with no folder prints its problem text instead.
void PrintTo(const FolderChoice& choice, std::ostream* out) {
    if (choice.folder)
        PrintTo(*choice.folder, out);
    else
        *out << "no folder: " << choice.problem;
}

namespace {

namespace fs = std::filesystem;

// One table row: a description for failure output, the environment, the folders the callback
// reports as already holding a database, and the folder expected, or nullopt when no folder can be
// chosen.
struct FolderCase {
    const char* what;
    FolderEnvironment environment;
    std::set<std::string> foldersWithDatabase;
    std::optional<ProgramFolder> expected;
};

// The program's own folder, passed to every call. It is one of only two places the callback may be
// asked about.
const char* const kProgram = "/usr/games";

// The cases fix the order of the rules. A set SLAMVALE_HOME wins even without a roster. Next comes
// the program's folder if it holds a database, then ~/Slamvale if it holds one. Then comes the
// per-user folder under an absolute XDG_DATA_HOME, else under HOME/.local/share. Otherwise no
// folder is chosen.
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
        // The callback records every folder it is asked about and answers from the case's set. The
        // per-user folder is never asked about: it is chosen by rule, with or without a roster.
        const auto chosen = chooseProgramFolder(c.environment, kProgram, [&](const fs::path& dir) {
            asked.push_back(dir.string());
            return c.foldersWithDatabase.count(dir.string()) != 0;
        });
        EXPECT_EQ(chosen.folder, c.expected) << c.what;
        // The problem text is empty exactly when a folder was chosen, so every refusal carries a
        // reason.
        EXPECT_EQ(chosen.problem.empty(), c.expected.has_value())
            << c.what << ": " << chosen.problem;
        // Only the two places a roster may already lie are looked at.
        for (const std::string& dir : asked)
            EXPECT_TRUE(dir == kProgram || dir == "/home/ann/Slamvale") << c.what << ": " << dir;
    }
}

// A folder nobody can find again is refused in words that name the folder,
// before any rule that would look at the disk.
TEST(ProgramFolderTest, NoFolderIsChosenWithoutAReason) {
    // The '%' is a placeholder; the lambda below replaces its first occurrence with the rejected
    // value.
    const std::string relative = "The folder SLAMVALE_HOME names, '%', cannot be used: it is not "
                                 "an absolute path (give the whole path, starting with '/').";
    const auto refusal = [&relative](const std::string& value) {
        std::string text = relative;
        return text.replace(text.find('%'), 1, value);
    };
    const std::vector<std::pair<FolderEnvironment, std::string>> cases{
        {{"~/Slamvale", "/data/ann", "/home/ann"}, refusal("~/Slamvale")},
        {{"Slamvale", "", ""}, refusal("Slamvale")},
        {{"./league", "", "/home/ann"}, refusal("./league")},
        {{"", "", ""},
         "Slamvale cannot tell where to keep your data: neither HOME nor SLAMVALE_HOME is set."},
    };
    // A relative SLAMVALE_HOME is refused even when HOME is set and a roster lies beside the
    // program. With nothing set at all, the text names both HOME and SLAMVALE_HOME.
    for (const auto& [environment, problem] : cases) {
        bool looked = false;
        const FolderChoice chosen =
            chooseProgramFolder(environment, kProgram, [&](const fs::path&) {
                looked = true;
                // A roster beside the program must not win over the refusal.
                return !environment.slamvaleHome.empty();
            });
        EXPECT_EQ(chosen, (FolderChoice{std::nullopt, problem})) << environment.slamvaleHome;
        // The no-probe check applies only when SLAMVALE_HOME is set. With nothing set, the program
        // folder may be asked about, and the callback answers false.
        if (!environment.slamvaleHome.empty()) {
            EXPECT_FALSE(looked) << environment.slamvaleHome;
        }
    }
}

// The same rule on the real environment: a SLAMVALE_HOME naming a file is
// no folder either.
TEST(ProgramFolderTest, TheProcessEnvironmentIsReadByTheSameRule) {
    // Saves the caller's SLAMVALE_HOME so it can be put back at the end. It is copied into a
    // string because setenv below may change what the returned pointer shows.
    const char* saved = std::getenv("SLAMVALE_HOME");
    const std::string before = saved ? saved : "";
    // A plain file in the temp directory, named with the process ID so concurrent runs do not
    // share it.
    const fs::path file =
        fs::temp_directory_path() / ("slamvale-home-file-" + std::to_string(::getpid()));
    { std::ofstream(file) << "not a folder"; }
    const std::vector<std::pair<std::string, std::string>> cases{
        {file.string(), "The folder SLAMVALE_HOME names, '" + file.string() +
                            "', cannot be used: it is not a folder."},
        {"league", "The folder SLAMVALE_HOME names, 'league', cannot be used: it is not an "
                   "absolute path (give the whole path, starting with '/')."},
        // Not a settings file that cannot be read: the folder itself is wrong.
        {(file / "league").string(), "The folder SLAMVALE_HOME names, '" +
                                         (file / "league").string() +
                                         "', cannot be used: part of its path is a file, not a "
                                         "folder."},
    };
    // Each value is refused for its own reason: the path is a file, it is relative, or a parent in
    // its path is a file.
    for (const auto& [value, problem] : cases) {
        ::setenv("SLAMVALE_HOME", value.c_str(), 1);
        const FolderChoice chosen = findProgramFolder(kProgram);
        EXPECT_FALSE(chosen.folder.has_value()) << value;
        EXPECT_EQ(chosen.problem, problem);
    }
    ::setenv("SLAMVALE_HOME", "/srv/no-such-league", 1);
    EXPECT_EQ(findProgramFolder(kProgram).folder,
              (ProgramFolder{"/srv/no-such-league", FolderSource::Environment}));
    // Restores the variable as found, unsetting it if it was never set, so later tests see the
    // original environment.
    if (saved)
        ::setenv("SLAMVALE_HOME", before.c_str(), 1);
    else
        ::unsetenv("SLAMVALE_HOME");
    fs::remove(file);
}

// The shipped folder is share/<program> under the parent of the program's folder. So /usr/games
// and /usr/bin give the same place, and any prefix above usr is kept.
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
