/*
 * Reads roster packs through a libzip that is loaded at run time, refusing archives that break the
 * pack rules before any entry is read, and writes new packs to a hidden partial file that is
 * renamed over the target only once complete. ZipReader checks the entry count declared in the end
 * record before libzip reads the directory, then checkEntries vets each entry's path, kind,
 * duplication, encryption, method, size and packing ratio. find, readChunks, open and extractTo
 * then stream an entry while holding its length to what the directory claims. ZipWriter gathers
 * files with addFile, and finish closes the archive, runs an optional hook, then renames. Every
 * libzip call goes through libzip(), which loads the library once and throws PackError for as long
 * as it cannot be used.
 */
#include "roster/Zip.h"

#include <zip.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <set>
#include <system_error>

namespace slamvale::roster {

namespace fs = std::filesystem;

namespace {

// libzip is opened when a pack is first read or written, not with the game:
// it brings OpenSSL's libcrypto and libbz2 with it, and loading the three
// with the program held up every start-up for the few players who share a
// roster. Only its header is used at build time.
#define SLAMVALE_ZIP_FUNCTIONS(F) \
    F(zip_close) \
    F(zip_compression_method_supported) \
    F(zip_discard) \
    F(zip_error_fini) \
    F(zip_error_init_with_code) \
    F(zip_error_strerror) \
    F(zip_fclose) \
    F(zip_file_add) \
    F(zip_file_get_external_attributes) \
    F(zip_file_strerror) \
    F(zip_fopen_index) \
    F(zip_fread) \
    F(zip_get_num_entries) \
    F(zip_name_locate) \
    F(zip_open) \
    F(zip_register_progress_callback_with_state) \
    F(zip_set_file_compression) \
    F(zip_source_file) \
    F(zip_source_free) \
    F(zip_stat_index) \
    F(zip_stat_init) \
    F(zip_strerror)

// One pointer per listed function, typed from the header's declaration so that a call through it
// is checked as if it were the real function; each stays null until looked up.
struct LibZip {
#define SLAMVALE_ZIP_POINTER(name) decltype(&::name) name = nullptr;
    SLAMVALE_ZIP_FUNCTIONS(SLAMVALE_ZIP_POINTER)
#undef SLAMVALE_ZIP_POINTER
};

// The outcome of the single load attempt, kept by libzip() for the rest of the run.
struct LoadedZip {
    LibZip functions;
    std::string problem; // empty when every function was found
};

// A failed dlopen returns at once with only the problem set. Otherwise every listed name is looked
// up, and only the first missing one is reported. RTLD_NOW resolves the library's own symbols at
// load time, so a dependency that cannot be resolved fails here rather than at the first call;
// RTLD_LOCAL keeps those symbols out of the global namespace.
LoadedZip loadLibZip() {
    LoadedZip loaded;
    const std::string library = SLAMVALE_LIBZIP_SONAME;
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror may return null, hence the fallback text.
        const char* reason = dlerror();
        loaded.problem = "The zip library " + library +
                         " could not be loaded, so roster packs cannot be read or written. "
                         "Please install libzip (" +
                         (reason != nullptr ? reason : "no reason given") + ").";
        return loaded;
    }
    // A library that loads but lacks a function (another version) is
    // reported as what it is, not as a damaged pack.
#define SLAMVALE_ZIP_LOOK_UP(name)                                                          \
    loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name));     \
    if (loaded.functions.name == nullptr && loaded.problem.empty())                         \
        loaded.problem = "The zip library " + library + " lacks the function " #name       \
                         ", so roster packs cannot be read or written. Please install libzip.";
    // Expands one look-up per function name, in list order.
    SLAMVALE_ZIP_FUNCTIONS(SLAMVALE_ZIP_LOOK_UP)
#undef SLAMVALE_ZIP_LOOK_UP
    return loaded;
}

