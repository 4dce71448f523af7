#pragma once

#include "newdb/Roster.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace slamvale::newdb {

// A program folder that could not be made; the message names the folder and
// the cause, and never holds a password.
class PlayerFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class FolderPrepared {
    AlreadyThere, // it held data.mdb: nothing was touched
    Made,         // it did not exist and was made whole
    Completed,    // it existed without data.mdb (perhaps with slamvale.ini): filled in
};

// Makes `folder` ready for a first start: a new data.mdb with the roster, the
// starter media copied from `starterMedia` (laid out as the media folders;
// skipped when that folder is missing) and an empty logs/.
//
// A folder that does not exist is built under a hidden name beside it and
// renamed into place, so a run killed half-way leaves no half-made folder (the
// next run clears what it left). In a folder that exists, files already there
// are never replaced, and data.mdb, keyed with the password of its
// slamvale.ini if there is one, comes last. A folder holding data.mdb is left
// as it is. Throws PlayerFolderError.
FolderPrepared preparePlayerFolder(const std::filesystem::path& folder,
                                   const std::filesystem::path& starterMedia, const Roster& roster);

} // namespace slamvale::newdb
