/*
 * Checks writeFileAtomically, which must either replace a file with the whole new text or leave
 * the older file exactly as it was, and must leave no extra entry in the folder either way. Full
 * disks are faked with a ScopedWriteFunction that a test holds in a scope around the write under
 * test. Where mounting is allowed, a small tmpfs gives a real full disk. Failures must surface as
 * FileWriteError, whose message names the file and whose reason is the system error text.
 */
#include "StoreFixture.h"

#include "store/AtomicFile.h"

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace slamvale::test {
namespace {

using store::FileWriteError;
using store::ScopedWriteFunction;
using store::writeFileAtomically;

// Sorted so that the comparison does not depend on directory order. Any temporary file a write
// leaves behind shows up as an extra name.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A disk with room for `room` more bytes: writes beyond it fail as a full disk does.
ScopedWriteFunction diskWithRoomFor(std::size_t room) {
    // The lambda is mutable so that room shrinks across calls. With room 10 and an 8192-byte
    // write, the first call writes 10 bytes and leaves room at 0, and the next call fails with
    // ENOSPC. Both returns are ssize_t so the lambda has one return type.
    return ScopedWriteFunction([room](int fd, const char* data, std::size_t size) mutable {
        if (room == 0) {
            errno = ENOSPC;
            return ssize_t{-1};
        }
        // Short writes are passed on as they are, so the writer has to loop until all bytes are
        // written or a call fails.
        const std::size_t now = std::min(size, room);
        room -= now;
        return ::write(fd, data, now);
    });
}

TEST(AtomicFileTest, WritesTheWholeTextAndReplacesAnOlderFile) {
    TempFolder folder;
    const auto file = folder.path() / "match.txt";
    writeFileAtomically(file, "first\r\n");
    EXPECT_EQ(fileBytes(file), "first\r\n");
    // The new text is far longer than the first, and the exact byte compare catches any leftover
    // or truncated content.
    writeFileAtomically(file, std::string(100000, 'x'));
    EXPECT_EQ(fileBytes(file), std::string(100000, 'x'));
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"match.txt"});
}

TEST(AtomicFileTest, AFullDiskIsReportedAndLeavesTheOlderFileAsItWas) {
    // Each room is smaller than the 8192 bytes written: 0 fails on the first call, and the others
    // fail after one or more short writes.
    const std::size_t rooms[] = {0, 10, 4095};
    for (const std::size_t room : rooms) {
        TempFolder folder;
        const auto file = folder.path() / "match.txt";
        writeBytes(file, "the older log");
        {
            // The inner scope ends the fake disk before the file and folder are checked.
            const auto full = diskWithRoomFor(room);
            try {
                writeFileAtomically(file, std::string(8192, 'y'));
                // Only reached if no exception was thrown.
                FAIL() << "a write to a full disk was reported as done (room " << room << ")";
            } catch (const FileWriteError& error) {
                EXPECT_NE(std::string(error.what()).find("match.txt"), std::string::npos);
                // The reason must be the ENOSPC text, so the errno of the failing write is the one
                // reported.
                EXPECT_EQ(error.reason(), std::strerror(ENOSPC));
            }
        }
        EXPECT_EQ(fileBytes(file), "the older log") << room;
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"match.txt"}) << room;
    }
}

// With no older file to keep, the only check is that the partial new file is gone too.
TEST(AtomicFileTest, AFailedNewFileLeavesNothingBehind) {
    TempFolder folder;
    const auto full = diskWithRoomFor(3);
    EXPECT_THROW(writeFileAtomically(folder.path() / "new.txt", "more than three"), FileWriteError);
    EXPECT_TRUE(entries(folder.path()).empty());
}

// Covers a target that is a directory and a parent that does not exist. Neither may add or remove
// anything in the folder.
TEST(AtomicFileTest, AFolderOrAMissingFolderIsReported) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "taken");
    EXPECT_THROW(writeFileAtomically(folder.path() / "taken", "x"), FileWriteError);
    EXPECT_THROW(writeFileAtomically(folder.path() / "missing" / "log.txt", "x"), FileWriteError);
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"taken"});
}

// The real thing, where the machine allows it: a 64 KiB memory disk.
TEST(AtomicFileTest, ARealFullDiskWhenOneCanBeMounted) {
    TempFolder folder;
    const auto mountPoint = folder.path() / "small";
    std::filesystem::create_directory(mountPoint);
    // Mounting needs privilege, so the test is skipped rather than failed where it is refused.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no privilege to mount a small disk: " << std::strerror(errno);
    const auto file = mountPoint / "match.txt";
    writeBytes(file, "the older log");
    // 256 KiB cannot fit in the 64 KiB disk.
    EXPECT_THROW(writeFileAtomically(file, std::string(256 * 1024, 'z')), FileWriteError);
    EXPECT_EQ(fileBytes(file), "the older log");
    EXPECT_EQ(entries(mountPoint), std::vector<std::string>{"match.txt"});
    ::umount(mountPoint.c_str());
}

} // namespace
} // namespace slamvale::test
