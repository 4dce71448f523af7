#pragma once

// Copies of data.mdb kept in the program folder's backups/ folder, made with
// SQLite's online backup and keyed like the roster itself. The game takes one
// before its first write of each run that commits; an import and a restore
// take one first. A backup is never made of a state the newest one already
// holds, and only the backups listed as made here (in backups/.made, with
// their sizes) are ever removed, so ten distinct states are kept.

#include "store/Database.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace slamvale::roster {

inline constexpr const char* kBackupFolder = "backups";
inline constexpr const char* kMadeList = ".made";
inline constexpr std::size_t kBackupsKept = 10;

// The time a backup is named after; tests give a fixed one.
using Clock = std::function<std::time_t()>;
std::time_t systemClock();

std::filesystem::path backupFolder(const std::filesystem::path& programDir);

// "data-YYYYMMDD-HHMMSS.mdb" for the local time `when`.
std::string backupFileName(std::time_t when);

// Copies the open roster into backups/ under the name for now (with "-2",
// "-3", ... when a backup of that second is already there), then removes the
// oldest backups made here beyond kBackupsKept, never the file `keep`. When
// the newest backup already holds the roster as it is, no copy is made and
// that one is returned. The copy is written under a hidden name and renamed
// only when whole. Returns its path; throws StoreError with a message for the
// player when it cannot be made.
std::filesystem::path makeBackup(store::Database& db, const std::string& password,
                                 const std::filesystem::path& programDir, const Clock& clock,
                                 const std::filesystem::path& keep = {});

// A copy made but not yet put in place: it becomes a backup once the write it
// was made for commits, and is dropped when that write is rolled back.
struct PendingBackup {
    std::filesystem::path part;     // the hidden copy; empty when none was needed
    std::filesystem::path existing; // the newest backup, when it holds this state
    std::string stem;               // the name the backup will take, without ".mdb"
    std::uint64_t digest = 0;
};
PendingBackup prepareBackup(store::Database& db, const std::string& password,
                            const std::filesystem::path& programDir, const Clock& clock);
std::filesystem::path finishBackup(PendingBackup& pending, const std::filesystem::path& programDir,
                                   const std::filesystem::path& keep = {});
void discardBackup(PendingBackup& pending);

// What the roster holds, as a number: equal for equal content (every table,
// row and value), whatever the file's pages look like.
std::uint64_t contentDigest(store::Database& db);

// The backups in the folder, oldest first (the order of their names' times).
std::vector<std::filesystem::path> backupFiles(const std::filesystem::path& programDir);

// Keeps the newest `count` of the backups made here and removes the other
// ones made here, except `keep`. Files the game did not make are never removed.
void pruneBackups(const std::filesystem::path& programDir, std::size_t count,
                  const std::filesystem::path& keep = {});

// Removes what a run killed half-way left behind: hidden partial copies (and
// their journals) in backups/ and the program folder whose maker is gone.
void removeLeftovers(const std::filesystem::path& programDir);

struct BackupSummary {
    std::filesystem::path file;
    std::optional<int> wrestlers; // nothing when the file does not open
    std::optional<int> belts;
    std::string problem; // why it does not open
    bool damaged = false; // it opens as a database but its pages are not sound
};

// Every backup, oldest first, with its counts (each opened read-only and
// every page checked).
std::vector<BackupSummary> listBackups(const std::filesystem::path& programDir,
                                       const std::string& password);

// The backup a player names: a bare name is looked up in backups/ only; a
// name with a slash is a path. Throws StoreError (MissingFile) when there is
// no such file.
std::filesystem::path resolveBackup(const std::filesystem::path& programDir,
                                    const std::string& name);

// What a restore run from outside the game did.
struct RestoreOutcome {
    std::filesystem::path previous; // the backup of the roster it replaced, when it opened
    std::filesystem::path setAside; // data.mdb.broken-<time>, when it did not open
};

// Restores `file` for a program other than the game: refuses (StoreError
// Locked) while a game has the roster open, and needs only the backup to
// open. A roster that opens is backed up and its content replaced in one
// write; one that does not (damaged, another key, not a file, missing) is put
// aside whole as data.mdb.broken-<time> (with its journal) and the backup is
// copied in its place under a hidden name first.
RestoreOutcome restoreRoster(const std::filesystem::path& programDir, const std::string& password,
                             const std::filesystem::path& file, const Clock& clock);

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

// The kinds of failure a restore repairs: the file is there but is no roster
// the game can use, or it is missing.
bool restoreRepairs(store::StoreErrorKind kind);

} // namespace slamvale::roster
