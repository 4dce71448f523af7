#include "store/Database.h"

#include "store/Encryption.h"
#include "store/NameFolding.h"
#include "store/Schema.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

namespace slamvale::store {

namespace {

// Long enough to ride out a brief lock from another reader, short enough that
// a file held open elsewhere is reported instead of freezing the game.
constexpr int kBusyTimeoutMs = 1500;

std::string quoted(const std::filesystem::path& file) {
    return "'" + file.string() + "'";
}

StoreErrorKind kindOf(int rc) {
    // A read-only connection may not roll back the journal an interrupted
    // write left behind; that is no matter of permissions.
    if (rc == SQLITE_READONLY_ROLLBACK) {
        return StoreErrorKind::Unfinished;
    }
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return StoreErrorKind::NotADatabase;
    case SQLITE_CORRUPT:
        return StoreErrorKind::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreErrorKind::Locked;
    case SQLITE_READONLY:
        return StoreErrorKind::ReadOnly;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
        return StoreErrorKind::Unreadable;
    default:
        return StoreErrorKind::QueryFailed;
    }
}

std::string openMessage(StoreErrorKind kind, const std::filesystem::path& file,
                        const std::string& detail, OpenMode mode = OpenMode::ReadWrite) {
    const std::string name = quoted(file);
    switch (kind) {
    case StoreErrorKind::NotADatabase:
        return "The database file " + name +
               " could not be opened. Either the database password (set in slamvale.ini "
               "beside the game, or the built-in one when that file has none) is not the one "
               "the file was made with, or the file is not a Slamvale database.";
    case StoreErrorKind::Damaged:
        return "The database file " + name +
               " is damaged and cannot be used. Please restore it from a backup or make a new "
               "one with slamvale-newdb.";
    case StoreErrorKind::Locked:
        // Said by the roster tool and the other programs too: no word of
        // starting the game, which may be the program holding the file.
        return "The database file " + name +
               " is in use by another program. Please close that program, then try again.";
    case StoreErrorKind::ReadOnly:
        return "The database file " + name +
               " cannot be written to. Please check that you are allowed to change it (file "
               "permissions or a read-only disk).";
    case StoreErrorKind::Unfinished:
        return "The database file " + name +
               " holds a change that was cut off before it was finished (its journal, " +
               quoted(std::filesystem::path(file.string() + "-journal")) +
               ", lies beside it). Nothing is lost: the next program that opens the file to "
               "write to it (the game, or an import or a restore) puts it right. Once that has "
               "happened, please try again.";
    case StoreErrorKind::Unreadable:
        if (mode == OpenMode::ReadOnly) {
            return "The database file " + name +
                   " cannot be read. Please check that it is a file and that you are allowed "
                   "to read it.";
        }
        return "The database file " + name +
               " cannot be read. Please check that it is a file and that you are allowed to "
               "read and write it.";
    default:
        return "The database file " + name + " could not be opened: " + detail;
    }
}

// Closes a handle that never became a Database.
struct HandleGuard {
    sqlite3* db = nullptr;
    ~HandleGuard() {
        if (db != nullptr) {
            sqlite3_close_v2(db);
        }
    }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

// A key needs the encryption library, which is opened only now.
void requireEncryption(const std::string& password) {
    if (password.empty())
        return;
    const std::string problem = encryptionProblem();
    if (!problem.empty())
        throw StoreError(StoreErrorKind::NoEncryption, problem);
}

void applyKey(sqlite3* db, const std::string& password) {
    if (!password.empty()) {
        sqlite3_key(db, password.data(), static_cast<int>(password.size()));
    }
}

// Reads one value through a raw handle and maps any failure to an open error.
std::string readSingleText(sqlite3* db, const char* sql, const std::filesystem::path& file,
                           OpenMode mode) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    std::string value;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(raw, 0);
            value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        } else {
            rc = sqlite3_extended_errcode(db);
        }
    }
    const std::string detail = sqlite3_errmsg(db);
    sqlite3_finalize(raw);
    if (rc != SQLITE_OK) {
        const auto kind = kindOf(rc);
        throw StoreError(kind, openMessage(kind, file, detail, mode));
    }
    return value;
}

