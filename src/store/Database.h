#pragma once

#include "store/StoreError.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace slamvale::store {

// ReadOnly is for tools that look at a player's roster and must never change
// it; such a file opens even where it may not be written.
enum class OpenMode { ReadWrite, ReadOnly };

// When every page of the file is read and checked. Full checks while opening.
// Deferred opens faster (the check's cost grows with the roster) and keeps the
// connection from writing anything until checkPages() has passed, so a
// damaged file is never written to whichever comes first.
enum class PageCheck { Full, Deferred };

// The one connection to the roster file. Opening is strict: a file that does
// not open cleanly is reported and left exactly as it was.
class Database {
public:
    // Opens an existing file with the given password and checks that it is an
    // undamaged database holding the game's tables. ReadWrite also refuses a
    // file that cannot be written; through a ReadOnly connection every write
    // fails with StoreErrorKind::ReadOnly and the file is never touched.
    static Database open(const std::filesystem::path& file, const std::string& password,
                         OpenMode mode = OpenMode::ReadWrite, PageCheck check = PageCheck::Full);

    // The page check a Deferred opening left for later. Throws StoreError
    // (Damaged, naming the file) when a page is damaged, and the connection
    // then stays unable to write; otherwise writing is allowed again (for a
    // ReadWrite connection). Does nothing once passed.
    void checkPages();
    bool pagesChecked() const { return pagesChecked_; }

    // Makes a new, empty file keyed with the password. Refuses when anything
    // already lies at that path. The caller lays down the schema.
    static Database create(const std::filesystem::path& file, const std::string& password);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    // Runs statements that take no parameters and return no rows (schema, pragmas).
    void execute(std::string_view sql);

    std::int64_t lastInsertId() const;
    int changes() const;

    // Runs `hook` just before the first statement that would change the file
    // (not a pragma) runs through this connection. Used to take a backup
    // before a run's first write; the hook must not throw. It stays armed
    // until a write of it commits: a run of writes that is rolled back runs it
    // again at the next one.
    void setBeforeFirstWrite(std::function<void(Database&)> hook);

    // Runs `done` once, when the work now under way ends: with true just
    // before it commits, with false once it has been rolled back. Meant for
    // the hook above; without work under way, nothing is kept. Must not throw.
    void whenWorkEnds(std::function<void(bool committed)> done);

    // ---- Another program writing to the same file.
    // Once a watcher is set, the connection notices when another program
    // (the roster tool, a restore) has committed a change to the file since
    // it last looked, and then refuses every write (StoreError
    // ChangedElsewhere, nothing written) until changeHandled() says that what
    // the game shows has been read again. Writes check this under the file's
    // lock, so no write can slip in between the check and itself.
    enum class ChangeSeen {
        WhileIdle,    // by checkForOutsideChange(): nothing was being written
        WriteRefused, // by a write, which was refused
        ReplacedHere, // the whole content was replaced through this connection
    };
    void setChangeWatcher(std::function<void(ChangeSeen)> watcher);
    // Looks whether another program changed the file; true (and the watcher
    // told) when it did. Does nothing inside a transaction.
    bool checkForOutsideChange();
    // Writes are allowed again: every screen has read its rows anew.
    void changeHandled();
    bool changePending() const { return stalePending_; }
    // How many changes from outside (or replacements) have been seen since the
    // file opened. Work that cannot read its rows again (a match under way)
    // keeps the number it started with and refuses to write when it moved:
    // see requireGeneration().
    std::uint64_t generation();
    // The same without looking at the file: for rows that were read earlier.
    std::uint64_t generationSeen() const { return generation_; }
    // Throws StoreError ChangedElsewhere when the file changed since `seen`.
    void requireGeneration(std::uint64_t seen);
    // How many writes were refused so far because of such a change: each
    // refusal tells the player itself.
    std::uint64_t refusals() const { return refusals_; }

    // Marks the file as in use by this program for as long as the connection
    // stays open (a shared advisory lock on it), so that a restore run by
    // another program refuses to swap it. Throws StoreError Locked while such
    // a restore holds it.
    void markInUse();

    // Copies the whole database, as it stands, into a new file at `target`
    // keyed with `password` (which must be this file's own), by SQLite's
    // online backup. Refuses when anything lies at `target`; on failure no file
    // is left there. Throws StoreError.
    void backupTo(const std::filesystem::path& target, const std::string& password);

    // Replaces this database's whole content with that of `source`, as one
    // write: a failure or a kill on the way leaves it as it was. Throws StoreError.
    void replaceContentWith(Database& source);

    // "ok" when every page and index is sound, otherwise what is wrong.
    std::string integrityCheck();

    const std::filesystem::path& file() const { return file_; }
    sqlite3* handle() const { return db_; }

private:
    Database(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    void close() noexcept;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    bool pagesChecked_ = true;
    OpenMode mode_ = OpenMode::ReadWrite;
    std::function<void(Database&)> beforeFirstWrite_;
    std::function<void(bool)> workEnds_;
    std::function<void(ChangeSeen)> watcher_;
    std::int64_t knownVersion_ = 0;
    std::uint64_t generation_ = 0;
    std::uint64_t refusals_ = 0;
    bool stalePending_ = false;
    int depth_ = 0;             // this connection's units of work now open
    bool workChecked_ = false;  // the open work passed the change check
    bool hookRanInWork_ = false;
    int inUseFd_ = -1;

    std::int64_t dataVersion();
    // Before every write: the change check and the first-write hook.
    void beforeWrite();
    void workBegins() { ++depth_; }
    void workFinishing(bool committed);
    void workEnded();

    friend class Statement;
    friend class Transaction;
};

// One prepared statement. Values are always bound, never spliced into the SQL.
// Indices of bind() start at 1, those of the column readers at 0.
class Statement {
public:
    Statement(Database& db, std::string_view sql);
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view value);
    Statement& bindNull(int index);

    // Advances to the next row; false when there are no more.
    bool step();
    // For statements that return no rows.
    void run();
    // Makes the statement ready to run again with new values.
    Statement& reset();

    bool isNull(int column) const;
    int columnCount() const;
    // The engine's storage class of a value: integer, real, text, blob or null.
    int columnType(int column) const;
    std::int64_t integer(int column) const;
    // Numbers a hand-edited file may hold out of range (100000 where 16 bits
    // fit, a fraction, text) read as the nearest value of the type: one odd
    // value never keeps a row, or the rows after it, from being listed.
    std::int16_t int16(int column) const;
    std::int32_t int32(int column) const;
    // A row's own ID: nothing when it is not one the game can hold (outside
    // 1..32767), and such a row is left out where rows are listed.
    std::optional<std::int16_t> key(int column) const;
    // An ID that points at another row (a holder, a brand): 0, "none", when it
    // is not one the game can hold; the row it names could not be read anyway.
    std::int16_t reference(int column) const;
    std::string text(int column) const;
    // The same text without a copy: valid until the next step() or reset().
    std::string_view textView(int column) const;
    std::optional<std::string> optionalText(int column) const;

private:
    [[noreturn]] void fail(int rc) const;
    bool stepOnce();

    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool writes_ = false;
};

// A unit of work that is written whole or not at all. Transactions nest: an
// inner one commits into the outer one, and only the outermost commit writes.
// Destroying one that was not committed undoes everything done through it.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Database& db_;
    bool done_ = false;
};

} // namespace slamvale::store
