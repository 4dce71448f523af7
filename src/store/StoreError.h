#pragma once

#include <stdexcept>
#include <string>

namespace slamvale::store {

// Why a store operation failed. The start-up code picks the player's message
// and decides whether the game can go on from this.
enum class StoreErrorKind {
    MissingFile,   // no data.mdb where it should be
    Unreadable,    // the file exists but cannot be opened (permissions, a folder, ...)
    ReadOnly,      // it opens, but cannot be written to
    Unfinished,    // a write was cut off; the game puts it right when it next opens the file
    NotADatabase,  // wrong password, or not a database at all
    Damaged,       // it is a database but its pages are corrupt
    WrongSchema,   // a database without the game's tables and columns
    Locked,        // another program holds it
    AlreadyExists, // a new database was asked for where a file already lies
    CreateFailed,  // a new database could not be written
    InvalidValue,  // a value the tables cannot hold (a bad date, an ID out of range)
    QueryFailed,   // anything else the engine reported while running a query
    BadSettings,   // slamvale.ini is there but does not say what the game needs
    NoEncryption,  // the system's encryption library could not be loaded
    ChangedElsewhere, // another program changed the file after the rows to be written were read
};

class StoreError : public std::runtime_error {
public:
    StoreError(StoreErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    StoreErrorKind kind() const noexcept { return kind_; }

private:
    StoreErrorKind kind_;
};

} // namespace slamvale::store
