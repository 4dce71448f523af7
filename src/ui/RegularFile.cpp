/*
 * Reads a media file whole, but only if it is a regular file. A stat on the path comes first. The
 * file is then opened without blocking and checked again on its handle, so the kind and size are
 * judged on what was actually opened.
 */
#include "ui/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace slamvale::ui {

bool isRegularFile(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
    // Not even opened unless it looks like a file: opening some devices does
    // something of its own.
    if (!isRegularFile(path))
        return std::nullopt;
    // O_NONBLOCK keeps the open from waiting if the path became a FIFO after the first check.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // A file larger than maxBytes is refused here, before any buffer is allocated.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > maxBytes)
        return std::nullopt;
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        // If the file shrank after fstat, end of file comes early, and truncate returns only the
        // bytes read.
        if (n == 0)
            break;
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

} // namespace slamvale::ui