// An encrypted page that fails its check only shows when it is read; read
// them all before the game relies on them rather than in the middle of a match.
void checkAllPages(sqlite3* db, const std::filesystem::path& file, OpenMode mode) {
    const std::string integrity = readSingleText(db, "PRAGMA quick_check", file, mode);
    if (integrity != "ok") {
        throw StoreError(StoreErrorKind::Damaged,
                         openMessage(StoreErrorKind::Damaged, file, integrity));
    }
}

void checkAccess(const std::filesystem::path& file, OpenMode mode) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        throw StoreError(StoreErrorKind::MissingFile,
                         "The database file " + quoted(file) + " does not exist.");
    }
    if (std::filesystem::is_directory(status)) {
        throw StoreError(StoreErrorKind::Unreadable,
                         "The database file " + quoted(file) +
                             " is not a file (it may be a folder of that name).");
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw StoreError(StoreErrorKind::Unreadable,
                         "The database file " + quoted(file) +
                             " is not a file but a pipe, a socket or a device of that name. "
                             "Please remove it and put the database there.");
    }
    if (::access(file.c_str(), R_OK) != 0) {
        throw StoreError(StoreErrorKind::Unreadable,
                         openMessage(StoreErrorKind::Unreadable, file, {}, mode));
    }
    if (mode == OpenMode::ReadWrite && ::access(file.c_str(), W_OK) != 0) {
        throw StoreError(StoreErrorKind::ReadOnly, openMessage(StoreErrorKind::ReadOnly, file, {}));
    }
}

// A pragma or a statement that opens or closes a transaction: none of them
// changes a row by itself.
bool isPragmaOrControl(std::string_view sql) {
    const auto start = sql.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
        return false;
    }
    const auto end = sql.find_first_of(" \t\r\n;", start);
    std::string word(sql.substr(start, end == std::string_view::npos ? end : end - start));
    for (auto& c : word) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    for (const char* control :
         {"PRAGMA", "BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"}) {
        if (word == control) {
            return true;
        }
    }
    return false;
}

// Copies every page of `source` into `target` in one step and reports the
// engine's code; both must be keyed alike.
int copyPages(sqlite3* target, sqlite3* source) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr) {
        return sqlite3_extended_errcode(target);
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE) {
        return stepped;
    }
    return finished;
}

} // namespace

void Database::setBeforeFirstWrite(std::function<void(Database&)> hook) {
    beforeFirstWrite_ = std::move(hook);
}

void Database::whenWorkEnds(std::function<void(bool committed)> done) {
    if (depth_ > 0)
        workEnds_ = std::move(done);
}

namespace {
constexpr const char* kChangedElsewhere =
    "Another program (the roster tool, or a restore of a backup) changed the roster after this "
    "screen read it, so nothing was written: saving now could have put what you see over a "
    "different record. The screen now shows the roster as it is; please make your change again.";
} // namespace

std::int64_t Database::dataVersion() {
    // The engine counts the commits other connections made to the file.
    return std::stoll(readSingleText(db_, "PRAGMA data_version", file_, mode_));
}

void Database::setChangeWatcher(std::function<void(ChangeSeen)> watcher) {
    watcher_ = std::move(watcher);
    if (watcher_)
        knownVersion_ = dataVersion();
    stalePending_ = false;
}

bool Database::checkForOutsideChange() {
    if (!watcher_ || depth_ > 0 || sqlite3_get_autocommit(db_) == 0)
        return false;
    const std::int64_t version = dataVersion();
    if (version == knownVersion_)
        return false;
    knownVersion_ = version;
    ++generation_;
    stalePending_ = true;
    watcher_(ChangeSeen::WhileIdle);
    return true;
}

void Database::changeHandled() {
    stalePending_ = false;
}

std::uint64_t Database::generation() {
    checkForOutsideChange();
    return generation_;
}

void Database::requireGeneration(std::uint64_t seen) {
    if (generation() != seen) {
        ++refusals_;
        throw StoreError(StoreErrorKind::ChangedElsewhere, kChangedElsewhere);
    }
}

void Database::markInUse() {
    if (inUseFd_ >= 0)
        return;
    // A descriptor of our own that stays open as long as the connection does:
    // closing one early would drop the engine's own locks on the file.
    const int fd = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        throw StoreError(StoreErrorKind::Locked,
                         "The database file " + quoted(file_) +
                             " is being restored from a backup by another program. Please wait "
                             "until that has finished and start Slamvale again.");
    }
    inUseFd_ = fd;
}

