#include "roster/Export.h"

#include "roster/Backups.h"
#include "roster/PackError.h"
#include "roster/PackFormat.h"
#include "roster/Zip.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iterator>
#include <memory>
#include <ostream>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <system_error>

namespace slamvale::roster {

namespace fs = std::filesystem;

namespace {

// A file name the pack can carry, or none: a name that is not a bare file
// name already reads as a missing file in the game.
std::string packable(const std::string& name) {
    return isSafeMediaName(name) ? name : std::string();
}

// The pack's hidden companions beside `target`: ".NAME.PID.json" and
// ".NAME.PID.part". Those of runs that were killed are removed.
void removeStaleTemporaries(const fs::path& target) {
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() + 5 || name.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string tail = name.substr(prefix.size());
        const auto dot = tail.find('.');
        if (dot == std::string::npos || (tail.substr(dot) != ".json" && tail.substr(dot) != ".part")) {
            continue;
        }
        const std::string pid = tail.substr(0, dot);
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos ||
            pid.size() > 9) {
            continue;
        }
        std::error_code ignored;
        if (!fs::is_regular_file(fs::symlink_status(it->path(), ignored))) {
            continue;
        }
        if (::kill(static_cast<pid_t>(std::stol(pid)), 0) != 0 && errno == ESRCH) {
            fs::remove(it->path(), ignored);
        }
    }
}

// Writes to a file descriptor through a buffer; the stream reports a failed write.
class FileDescriptorBuffer : public std::streambuf {
public:
    explicit FileDescriptorBuffer(int fd) : fd_(fd) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

protected:
    int_type overflow(int_type c) override {
        if (!flushBuffer()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return flushBuffer() ? 0 : -1; }

private:
    bool flushBuffer() {
        const char* data = pbase();
        auto left = static_cast<std::size_t>(pptr() - pbase());
        while (left > 0) {
            const ssize_t n = ::write(fd_, data, left);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return true;
    }

    int fd_;
    std::array<char, 1 << 16> buffer_{};
};

// roster.json is written to a hidden file beside the pack, then packed like
// a picture; the file goes when the pack is done, or not. It is made new
// (never an existing file, never through a link someone left there).
class JsonFile {
public:
    explicit JsonFile(const fs::path& target) {
        const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        path_ = folder /
                ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".json");
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            const int error = errno;
            throw std::runtime_error("The pack '" + target.string() + "' cannot be written ('" +
                                     path_.string() + "' cannot be made: " +
                                     std::generic_category().message(error) + ").");
        }
        made_ = true;
        buffer_ = std::make_unique<FileDescriptorBuffer>(fd_);
        out_ = std::make_unique<std::ostream>(buffer_.get());
    }
    JsonFile(const JsonFile&) = delete;
    JsonFile& operator=(const JsonFile&) = delete;
    ~JsonFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (made_) {
            std::error_code ec;
            fs::remove(path_, ec);
        }
    }
    std::ostream& out() { return *out_; }
    const fs::path& path() const { return path_; }
    void close() {
        out_->flush();
        const bool written = static_cast<bool>(*out_);
        const int closed = ::close(fd_);
        fd_ = -1;
        if (!written || closed != 0) {
            throw std::runtime_error("'" + path_.string() + "' could not be written.");
        }
    }

private:
    fs::path path_;
    int fd_ = -1;
    bool made_ = false;
    std::unique_ptr<FileDescriptorBuffer> buffer_;
    std::unique_ptr<std::ostream> out_;
};

// What a thing that is not a plain file is, as a player would say it.
std::string kindOf(const fs::file_status& status) {
    switch (status.type()) {
    case fs::file_type::directory:
        return "a folder";
    case fs::file_type::fifo:
        return "a named pipe (FIFO)";
    case fs::file_type::socket:
        return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
        return "a device";
    default:
        return "not a plain file";
    }
}

bool endsWithZip(const fs::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".zip";
}

bool holdsAZip(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> magic{};
    in.read(magic.data(), magic.size());
    return in.gcount() == 4 && magic[0] == 'P' && magic[1] == 'K' &&
           ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

// True when `path` is `folder` or lies inside it (both made whole already).
bool within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty() && std::next(f) == folder.end()) {
            return true; // a folder written with a trailing slash
        }
        if (p == path.end() || *p != *f) {
            return false;
        }
    }
    return true;
}

fs::path whole(const fs::path& path) {
    std::error_code ec;
    fs::path made = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? fs::absolute(path, ec).lexically_normal() : made;
}