// The library's functions, opened on the first call; throws PackError when
// it cannot be used. Archives exist only once it has been opened, so what
// closes them never meets that error.
const LibZip& libzip() {
    // The static is initialised once, which C++ guarantees even across threads. A failed load is
    // never retried, so every later call throws the same problem.
    static const LoadedZip loaded = loadLibZip();
    if (!loaded.problem.empty()) {
        throw PackError(loaded.problem);
    }
    return loaded.functions;
}

// 64 KiB per read: readChunks keeps this buffer on the stack, while EntryBuffer holds it as a
// member.
constexpr std::size_t kChunk = 1 << 16;

std::string quoted(const fs::path& file) {
    return "'" + file.string() + "'";
}

// Turns a code from zip_open into text through a temporary zip_error_t, which is released once the
// text is copied.
std::string zipErrorText(int code) {
    zip_error_t error;
    libzip().zip_error_init_with_code(&error, code);
    std::string text = libzip().zip_error_strerror(&error);
    libzip().zip_error_fini(&error);
    return text;
}

// Unix archivers keep st_mode in the upper 16 bits of the external attributes. For example,
// 0xA1FF0000 >> 16 is 0xA1FF, and masking with S_IFMT gives 0xA000, which is S_IFLNK. Attributes
// that cannot be read count as no link.
bool isLink(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (libzip().zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}


// "PK\3\4" is the local file header signature. A file shorter than four bytes reads as not a zip.
bool startsLikeAZip(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, sizeof magic);
    return in.gcount() == 4 && magic[0] == 'P' && magic[1] == 'K' && magic[2] == 3 && magic[3] == 4;
}

// Little-endian from the highest byte down, so the bytes 0x34, 0x12 give 0x1234.
std::uint64_t little(const unsigned char* p, int bytes) {
    std::uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// The number of entries the archive's directory declares, read from its
// end record (and the zip64 one it points to) without reading the
// directory itself. Nothing when no end record is found: libzip then says
// what is wrong.
std::optional<std::uint64_t> declaredEntries(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; clamped to 0, this falls below kEndRecord and yields nothing.
    const auto size = static_cast<std::uint64_t>(std::max<std::streamoff>(in.tellg(), 0));
    constexpr std::uint64_t kEndRecord = 22;
    constexpr std::uint64_t kLongestComment = 65535;
    if (!in || size < kEndRecord) {
        return std::nullopt;
    }
    // The end record is 22 bytes and may be followed by up to 65535 comment bytes. The extra 20
    // bytes keep the zip64 locator before it inside the buffer. A 1000-byte file is read whole,
    // while a 1 MB file gives its last 65577 bytes.
    const std::uint64_t tail = std::min(size, kEndRecord + kLongestComment + 20);
    std::vector<unsigned char> bytes(tail);
    in.seekg(static_cast<std::streamoff>(size - tail));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(tail));
    if (!in) {
        return std::nullopt;
    }
    // Scans backwards from the last offset where a 22-byte record still fits (tail - 22) down to
    // 0, so the signature nearest the end is the one used.
    for (std::uint64_t at = tail - kEndRecord + 1; at-- > 0;) {
        const unsigned char* end = bytes.data() + at;
        if (end[0] != 'P' || end[1] != 'K' || end[2] != 5 || end[3] != 6) {
            continue;
        }
        // Offsets 8 and 10 hold the entries on this disk and in total. Taking the larger means a
        // record that disagrees with itself cannot understate the count.
        std::uint64_t count = std::max(little(end + 8, 2), little(end + 10, 2));
        // A zip64 archive says so with a locator just before the end record.
        if (at >= 20) {
            const unsigned char* locator = end - 20;
            if (locator[0] == 'P' && locator[1] == 'K' && locator[2] == 6 && locator[3] == 7) {
                const std::uint64_t recordAt = little(locator + 8, 8);
                std::array<unsigned char, 56> record{};
                // The offset is clamped to the file size. A read that fails past the end leaves
                // the count from the plain end record.
                in.seekg(static_cast<std::streamoff>(std::min<std::uint64_t>(recordAt, size)));
                in.read(reinterpret_cast<char*>(record.data()), record.size());
                if (in && record[0] == 'P' && record[1] == 'K' && record[2] == 6 &&
                    record[3] == 6) {
                    count = std::max({count, little(record.data() + 24, 8),
                                      little(record.data() + 32, 8)});
                }
            }
        }
        // Only the first record found from the end is used; no earlier signature is tried.
        return count;
    }
    return std::nullopt;
}

} // namespace