void Database::beforeWrite() {
    // A transaction begun by hand (not a Transaction) is checked at every write.
    if (depth_ > 0 && workChecked_)
        return;
    if (watcher_) {
        // Inside the work this read takes the file's shared lock and keeps it
        // to the end, so no other program can commit between here and the write.
        const std::int64_t version = dataVersion();
        if (version != knownVersion_) {
            knownVersion_ = version;
            ++generation_;
            stalePending_ = true;
            watcher_(ChangeSeen::WriteRefused);
        }
        if (stalePending_) {
            ++refusals_;
            throw StoreError(StoreErrorKind::ChangedElsewhere, kChangedElsewhere);
        }
    }
    if (depth_ == 0) {
        if (beforeFirstWrite_ && pagesChecked_)
            std::exchange(beforeFirstWrite_, nullptr)(*this);
        return;
    }
    workChecked_ = true;
    // Before the page check has passed a write is refused anyway; the hook
    // waits for one that can happen.
    if (beforeFirstWrite_ && pagesChecked_ && !hookRanInWork_) {
        hookRanInWork_ = true;
        beforeFirstWrite_(*this);
    }
}

void Database::workFinishing(bool committed) {
    if (depth_ != 1)
        return;
    if (committed && hookRanInWork_)
        beforeFirstWrite_ = nullptr;
    if (auto done = std::exchange(workEnds_, nullptr))
        done(committed);
}

void Database::workEnded() {
    if (depth_ > 0 && --depth_ == 0) {
        workChecked_ = false;
        hookRanInWork_ = false;
        workEnds_ = nullptr;
    }
}

void Database::backupTo(const std::filesystem::path& target, const std::string& password) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
        throw StoreError(StoreErrorKind::AlreadyExists,
                         "The file " + quoted(target) + " already exists; it was left unchanged.");
    }
    requireEncryption(password);
    HandleGuard guard;
    int rc = sqlite3_open_v2(target.c_str(), &guard.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(guard.db, 1);
        applyKey(guard.db, password);
        rc = copyPages(guard.db, db_);
    }
    std::string detail = guard.db != nullptr ? sqlite3_errmsg(guard.db) : "out of memory";
    // The engine says "disk I/O error"; the system says which.
    const int systemError = guard.db != nullptr ? sqlite3_system_errno(guard.db) : 0;
    if (systemError != 0)
        detail += " (" + std::error_code(systemError, std::generic_category()).message() + ")";
    if (guard.db != nullptr) {
        rc = rc == SQLITE_OK ? sqlite3_close(guard.release()) : rc;
    }
    if (rc != SQLITE_OK) {
        std::filesystem::remove(target, ec);
        std::filesystem::remove(std::filesystem::path(target.string() + "-journal"), ec);
        throw StoreError(StoreErrorKind::CreateFailed,
                         "The backup " + quoted(target) + " could not be written: " + detail + ".");
    }
}

void Database::replaceContentWith(Database& source) {
    const int rc = copyPages(db_, source.db_);
    if (rc != SQLITE_OK) {
        const auto kind = kindOf(rc);
        throw StoreError(kind == StoreErrorKind::QueryFailed ? StoreErrorKind::CreateFailed : kind,
                         "The database file " + quoted(file_) + " could not be replaced by " +
                             quoted(source.file_) + ": " + sqlite3_errmsg(db_));
    }
    // Every row read before is now another row; to the game it is as if
    // another program had written the file.
    ++generation_;
    if (watcher_) {
        knownVersion_ = dataVersion();
        stalePending_ = true;
        watcher_(ChangeSeen::ReplacedHere);
    }
}

std::string Database::integrityCheck() {
    return readSingleText(db_, "PRAGMA integrity_check", file_, mode_);
}

