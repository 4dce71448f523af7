/*
 * Finds the database password in the settings file of the program folder. databasePassword builds
 * the file's path, and readSettingsFile returns the file's bytes, or nothing when there is no
 * file. passwordFromSettingsText then scans those bytes line by line for the Password entry of
 * [Database], and falls back to the built-in password when it finds none. settingsFileText gives
 * other callers the same read, and every failure is thrown through badSettings as a StoreError of
 * kind BadSettings.
 */
#include "store/Settings.h"

#include "store/StoreError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace slamvale::store {

namespace {

// Far more than any settings file needs; a huge file is not read whole.
constexpr off_t kMaxSettingsBytes = 1 << 20;

// Each message begins with the quoted file name, and `why` completes that sentence.
[[noreturn]] void badSettings(const std::filesystem::path& file, const std::string& why) {
    throw StoreError(StoreErrorKind::BadSettings,
                     "The settings file '" + file.string() + "' " + why);
}

// Strips only spaces and tabs, from both ends: "[Database] " with a leading tab becomes
// "[Database]", and an all-blank line becomes an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// The file's bytes; nothing when there is no file. Opened without blocking
// and checked on the open handle, so a FIFO or a device never hangs the game
// and cannot be swapped in between the check and the read.
std::optional<std::string> readSettingsFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file means "use the default"; a file that exists but cannot be opened is
        // reported.
        if (errno == ENOENT)
            return std::nullopt;
        badSettings(file, std::string("cannot be read (") + std::strerror(errno) +
                              "). Please check that it is a file you are allowed to read.");
    }
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        badSettings(file, "is not a file (it may be a folder, a pipe or a device of that name). "
                          "Please remove it, or replace it with a text file.");
    if (info.st_size > kMaxSettingsBytes)
        badSettings(file, "is too large to be a settings file.");
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // Short reads go round the loop again and an interrupted read is retried. A read of zero means
    // the file shrank after fstat, and the resize below drops the unfilled tail.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            badSettings(file, std::string("cannot be read (") + std::strerror(errno) + ").");
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    return text;
}

} // namespace

std::optional<std::string> settingsFileText(const std::filesystem::path& file) {
    return readSettingsFile(file);
}

std::string passwordFromSettingsText(std::string_view text, const std::filesystem::path& file) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3); // the mark some editors put at the start of a UTF-8 file
    bool inDatabase = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);

        const std::string_view bare = trimmed(line);
        // Any bracketed line switches the section, and only an exact, case-sensitive "[Database]"
        // after trimming turns reading on, so "[database]" leaves it off.
        if (bare.starts_with('[')) {
            inDatabase = bare == kPasswordSection;
            continue;
        }
        // The key is trimmed but the value is not: "  Password = abc" matches and yields " abc".
        const auto equals = line.find('=');
        if (!inDatabase || equals == std::string_view::npos ||
            trimmed(line.substr(0, equals)) != kPasswordKey)
            continue;
        const std::string_view password = line.substr(equals + 1);
        // The CR has already been removed, so "Password=" followed by a CR also counts as empty,
        // while "Password= " gives a single space.
        if (password.empty())
            badSettings(file, "sets an empty database password (the line \"Password=\" of "
                              "[Database]). Please write the password right after the \"=\", or "
                              "remove the line to use the built-in password.");
        // The first matching line wins; later Password lines are never looked at.
        return std::string(password);
    }
    // Also reached for empty text, or when no section is [Database].
    return std::string(kDefaultDatabasePassword);
}

std::string databasePassword(const std::filesystem::path& programDir) {
    const auto file = programDir / kSettingsFileName;
    const auto text = readSettingsFile(file);
    if (!text)
        return std::string(kDefaultDatabasePassword);
    return passwordFromSettingsText(*text, file);
}

} // namespace slamvale::store
