#include "store/ProgramFolder.h"

#include "store/Startup.h"

#include <cstdlib>
#include <system_error>

namespace slamvale::store {

namespace fs = std::filesystem;

std::optional<ProgramFolder>
chooseProgramFolder(const FolderEnvironment& environment, const fs::path& programDir,
                    const std::function<bool(const fs::path&)>& holdsDatabase) {
    if (!environment.slamvaleHome.empty())
        return ProgramFolder{fs::path(environment.slamvaleHome), FolderSource::Environment};
    if (!programDir.empty() && holdsDatabase(programDir))
        return ProgramFolder{programDir, FolderSource::BesideProgram};
    const bool haveHome = !environment.home.empty();
    if (haveHome) {
        const fs::path playFolder = fs::path(environment.home) / kPlayFolderName;
        if (holdsDatabase(playFolder))
            return ProgramFolder{playFolder, FolderSource::PlayFolder};
    }
    const fs::path xdg(environment.xdgDataHome);
    if (xdg.is_absolute())
        return ProgramFolder{xdg / kPerUserFolderName, FolderSource::PerUser};
    if (haveHome)
        return ProgramFolder{fs::path(environment.home) / ".local" / "share" / kPerUserFolderName,
                             FolderSource::PerUser};
    return std::nullopt;
}

fs::path executableFolder() {
    std::error_code ec;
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

std::optional<ProgramFolder> findProgramFolder(const fs::path& programDir) {
    FolderEnvironment environment = processEnvironment();
    if (!environment.slamvaleHome.empty()) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(environment.slamvaleHome, ec);
        if (!ec)
            environment.slamvaleHome = absolute.string();
    }
    return chooseProgramFolder(environment, programDir, [](const fs::path& folder) {
        std::error_code ec;
        return fs::exists(folder / kDatabaseFileName, ec);
    });
}

fs::path shippedDataFolder(const fs::path& programDir) {
    return (programDir / ".." / "share" / kPerUserFolderName).lexically_normal();
}

fs::path shippedStarterMedia(const fs::path& programDir) {
    return shippedDataFolder(programDir) / "starter-media";
}

std::string programFolderHelp() {
    return "Where data lives: the roster (data.mdb), slamvale.ini, the pictures, the music and\n"
           "the match logs are kept in one folder: $SLAMVALE_HOME if it is set; else the\n"
           "program's own folder when it holds data.mdb; else ~/Slamvale when it holds\n"
           "data.mdb (made by play.sh); else $XDG_DATA_HOME/slamvale, by default\n"
           "~/.local/share/slamvale.\n";
}

} // namespace slamvale::store