// A media file the pack may take: a plain file inside the media folder,
// which itself lies inside the program folder, links followed. A link out of
// them reads as a missing file.
bool packableFile(const fs::path& programDir, const char* folder, const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return false;
    }
    const fs::path home = fs::canonical(programDir, ec);
    if (ec) {
        return false;
    }
    const fs::path media = fs::canonical(programDir / folder, ec);
    if (ec || !within(media, home)) {
        return false;
    }
    const fs::path real = fs::canonical(file, ec);
    return !ec && within(real, media);
}

} // namespace

ExportTarget checkExportTarget(const fs::path& programDir, const fs::path& target) {
    const auto refuse = [&](const std::string& why) {
        throw PackError("A pack cannot be written to '" + target.string() + "': " + why + ".");
    };
    if (target.empty() || target.filename().empty() || target.filename() == "." ||
        target.filename() == "..") {
        refuse("that is not a file name");
    }
    std::error_code ec;
    const auto status = fs::status(target, ec); // through a link, to what it names
    const bool exists = fs::exists(status);
    if (exists && fs::is_directory(status)) {
        refuse("it is a folder");
    }
    if (exists && !fs::is_regular_file(status)) {
        refuse("it is not an ordinary file");
    }
    const fs::path real = whole(target);
    const fs::path store = store::databaseFile(programDir);
    const auto sameFile = [&](const fs::path& file) {
        std::error_code e;
        return real == whole(file) || (exists && fs::exists(file, e) && fs::equivalent(target, file, e));
    };
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        if (sameFile(fs::path(store.string() + suffix))) {
            refuse("that is the roster itself");
        }
    }
    if (sameFile(programDir / store::kSettingsFileName)) {
        refuse("that is the game's settings file");
    }
    if (within(real, whole(backupFolder(programDir)))) {
        refuse("that is where the roster's backups are kept");
    }
    if (within(real, whole(programDir))) {
        if (!endsWithZip(target)) {
            refuse("in the game's folder only a pack (a .zip file) may be written");
        }
        if (exists && !holdsAZip(target)) {
            refuse("that file of the game's folder is not a pack");
        }
    }
    return exists ? ExportTarget::Replaces : ExportTarget::Free;
}

