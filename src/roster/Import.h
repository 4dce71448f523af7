#pragma once

#include "roster/Zip.h"
#include "store/Database.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::roster {

// What happens to a wrestler, belt or announcer of the pack whose name the
// roster already holds (the move library's names are not unique: a move is
// skipped only when the very same move is there). Brands are merged by name.
enum class OnClash { Skip, Replace, Rename };

struct ImportOptions {
    bool dryRun = false;
    OnClash onClash = OnClash::Skip;
    UnpackLimits limits;
};

struct ImportChange {
    enum Kind { Added, Replaced, Renamed, Skipped };
    Kind kind;
    std::string what; // "wrestler", "belt", ..., "file"
    std::string name;
    std::string newName; // Renamed: the name it got
    std::string why;     // Skipped: the reason
};

// What an import did, kept as the lines it prints (some 40 bytes a change:
// a large pack makes tens of thousands of them).
class ImportReport {
public:
    bool dryRun = false;

    void add(const ImportChange& change);
    int count(ImportChange::Kind kind) const;
    // One line per change, then a line of totals.
    std::vector<std::string> lines() const;
    // The same lines, one at a time.
    void forEachLine(const std::function<void(std::string_view)>& visit) const;
    std::string totals() const;

private:
    std::string text_; // every change's line, each ending in a newline
    std::array<int, 4> counts_{};
};

// Called with the steps done and the steps in all, as the import goes.
using ImportProgress = std::function<void(std::size_t done, std::size_t total)>;

// Finishes what imports that were killed left in `programDir`: the files of
// rows they committed are put in place, the rest of their unpacked files go.
// Every real import does this first.
void finishInterruptedImports(store::Database& db, const std::filesystem::path& programDir);

// Merges the pack at `packFile` into the roster of `db`, its pictures and
// themes into the media folders of `programDir`. Everything is checked before
// anything changes: a bad pack throws PackError and leaves the store and the
// folders as they were. The rows are written in one transaction; the files go
// in under names that are free (an identical file already there is used as it
// is) once it has committed. A dry run reads and checks all of it and writes
// nothing, not even the unpacked files.
ImportReport importPack(store::Database& db, const std::filesystem::path& programDir,
                        const std::filesystem::path& packFile, const ImportOptions& options,
                        const ImportProgress& progress = {});

} // namespace slamvale::roster
