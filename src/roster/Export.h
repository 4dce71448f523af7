#pragma once

#include "store/Database.h"

#include <filesystem>
#include <functional>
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
};

// Writes the roster of `db` (media from `programDir`) as a pack at `target`,
// whole or not at all. With `only` non-empty: just those wrestlers (names
// matched ignoring case) and the brands they belong to. Throws PackError when
// a name of `only` is not in the roster or the roster holds something a pack
// cannot carry; std::runtime_error when the file cannot be written.
ExportSummary exportPack(store::Database& db, const std::filesystem::path& programDir,
                         const std::filesystem::path& target,
                         const std::vector<std::string>& only = {},
                         const std::function<void(double)>& progress = {});

} // namespace slamvale::roster
