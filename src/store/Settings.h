#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace slamvale::store {

inline constexpr std::string_view kSettingsFileName = "slamvale.ini";
inline constexpr std::string_view kPasswordSection = "[Database]";
inline constexpr std::string_view kPasswordKey = "Password";
inline constexpr std::string_view kDefaultDatabasePassword = "Qm7RvXe2LpW9sDk3YbN";

// The database password from slamvale.ini in the given folder, or the default
// when there is no such file or its [Database] section has no Password line.
//
// The password is exactly what follows the first "=" of the first Password
// line of [Database], up to the end of that line (a CR before the line end is
// not part of it): no quoting, escaping or trimming, so any password can be
// written as it is. The game, slamvale-sim and slamvale-newdb all read it here.
//
// Throws StoreError (BadSettings), with a message that never holds the
// password, when slamvale.ini is not a regular file, cannot be read, or sets
// an empty password: a file the player wrote that does not say what he meant
// is reported rather than replaced by the built-in password.
//
// The value is a secret: pass it to the store and nowhere else.
std::string databasePassword(const std::filesystem::path& programDir);

// The same reading of the text of a settings file; `file` names it in messages.
std::string passwordFromSettingsText(std::string_view text, const std::filesystem::path& file);

// The whole text of a settings file, read with the same care as the password
// (a regular file only, size-capped); nothing when there is no file. Throws
// StoreError (BadSettings) as databasePassword does.
std::optional<std::string> settingsFileText(const std::filesystem::path& file);

} // namespace slamvale::store
