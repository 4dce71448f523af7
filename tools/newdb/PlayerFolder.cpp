#include "newdb/PlayerFolder.h"

#include "newdb/NewDatabase.h"
#include "store/Settings.h"
#include "store/Startup.h"
#include "store/StoreError.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

namespace slamvale::newdb {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempFolderPrefix = ".slamvale-new-";

[[noreturn]] void fail(const fs::path& folder, const std::string& cause) {
    throw PlayerFolderError("Slamvale could not make its data folder " + folder.string() + ": " +
                            cause);
}

std::string withPeriod(std::string text) {
    if (!text.empty() && text.back() != '.')
        text += '.';
    return text;
}

// What runs killed while making a folder left beside it.
void removeStaleTempFolders(const fs::path& parent) {
    for (const auto& path : newdb::leftByEndedRuns(parent, kTempFolderPrefix)) {
        std::error_code ignored;
        if (fs::is_directory(path, ignored))
            fs::remove_all(path, ignored);
    }
}

// Removes the folder being built unless told the work is done.
class TempFolder {
public:
    explicit TempFolder(const fs::path& parent, const fs::path& target) {
        std::string pattern =
            (parent / (std::string(kTempFolderPrefix) + std::to_string(::getpid()) + "-XXXXXX"))
                .string();
        if (!::mkdtemp(pattern.data()))
            fail(target, withPeriod(std::generic_category().message(errno)));
        path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        if (path_.empty())
            return;
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    void release() { path_.clear(); }

private:
    fs::path path_;
};

// Copies one file under a hidden name and renames it, so that the name only
// ever stands for a whole file.
void copyWhole(const fs::path& from, const fs::path& to) {
    const fs::path part =
        to.parent_path() / ("." + to.filename().string() + ".part-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::rename(part, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        throw fs::filesystem_error("cannot copy " + from.filename().string(), from, to, ec);
    }
}

// The starter media, wherever the folder does not already have a file of that name.
void copyMissingMedia(const fs::path& media, const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(media, ec))
        return;
    for (auto it = fs::recursive_directory_iterator(media);
         it != fs::recursive_directory_iterator(); ++it) {
        const fs::path to = folder / fs::relative(it->path(), media);
        if (it->is_directory()) {
            fs::create_directories(to);
        } else if (it->is_regular_file() && !fs::exists(fs::symlink_status(to))) {
            copyWhole(it->path(), to);
        }
    }
}

// Each starter media folder the program folder lacks altogether, built under
// a hidden name and renamed into place, so that two starts never leave a half
// copy. A folder the player has, even an emptied one, is left as it is.
void layOutMissingMediaFolders(const fs::path& folder, const fs::path& starterMedia) {
    std::error_code ec;
    if (!fs::is_directory(starterMedia, ec))
        return;
    removeStaleTempFolders(folder);
    for (const auto& entry : fs::directory_iterator(starterMedia)) {
        if (!entry.is_directory())
            continue;
        const fs::path to = folder / entry.path().filename();
        if (fs::exists(fs::symlink_status(to, ec)))
            continue;
        TempFolder temp(folder, to);
        copyMissingMedia(entry.path(), temp.path());
        fs::rename(temp.path(), to, ec);
        // Another start laid it out meanwhile: its copy serves as well.
        if (ec && !fs::is_directory(to))
            throw fs::filesystem_error("cannot lay out " + to.filename().string(), to, ec);
        if (!ec)
            temp.release();
    }
}

void fill(const fs::path& folder, const fs::path& starterMedia, const Roster& roster) {
    // Read first: a slamvale.ini that does not say what the player meant
    // stops everything before a file is written.
    const std::string password = store::databasePassword(folder);
    copyMissingMedia(starterMedia, folder);
    fs::create_directories(folder / "logs");
    createNewDatabase(store::databaseFile(folder), password, roster);
}

} // namespace

void makePrivateFolders(const fs::path& folder, std::error_code& ec) {
    ec.clear();
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) == 0)
            continue;
        const int error = errno;
        if (error == EEXIST && fs::is_directory(made, ec))
            continue;
        ec = std::error_code(error == EEXIST ? ENOTDIR : error, std::generic_category());
        return;
    }
}

// Backups of a roster that is no longer there: a new starter roster must not
// quietly take its place, the game offers to put a backup back instead.
bool holdsBackups(const fs::path& folder) {
    std::error_code ec;
    const fs::path backups = folder / "backups";
    if (!fs::is_directory(fs::symlink_status(backups, ec)))
        return false;
    for (fs::directory_iterator it(backups, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".mdb" && it->is_regular_file(ec))
            return true;
    }
    return false;
}

FolderPrepared preparePlayerFolder(const fs::path& folder, const fs::path& starterMedia,
                                   const Roster& roster) {
    std::error_code ec;
    try {
        if (fs::exists(store::databaseFile(folder), ec)) {
            // Whoever made the roster (slamvale-newdb, a copy from elsewhere),
            // the pictures and sounds it needs come with the first start. The
            // roster is there and playable without them, so a folder that
            // cannot take them (read-only, full) does not stop the game.
            try {
                layOutMissingMediaFolders(folder, starterMedia);
            } catch (const std::exception&) {
            }
            return FolderPrepared::AlreadyThere;
        }
        if (fs::exists(fs::symlink_status(folder, ec))) {
            if (!fs::is_directory(folder, ec))
                fail(folder, "something that is not a folder has that name.");
            if (holdsBackups(folder)) {
                try {
                    layOutMissingMediaFolders(folder, starterMedia);
                } catch (const std::exception&) {
                }
                return FolderPrepared::BackupsOnly;
            }
            try {
                fill(folder, starterMedia, roster);
            } catch (const store::StoreError& error) {
                // A second start filled the same folder first: use its roster.
                if (error.kind() == store::StoreErrorKind::AlreadyExists &&
                    fs::is_regular_file(store::databaseFile(folder), ec))
                    return FolderPrepared::AlreadyThere;
                throw;
            }
            return FolderPrepared::Completed;
        }

        const fs::path parent = folder.parent_path().empty() ? fs::path(".") : folder.parent_path();
        // The base-directory rules ask for 0700 on the folders they make
        // (~/.local, ~/.local/share): nobody else need look inside.
        makePrivateFolders(parent, ec);
        if (ec)
            throw fs::filesystem_error("cannot make the folder", parent, ec);
        removeStaleTempFolders(parent);
        TempFolder temp(parent, folder);
        fill(temp.path(), starterMedia, roster);
        fs::rename(temp.path(), folder, ec);
        if (ec) {
            // Another start of the game may have made it meanwhile.
            if (fs::exists(store::databaseFile(folder)))
                return FolderPrepared::AlreadyThere;
            fail(folder, withPeriod(ec.message()));
        }
        temp.release();
        return FolderPrepared::Made;
    } catch (const PlayerFolderError&) {
        throw;
    } catch (const store::StoreError& error) {
        fail(folder, error.what());
    } catch (const fs::filesystem_error& error) {
        fail(folder, withPeriod(error.code().message()) + " (" + error.path1().string() + ")");
    } catch (const std::exception& error) {
        fail(folder, withPeriod(error.what()));
    }
}

} // namespace slamvale::newdb