ExportSummary exportPack(store::Database& db, const fs::path& programDir, const fs::path& target,
                         const std::vector<std::string>& only,
                         const std::function<void(double)>& progress, bool replace) {
    if (checkExportTarget(programDir, target) == ExportTarget::Replaces && !replace) {
        throw TargetExists("'" + target.string() + "' is already there; it is not replaced "
                           "without asking.");
    }
    removeStaleTemporaries(target);
    // The names that stand for IDs: a brand's, and a belt holder's.
    std::map<std::int16_t, std::string> brandNames;
    for (const auto& brand : store::listBrands(db)) {
        brandNames[brand.ID] = brand.BrandName;
    }
    std::set<std::string> chosen;
    for (const auto& name : only) {
        chosen.insert(foldedName(name));
    }
    const auto isChosen = [&](const std::string& name) {
        return chosen.empty() || chosen.count(foldedName(name)) != 0;
    };
    // Of the wrestlers' names only the holders' are kept, and those asked for.
    std::set<std::int16_t> holderIds;
    if (chosen.empty()) {
        store::forEachBelt(db, [&](const store::BeltRow& row) {
            holderIds.insert(row.Holder1);
            holderIds.insert(row.Holder2);
        });
    }
    std::map<std::int16_t, std::string> holderNames;
    std::set<std::int16_t> usedBrands;
    std::set<std::string> found;
    if (!holderIds.empty() || !chosen.empty()) {
        store::forEachWrestler(db, [&](const store::WrestlerRow& row) {
            if (holderIds.count(row.ID) != 0) {
                holderNames[row.ID] = row.WrestlerName;
            }
            if (!chosen.empty() && isChosen(row.WrestlerName)) {
                found.insert(foldedName(row.WrestlerName));
                usedBrands.insert(row.Brand);
            }
        });
    }
    for (const auto& name : only) {
        if (found.count(foldedName(name)) == 0) {
            throw PackError("There is no wrestler named \"" + name + "\" in the roster.");
        }
    }

    ExportSummary summary;
    ZipWriter zip(target);
    std::set<std::string> missing; // named but not found: each is told once
    const auto addMedia = [&](const char* folder, const std::string& name) {
        if (name.empty()) {
            return;
        }
        const std::string entry = std::string(folder) + "/" + name;
        if (zip.has(entry) || missing.count(entry) != 0) {
            return; // a file that two rows share travels once
        }
        const fs::path file = programDir / folder / name;
        std::error_code ec;
        const auto status = fs::status(file, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            missing.insert(entry);
            summary.notFiles.push_back(entry + " (" + kindOf(status) + ")");
            return;
        }
        if (!packableFile(programDir, folder, file)) {
            missing.insert(entry);
            summary.missing.push_back(entry);
            return;
        }
        zip.addFile(entry, file);
        ++summary.files;
    };

    JsonFile json(target);
    for (const auto& line : store::unusableRows(db)) {
        summary.leftOut.push_back(line);
    }
    // One row the pack cannot carry is left out, named, and the rest goes on.
    const auto leftOut = [&](const PackError& error) {
        std::string why = error.what();
        const std::string prefix = "roster.json, ";
        if (why.rfind(prefix, 0) == 0) {
            why = why.substr(prefix.size());
        }
        summary.leftOut.push_back(why);
    };
    const auto tried = [&](const auto& write) {
        try {
            write();
            return true;
        } catch (const PackError& error) {
            leftOut(error);
            return false;
        }
    };
    try {
        // What this writes, an import must take: each record is checked as
        // it is written, by the rules the import reads it with.
        PackWriter writer(json.out());
        for (const auto& brand : brandNames) {
            // Not a structured binding: clang before 16 cannot capture one.
            const std::string& name = brand.second;
            if ((chosen.empty() || usedBrands.count(brand.first) != 0) &&
                tried([&] { writer.brand(name); })) {
                ++summary.brands;
            }
        }
        store::forEachWrestler(db, [&](const store::WrestlerRow& row) {
            if (!isChosen(row.WrestlerName)) {
                return;
            }
            PackWrestler w{row, {}};
            const auto brand = brandNames.find(row.Brand);
            w.brand = brand != brandNames.end() ? brand->second : std::string();
            w.row.Picture = packable(row.Picture);
            w.row.Music = packable(row.Music);
            if (!tried([&] { writer.wrestler(w); })) {
                return;
            }
            addMedia(kWrestlerPictures, w.row.Picture);
            addMedia(kMusic, w.row.Music);
            ++summary.wrestlers;
        });
        if (chosen.empty()) {
            // One query at a time: the belts' IDs first, then each belt and its history.
            std::vector<std::int16_t> beltIds;
            store::forEachBelt(db, [&](const store::BeltRow& row) { beltIds.push_back(row.ID); });
            for (const auto id : beltIds) {
                const auto row = store::findBelt(db, id);
                if (!row) {
                    continue;
                }
                PackBelt belt{*row, {}};
                belt.row.Picture = packable(row->Picture);
                for (const auto holderId : {row->Holder1, row->Holder2}) {
                    const auto holder = holderNames.find(holderId);
                    if (holderId != 0 && holder != holderNames.end()) {
                        belt.holders.push_back(holder->second);
                    }
                }
                // A holder deleted from the roster leaves the title vacant, and a
                // tag-team title with one holder left is vacant for the game too.
                if (row->Type == store::kTagTeamBelt && belt.holders.size() != 2) {
                    belt.holders.clear();
                }
                if (!tried([&] { writer.belt(belt); })) {
                    continue;
                }
                store::forEachTitleHistoryOfBelt(db, id, [&](const store::TitleHistoryRow& h) {
                    tried([&] { writer.titleChange({h.Holder, h.Date}); });
                });
                addMedia(kBeltPictures, belt.row.Picture);
                ++summary.belts;
            }
            store::forEachAnnouncer(db, [&](const store::AnnouncerRow& row) {
                auto announcer = row;
                announcer.Picture = packable(row.Picture);
                if (!tried([&] { writer.announcer(announcer); })) {
                    return;
                }
                addMedia(kAnnouncerPictures, announcer.Picture);
                ++summary.announcers;
            });
            store::forEachMove(db, [&](const store::MoveRow& row) {
                if (tried([&] { writer.move(row); })) {
                    ++summary.moves;
                }
            });
        }
        writer.finish();
    } catch (const PackError& error) {
        throw PackError(std::string("The roster cannot be exported as it is: ") + error.what());
    }
    json.close();
    zip.addFile(kRosterEntry, json.path(), ZipWriter::Packing::Compress);
    // Whatever came to stand at the target meanwhile is checked again.
    zip.finish(progress, [&] { checkExportTarget(programDir, target); });
    return summary;
}

} // namespace slamvale::roster
