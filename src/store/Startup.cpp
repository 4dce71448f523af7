/*
 * Locates data.mdb and the media folders inside the program folder and holds the run's one store
 * connection. DbConnection keeps the Database in an optional that stays empty until onMainMenuLoad
 * first opens it through openStore; after that, database() hands it out. Every menu load repeats
 * the existence check and checkDirs, even once the store is open.
 */
#include "store/Startup.h"

#include <system_error>

namespace slamvale::store {

std::filesystem::path databaseFile(const std::filesystem::path& programDir) {
    return programDir / kDatabaseFileName;
}

bool databaseExists(const std::filesystem::path& programDir) {
    std::error_code ec;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // is treated as missing.
    return std::filesystem::exists(databaseFile(programDir), ec);
}

Database openStore(const std::filesystem::path& programDir, const std::string& password,
                   PageCheck check) {
    if (!databaseExists(programDir)) {
        throw StoreError(StoreErrorKind::MissingFile, std::string(kMissingDatabaseMessage));
    }
    return Database::open(databaseFile(programDir), password, OpenMode::ReadWrite, check);
}

DirCheckResult checkDirs(const std::filesystem::path& programDir) {
    DirCheckResult result;
    for (const auto folder : kMediaFolders) {
        const auto path = programDir / folder;
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec)) {
            result.present.emplace_back(folder);
            continue;
        }
        // create_directory also returns false when something of that name already exists, so the
        // test below tells that case apart from a real failure.
        if (std::filesystem::create_directory(path, ec)) {
            result.created.emplace_back(folder);
            continue;
        }
        // Something of that name is already there: not ours to touch, and no
        // reason to stop checking the others.
        if (ec == std::errc::file_exists || (!ec && std::filesystem::exists(path))) {
            result.present.emplace_back(folder);
            continue;
        }
        // Folders after this one land in neither list: if "belts" fails, "logs" through "music"
        // are never visited.
        result.failedAt = std::string(folder);
        break;
    }
    return result;
}

DbConnection::MenuLoad DbConnection::onMainMenuLoad(const std::filesystem::path& programDir,
                                                    const std::function<std::string()>& password) {
    MenuLoad load;
    if (!databaseExists(programDir)) {
        throw StoreError(StoreErrorKind::MissingFile, std::string(kMissingDatabaseMessage));
    }
    // If openStore throws, db_ stays empty, so the next load tries again and asks for the password
    // again.
    if (!db_) {
        db_.emplace(openStore(programDir, password()));
        load.openedNow = true;
    }
    load.lowestBrandId = lowestBrandId(*db_);
    load.folders = checkDirs(programDir);
    return load;
}

Database& DbConnection::database() {
    if (!db_) {
        throw StoreError(StoreErrorKind::QueryFailed, "The database has not been opened yet.");
    }
    return *db_;
}

std::optional<std::filesystem::path> mediaFile(const std::filesystem::path& programDir,
                                               std::string_view folder, std::string_view fileName) {
    // Separators, NUL and the dot names are refused, so a stored name cannot point outside its
    // folder.
    if (fileName.empty() || fileName == "." || fileName == ".." ||
        fileName.find_first_of("/\\") != std::string_view::npos ||
        fileName.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    return programDir / folder / fileName;
}

} // namespace slamvale::store
