#pragma once

// The store's encryption comes from the system's OpenSSL library, which is
// opened on first use rather than when the program starts: the game's first
// screen needs no database, and loading the library costs several
// milliseconds before main() would even run.

#include <string>

namespace slamvale::store {

// Opens the encryption library if that has not been done yet. Returns an
// empty string when it is there, otherwise what went wrong, in words for the
// player.
std::string encryptionProblem();

// The same for a library of the given name; for tests.
std::string encryptionProblemFor(const char* libraryName);

} // namespace slamvale::store