// Takes a path without a trailing slash. The loop runs while start <= size, so an empty last
// segment is still checked: "a//b" and "a/" fail, while "wrestlers/a.png" passes with the segments
// "wrestlers" and "a.png". Control characters, DEL, backslash and colon are refused anywhere in
// the name.
bool isSafeEntryName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.size() > 1024) {
        return false;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == '\\' || c == ':') {
            return false;
        }
    }
    return true;
}

// Order matters: the file kind, then the declared count, then zip_open, then checkEntries. The
// count is checked before zip_open because libzip reads the whole directory on open.
ZipReader::ZipReader(const fs::path& file, const UnpackLimits& limits)
    : file_(file), limits_(limits) {
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into this message rather than a
    // filesystem_error.
    if (!fs::is_regular_file(file, ec)) {
        throw PackError("The pack " + quoted(file) + " is not a file that can be read.");
    }
    // libzip reads the whole directory when it opens an archive: a pack that
    // declares more entries than a roster needs is refused before that.
    if (const auto declared = declaredEntries(file); declared && *declared > limits_.maxEntries) {
        throw PackError("The pack " + quoted(file) + " holds " + std::to_string(*declared) +
                        " entries, more than a roster needs (at most " +
                        std::to_string(limits_.maxEntries) + ").");
    }
    int code = 0;
    // ZIP_CHECKCONS asks libzip for its stricter consistency checks of the directory against the
    // local headers.
    archive_ = libzip().zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive_ == nullptr) {
        // A zip cut short has lost its directory at the end, so libzip sees no
        // zip at all; its first bytes still say what it was.
        if (code == ZIP_ER_NOZIP && !startsLikeAZip(file)) {
            throw PackError("The pack " + quoted(file) + " is not a zip file.");
        }
        // libzip will not open a directory that names one entry twice.
        if (code == ZIP_ER_EXISTS) {
            throw PackError("The pack " + quoted(file) +
                            " holds two entries of the same name; a pack holds each file once.");
        }
        throw PackError("The pack " + quoted(file) + " is damaged or cut short (" +
                        zipErrorText(code) + ").");
    }
    try {
        checkEntries();
    } catch (...) {
        // A destructor does not run when the constructor throws, so the archive must be discarded
        // here before rethrowing.
        libzip().zip_discard(archive_);
        archive_ = nullptr;
        throw;
    }
}

