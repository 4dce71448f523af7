/*
 * Makes, lists, prunes and restores copies of the roster database kept in a backups folder beside
 * it. Making one takes two steps. prepareBackup digests the content and either reuses the newest
 * listed backup with the same digest or writes a hidden partial copy named after this process.
 * finishBackup links that copy into place under a free time-stamped name, records it in the
 * made-list, drops older twins and prunes. Pruning removes only files that list names and that
 * still have their recorded size. Restores open the backup read-only before anything else, then
 * either replace the content in place or, when the roster will not open, copy the backup beside it
 * and move the broken file aside.
 */
#include "roster/Backups.h"

#include "store/AtomicFile.h"
#include "store/Queries.h"
#include "store/Startup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <tuple>

namespace slamvale::roster {

namespace fs = std::filesystem;

namespace {

// makerOf strips this suffix as five characters, so the two must stay in step.
constexpr const char* kPartSuffix = ".part";

// The time and the same-second number a backup's name holds, or nothing when
// the name is not one of ours.
std::optional<std::tuple<std::string, int>> backupKey(const std::string& name) {
    // data-YYYYMMDD-HHMMSS[-N].mdb
    constexpr std::size_t kStampEnd = 5 + 8 + 1 + 6;
    // kStampEnd is 20, the index just past the seconds, so with ".mdb" the shortest name has 24
    // characters; index 13 is the dash between date and time.
    if (name.size() < kStampEnd + 4 || name.rfind("data-", 0) != 0 || name[13] != '-' ||
        !name.ends_with(".mdb")) {
        return std::nullopt;
    }
    // Positions 5 to 19 must all be digits except the dash at 13.
    for (std::size_t i = 5; i < kStampEnd; ++i) {
        if (i != 13 && (name[i] < '0' || name[i] > '9')) {
            return std::nullopt;
        }
    }
    // What lies between the seconds and ".mdb": empty for the first backup of a second, "-N" for a
    // later one named by freeName.
    const std::string rest = name.substr(kStampEnd, name.size() - kStampEnd - 4);
    int sequence = 1;
    if (!rest.empty()) {
        // A dash and one to five digits, so stoi below can neither throw nor overflow an int.
        if (rest.size() < 2 || rest.size() > 6 || rest[0] != '-' ||
            !std::all_of(rest.begin() + 1, rest.end(),
                         [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        // A bare name counts as 1, so "-2", "-3" and so on sort after it, and "-10" after "-9",
        // because the number is compared as an int.
        sequence = std::stoi(rest.substr(1));
    }
    // The stamp "YYYYMMDD-HHMMSS" has fixed-width digits, so as a string it sorts in time order;
    // the tuple adds the sequence as a tie-break.
    return std::tuple{name.substr(5, 15), sequence};
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // False on an empty path or any error, so an empty keep never matches a file.
    return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

int countRows(store::Database& db, const char* sql) {
    store::Statement statement(db, sql);
    // No row yields 0 rather than an error.
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

std::string inQuotes(const fs::path& file) {
    return "'" + file.string() + "'";
}

std::string systemReason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// backups/ as a folder of our own: a link there (to anywhere) is never
// followed, neither to write backups nor to remove any.
bool isOwnFolder(const fs::path& folder) {
    std::error_code ec;
    // symlink_status, not status: a link to a folder is not counted as a directory here.
    return fs::is_directory(fs::symlink_status(folder, ec));
}

// Throws CreateFailed when the place holds a link or a file, and creates only the last level, so
// programDir itself must already exist.
fs::path ownFolderMadeIfMissing(const fs::path& programDir) {
    const fs::path folder = backupFolder(programDir);
    std::error_code ec;
    const auto status = fs::symlink_status(folder, ec);
    if (fs::is_symlink(status)) {
        throw store::StoreError(store::StoreErrorKind::CreateFailed,
                                "The backup folder " + inQuotes(folder) +
                                    " is a link to another place; Slamvale keeps backups only in "
                                    "a folder of its own there, so none was made. Please put a "
                                    "folder in place of the link.");
    }
    if (fs::exists(status) && !fs::is_directory(status)) {
        throw store::StoreError(store::StoreErrorKind::CreateFailed,
                                "The backup folder " + inQuotes(folder) +
                                    " could not be made: a file of that name lies there.");
    }
    if (!fs::exists(status)) {
        fs::create_directory(folder, ec);
        if (ec) {
            throw store::StoreError(store::StoreErrorKind::CreateFailed,
                                    "The backup folder " + inQuotes(folder) +
                                        " could not be made: " + ec.message() + ".");
        }
    }
    return folder;
}

// ---- The list of the backups made here, oldest first.

struct MadeEntry {
    // Always a name that passes backupKey, so it cannot hold a slash or point outside the folder.
    std::string name;
    // The file's size when it was made; stillAsMade compares against it.
    std::uintmax_t size = 0;
    // contentDigest of the roster the copy was made from.
    std::uint64_t digest = 0;
};

fs::path madeListFile(const fs::path& folder) {
    return folder / kMadeList;
}

std::vector<MadeEntry> readMadeList(const fs::path& folder) {
    std::vector<MadeEntry> entries;
    std::error_code ec;
    // A missing list, or one that is a link, reads as empty, which prunes nothing.
    if (!fs::is_regular_file(fs::symlink_status(madeListFile(folder), ec)))
        return entries;
    std::ifstream in(madeListFile(folder));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        MadeEntry entry;
        // Lines that fail to parse or that name no backup file are dropped; each line gets its own
        // stream, so std::hex does not carry over to the next line.
        if (fields >> entry.name >> entry.size >> std::hex >> entry.digest && backupKey(entry.name))
            entries.push_back(entry);
    }
    return entries;
}

void writeMadeList(const fs::path& folder, const std::vector<MadeEntry>& entries) {
    std::ostringstream out;
    for (const auto& entry : entries)
        out << entry.name << ' ' << entry.size << ' ' << std::hex << entry.digest << std::dec
            << '\n';
    try {
        // Written whole or not at all, so a crash never leaves half a list.
        store::writeFileAtomically(madeListFile(folder), out.str());
    } catch (const store::FileWriteError&) {
        // Without the list nothing is pruned: more backups, never fewer.
    }
}

// The entry's file is still the one made here: a regular file of that size.
bool stillAsMade(const fs::path& folder, const MadeEntry& entry) {
    std::error_code ec;
    const fs::path file = folder / entry.name;
    // A replacement of exactly the same size still passes this check.
    return fs::is_regular_file(fs::symlink_status(file, ec)) && fs::file_size(file, ec) == entry.size;
}

void removeQuietly(const fs::path& file) {
    std::error_code ec;
    fs::remove(file, ec);
    // The journal is removed too, so no stray journal is left with no file beside it.
    fs::remove(fs::path(file.string() + "-journal"), ec);
}

// The process a hidden partial copy's name carries, when its name is one of ours.
std::optional<pid_t> makerOf(std::string name) {
    if (name.empty() || name[0] != '.')
        return std::nullopt;
    if (name.ends_with("-journal"))
        name.resize(name.size() - 8);
    if (!name.ends_with(kPartSuffix))
        return std::nullopt;
    name.resize(name.size() - 5);
    const auto dot = name.rfind('.');
    // At most ten digits after the last dot, within the range of stol.
    if (dot == std::string::npos || dot + 1 == name.size() || name.size() - dot > 11)
        return std::nullopt;
    const std::string digits = name.substr(dot + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
}

void removeLeftoversIn(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    std::vector<fs::path> gone;
    // Paths are gathered first and removed afterwards, so removal never disturbs the directory
    // walk.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        const auto maker = makerOf(name);
        // This process's own copy and anything that is not a regular file are left alone.
        if (!maker || *maker == ::getpid() || !it->is_regular_file(ec))
            continue;
        // A run still under way keeps its copy.
        if (*maker > 0 && ::kill(*maker, 0) == 0)
            continue;
        gone.push_back(it->path());
    }
    for (const auto& file : gone)
        fs::remove(file, ec);
}

std::string partName(const std::string& stem) {
    // The process id in the name keeps two runs from sharing a partial copy and lets makerOf tell
    // whose it is.
    return "." + stem + "." + std::to_string(::getpid()) + kPartSuffix;
}

// Puts a whole copy in place under a name nothing lies at yet; link() never
// replaces a file, rename() would.
void putInPlace(const fs::path& part, const fs::path& target) {
    // Fails with EEXIST when the target is taken. The partial copy is removed only after the link
    // succeeds, so the copy always lies under at least one name.
    if (::link(part.c_str(), target.c_str()) != 0) {
        const int error = errno;
        throw store::StoreError(store::StoreErrorKind::CreateFailed,
                                "The file " + inQuotes(target) +
                                    " could not be put in place: " + systemReason(error) + ".");
    }
    std::error_code ec;
    fs::remove(part, ec);
}

// Tries stem+suffix, then stem-2, stem-3 and so on, returning the first name at which nothing
// lies, not even a dangling link.
fs::path freeName(const fs::path& folder, const std::string& stem, const std::string& suffix) {
    std::error_code ec;
    fs::path target = folder / (stem + suffix);
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = folder / (stem + "-" + std::to_string(n) + suffix);
    return target;
}

// Holds the roster for a restore: refused while the game has it open (the
// game keeps a shared lock on it for as long as it runs).
class ExclusiveUse {
public:
    explicit ExclusiveUse(const fs::path& roster) {
        std::error_code ec;
        if (!fs::is_regular_file(fs::status(roster, ec)))
            return;
        // When the file is missing or will not open, no lock is held and nothing is thrown; a held
        // lock lasts until the destructor closes the descriptor.
        fd_ = ::open(roster.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return;
        // Non-blocking, so a shared lock held by the game makes this fail at once instead of
        // waiting.
        if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd_);
            fd_ = -1;
            throw store::StoreError(
                store::StoreErrorKind::Locked,
                "Slamvale is running with the roster " + inQuotes(roster) +
                    " open, so nothing was restored: the game would go on writing what it had "
                    "read before. Quit the game and restore then, or restore from inside the "
                    "game in its Share the Roster window.");
        }
    }
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;
    ~ExclusiveUse() {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    int fd_ = -1;
};

void refuseTheRosterItself(const fs::path& programDir, const fs::path& file) {
    if (sameFile(file, store::databaseFile(programDir))) {
        throw store::StoreError(store::StoreErrorKind::InvalidValue,
                                "The file " + inQuotes(file) +
                                    " is the roster itself, not a backup of it; nothing was "
                                    "restored.");
    }
}

// Gives "<roster name>.broken-YYYYMMDD-HHMMSS" in local time; freeName adds "-2" and so on when
// that name is taken.
std::string brokenStem(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string(store::kDatabaseFileName) + ".broken-" + stamp;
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
    // At most 24 characters, which fits in the 40-byte buffer.
    std::strftime(name, sizeof name, "data-%Y%m%d-%H%M%S.mdb", &local);
    return name;
}

// Returns nothing when backups/ is missing or is a link.
std::vector<fs::path> backupFiles(const fs::path& programDir) {
    std::vector<std::pair<std::tuple<std::string, int>, fs::path>> found;
    const fs::path folder = backupFolder(programDir);
    if (!isOwnFolder(folder))
        return {};
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // is_regular_file follows links, so links are refused separately.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) {
            continue;
        }
        if (auto key = backupKey(it->path().filename().string())) {
            found.emplace_back(std::move(*key), it->path());
        }
    }
    // Pairs sort by key first, so the result is oldest first.
    std::sort(found.begin(), found.end());
    std::vector<fs::path> files;
    for (auto& entry : found) {
        files.push_back(std::move(entry.second));
    }
    return files;
}

// Removes the oldest listed backups until count remain, but never keep. With count 10, 12 listed
// and keep second oldest: the oldest and the third oldest go.
void pruneBackups(const fs::path& programDir, std::size_t count, const fs::path& keep) {
    const fs::path folder = backupFolder(programDir);
    if (!isOwnFolder(folder))
        return;
    auto made = readMadeList(folder);
    // Entries whose file is gone or was replaced are forgotten; such a file is
    // not ours to remove.
    std::erase_if(made, [&](const MadeEntry& entry) { return !stillAsMade(folder, entry); });
    std::size_t excess = made.size() > count ? made.size() - count : 0;
    std::vector<MadeEntry> kept;
    for (const auto& entry : made) {
        // Sparing keep does not use up the excess, so the next older entry goes in its place.
        if (excess > 0 && !sameFile(folder / entry.name, keep)) {
            removeQuietly(folder / entry.name);
            --excess;
            continue;
        }
        kept.push_back(entry);
    }
    // Entries that were forgotten or removed leave the list, so no name is removed twice.
    writeMadeList(folder, kept);
}

// Partial backups start ".data-"; partial restores beside the roster start with a dot, the
// roster's name and a dot.
void removeLeftovers(const fs::path& programDir) {
    const fs::path folder = backupFolder(programDir);
    if (isOwnFolder(folder))
        removeLeftoversIn(folder, ".data-");
    removeLeftoversIn(programDir, "." + std::string(store::kDatabaseFileName) + ".");
}

std::uint64_t contentDigest(store::Database& db) {
    // The FNV-1a 64-bit offset basis and prime; the digest serves only to spot a state that is
    // already backed up.
    std::uint64_t hash = 14695981039346656037ull;
    const auto feed = [&hash](std::string_view bytes) {
        for (const unsigned char c : bytes) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        // The length too, so that "ab","c" and "a","bc" differ.
        const std::string length = std::to_string(bytes.size()) + ";";
        for (const unsigned char c : length) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
    };
    std::vector<std::string> tables;
    {
        // Schema rows come in a fixed order, so the same schema always feeds the same bytes.
        store::Statement schema(
            db, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
        while (schema.step()) {
            feed(schema.textView(0));
            feed(schema.textView(1));
            feed(schema.textView(2));
            if (schema.textView(0) == "table")
                tables.push_back(schema.text(1));
        }
    }
    for (const auto& table : tables) {
        std::string name;
        for (const char c : table)
            name += c == '"' ? std::string("\"\"") : std::string(1, c);
        store::Statement rows(db, "SELECT * FROM \"" + name + "\" ORDER BY rowid");
        while (rows.step()) {
            for (int column = 0; column < rows.columnCount(); ++column) {
                // The column type is fed too, so values of different types that show the same text
                // differ.
                feed(std::to_string(rows.columnType(column)));
                feed(rows.textView(column));
            }
        }
    }
    return hash;
}

// Has no effect on the backups list itself; only finishBackup or discardBackup completes or
// removes what this leaves.
PendingBackup prepareBackup(store::Database& db, const std::string& password,
                            const fs::path& programDir, const Clock& clock) {
    const fs::path folder = ownFolderMadeIfMissing(programDir);
    removeLeftovers(programDir);
    PendingBackup pending;
    pending.digest = contentDigest(db);
    const auto made = readMadeList(folder);
    // Newest first, skipping entries whose file is gone or changed; the loop stops at the first
    // intact one whether or not it matches.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        if (!stillAsMade(folder, *it))
            continue;
        // Only the newest counts: an older copy of this state is replaced
        // by the new one when that is put in place.
        if (it->digest == pending.digest)
            pending.existing = folder / it->name;
        break;
    }
    if (!pending.existing.empty())
        return pending;
    const std::string name = backupFileName(clock());
    // The name minus ".mdb", for example "data-YYYYMMDD-HHMMSS".
    pending.stem = name.substr(0, name.size() - 4);
    pending.part = folder / partName(pending.stem);
    // Clears a stale copy under this process's own name before writing.
    removeQuietly(pending.part);
    db.backupTo(pending.part, password);
    return pending;
}

// Returns an empty path when nothing is pending, as after a finish or a discard.
fs::path finishBackup(PendingBackup& pending, const fs::path& programDir, const fs::path& keep) {
    if (!pending.existing.empty())
        return pending.existing;
    if (pending.part.empty())
        return {};
    const fs::path folder = backupFolder(programDir);
    std::error_code ec;
    // Measured now, because the partial copy is removed once it is linked.
    const auto size = fs::file_size(pending.part, ec);
    fs::path target;
    // Up to four tries while a name is taken between freeName and link; any other failure discards
    // the copy and rethrows.
    for (int attempt = 0;; ++attempt) {
        target = freeName(folder, pending.stem, ".mdb");
        try {
            putInPlace(pending.part, target);
            break;
        } catch (const store::StoreError&) {
            // Another run took the name a moment ago: take the next one.
            if (attempt < 3 && fs::exists(fs::symlink_status(target, ec)))
                continue;
            discardBackup(pending);
            throw;
        }
    }
    // Cleared so that a later discard cannot remove anything and a second finish returns an empty
    // path.
    pending.part.clear();
    auto made = readMadeList(folder);
    std::vector<MadeEntry> kept;
    for (const auto& entry : made) {
        // One copy of a state is enough; the new one stands for an older twin.
        if (entry.digest == pending.digest && stillAsMade(folder, entry) &&
            !sameFile(folder / entry.name, keep)) {
            removeQuietly(folder / entry.name);
            continue;
        }
        kept.push_back(entry);
    }
    // Added last, which keeps the list oldest first.
    kept.push_back(MadeEntry{target.filename().string(), size, pending.digest});
    writeMadeList(folder, kept);
    // When no keep is given, the new backup is spared, so pruning never removes what was just
    // made.
    pruneBackups(programDir, kBackupsKept, keep.empty() ? target : keep);
    return target;
}

void discardBackup(PendingBackup& pending) {
    if (!pending.part.empty())
        removeQuietly(pending.part);
    pending.part.clear();
}

fs::path makeBackup(store::Database& db, const std::string& password, const fs::path& programDir,
                    const Clock& clock, const fs::path& keep) {
    auto pending = prepareBackup(db, password, programDir, clock);
    if (pending.existing.empty()) {
        // Kept whatever happens next, so make sure the newest stays.
        return finishBackup(pending, programDir, keep);
    }
    return pending.existing;
}

// Failures are recorded rather than thrown; the row counts stay empty for a backup that did not
// open.
std::vector<BackupSummary> listBackups(const fs::path& programDir, const std::string& password) {
    std::vector<BackupSummary> list;
    for (const auto& file : backupFiles(programDir)) {
        BackupSummary summary{file, std::nullopt, std::nullopt, {}, false};
        try {
            // Every page read: a backup is listed as sound only when it is.
            auto db = store::Database::open(file, password, store::OpenMode::ReadOnly,
                                            store::PageCheck::Full);
            summary.wrestlers = countRows(db, "SELECT count(*) FROM Wrestlers");
            summary.belts = countRows(db, "SELECT count(*) FROM Belts");
        } catch (const store::StoreError& error) {
            summary.problem = error.what();
            summary.damaged = error.kind() == store::StoreErrorKind::Damaged;
        }
        list.push_back(std::move(summary));
    }
    return list;
}

fs::path resolveBackup(const fs::path& programDir, const std::string& name) {
    std::error_code ec;
    // A name with a slash is a path anywhere, and links there are followed; a bare name must be a
    // regular file inside backups/ itself.
    if (name.find('/') != std::string::npos) {
        const fs::path file = name;
        if (!fs::is_regular_file(fs::status(file, ec)))
            throw store::StoreError(store::StoreErrorKind::MissingFile,
                                    "There is no backup file " + inQuotes(file) + ".");
        return file;
    }
    const fs::path folder = backupFolder(programDir);
    const fs::path file = folder / name;
    if (name.empty() || name == "." || name == ".." || !isOwnFolder(folder) ||
        !fs::is_regular_file(fs::symlink_status(file, ec))) {
        throw store::StoreError(store::StoreErrorKind::MissingFile,
                                "There is no backup named " + inQuotes(fs::path(name)) + " in " +
                                    inQuotes(folder) +
                                    ". 'slamvale-roster backups' lists them; give a path with a "
                                    "slash (./" + name + ") for a file elsewhere.");
    }
    return file;
}

fs::path restoreBackup(store::Database& db, const std::string& password, const fs::path& programDir,
                       const fs::path& file, const Clock& clock) {
    // The backup is opened before anything is written, so a bad backup throws with the roster
    // untouched; keep=file spares it from pruning.
    refuseTheRosterItself(programDir, file);
    // Full page check: a damaged backup must never replace a sound roster.
    auto source = store::Database::open(file, password, store::OpenMode::ReadOnly);
    const fs::path current = makeBackup(db, password, programDir, clock, file);
    db.replaceContentWith(source);
    return current;
}

// Order matters: leftovers are cleared, the backup is opened, the exclusive lock is taken, and
// only then is the roster read.
RestoreOutcome restoreRoster(const fs::path& programDir, const std::string& password,
                             const fs::path& file, const Clock& clock) {
    refuseTheRosterItself(programDir, file);
    removeLeftovers(programDir);
    // Full page check: a damaged backup must never replace anything.
    auto source = store::Database::open(file, password, store::OpenMode::ReadOnly);
    const fs::path roster = store::databaseFile(programDir);
    const ExclusiveUse held(roster);

    RestoreOutcome outcome;
    // Looked at without writing first: opening to write would roll an
    // unfinished change into a file that may be broken, or drop its journal.
    bool sound = false;
    try {
        store::Database::open(roster, password, store::OpenMode::ReadOnly);
        sound = true;
    } catch (const store::StoreError& error) {
        // An unfinished change is kept with its file, whole, rather than
        // finished here: the backup is what the player asked for.
        if (!restoreRepairs(error.kind()) && error.kind() != store::StoreErrorKind::Unfinished)
            throw;
    }
    if (sound) {
        auto current = store::Database::open(roster, password, store::OpenMode::ReadWrite);
        outcome.previous = makeBackup(current, password, programDir, clock, file);
        current.replaceContentWith(source);
        return outcome;
    }

    // The roster does not open: the backup is copied whole beside it first,
    // then the broken file (and any journal of it) is put aside, never removed.
    const fs::path part = programDir / ("." + std::string(store::kDatabaseFileName) + "." +
                                        std::to_string(::getpid()) + kPartSuffix);
    removeQuietly(part);
    source.backupTo(part, password);
    std::error_code ec;
    // A missing roster has nothing to set aside, and setAside stays empty.
    if (fs::exists(fs::symlink_status(roster, ec))) {
        outcome.setAside = freeName(programDir, brokenStem(clock()), "");
        fs::rename(roster, outcome.setAside, ec);
        // When the rename fails the roster is untouched and the copy is removed.
        if (ec) {
            removeQuietly(part);
            throw store::StoreError(store::StoreErrorKind::CreateFailed,
                                    "The roster " + inQuotes(roster) + " could not be put aside as " +
                                        inQuotes(outcome.setAside) + ": " + ec.message() +
                                        ". Nothing was restored.");
        }
        const fs::path journal = roster.string() + "-journal";
        // A journal that will not move is left where it is; the error is not reported.
        if (fs::exists(fs::symlink_status(journal, ec)))
            fs::rename(journal, outcome.setAside.string() + "-journal", ec);
    }
    try {
        // link fails if anything has appeared at the roster's path since it was moved aside.
        putInPlace(part, roster);
    } catch (const store::StoreError& error) {
        removeQuietly(part);
        throw store::StoreError(error.kind(), std::string(error.what()) +
                                                  " The roster that did not open is kept as " +
                                                  inQuotes(outcome.setAside) + ".");
    }
    return outcome;
}

void backUpBeforeFirstWrite(store::Database& db, std::string password, fs::path programDir,
                            Clock clock, std::function<void(const std::string&)> report) {
    // Each value is moved into the hook, so the hook holds its own copies for as long as the
    // database keeps it.
    db.setBeforeFirstWrite([password = std::move(password), programDir = std::move(programDir),
                            clock = std::move(clock),
                            report = std::move(report)](store::Database& target) {
        // Failures are reported and swallowed, so the write itself always goes on.
        const auto tell = [report](const std::exception& error) {
            if (report) {
                report(std::string(error.what()) +
                       " The game goes on; your roster is not backed up this time.");
            }
        };
        try {
            // Shared, so the work-end callback, which outlives this call, holds the same pending
            // copy.
            auto pending = std::make_shared<PendingBackup>(
                prepareBackup(target, password, programDir, clock));
            // Put in place only when the write commits: writes that are rolled
            // back leave the backups as they were.
            target.whenWorkEnds([pending, programDir, tell](bool committed) {
                if (!committed) {
                    discardBackup(*pending);
                    return;
                }
                try {
                    finishBackup(*pending, programDir);
                } catch (const std::exception& error) {
                    tell(error);
                }
            });
        } catch (const std::exception& error) {
            tell(error);
        }
    });
}

// The kinds of failure a restore repairs: the file is there but is no roster
// the game can use, or it is missing.
bool restoreRepairs(store::StoreErrorKind kind) {
    // Unfinished is not among these; restoreRoster tests it on its own.
    switch (kind) {
    case store::StoreErrorKind::MissingFile:
    case store::StoreErrorKind::Unreadable:
    case store::StoreErrorKind::NotADatabase:
    case store::StoreErrorKind::Damaged:
    case store::StoreErrorKind::WrongSchema:
        return true;
    default:
        return false;
    }
}

} // namespace slamvale::roster
