#pragma once

#include "newdb/Roster.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace slamvale::newdb {

// A program folder that could not be made; the message names the folder and
// the cause, and never holds a password.
class PlayerFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FolderPrepared {
    AlreadyThere, // it held data.mdb: only starter media folders it lacked were laid out
    Made,         // it did not exist and was made whole
    Completed,    // it existed without data.mdb (perhaps with slamvale.ini): filled in
    BackupsOnly,  // it held backups of a roster that is gone: no new roster is made, the
                  // game offers to put a backup back (only missing media are laid out)
};

// Makes `folder` ready for a first start: a new data.mdb with the roster, the
// starter media copied from `starterMedia` (laid out as the media folders;
// skipped when that folder is missing) and an empty logs/.
//
// A folder that does not exist is built under a hidden name beside it and
// renamed into place, so a run killed half-way leaves no half-made folder (the
// next run clears what it left). In a folder that exists, files already there
// are never replaced, and data.mdb, keyed with the password of its
// slamvale.ini if there is one, comes last; when another start puts a data.mdb
// there first, that one is used. A folder holding data.mdb keeps everything it
// has and gets only the starter media folders it lacks altogether. Folders
// made on the way are private (0700). Throws PlayerFolderError.
FolderPrepared preparePlayerFolder(const std::filesystem::path& folder,
                                   const std::filesystem::path& starterMedia, const Roster& roster);

// Makes `folder` and every missing folder above it, each readable by its
// owner only (0700), as the base-directory rules ask. Folders that exist keep
// their modes.
void makePrivateFolders(const std::filesystem::path& folder, std::error_code& ec);

} // namespace slamvale::newdb
