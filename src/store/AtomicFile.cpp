/*
 * Writes a file all at once through a temporary sibling. createBeside opens a fresh file in the
 * target's folder, and writeWhole fills it via writeSome, flushes and closes it, renames it over
 * the target, then flushes the folder. PendingFile owns that temporary, so any fail() before the
 * rename closes and deletes it. A process-wide writer, swapped by ScopedWriteFunction, can take
 * the place of ::write.
 */
#include "store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <utility>

namespace slamvale::store {

namespace {

// One writer for the whole process; an empty function means the real ::write is used.
WriteFunction& currentWriter() {
    static WriteFunction writer;
    return writer;
}

ssize_t writeSome(int fd, const char* data, std::size_t size) {
    const WriteFunction& writer = currentWriter();
    return writer ? writer(fd, data, size) : ::write(fd, data, size);
}

[[noreturn]] void fail(const std::filesystem::path& target, int error) {
    const std::string reason = std::strerror(error);
    throw FileWriteError("The file \"" + target.string() + "\" could not be written (" + reason +
                             "); nothing was changed.",
                         reason);
}

// Closes and removes the temporary file unless it has been put in place.
class PendingFile {
public:
    PendingFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!placed_)
            ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    const std::filesystem::path& path() const { return path_; }
    // Closing reports what the disk only says at the end (a delayed write).
    int close() {
        // Setting fd_ to -1 first keeps the destructor from closing the descriptor a second time.
        const int rc = ::close(std::exchange(fd_, -1));
        return rc == 0 ? 0 : errno;
    }
    void placed() { placed_ = true; }

private:
    int fd_;
    std::filesystem::path path_;
    bool placed_ = false;
};

// A new file beside the target under a hidden name nobody else uses. Made
// with the usual permissions of a new file (0666 less the umask).
PendingFile createBeside(const std::filesystem::path& target) {
    const auto folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::random_device entropy;
    // Example: logs/match.log in process 4242 with draw 123456 tries
    // logs/.match.log.4242-123456.part. O_EXCL makes a taken name fail with EEXIST, which only
    // costs a retry, while any other error stops at once.
    for (int attempt = 0; attempt < 32; ++attempt) {
        const auto name = "." + target.filename().string() + "." + std::to_string(::getpid()) +
                          "-" + std::to_string(entropy() % 1000000) + ".part";
        const auto path = folder / name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return PendingFile(fd, path);
        if (errno != EEXIST)
            fail(target, errno);
    }
    fail(target, EEXIST);
}

} // namespace

namespace {

void writeWhole(const std::filesystem::path& target, std::string_view contents, bool keepMode) {
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A folder is reported as EISDIR and any other non-regular file as EINVAL, before anything is
    // created.
    if (exists && !S_ISREG(existing.st_mode))
        fail(target, S_ISDIR(existing.st_mode) ? EISDIR : EINVAL);

    PendingFile file = createBeside(target);
    // Only the permission bits (07777) are copied, onto the still-empty file, before any content
    // is written.
    if (keepMode && exists && ::fchmod(file.fd(), existing.st_mode & 07777) != 0)
        fail(target, errno);
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = writeSome(file.fd(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail(target, errno);
        // A write that reports zero bytes would loop forever, so it is reported as a full disk.
        if (written == 0)
            fail(target, ENOSPC);
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // contents never stored.
    if (::fsync(file.fd()) != 0)
        fail(target, errno);
    if (const int error = file.close(); error != 0)
        fail(target, error);
    if (::rename(file.path().c_str(), target.c_str()) != 0)
        fail(target, errno);
    // From here the temporary name no longer exists, so the destructor must not remove anything.
    file.placed();
    // The new name is on the disk once its folder is; a failure here cannot
    // undo the write, so it is not reported.
    const auto folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

void writeFileAtomically(const std::filesystem::path& target, std::string_view contents) {
    writeWhole(target, contents, false);
}

void replaceFileKeepingPermissions(const std::filesystem::path& target, std::string_view contents) {
    writeWhole(target, contents, true);
}

// Keeps the writer it replaced, so nested scopes restore each other in reverse order.
ScopedWriteFunction::ScopedWriteFunction(WriteFunction write)
    : previous_(std::exchange(currentWriter(), std::move(write))) {}

ScopedWriteFunction::~ScopedWriteFunction() {
    currentWriter() = std::move(previous_);
}

} // namespace slamvale::store
