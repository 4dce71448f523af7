#pragma once

// Copies of data.mdb kept in the program folder's backups/ folder, made with
// SQLite's online backup and keyed like the roster itself. The game takes one
// before its first write of each run; an import and a restore take one first.

#include "store/Database.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace slamvale::roster {

inline constexpr const char* kBackupFolder = "backups";
inline constexpr std::size_t kBackupsKept = 10;

// The time a backup is named after; tests give a fixed one.
using Clock = std::function<std::time_t()>;
std::time_t systemClock();

std::filesystem::path backupFolder(const std::filesystem::path& programDir);

// "data-YYYYMMDD-HHMMSS.mdb" for the local time `when`.
std::string backupFileName(std::time_t when);

// Copies the open roster into backups/ under the name for now (with "-2",
// "-3", ... when a backup of that second is already there), then removes the
// oldest backups beyond kBackupsKept, never the file `keep`. The copy is
// written under a hidden name and renamed only when whole. Returns its path;
// throws StoreError with a message for the player when it cannot be made.
std::filesystem::path makeBackup(store::Database& db, const std::string& password,
                                 const std::filesystem::path& programDir, const Clock& clock,
                                 const std::filesystem::path& keep = {});

// The backups in the folder, oldest first (the order of their names' times).
std::vector<std::filesystem::path> backupFiles(const std::filesystem::path& programDir);

// Keeps the newest `count` backups and removes the others, except `keep`.
void pruneBackups(const std::filesystem::path& programDir, std::size_t count,
                  const std::filesystem::path& keep = {});

struct BackupSummary {
    std::filesystem::path file;
    std::optional<int> wrestlers; // nothing when the file does not open
    std::optional<int> belts;
    std::string problem; // why it does not open
};

// Every backup, oldest first, with its counts (each opened read-only).
std::vector<BackupSummary> listBackups(const std::filesystem::path& programDir,
                                       const std::string& password);

// Puts the backup `file` in place of the roster `db`: the file is opened and
// checked first (a damaged one, or one keyed with another password, is
// refused and nothing changes), then the current roster is backed up, then the
// content is replaced in one write. Returns the backup of the current roster.
std::filesystem::path restoreBackup(store::Database& db, const std::string& password,
                                    const std::filesystem::path& programDir,
                                    const std::filesystem::path& file, const Clock& clock);

// Arranges for `db` to be backed up just before its first write. A backup that
// fails is told through `report` once, and the write goes on regardless.
void backUpBeforeFirstWrite(store::Database& db, std::string password,
                            std::filesystem::path programDir, Clock clock,
                            std::function<void(const std::string&)> report);

} // namespace slamvale::roster