void ZipReader::checkEntries() {
    const fs::path& file = file_;
    // Counts again from libzip's own directory, since declaredEntries may have found no end record
    // at all.
    const zip_int64_t count = libzip().zip_get_num_entries(archive_, 0);
    if (count < 0 || static_cast<std::uint64_t>(count) > limits_.maxEntries) {
        throw PackError("The pack " + quoted(file) + " holds more entries than a roster needs.");
    }
    std::set<std::string> names;
    std::uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        libzip().zip_stat_init(&stat);
        // Name, size and packed size are required because every check below reads them.
        if (libzip().zip_stat_index(archive_, i, 0, &stat) != 0 || (stat.valid & ZIP_STAT_NAME) == 0 ||
            (stat.valid & ZIP_STAT_SIZE) == 0 || (stat.valid & ZIP_STAT_COMP_SIZE) == 0) {
            throw PackError("The pack " + quoted(file) + " is damaged: an entry cannot be read.");
        }
        std::string name = stat.name;
        // Folder entries end in '/'. They are checked and recorded without that slash, so a folder
        // "belts/" and a file "belts" collide in names.
        const bool folder = !name.empty() && name.back() == '/';
        const std::string path = folder ? name.substr(0, name.size() - 1) : name;
        const std::string shownName = "\"" + shown(name) + "\"";
        if (!isSafeEntryName(path)) {
            throw PackError("The pack " + quoted(file) + " holds the unsafe path " + shownName +
                            " (a path must stay inside the pack).");
        }
        if (isLink(archive_, i)) {
            throw PackError("The pack " + quoted(file) + " holds a link, " + shownName +
                            "; packs hold plain files only.");
        }
        if (!names.insert(path).second) {
            throw PackError("The pack " + quoted(file) + " holds " + shownName + " twice.");
        }
        // Encryption is judged only when libzip reports a method for the entry.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 &&
            stat.encryption_method != ZIP_EM_NONE) {
            throw PackError("The pack " + quoted(file) + " holds " + shownName +
                            " encrypted; packs are never encrypted.");
        }
        if ((stat.valid & ZIP_STAT_COMP_METHOD) != 0 &&
            libzip().zip_compression_method_supported(static_cast<zip_int32_t>(stat.comp_method), 0) ==
                0) {
            throw PackError("The pack " + quoted(file) + " holds " + shownName +
                            " packed in a way this game cannot unpack.");
        }
        // The running total is compared after each entry, so many entries that are each within
        // maxEntryBytes are still caught together.
        total += stat.size;
        if (stat.size > limits_.maxEntryBytes || total > limits_.maxTotalBytes) {
            throw PackError("The pack " + quoted(file) +
                            " unpacks to more than a roster can hold (" + shownName +
                            " alone claims " + std::to_string(stat.size) + " bytes).");
        }
        // roster.json is never unpacked, only read a bounded record at a
        // time, and a long history of one holder compresses very well.
        const bool tooPacked =
            path != "roster.json" && stat.size > limits_.ratioFloorBytes &&
            stat.size / std::max<zip_uint64_t>(stat.comp_size, 1) > limits_.maxRatio;
        if (tooPacked) {
            throw PackError("The pack " + quoted(file) + " holds " + shownName +
                            ", which unpacks to more than " + std::to_string(limits_.maxRatio) +
                            " times its packed size (" + std::to_string(stat.size) +
                            " bytes from " + std::to_string(stat.comp_size) +
                            "); pictures and themes never shrink that much.");
        }
    }
}

// Discarding closes the archive without writing anything back.
ZipReader::~ZipReader() {
    if (archive_ != nullptr) {
        libzip().zip_discard(archive_);
    }
}

// Looks up the name exactly as stored (flags 0). It returns nothing both for an absent entry and
// for one whose stat fails.
std::optional<ZipEntry> ZipReader::find(const std::string& name) const {
    const zip_int64_t index = libzip().zip_name_locate(archive_, name.c_str(), 0);
    zip_stat_t stat;
    libzip().zip_stat_init(&stat);
    if (index < 0 || libzip().zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        return std::nullopt;
    }
    return ZipEntry{static_cast<std::uint64_t>(index), name, stat.size, stat.comp_size};
}

// The length check comes before sink, so no byte beyond the claimed size ever reaches it. The
// shortfall check after EOF catches entries that end early.
void ZipReader::readChunks(const ZipEntry& entry,
                           const std::function<void(const char*, std::size_t)>& sink) {
    zip_file_t* handle = libzip().zip_fopen_index(archive_, entry.index, 0);
    if (handle == nullptr) {
        throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry.name +
                        "\" cannot be read (" + libzip().zip_strerror(archive_) + ").");
    }
    struct Closer {
        zip_file_t* f;
        // Closes the handle on every way out, including each throw below.
        ~Closer() { libzip().zip_fclose(f); }
    } closer{handle};
    std::array<char, kChunk> buffer;
    std::uint64_t read = 0;
    for (;;) {
        const zip_int64_t n = libzip().zip_fread(handle, buffer.data(), buffer.size());
        if (n < 0) {
            throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry.name +
                            "\" cannot be read (" + libzip().zip_file_strerror(handle) + ").");
        }
        if (n == 0) {
            break;
        }
        read += static_cast<std::uint64_t>(n);
        if (read > entry.size) {
            throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry.name +
                            "\" is longer than it claims.");
        }
        sink(buffer.data(), static_cast<std::size_t>(n));
    }
    if (read != entry.size) {
        throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry.name +
                        "\" is shorter than it claims.");
    }
}

