#pragma once

#include "store/Database.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace slamvale::roster {

struct ExportSummary {
    int wrestlers = 0;
    int brands = 0;
    int belts = 0;
    int announcers = 0;
    int moves = 0;
    int files = 0;                    // pictures and themes packed
    std::vector<std::string> missing; // "wrestlers/x.jpg" named but not found
    // Named, and there, but no file a pack can carry: "wrestlers/x.jpg (a folder)".
    std::vector<std::string> notFiles;
    // Rows a pack cannot carry, each with why ("wrestler 3 (Ann): ..."), and
    // rows the game cannot use at all: the rest of the roster is exported.
    std::vector<std::string> leftOut;
};

// Where a pack may go. A pack is never written over the roster, its journal,
// the settings file, a backup, a folder, or any file of the program folder
// that is not a pack; the checks see through links. Throws PackError saying
// why; otherwise tells whether a file is there that the pack would replace.
enum class ExportTarget { Free, Replaces };
ExportTarget checkExportTarget(const std::filesystem::path& programDir,
                               const std::filesystem::path& target);

// The target exists and the caller did not say it may be replaced.
class TargetExists : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the roster of `db` (media from `programDir`) as a pack at `target`,
// whole or not at all. With `only` non-empty: just those wrestlers (names
// matched ignoring case) and the brands they belong to. A row a pack cannot
// carry (and a row that needs it: a brand's wrestlers, a holder's belt) is
// left out and named in the summary. Throws PackError when a name of `only`
// is not in the roster or `target` is a place no pack may go (checkExportTarget);
// TargetExists when a file is there and `replace` is false;
// std::runtime_error when the file cannot be written.
ExportSummary exportPack(store::Database& db, const std::filesystem::path& programDir,
                         const std::filesystem::path& target,
                         const std::vector<std::string>& only = {},
                         const std::function<void(double)>& progress = {}, bool replace = false);

} // namespace slamvale::roster
