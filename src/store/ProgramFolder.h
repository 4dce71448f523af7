#pragma once

// Where a player's data lives: data.mdb, slamvale.ini, the media folders and
// the logs. The three programs ask the same question and get the same answer.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace slamvale::store {

// Which rule picked the folder.
enum class FolderSource {
    Environment,   // $SLAMVALE_HOME
    BesideProgram, // the executable's own folder, which holds data.mdb (a build, a play.sh folder)
    PlayFolder,    // ~/Slamvale, laid out by play.sh, which holds data.mdb
    PerUser,       // $XDG_DATA_HOME/slamvale, or ~/.local/share/slamvale
};

// The environment as the rule reads it; an empty value counts as unset.
struct FolderEnvironment {
    std::string slamvaleHome; // SLAMVALE_HOME
    std::string xdgDataHome;  // XDG_DATA_HOME
    std::string home;         // HOME
};

struct ProgramFolder {
    std::filesystem::path path;
    FolderSource source = FolderSource::PerUser;

    friend bool operator==(const ProgramFolder&, const ProgramFolder&) = default;
};

// The folder the rule chose, or one sentence saying why there is none.
struct FolderChoice {
    std::optional<ProgramFolder> folder;
    std::string problem;

    friend bool operator==(const FolderChoice&, const FolderChoice&) = default;
};

inline constexpr std::string_view kPlayFolderName = "Slamvale";
inline constexpr std::string_view kPerUserFolderName = "slamvale";

// The rule, in this order:
//   1. SLAMVALE_HOME, which must be an absolute path (a value such as
//      "~/Slamvale" would otherwise make a folder named "~" wherever the
//      program was started, and each program would find a different one);
//   2. the executable's folder, when it holds data.mdb;
//   3. ~/Slamvale, when it holds data.mdb;
//   4. $XDG_DATA_HOME/slamvale when XDG_DATA_HOME is an absolute path (the
//      base-directory rules ignore a relative one), else ~/.local/share/slamvale.
// `holdsDatabase` answers whether a folder holds data.mdb. No folder, with
// the reason, for a relative SLAMVALE_HOME and when no rule applies (no
// SLAMVALE_HOME, no HOME and no usable XDG_DATA_HOME).
FolderChoice
chooseProgramFolder(const FolderEnvironment& environment, const std::filesystem::path& programDir,
                    const std::function<bool(const std::filesystem::path&)>& holdsDatabase);

// The folder of the running executable.
std::filesystem::path executableFolder();

// The environment of this process.
FolderEnvironment processEnvironment();

// chooseProgramFolder on this process's environment and the real file
// system, for an executable in `programDir`; a SLAMVALE_HOME that names
// something other than a folder is refused too. Every program of the game
// asks this, so that all of them agree on the folder or on why there is none.
FolderChoice findProgramFolder(const std::filesystem::path& programDir);

// What the package ships beside the programs: <prefix>/share/slamvale for
// programs in <prefix>/games or <prefix>/bin.
std::filesystem::path shippedDataFolder(const std::filesystem::path& programDir);

// The starter pictures and sounds in the shipped data, laid out as the media
// folders of a program folder.
std::filesystem::path shippedStarterMedia(const std::filesystem::path& programDir);

// One line for --help: where data lives.
std::string programFolderHelp();

} // namespace slamvale::store
