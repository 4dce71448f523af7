// A roster pack as `slamvale-roster import --dry-run` and the game's import
// read it: the zip is opened and checked, roster.json read through it, every
// media file it names looked for. A bad pack is refused with a PackError and
// nothing else; the dry run leaves the program folder as it was.

#include "FuzzFolder.h"

#include "newdb/NewDatabase.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "roster/Import.h"
#include "roster/PackError.h"
#include "store/Database.h"
#include "store/Settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace slamvale;

// A program folder with the starter roster and empty media folders, made
// once: a dry run never changes it.
struct Program {
    Program() : folder(fuzz::FuzzFolder::path() / "program") {
        fs::create_directories(folder);
        for (const char* media : {"wrestlers", "belts", "announcers", "music"}) {
            fs::create_directories(folder / media);
        }
        newdb::createNewDatabase(folder / "data.mdb", password,
                                 newdb::parseRoster(newdb::starterRosterJson()));
        db.emplace(store::Database::open(folder / "data.mdb", password));
    }

    const std::string password{store::kDefaultDatabasePassword};
    fs::path folder;
    std::optional<store::Database> db;
};

std::size_t entriesIn(const fs::path& folder) {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::recursive_directory_iterator(folder)) {
        ++count;
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Program program;
    static const std::size_t entriesBefore = entriesIn(program.folder);

    const fs::path pack = fuzz::FuzzFolder::write("pack.zip", data, size);
    roster::ImportOptions options;
    options.dryRun = true;
    try {
        roster::importPack(*program.db, program.folder, pack, options);
    } catch (const roster::PackError&) {
        // refused with a message: what a bad pack gets
    }
    if (entriesIn(program.folder) != entriesBefore) {
        std::fputs("a dry run left something in the program folder\n", stderr);
        std::abort();
    }
    return 0;
}
