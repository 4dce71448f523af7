#pragma once

#include "newdb/Roster.h"

#include <filesystem>
#include <string>

namespace slamvale::newdb {

// Makes `target` a new database with the schema and the roster, keyed with
// the password. The file is built under a temporary name in the same folder
// and only then put in place, so a failure leaves nothing half-made. Throws
// StoreError (AlreadyExists) when anything lies at `target`, which is then
// left untouched; other failures throw StoreError or RosterError.
void createNewDatabase(const std::filesystem::path& target, const std::string& password,
                       const Roster& roster);

} // namespace slamvale::newdb
