#pragma once

// Permission bits on a file that hold even for the superuser. Tests often run
// as root, whose reads and writes the bits alone never stop, so a test of a
// write-protected file would pass there without proving anything. While a
// FilePermissions lives, the calling thread also sets aside its power to
// override the bits (it keeps the right to take that power back, and does so
// on destruction, with the file's old mode).

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace slamvale::test {

class FilePermissions {
public:
    FilePermissions(std::filesystem::path file, mode_t mode) : file_(std::move(file)) {
        struct stat info {};
        if (::stat(file_.c_str(), &info) != 0) {
            throw std::runtime_error("cannot read the mode of " + file_.string());
        }
        oldMode_ = info.st_mode & 07777;
        mode_ = mode;
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
            lowered[0].effective &= ~(capBit(CAP_DAC_OVERRIDE) | capBit(CAP_DAC_READ_SEARCH));
            lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        }
        ::chmod(file_.c_str(), mode);
    }
    FilePermissions(const FilePermissions&) = delete;
    FilePermissions& operator=(const FilePermissions&) = delete;
    ~FilePermissions() {
        if (lowered_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
        ::chmod(file_.c_str(), oldMode_);
    }

    // Whether every access the owner's bits deny is refused right now. Where
    // it is not (the override could not be set aside), a test of the bits
    // would prove nothing and should be skipped.
    bool bind() const {
        return ((mode_ & S_IRUSR) != 0 || refused(O_RDONLY)) &&
               ((mode_ & S_IWUSR) != 0 || refused(O_WRONLY));
    }

private:
    static __u32 capBit(int cap) { return __u32{1} << cap; }

    bool refused(int flags) const {
        const int fd = ::open(file_.c_str(), flags);
        if (fd < 0) {
            return true;
        }
        ::close(fd);
        return false;
    }

    std::filesystem::path file_;
    mode_t oldMode_ = 0;
    mode_t mode_ = 0;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

} // namespace slamvale::test
