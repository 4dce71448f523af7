#pragma once

// What the main menu does with the store and the program folder each time it
// loads: the database check, the one-time opening and the media folders.

#include "store/Database.h"
#include "store/Queries.h" // lowestBrandId

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::store {

inline constexpr std::string_view kDatabaseFileName = "data.mdb";

inline constexpr std::string_view kMissingDatabaseMessage =
    "The database for Slamvale is not in the same directory as the game or does not have the "
    "correct name. Please make sure that the database is in the same directory as Slamvale and "
    "is named 'data.mdb'.";

// The media folders, in the order the check visits them.
inline constexpr std::array<std::string_view, 6> kMediaFolders{"wrestlers",  "belts",  "logs",
                                                               "announcers", "sounds", "music"};

std::filesystem::path databaseFile(const std::filesystem::path& programDir);

// True when data.mdb lies in the program folder (the check made at every load).
bool databaseExists(const std::filesystem::path& programDir);

// Opens data.mdb of the program folder. A missing file throws StoreError
// (MissingFile) with kMissingDatabaseMessage; every other failure throws with
// a message that names the file and its likely cause. A file that does not
// open is never created, repaired or written.
Database openStore(const std::filesystem::path& programDir, const std::string& password,
                   PageCheck check = PageCheck::Full);

struct DirCheckResult {
    std::vector<std::string> created;    // made by this check
    std::vector<std::string> present;    // already there (left as they were)
    std::optional<std::string> failedAt; // the folder whose creation failed; later ones unchecked
};

// Makes each missing media folder. A failure stops the check silently.
DirCheckResult checkDirs(const std::filesystem::path& programDir);

// The file `fileName` of a media folder. Names from the store are bare file
// names; one that is empty, carries a path separator or is "." / ".." yields
// nothing, so callers treat it like a missing file.
std::optional<std::filesystem::path> mediaFile(const std::filesystem::path& programDir,
                                               std::string_view folder, std::string_view fileName);

// The one store connection of a run, and the store's share of every load of
// the main menu.
class DbConnection {
public:
    struct MenuLoad {
        bool openedNow = false;         // first load of the run: set the run's defaults
        std::int16_t lowestBrandId = 0; // Get_BrandID
        DirCheckResult folders;         // Check_Dirs
    };

    // In order: the database check (throws StoreError MissingFile with
    // kMissingDatabaseMessage), the opening on the first load only (throws
    // StoreError when the file does not open), the lowest brand ID and the
    // media folders. The password is asked for only when the store opens.
    MenuLoad onMainMenuLoad(const std::filesystem::path& programDir,
                            const std::function<std::string()>& password);

    bool isOpen() const { return db_.has_value(); }
    // The open connection; throws StoreError when it has not been opened.
    Database& database();

private:
    std::optional<Database> db_;
};

} // namespace slamvale::store