namespace {

// A read-only stream over one entry, refilled a chunk per underflow with the same length checks as
// readChunks. An error surfaces only at the underflow that finds it, after earlier bytes were
// already handed out. It owns a handle into the archive, so it is not copyable and must be
// destroyed before the ZipReader it came from.
class EntryBuffer : public std::streambuf {
public:
    EntryBuffer(zip_t* archive, const ZipEntry& entry, fs::path file)
        : entry_(entry), file_(std::move(file)) {
        handle_ = libzip().zip_fopen_index(archive, entry.index, 0);
        if (handle_ == nullptr) {
            throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry.name +
                            "\" cannot be read (" + libzip().zip_strerror(archive) + ").");
        }
    }
    EntryBuffer(const EntryBuffer&) = delete;
    EntryBuffer& operator=(const EntryBuffer&) = delete;
    ~EntryBuffer() override { libzip().zip_fclose(handle_); }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        const zip_int64_t n = libzip().zip_fread(handle_, buffer_.data(), buffer_.size());
        if (n < 0) {
            throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry_.name +
                            "\" cannot be read (" + libzip().zip_file_strerror(handle_) + ").");
        }
        // Counting happens before the n == 0 test; a zero read adds nothing, so the shortfall test
        // sees the true total.
        read_ += static_cast<std::uint64_t>(n);
        if (read_ > entry_.size) {
            throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry_.name +
                            "\" is longer than it claims.");
        }
        if (n == 0) {
            if (read_ != entry_.size) {
                throw PackError("The pack " + quoted(file_) + " is damaged: \"" + entry_.name +
                                "\" is shorter than it claims.");
            }
            return traits_type::eof();
        }
        // The fresh chunk becomes the whole get area, so the next underflow comes only once it is
        // used up.
        setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    ZipEntry entry_;
    fs::path file_;
    zip_file_t* handle_ = nullptr;
    std::uint64_t read_ = 0;
    std::array<char, kChunk> buffer_{};
};

} // namespace

// Each call opens a new handle, so an entry can be read again from its start.
std::unique_ptr<std::streambuf> ZipReader::open(const ZipEntry& entry) {
    return std::make_unique<EntryBuffer>(archive_, entry, file_);
}

void ZipReader::extractTo(const ZipEntry& entry, const fs::path& target) {
    // "x" (C11) creates the file exclusively, so an existing file at target is never overwritten.
    std::FILE* out = std::fopen(target.c_str(), "wbx");
    if (out == nullptr) {
        throw std::system_error(errno, std::generic_category(), "Cannot write " + quoted(target));
    }
    bool ok = false;
    try {
        readChunks(entry, [&](const char* data, std::size_t size) {
            if (std::fwrite(data, 1, size, out) != size) {
                throw std::system_error(errno, std::generic_category(),
                                        "Cannot write " + quoted(target));
            }
        });
        // Flushing is checked so that buffered bytes that fail to write count as a failure before
        // fclose.
        ok = std::fflush(out) == 0;
    } catch (...) {
        std::fclose(out);
        std::error_code ec;
        fs::remove(target, ec);
        throw;
    }
    // A failed fclose also fails the extract; the target is removed whatever the cause.
    if (std::fclose(out) != 0 || !ok) {
        std::error_code ec;
        fs::remove(target, ec);
        throw std::system_error(errno, std::generic_category(), "Cannot write " + quoted(target));
    }
}

