#include "roster/Backups.h"

#include "store/Queries.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <tuple>

namespace slamvale::roster {

namespace fs = std::filesystem;

namespace {

// The time and the same-second number a backup's name holds, or nothing when
// the name is not one of ours.
std::optional<std::tuple<std::string, int>> backupKey(const std::string& name) {
    // data-YYYYMMDD-HHMMSS[-N].mdb
    constexpr std::size_t kStampEnd = 5 + 8 + 1 + 6;
    if (name.size() < kStampEnd + 4 || name.rfind("data-", 0) != 0 || name[13] != '-' ||
        !name.ends_with(".mdb")) {
        return std::nullopt;
    }
    for (std::size_t i = 5; i < kStampEnd; ++i) {
        if (i != 13 && (name[i] < '0' || name[i] > '9')) {
            return std::nullopt;
        }
    }
    const std::string rest = name.substr(kStampEnd, name.size() - kStampEnd - 4);
    int sequence = 1;
    if (!rest.empty()) {
        if (rest.size() < 2 || rest.size() > 6 || rest[0] != '-' ||
            !std::all_of(rest.begin() + 1, rest.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        sequence = std::stoi(rest.substr(1));
    }
    return std::tuple{name.substr(5, 15), sequence};
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return !b.empty() && fs::equivalent(a, b, ec);
}

int countRows(store::Database& db, const char* sql) {
    store::Statement statement(db, sql);
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

} // namespace

std::time_t systemClock() {
    return std::time(nullptr);
}

fs::path backupFolder(const fs::path& programDir) {
    return programDir / kBackupFolder;
}

std::string backupFileName(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[40];
    std::strftime(name, sizeof name, "data-%Y%m%d-%H%M%S.mdb", &local);
    return name;
}

std::vector<fs::path> backupFiles(const fs::path& programDir) {
    std::vector<std::pair<std::tuple<std::string, int>, fs::path>> found;
    std::error_code ec;
    for (fs::directory_iterator it(backupFolder(programDir), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        if (auto key = backupKey(it->path().filename().string())) {
            found.emplace_back(std::move(*key), it->path());
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& entry : found) {
        files.push_back(std::move(entry.second));
    }
    return files;
}

void pruneBackups(const fs::path& programDir, std::size_t count, const fs::path& keep) {
    auto files = backupFiles(programDir);
    std::size_t excess = files.size() > count ? files.size() - count : 0;
    for (const auto& file : files) {
        if (excess == 0) {
            break;
        }
        if (sameFile(file, keep)) {
            continue;
        }
        std::error_code ec;
        fs::remove(file, ec);
        --excess;
    }
}

fs::path makeBackup(store::Database& db, const std::string& password, const fs::path& programDir,
                    const Clock& clock, const fs::path& keep) {
    const fs::path folder = backupFolder(programDir);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        throw store::StoreError(store::StoreErrorKind::CreateFailed,
                                "The backup folder '" + folder.string() +
                                    "' could not be made: " + ec.message());
    }
    const std::string name = backupFileName(clock());
    const std::string stem = name.substr(0, name.size() - 4);
    fs::path target = folder / name;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = folder / (stem + "-" + std::to_string(n) + ".mdb");
    }
    const fs::path partial =
        folder / ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".part");
    fs::remove(partial, ec);
    db.backupTo(partial, password);
    fs::rename(partial, target, ec);
    if (ec) {
        fs::remove(partial, ec);
        throw store::StoreError(store::StoreErrorKind::CreateFailed,
                                "The backup '" + target.string() +
                                    "' could not be put in place: " + ec.message());
    }
    pruneBackups(programDir, kBackupsKept, keep.empty() ? target : keep);
    return target;
}

std::vector<BackupSummary> listBackups(const fs::path& programDir, const std::string& password) {
    std::vector<BackupSummary> list;
    for (const auto& file : backupFiles(programDir)) {
        BackupSummary summary{file, std::nullopt, std::nullopt, {}};
        try {
            auto db = store::Database::open(file, password, store::OpenMode::ReadOnly,
                                            store::PageCheck::Deferred);
            summary.wrestlers = countRows(db, "SELECT count(*) FROM Wrestlers");
            summary.belts = countRows(db, "SELECT count(*) FROM Belts");
        } catch (const store::StoreError& error) {
            summary.problem = error.what();
        }
        list.push_back(std::move(summary));
    }
    return list;
}

fs::path restoreBackup(store::Database& db, const std::string& password, const fs::path& programDir,
                       const fs::path& file, const Clock& clock) {
    // Full page check: a damaged backup must never replace a sound roster.
    auto source = store::Database::open(file, password, store::OpenMode::ReadOnly);
    const fs::path current = makeBackup(db, password, programDir, clock, file);
    db.replaceContentWith(source);
    return current;
}

void backUpBeforeFirstWrite(store::Database& db, std::string password, fs::path programDir,
                            Clock clock, std::function<void(const std::string&)> report) {
    db.setBeforeFirstWrite([password = std::move(password), programDir = std::move(programDir),
                            clock = std::move(clock),
                            report = std::move(report)](store::Database& target) {
        try {
            makeBackup(target, password, programDir, clock);
        } catch (const std::exception& error) {
            if (report) {
                report(std::string(error.what()) +
                       " The game goes on; your roster is not backed up this time.");
            }
        }
    });
}

} // namespace slamvale::roster
