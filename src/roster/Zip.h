#pragma once

// The little of libzip the packs need, behind RAII types. Entries are read
// and written in chunks, so no file has to fit in memory.

#include "roster/PackError.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

struct zip;
struct zip_file;

namespace slamvale::roster {

// How much a pack may expand to. A zip bomb (a small file that unpacks to
// gigabytes) is refused before anything is unpacked.
struct UnpackLimits {
    std::uint64_t maxEntryBytes = 512ull << 20; // one picture, one theme, roster.json
    std::uint64_t maxTotalBytes = 16ull << 30;  // everything together
    std::uint64_t maxEntries = 200000;
    // Pictures and MP3s hardly compress; text does, but not a thousandfold.
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloorBytes = 1u << 20; // smaller entries are not judged by ratio
};

struct ZipEntry {
    std::uint64_t index = 0;
    std::string name;
    std::uint64_t size = 0; // as the archive declares it
    std::uint64_t compressedSize = 0;
};

class ZipReader {
public:
    // Opens and checks the archive as a whole: every entry's name is a
    // relative path that stays inside the pack, no entry is a link, no name
    // comes twice, and the sizes stay within the limits. Throws PackError.
    ZipReader(const std::filesystem::path& file, const UnpackLimits& limits);
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;
    ~ZipReader();

    // The file entry of that name, by libzip's own index of names.
    std::optional<ZipEntry> find(const std::string& name) const;

    // The entry as a stream, read from the archive a piece at a time while
    // the reader goes (roster.json is read this way, never whole). Damage, or
    // more or fewer bytes than the entry claims, throws PackError from a read.
    std::unique_ptr<std::streambuf> open(const ZipEntry& entry);
    // Streams the entry into a new file; throws PackError when the entry is
    // damaged or longer than it claims, leaving no file behind.
    void extractTo(const ZipEntry& entry, const std::filesystem::path& target);

private:
    void checkEntries();
    void readChunks(const ZipEntry& entry,
                    const std::function<void(const char*, std::size_t)>& sink);

    zip* archive_ = nullptr;
    std::filesystem::path file_;
    UnpackLimits limits_;
};

// Builds a zip under a hidden name beside the target and puts it in place
// only when complete. Files are added by path and read when the archive is
// written, one at a time.
class ZipWriter {
public:
    explicit ZipWriter(std::filesystem::path target);
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;
    ~ZipWriter();

    // Pictures and MP3s do not compress and are stored as they are; text is.
    enum class Packing { Store, Compress };
    // The file must stay until finish() has written the archive.
    void addFile(const std::string& name, const std::filesystem::path& file,
                 Packing packing = Packing::Store);
    // True when an entry of that name has been added.
    bool has(const std::string& name) const;
    // Writes everything; `progress` gets the share done, 0 to 1.
    // `beforePlacing` runs when the archive is whole, just before it is
    // renamed into place; what it throws leaves the target as it was.
    void finish(const std::function<void(double)>& progress = {},
                const std::function<void()>& beforePlacing = {});

private:
    std::filesystem::path target_;
    std::filesystem::path partial_;
    zip* archive_ = nullptr;
};

// True when `name` is a path a pack may hold: relative, "/"-separated, with
// no empty, "." or ".." part and no backslash, drive or control character.
bool isSafeEntryName(const std::string& name);

} // namespace slamvale::roster
