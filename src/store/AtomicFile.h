#pragma once

// Writing a whole file or none of it: match logs, the simulator's log. The
// text goes to a fresh file beside the target, is flushed to the disk, and
// only then takes the target's name, so a full disk or a failed write leaves
// any older file of that name exactly as it was and no half-written one.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace slamvale::store {

class FileWriteError : public std::runtime_error {
public:
    FileWriteError(const std::string& message, std::string reason)
        : std::runtime_error(message), reason_(std::move(reason)) {}
    // The cause alone ("No space left on device"), for messages that name the file themselves.
    const std::string& reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

// Stands in for ::write(fd, data, size): returns the bytes written, or -1 with
// errno set. Tests use it to fill the disk.
using WriteFunction = std::function<ssize_t(int fd, const char* data, std::size_t size)>;

// Writes `contents` to `target`, replacing an existing file only once the new
// one is complete on the disk. Throws FileWriteError with a message for the
// player (it names the file and the cause); nothing is left behind then.
void writeFileAtomically(const std::filesystem::path& target, std::string_view contents);

// The same, for a file that may hold a secret (slamvale.ini): the new file
// gets the permissions of the one it replaces from the start, so a file the
// player keeps private never stands readable by others, not even for a moment.
void replaceFileKeepingPermissions(const std::filesystem::path& target, std::string_view contents);

// Replaces the writer used by writeFileAtomically while it lives, so that a
// test can make every write of the game or a tool fail like a full disk.
class ScopedWriteFunction {
public:
    explicit ScopedWriteFunction(WriteFunction write);
    ScopedWriteFunction(const ScopedWriteFunction&) = delete;
    ScopedWriteFunction& operator=(const ScopedWriteFunction&) = delete;
    ~ScopedWriteFunction();

private:
    WriteFunction previous_;
};

} // namespace slamvale::store
