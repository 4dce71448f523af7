/*
 * Decides which folder holds the player's data. chooseProgramFolder applies the ordered rule to a
 * given environment and a given test for data.mdb, so it can run without the real system.
 * findProgramFolder feeds it this process's environment and a file-system check, then looks at a
 * SLAMVALE_HOME folder with stat. The result holds either a folder with the rule that chose it or
 * a sentence for the player. The shipped-data helpers derive their paths from the executable's
 * folder.
 */
#include "store/ProgramFolder.h"

#include "store/Startup.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace slamvale::store {

namespace fs = std::filesystem;

namespace {

std::string badHome(const std::string& value, const std::string& why) {
    return "The folder SLAMVALE_HOME names, '" + value + "', cannot be used: " + why;
}

} // namespace

FolderChoice chooseProgramFolder(const FolderEnvironment& environment, const fs::path& programDir,
                                 const std::function<bool(const fs::path&)>& holdsDatabase) {
    // SLAMVALE_HOME wins without any test for data.mdb; here only a relative value is refused.
    if (!environment.slamvaleHome.empty()) {
        const fs::path home(environment.slamvaleHome);
        if (!home.is_absolute())
            return {std::nullopt, badHome(environment.slamvaleHome,
                                          "it is not an absolute path (give the whole path, "
                                          "starting with '/').")};
        return {ProgramFolder{home, FolderSource::Environment}, {}};
    }
    // An empty programDir skips this step.
    if (!programDir.empty() && holdsDatabase(programDir))
        return {ProgramFolder{programDir, FolderSource::BesideProgram}, {}};
    const bool haveHome = !environment.home.empty();
    if (haveHome) {
        const fs::path playFolder = fs::path(environment.home) / kPlayFolderName;
        if (holdsDatabase(playFolder))
            return {ProgramFolder{playFolder, FolderSource::PlayFolder}, {}};
    }
    // An empty or relative XDG_DATA_HOME is not absolute and falls through to HOME; an absolute
    // one is used even when HOME is unset.
    const fs::path xdg(environment.xdgDataHome);
    if (xdg.is_absolute())
        return {ProgramFolder{xdg / kPerUserFolderName, FolderSource::PerUser}, {}};
    if (haveHome)
        return {ProgramFolder{fs::path(environment.home) / ".local" / "share" / kPerUserFolderName,
                              FolderSource::PerUser},
                {}};
    return {std::nullopt, "Slamvale cannot tell where to keep your data: neither HOME nor "
                          "SLAMVALE_HOME is set."};
}

fs::path executableFolder() {
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running executable. When it cannot be read the
    // current folder is used, and an empty path when that fails too.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        return self.parent_path();
    return fs::current_path(ec);
}

FolderEnvironment processEnvironment() {
    const auto read = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {read("SLAMVALE_HOME"), read("XDG_DATA_HOME"), read("HOME")};
}

FolderChoice findProgramFolder(const fs::path& programDir) {
    const FolderEnvironment environment = processEnvironment();
    // A folder holds the database when data.mdb exists in it; an error while checking counts as
    // not there.
    FolderChoice choice = chooseProgramFolder(environment, programDir, [](const fs::path& folder) {
        std::error_code ec;
        return fs::exists(folder / kDatabaseFileName, ec);
    });
    if (choice.folder && choice.folder->source == FolderSource::Environment) {
        // Only a folder that is not there yet may be made; a path through a
        // file, or one the player may not look into, is a bad folder, not a
        // settings file that cannot be read.
        struct stat info {};
        // errno is read straight after stat, before another call can change it. ENOENT, a path
        // that is not there yet, passes.
        if (::stat(choice.folder->path.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return {std::nullopt, badHome(environment.slamvaleHome, "it is not a folder.")};
        } else if (errno == ENOTDIR) {
            return {std::nullopt,
                    badHome(environment.slamvaleHome, "part of its path is a file, not a folder.")};
        } else if (errno != ENOENT) {
            return {std::nullopt, badHome(environment.slamvaleHome,
                                          std::string("it cannot be looked into (") +
                                              std::strerror(errno) + ").")};
        }
    }
    return choice;
}

fs::path shippedDataFolder(const fs::path& programDir) {
    // Example: /usr/games gives /usr/games/../share/slamvale, which normalises to
    // /usr/share/slamvale.
    return (programDir / ".." / "share" / kPerUserFolderName).lexically_normal();
}

fs::path shippedStarterMedia(const fs::path& programDir) {
    return shippedDataFolder(programDir) / "starter-media";
}

std::string programFolderHelp() {
    return "Where data lives: the roster (data.mdb), slamvale.ini, the pictures, the music and\n"
           "the match logs are kept in one folder: $SLAMVALE_HOME if it is set (it must be an\n"
           "absolute path); else the program's own folder when it holds data.mdb; else\n"
           "~/Slamvale when it holds data.mdb (made by play.sh); else $XDG_DATA_HOME/slamvale,\n"
           "by default ~/.local/share/slamvale. Without any of these (no HOME) the program\n"
           "stops and says so.\n";
}

} // namespace slamvale::store
