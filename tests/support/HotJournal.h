#pragma once

// Leaves a database as a program killed in the middle of a change leaves it:
// the file half-changed and its journal beside it ("hot"), for the next
// opening to roll back.

#include "store/Database.h"

#include <filesystem>
#include <string>

namespace slamvale::test {

inline void leaveHotJournal(const std::filesystem::path& file, const std::string& password) {
    namespace fs = std::filesystem;
    const fs::path journal = file.string() + "-journal";
    const fs::path fileCopy = file.string() + ".cut";
    const fs::path journalCopy = file.string() + ".cut-journal";
    {
        auto db = store::Database::open(file, password);
        // A tiny cache makes the change spill into the file before any commit.
        db.execute("PRAGMA cache_size = 2");
        db.execute("BEGIN IMMEDIATE");
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO Moves (MoveName) SELECT 'Spill ' || i FROM n");
        fs::copy_file(file, fileCopy);
        fs::copy_file(journal, journalCopy);
        db.execute("ROLLBACK");
    }
    fs::rename(fileCopy, file);
    fs::rename(journalCopy, journal);
}

} // namespace slamvale::test