Database Database::open(const std::filesystem::path& file, const std::string& password,
                        OpenMode mode, PageCheck check) {
    checkAccess(file, mode);
    requireEncryption(password);

    HandleGuard guard;
    // Without SQLITE_OPEN_CREATE a missing file is never made here.
    const int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(file.c_str(), &guard.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string detail = guard.db != nullptr ? sqlite3_errmsg(guard.db) : "";
        const auto kind = kindOf(rc);
        throw StoreError(kind, openMessage(kind, file, detail, mode));
    }
    sqlite3_extended_result_codes(guard.db, 1);
    sqlite3_busy_timeout(guard.db, kBusyTimeoutMs);
    registerNameFolding(guard.db);
    applyKey(guard.db, password);

    // The first read is where a wrong key shows itself.
    readSingleText(guard.db, "SELECT count(*) FROM sqlite_master", file, mode);
    // Every page read from the file is decrypted and checked; a cache that holds
    // a long title history (100,000 reigns take about 6 MB) lets the second
    // look at it skip that work. Pages are held only as they are read.
    readSingleText(guard.db, "PRAGMA cache_size = -24576", file, mode);
    if (check == PageCheck::Full) {
        checkAllPages(guard.db, file, mode);
    } else {
        // Nothing may be written before the pages are known to be sound.
        readSingleText(guard.db, "PRAGMA query_only = 1", file, mode);
    }
    // SQLite falls back to reading when it may not write; the game needs to write.
    if (mode == OpenMode::ReadWrite && sqlite3_db_readonly(guard.db, "main") == 1) {
        throw StoreError(StoreErrorKind::ReadOnly, openMessage(StoreErrorKind::ReadOnly, file, {}));
    }

    Database db(guard.release(), file);
    db.mode_ = mode;
    db.pagesChecked_ = check == PageCheck::Full;
    verifySchema(db);
    if (mode == OpenMode::ReadWrite && check == PageCheck::Full)
        addMissingIndexes(db);
    return db;
}

void Database::checkPages() {
    if (pagesChecked_) {
        return;
    }
    try {
        checkAllPages(db_, file_, mode_);
    } catch (const StoreError&) {
        // The engine drops its cache after a page fails, which looks like a
        // change from outside; a store found damaged is not watched anyway.
        watcher_ = nullptr;
        throw;
    }
    if (mode_ == OpenMode::ReadWrite) {
        execute("PRAGMA query_only = 0");
        // A roster made by an earlier version gains the indexes now; one that
        // cannot take them still plays.
        addMissingIndexes(*this);
    }
    pagesChecked_ = true;
}

Database Database::create(const std::filesystem::path& file, const std::string& password) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        throw StoreError(StoreErrorKind::AlreadyExists,
                         "The file " + quoted(file) + " already exists; it was left unchanged.");
    }
    requireEncryption(password);
    HandleGuard guard;
    const int rc = sqlite3_open_v2(file.c_str(), &guard.db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string detail = guard.db != nullptr ? sqlite3_errmsg(guard.db) : "";
        throw StoreError(StoreErrorKind::CreateFailed,
                         "The database file " + quoted(file) + " could not be created: " + detail);
    }
    sqlite3_extended_result_codes(guard.db, 1);
    sqlite3_busy_timeout(guard.db, kBusyTimeoutMs);
    registerNameFolding(guard.db);
    applyKey(guard.db, password);
    return Database(guard.release(), file);
}

Database::Database(Database&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), file_(std::move(other.file_)),
      pagesChecked_(other.pagesChecked_), mode_(other.mode_),
      beforeFirstWrite_(std::move(other.beforeFirstWrite_)),
      workEnds_(std::move(other.workEnds_)), watcher_(std::move(other.watcher_)),
      knownVersion_(other.knownVersion_), generation_(other.generation_),
      refusals_(other.refusals_),
      stalePending_(other.stalePending_), depth_(other.depth_),
      workChecked_(other.workChecked_), hookRanInWork_(other.hookRanInWork_),
      inUseFd_(std::exchange(other.inUseFd_, -1)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
        pagesChecked_ = other.pagesChecked_;
        mode_ = other.mode_;
        beforeFirstWrite_ = std::move(other.beforeFirstWrite_);
        workEnds_ = std::move(other.workEnds_);
        watcher_ = std::move(other.watcher_);
        knownVersion_ = other.knownVersion_;
        generation_ = other.generation_;
        refusals_ = other.refusals_;
        stalePending_ = other.stalePending_;
        depth_ = other.depth_;
        workChecked_ = other.workChecked_;
        hookRanInWork_ = other.hookRanInWork_;
        inUseFd_ = std::exchange(other.inUseFd_, -1);
    }
    return *this;
}

Database::~Database() {
    close();
}

void Database::close() noexcept {
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    // Only after the engine let go of the file (see markInUse).
    if (inUseFd_ >= 0) {
        ::close(inUseFd_);
        inUseFd_ = -1;
    }
}

