#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace slamvale::store {

inline constexpr std::string_view kSettingsFileName = "slamvale.ini";
inline constexpr std::string_view kPasswordKey = "Database/Password";
inline constexpr std::string_view kDefaultDatabasePassword = "Qm7RvXe2LpW9sDk3YbN";

// The database password from slamvale.ini in the given folder, or the default
// when the file, the key or its value is missing. The value is a secret: pass
// it to the store and nowhere else.
std::string databasePassword(const std::filesystem::path& programDir);

} // namespace slamvale::store
