#include "newdb/NewDatabase.h"

#include "store/Schema.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

namespace slamvale::newdb {

namespace {

using store::StoreError;
using store::StoreErrorKind;

StoreError alreadyThere(const std::filesystem::path& target) {
    return StoreError(StoreErrorKind::AlreadyExists,
                      target.string() + " already exists; it was left unchanged.");
}

// Removes the half-made file and its journal unless told the work is done.
class TempFile {
public:
    explicit TempFile(std::filesystem::path path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        std::filesystem::remove(path_.string() + "-journal", ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

constexpr std::string_view kTempPrefix = ".slamvale-newdb-";

// A fresh name beside the target that nobody else is using. It carries the
// process ID, so that a later run can tell a file left by a killed run from
// one that another run is still building.
std::filesystem::path reserveTempName(const std::filesystem::path& folder) {
    std::string pattern =
        (folder / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        throw StoreError(StoreErrorKind::CreateFailed,
                         "Cannot write in the folder " + folder.string() + ": " +
                             std::generic_category().message(errno) + ".");
    }
    ::close(fd);
    // The database refuses to be made over a file, so give it the name free.
    std::filesystem::remove(pattern);
    return pattern;
}

// Puts the finished file in place without ever replacing one that appeared
// meanwhile: a hard link fails when the name is taken, where a rename would not.
void moveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        return;
    }
    if (errno == EEXIST) {
        throw alreadyThere(to);
    }
    // Some file systems have no hard links; fall back to a checked rename.
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
        throw alreadyThere(to);
    }
    std::filesystem::rename(from, to, ec);
    if (ec) {
        throw StoreError(StoreErrorKind::CreateFailed, "Cannot put the new database at " +
                                                           to.string() + ": " + ec.message() + ".");
    }
}

} // namespace

std::vector<std::filesystem::path> leftByEndedRuns(const std::filesystem::path& folder,
                                                   std::string_view prefix) {
    // The run that made an entry, from its name; nothing for a name that is not ours.
    const auto ownerOf = [prefix](const std::string& name) -> std::optional<pid_t> {
        if (!name.starts_with(prefix))
            return std::nullopt;
        const std::string rest = name.substr(prefix.size());
        const auto dash = rest.find('-');
        if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789") != dash)
            return std::nullopt;
        try {
            return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    std::vector<std::filesystem::path> left;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const auto owner = ownerOf(entry.path().filename().string());
        if (!owner || *owner == ::getpid())
            continue;
        // Only a run that has ended leaves its entries to us.
        if (::kill(*owner, 0) == 0 || errno != ESRCH)
            continue;
        left.push_back(entry.path());
    }
    return left;
}

void removeStaleTempFiles(const std::filesystem::path& folder) {
    for (const auto& path : leftByEndedRuns(folder, kTempPrefix)) {
        std::error_code ignored;
        if (std::filesystem::is_regular_file(path, ignored))
            std::filesystem::remove(path, ignored);
    }
}

void createNewDatabase(const std::filesystem::path& target, const std::string& password,
                       const Roster& roster) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
        throw alreadyThere(target);
    }
    const auto folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
        throw StoreError(StoreErrorKind::CreateFailed,
                         "The folder " + folder.string() + " does not exist.");
    }

    removeStaleTempFiles(folder);
    TempFile temp(reserveTempName(folder));
    {
        auto db = store::Database::create(temp.path(), password);
        store::createSchema(db);
        writeRoster(db, roster);
    } // closed, so every page is on disk before the file gets its name
    moveIntoPlace(temp.path(), target);
}

} // namespace slamvale::newdb