void Database::execute(std::string_view sql) {
    Statement statement(*this, sql);
    statement.run();
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

int Database::changes() const {
    return sqlite3_changes(db_);
}

Statement::Statement(Database& db, std::string_view sql) : db_(&db) {
    const int rc =
        sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
    writes_ = sqlite3_stmt_readonly(stmt_) == 0 && !isPragmaOrControl(sql);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), writes_(other.writes_) {}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::fail(int rc) const {
    const auto kind = kindOf(rc);
    const std::string detail = sqlite3_errmsg(db_->handle());
    if (kind == StoreErrorKind::QueryFailed) {
        throw StoreError(kind, "The database file " + quoted(db_->file()) +
                                   " could not be read or written: " + detail);
    }
    // While the game runs, a lock is something to wait out, not a reason to
    // start again.
    if (kind == StoreErrorKind::Locked) {
        throw StoreError(kind, "The database file " + quoted(db_->file()) +
                                   " is in use by another program. Please close that program "
                                   "and try again.");
    }
    // A write that cannot make its journal beside the file is stopped by the
    // folder, not by the file: the file itself reads well.
    if (kind == StoreErrorKind::Unreadable && stmt_ != nullptr && !sqlite3_stmt_readonly(stmt_)) {
        throw StoreError(StoreErrorKind::ReadOnly,
                         "The database file " + quoted(db_->file()) +
                             " cannot be written to: the folder it lies in does not let Slamvale "
                             "add the journal file it writes beside it. Please check that you are "
                             "allowed to change that folder (permissions, a read-only disk, or "
                             "a folder made unchangeable).");
    }
    throw StoreError(kind, openMessage(kind, db_->file(), detail));
}

Statement& Statement::bind(int index, std::int64_t value) {
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
    return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
    const int rc = sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                                     SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
    return *this;
}

Statement& Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(stmt_, index);
    if (rc != SQLITE_OK) {
        fail(rc);
    }
    return *this;
}

bool Statement::step() {
    if (writes_ && sqlite3_get_autocommit(db_->handle()) != 0) {
        // A write on its own is still one unit of work, so that its checks
        // run under the lock it commits with.
        Transaction alone(*db_);
        const bool row = stepOnce();
        alone.commit();
        return row;
    }
    return stepOnce();
}

bool Statement::stepOnce() {
    if (writes_)
        db_->beforeWrite();
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    fail(rc);
}

void Statement::run() {
    while (step()) {
    }
}

Statement& Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return *this;
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

int Statement::columnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

namespace {
template <typename T> T saturated(std::int64_t value) {
    return static_cast<T>(std::clamp<std::int64_t>(value, std::numeric_limits<T>::min(),
                                                   std::numeric_limits<T>::max()));
}
} // namespace

std::int16_t Statement::int16(int column) const {
    return saturated<std::int16_t>(integer(column));
}

std::int32_t Statement::int32(int column) const {
    return saturated<std::int32_t>(integer(column));
}

std::optional<std::int16_t> Statement::key(int column) const {
    if (sqlite3_column_type(stmt_, column) != SQLITE_INTEGER) {
        return std::nullopt;
    }
    const std::int64_t value = integer(column);
    if (value < 1 || value > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(value);
}

std::int16_t Statement::reference(int column) const {
    const std::int64_t value = integer(column);
    if (value < 0 || value > std::numeric_limits<std::int16_t>::max()) {
        return 0;
    }
    return static_cast<std::int16_t>(value);
}

std::string Statement::text(int column) const {
    return std::string(textView(column));
}

std::string_view Statement::textView(int column) const {
    const auto* value = sqlite3_column_text(stmt_, column);
    if (value == nullptr) {
        return {};
    }
    return std::string_view(reinterpret_cast<const char*>(value),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string> Statement::optionalText(int column) const {
    if (isNull(column)) {
        return std::nullopt;
    }
    return text(column);
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.execute("SAVEPOINT slamvale_work");
    db_.workBegins();
}

Transaction::~Transaction() {
    if (done_) {
        return;
    }
    // Undo and close this level; errors cannot be reported from here, and the
    // engine rolls back on its own if the connection has already failed.
    sqlite3_exec(db_.handle(), "ROLLBACK TO slamvale_work", nullptr, nullptr, nullptr);
    sqlite3_exec(db_.handle(), "RELEASE slamvale_work", nullptr, nullptr, nullptr);
    db_.workFinishing(false);
    db_.workEnded();
}

void Transaction::commit() {
    db_.workFinishing(true);
    db_.execute("RELEASE slamvale_work");
    done_ = true;
    db_.workEnded();
}

} // namespace slamvale::store