ZipWriter::ZipWriter(fs::path target) : target_(std::move(target)) {
    const fs::path folder = target_.parent_path().empty() ? fs::path(".") : target_.parent_path();
    // The partial file sits hidden beside the target, so the final rename stays within one
    // filesystem. For example, "out/my.pack" written by process 1234 uses
    // "out/.my.pack.1234.part". A leftover file of that name is removed first so that ZIP_EXCL can
    // create it.
    partial_ =
        folder / ("." + target_.filename().string() + "." + std::to_string(::getpid()) + ".part");
    std::error_code ec;
    fs::remove(partial_, ec);
    int code = 0;
    archive_ = libzip().zip_open(partial_.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (archive_ == nullptr) {
        throw std::runtime_error("The pack " + quoted(target_) + " cannot be written (" +
                                 zipErrorText(code) + ").");
    }
}

// A non-null archive means finish never closed it; the partial file is dropped and the target is
// left untouched.
ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) {
        libzip().zip_discard(archive_);
        std::error_code ec;
        fs::remove(partial_, ec);
    }
}

void ZipWriter::addFile(const std::string& name, const fs::path& file, Packing packing) {
    // Offset 0 with length 0 takes the whole file. libzip reads it only when the archive is
    // closed, so the file must still exist at finish().
    zip_source_t* source = libzip().zip_source_file(archive_, file.c_str(), 0, 0);
    zip_int64_t index = -1;
    if (source != nullptr) {
        index = libzip().zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    if (index < 0) {
        if (source != nullptr) {
            // The archive owns the source only once zip_file_add succeeds; otherwise it is freed
            // here.
            libzip().zip_source_free(source);
        }
        throw std::runtime_error("The pack " + quoted(target_) + " cannot take " + quoted(file) +
                                 " (" + libzip().zip_strerror(archive_) + ").");
    }
    libzip().zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index),
                             packing == Packing::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
}

// Looks up the name exactly as added, so a caller can avoid adding one name twice.
bool ZipWriter::has(const std::string& name) const {
    return libzip().zip_name_locate(archive_, name.c_str(), 0) >= 0;
}

namespace {
// Forwards libzip's progress share to the std::function that finish passes as state.
void reportProgress(zip_t*, double share, void* state) {
    (*static_cast<const std::function<void(double)>*>(state))(share);
}
} // namespace

void ZipWriter::finish(const std::function<void(double)>& progress,
                       const std::function<void()>& beforePlacing) {
    // Reports at every 0.1% of progress. The callback fires only inside zip_close, while progress
    // is still in scope; const_cast only serves libzip's void* state.
    if (progress) {
        libzip().zip_register_progress_callback_with_state(
            archive_, 0.001, reportProgress, nullptr,
            const_cast<std::function<void(double)>*>(&progress));
    }
    // On failure archive_ stays set, so the destructor discards it and removes the partial file,
    // leaving the target as it was.
    if (libzip().zip_close(archive_) != 0) {
        const std::string why = libzip().zip_strerror(archive_);
        throw std::runtime_error("The pack " + quoted(target_) + " could not be written (" + why +
                                 "); nothing was left there.");
    }
    // zip_close freed the archive, so it is cleared to keep the destructor away from it.
    archive_ = nullptr;
    std::error_code ec;
    if (beforePlacing) {
        try {
            // Runs once the archive is complete but not yet in place. If it throws, the partial
            // file is removed and the target is never replaced.
            beforePlacing();
        } catch (...) {
            fs::remove(partial_, ec);
            throw;
        }
    }
    // rename replaces any existing target in one step, so readers see either the old pack or the
    // whole new one.
    fs::rename(partial_, target_, ec);
    if (ec) {
        fs::remove(partial_, ec);
        throw std::runtime_error("The pack " + quoted(target_) + " could not be put in place (" +
                                 ec.message() + ").");
    }
}

} // namespace slamvale::roster
