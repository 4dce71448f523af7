#pragma once

#include "newdb/Roster.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::newdb {

// Makes `target` a new database with the schema and the roster, keyed with
// the password. The file is built under a temporary name in the same folder
// and only then put in place, so a failure leaves nothing half-made. Throws
// StoreError (AlreadyExists) when anything lies at `target`, which is then
// left untouched; other failures throw StoreError or RosterError.
void createNewDatabase(const std::filesystem::path& target, const std::string& password,
                       const Roster& roster);

// Removes the hidden temporary files (and their journals) that runs killed
// while building a database left in `folder`. Files of runs still going are
// left alone. createNewDatabase does this first.
void removeStaleTempFiles(const std::filesystem::path& folder);

// The entries of `folder` named `<prefix><pid>-...` whose run has ended: what
// a killed run left behind. Entries of runs still going are not listed.
std::vector<std::filesystem::path> leftByEndedRuns(const std::filesystem::path& folder,
                                                   std::string_view prefix);

} // namespace slamvale::newdb
