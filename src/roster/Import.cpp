#include "roster/Import.h"

#include "roster/PackError.h"
#include "roster/PackFormat.h"
#include "store/Queries.h"

#include <QString>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <tuple>

namespace slamvale::roster {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStagingPrefix = ".roster-import-";

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// ---- the files

// The process number a staging folder is named after, or 0.
long stagingOwner(const std::string& name) {
    if (name.rfind(kStagingPrefix, 0) != 0) {
        return 0;
    }
    const std::string pid = name.substr(std::string(kStagingPrefix).size());
    if (pid.empty() || pid.size() > 9 || pid.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    return std::stol(pid);
}

// The list of files an import puts in place once its rows are committed:
// "STAGED<TAB>FOLDER/NAME" a line.
constexpr const char* kPlanFile = "plan";

// Unpacked files wait in a hidden folder of the program folder (so that
// putting them in place is a rename on the same disk) and go with it.
class StagingFolder {
public:
    explicit StagingFolder(const fs::path& programDir)
        : path_(programDir / (kStagingPrefix + std::to_string(::getpid()))) {
        std::error_code ec;
        fs::remove_all(path_, ec);
        fs::create_directory(path_, ec);
        if (ec) {
            throw std::runtime_error("The folder '" + path_.string() +
                                     "' for unpacking could not be made: " + ec.message() + ".");
        }
    }
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;
    ~StagingFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool sameContent(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const auto sizeA = fs::file_size(a, ec);
    if (ec) {
        return false;
    }
    const auto sizeB = fs::file_size(b, ec);
    if (ec || sizeA != sizeB) {
        return false;
    }
    std::FILE* fa = std::fopen(a.c_str(), "rb");
    std::FILE* fb = std::fopen(b.c_str(), "rb");
    bool same = fa != nullptr && fb != nullptr;
    std::array<char, 1 << 16> bufA;
    std::array<char, 1 << 16> bufB;
    while (same) {
        const auto na = std::fread(bufA.data(), 1, bufA.size(), fa);
        const auto nb = std::fread(bufB.data(), 1, bufB.size(), fb);
        same = na == nb &&
               std::equal(bufA.begin(), bufA.begin() + static_cast<long>(na), bufB.begin());
        if (na == 0 || na < bufA.size()) {
            break;
        }
    }
    if (fa != nullptr) {
        std::fclose(fa);
    }
    if (fb != nullptr) {
        std::fclose(fb);
    }
    return same;
}

// "name.jpg" -> "name-2.jpg", the name cut short (at a whole character)
// where the number would take it past the 255 bytes a file name may have.
std::string numberedFileName(const std::string& name, int n) {
    const auto dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : "";
    const std::string number = "-" + std::to_string(n);
    constexpr std::size_t kMaxFileName = 255;
    if (stem.size() + number.size() + extension.size() > kMaxFileName) {
        std::size_t keep = kMaxFileName > number.size() + extension.size()
                               ? kMaxFileName - number.size() - extension.size()
                               : 0;
        while (keep > 0 && (static_cast<unsigned char>(stem[keep]) & 0xC0) == 0x80) {
            --keep;
        }
        stem.resize(std::min(keep, stem.size()));
    }
    return stem + number + extension;
}

// One file the pack brings, kept small: there may be tens of thousands.
struct MediaFile {
    std::size_t staged = 0; // the unpacked copy's name in the staging folder
    std::string finalName;  // the name it has in the media folder
    bool reuse = false;     // an identical file is already there
    bool used = false;      // a row written from the pack names it
};

// True when the entry holds just the bytes of `file`.
bool sameAsEntry(ZipReader& zip, const ZipEntry& entry, const fs::path& file) {
    std::error_code ec;
    if (fs::file_size(file, ec) != entry.size || ec) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    const auto source = zip.open(entry);
    std::array<char, 1 << 16> a;
    std::array<char, 1 << 16> b;
    for (;;) {
        const auto n = source->sgetn(a.data(), a.size());
        in.read(b.data(), n);
        if (in.gcount() != n || !std::equal(a.begin(), a.begin() + n, b.begin())) {
            return false;
        }
        if (n < static_cast<std::streamsize>(a.size())) {
            return true;
        }
    }
}

class MediaPlan {
public:
    // Finds each file the pack's roster names and holds a name in the media
    // folders. A real import unpacks them into `staging`; a dry run (no
    // staging) only reads each through, so that a damaged one is found all
    // the same, and writes nothing.
    MediaPlan(ZipReader& zip, const std::vector<std::string>& named, const fs::path& programDir,
              const StagingFolder* staging)
        : zip_(zip), programDir_(programDir),
          staging_(staging != nullptr ? staging->path() : fs::path()) {
        for (const auto& path : named) {
            const auto entry = zip.find(path);
            if (!entry || files_.count(path) != 0) {
                continue; // the name is kept: the player may have that file
            }
            MediaFile file{files_.size(), {}};
            if (staging != nullptr) {
                zip.extractTo(*entry, stagedPath(file));
            } else {
                const auto source = zip.open(*entry);
                std::array<char, 1 << 16> buffer;
                while (source->sgetn(buffer.data(), buffer.size()) > 0) {
                }
            }
            files_.emplace(path, std::move(file));
        }
        chooseNames();
    }

    // The name a row written from the pack gives its file; only files that
    // some written row uses are put in place.
    std::string use(const char* folder, const std::string& name) {
        const auto it = files_.find(key(folder, name));
        if (it == files_.end()) {
            return name;
        }
        it->second.used = true;
        return it->second.finalName;
    }

    void report(ImportReport& report) const {
        for (const auto& [path, file] : files_) {
            if (!file.used) {
                continue;
            }
            if (file.reuse) {
                report.add(
                    {ImportChange::Skipped, "file", path, {}, "the same file is already there"});
            } else if (file.finalName != nameOf(path)) {
                report.add({ImportChange::Renamed,
                            "file",
                            path,
                            folderOf(path) + "/" + file.finalName,
                            {}});
            } else {
                report.add({ImportChange::Added, "file", path, {}, {}});
            }
        }
    }

    std::size_t fileCount() const { return files_.size(); }
    std::size_t usedCount() const {
        return static_cast<std::size_t>(std::count_if(files_.begin(), files_.end(),
                                                      [](const auto& f) { return f.second.used; }));
    }

    // Notes in the staging folder which files go where, before the rows
    // commit: a run killed after the commit is finished by the next one.
    void writePlan() const {
        std::ofstream plan(staging_ / kPlanFile, std::ios::binary | std::ios::trunc);
        for (const auto& [path, file] : files_) {
            if (file.used && !file.reuse) {
                plan << file.staged << '\t' << folderOf(path) << '/' << file.finalName << '\n';
            }
        }
        plan.flush();
        if (!plan) {
            throw std::runtime_error("The list of files to put in place could not be written in '" +
                                     staging_.string() + "'.");
        }
    }

    // Puts the new files in place once the rows that name them are
    // committed, never over an existing file. A file that cannot go in is
    // told in the report; the rows stay.
    void putInPlace(ImportReport& report, const std::function<void()>& step) {
        for (auto& [path, file] : files_) {
            if (!file.used) {
                continue;
            }
            if (!file.reuse) {
                const std::string problem = placeFile(stagedPath(file), programDir_,
                                                      folderOf(path) + "/" + file.finalName);
                if (!problem.empty()) {
                    report.add({ImportChange::Skipped, "file", path, {}, problem});
                }
            }
            step();
        }
    }

    // Links (or copies) a staged file to FOLDER/NAME of the program folder;
    // gives what went wrong, or nothing.
    static std::string placeFile(const fs::path& staged, const fs::path& programDir,
                                 const std::string& target) {
        const fs::path folder = programDir / folderOf(target);
        const fs::path file = folder / nameOf(target);
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder, ec)) {
            return "it could not be put in place: '" + folder.string() + "' is not a folder";
        }
        fs::create_hard_link(staged, file, ec);
        if (ec == std::errc::file_exists) {
            return "it could not be put in place: a file of that name appeared meanwhile";
        }
        if (ec) {
            ec.clear();
            fs::copy_file(staged, file, fs::copy_options::none, ec);
        }
        if (ec) {
            return "it could not be put in place: " + ec.message();
        }
        return {};
    }

    static std::string folderOf(const std::string& path) { return path.substr(0, path.find('/')); }
    static std::string nameOf(const std::string& path) { return path.substr(path.find('/') + 1); }

private:
    static std::string key(const std::string& folder, const std::string& name) {
        return folder + "/" + name;
    }
    fs::path stagedPath(const MediaFile& file) const {
        return staging_ / std::to_string(file.staged);
    }

    bool sameContent(const fs::path& existing, const std::string& path, const MediaFile& file) {
        if (!staging_.empty()) {
            return slamvale::roster::sameContent(existing, stagedPath(file));
        }
        const auto entry = zip_.find(path);
        return entry && sameAsEntry(zip_, *entry, existing);
    }

    void chooseNames() {
        std::map<std::string, std::set<std::string>> claimed; // per folder
        for (auto& [path, file] : files_) {
            const std::string folderName = folderOf(path);
            const std::string name = nameOf(path);
            const fs::path folder = programDir_ / folderName;
            std::error_code ec;
            if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
                throw std::runtime_error("The media folder '" + folder.string() +
                                         "' is not a folder.");
            }
            // An import writes inside the game's folder only: a media folder
            // that is a link to somewhere else takes nothing from a pack.
            if (fs::exists(folder, ec)) {
                const fs::path real = fs::canonical(folder, ec);
                const fs::path home = fs::canonical(programDir_, ec);
                const auto apart =
                    std::mismatch(home.begin(), home.end(), real.begin(), real.end());
                if (ec || apart.first != home.end()) {
                    throw std::runtime_error("The media folder '" + folder.string() +
                                             "' leads out of the game's folder (to '" +
                                             real.string() +
                                             "'); an import puts no file there. Nothing was "
                                             "imported.");
                }
            }
            auto& taken = claimed[folderName];
            for (int n = 1;; ++n) {
                const std::string candidate = n == 1 ? name : numberedFileName(name, n);
                if (n > 10000 || !isSafeMediaName(candidate)) {
                    throw PackError("The file " + path +
                                    " cannot be given a free name in the media folder.");
                }
                if (taken.count(candidate) != 0) {
                    continue;
                }
                const fs::path existing = folder / candidate;
                if (!fs::exists(fs::symlink_status(existing, ec))) {
                    file.finalName = candidate;
                    break;
                }
                if (fs::is_regular_file(fs::symlink_status(existing, ec)) &&
                    sameContent(existing, path, file)) {
                    file.finalName = candidate;
                    file.reuse = true;
                    break;
                }
            }
            taken.insert(file.finalName);
        }
    }

    ZipReader& zip_;
    fs::path programDir_;
    fs::path staging_;
    std::map<std::string, MediaFile> files_; // "wrestlers/zed.jpg" -> the file
};

// True when a row of the roster names `target` ("wrestlers/zed.jpg").
bool rosterNames(store::Database& db, const std::string& target) {
    const std::string folder = MediaPlan::folderOf(target);
    const char* sql = nullptr;
    if (folder == kWrestlerPictures) {
        sql = "SELECT 1 FROM Wrestlers WHERE Picture = ? LIMIT 1";
    } else if (folder == kMusic) {
        sql = "SELECT 1 FROM Wrestlers WHERE Music = ? LIMIT 1";
    } else if (folder == kBeltPictures) {
        sql = "SELECT 1 FROM Belts WHERE Picture = ? LIMIT 1";
    } else if (folder == kAnnouncerPictures) {
        sql = "SELECT 1 FROM Announcers WHERE Picture = ? LIMIT 1";
    } else {
        return false;
    }
    store::Statement query(db, sql);
    query.bind(1, MediaPlan::nameOf(target));
    return query.step();
}

// ---- the rows

// "Name (2)", cut so that it fits the column.
std::string numberedName(const std::string& name, int n, int maxLength) {
    const QString suffix = QStringLiteral(" (%1)").arg(n);
    QString base = QString::fromStdString(name);
    if (base.size() + suffix.size() > maxLength) {
        base = base.left(maxLength - suffix.size());
        // Never half of a character that takes two UTF-16 units (an emoji).
        if (!base.isEmpty() && base.back().isHighSurrogate()) {
            base.chop(1);
        }
        base = base.trimmed();
    }
    return (base + suffix).toStdString();
}

// The names of one table, by the store's rule, with the ID each one has.
class NameIndex {
public:
    void add(const std::string& name, std::int16_t id) { ids_.emplace(foldedName(name), id); }
    std::optional<std::int16_t> find(const std::string& name) const {
        const auto it = ids_.find(foldedName(name));
        return it == ids_.end() ? std::nullopt : std::optional(it->second);
    }
    std::string freeName(const std::string& name, int maxLength) const {
        for (int n = 2;; ++n) {
            const std::string candidate = numberedName(name, n, maxLength);
            if (!find(candidate)) {
                return candidate;
            }
        }
    }

private:
    std::map<std::string, std::int16_t> ids_;
};

using MoveKey = std::tuple<std::string, int, int, int, int>;
MoveKey moveKey(const store::MoveRow& row) {
    return {foldedName(row.MoveName), row.MoveDamage, row.MoveSubDamage, row.MovePin, row.MoveSub};
}

// Reads the pack through once to check all of it, noting only what an
// import needs before it writes: how many steps, and which files.
class PackSurvey : public PackVisitor {
public:
    void brand(const std::string&) override { ++records; }
    void wrestler(const PackWrestler& w) override {
        ++records;
        want(kWrestlerPictures, w.row.Picture);
        want(kMusic, w.row.Music);
    }
    void belt(const PackBelt& belt, TitleHistory&) override {
        ++records;
        want(kBeltPictures, belt.row.Picture);
        for (const auto& holder : belt.holders) {
            holders.insert(foldedName(holder));
        }
    }
    void announcer(const store::AnnouncerRow& row) override {
        ++records;
        want(kAnnouncerPictures, row.Picture);
    }
    void move(const store::MoveRow&) override { ++records; }

    std::size_t records = 0;
    std::vector<std::string> files; // "wrestlers/zed.jpg", each once, in the order named
    std::set<std::string> holders;  // the belt holders' names, folded

private:
    void want(const char* folder, const std::string& name) {
        if (!name.empty() && named_.insert(std::string(folder) + "/" + name).second) {
            files.push_back(std::string(folder) + "/" + name);
        }
    }
    std::set<std::string> named_;
};

// Writes the pack's records as they are read, in one transaction that the
// caller holds.
class RowWriter : public PackVisitor {
public:
    // A dry run reads the roster and works out every change, but writes nothing.
    RowWriter(store::Database& db, OnClash onClash, bool dryRun, ImportReport& report,
              const std::function<void()>& step, MediaPlan& media,
              const std::set<std::string>& holders)
        : db_(db), onClash_(onClash), dryRun_(dryRun), report_(report), step_(step), media_(media),
          holders_(holders) {
        // Only the names of the roster are kept, and the library's moves.
        for (const auto& row : store::listBrands(db)) {
            brands_.add(row.BrandName, row.ID);
        }
        store::forEachWrestler(
            db, [&](const store::WrestlerRow& row) { wrestlers_.add(row.WrestlerName, row.ID); });
        store::forEachBelt(db,
                           [&](const store::BeltRow& row) { belts_.add(row.BeltName, row.ID); });
        store::forEachAnnouncer(db, [&](const store::AnnouncerRow& row) {
            announcers_.add(row.AnnouncerName, row.ID);
        });
        store::forEachMove(db, [&](const store::MoveRow& row) { moves_.insert(moveKey(row)); });
        // The room each table has left: a dry run must give the answer the
        // real run gives, and a real run should not find out half-way.
        const auto usable = [&](const char* table) {
            store::Statement count(db, std::string("SELECT count(*) FROM ") + table +
                                           " WHERE ID BETWEEN 1 AND 32767");
            count.step();
            return static_cast<std::size_t>(count.integer(0));
        };
        for (const auto& [table, what] : kTables) {
            room_[table] = kMaxRows - std::min(kMaxRows, usable(table));
            startRoom_[table] = room_[table];
        }
    }

    void brand(const std::string& brand) override {
        if (const auto id = brands_.find(brand)) {
            brandIds_[foldedName(brand)] = *id;
            report_.add({ImportChange::Skipped,
                         "brand",
                         brand,
                         {},
                         "already in the roster; used as it is"});
        } else {
            takeRoom("Brands", 1);
            const auto newId = stored([&] { return store::insertBrand(db_, {0, brand}); });
            brands_.add(brand, newId);
            brandIds_[foldedName(brand)] = newId;
            report_.add({ImportChange::Added, "brand", brand, {}, {}});
        }
        step_();
    }

    void wrestler(const PackWrestler& w) override {
        auto row = w.row;
        row.Brand = w.brand.empty() ? 0 : brandIds_.at(foldedName(w.brand));
        // Files are taken in only for rows that are written.
        const auto withFiles = [&] {
            row.Picture = media_.use(kWrestlerPictures, w.row.Picture);
            row.Music = media_.use(kMusic, w.row.Music);
        };
        const auto id = place(
            "wrestler", row.WrestlerName, wrestlers_, kWrestlerNameMax,
            [&](std::int16_t id) {
                row.ID = id;
                withFiles();
                stored([&] { return store::updateWrestler(db_, row); });
            },
            [&](const std::string& name) {
                row.WrestlerName = name;
                withFiles();
                return stored([&] { return store::insertWrestler(db_, row); });
            });
        // The belts that follow need the IDs of their holders only.
        if (const auto folded = foldedName(w.row.WrestlerName); holders_.count(folded) != 0) {
            holderIds_[folded] = id;
        }
        step_();
    }

    void belt(const PackBelt& belt, TitleHistory& history) override {
        auto row = belt.row;
        row.Holder1 = belt.holders.size() > 0 ? holderIds_.at(foldedName(belt.holders[0])) : 0;
        row.Holder2 = belt.holders.size() > 1 ? holderIds_.at(foldedName(belt.holders[1])) : 0;
        place(
            "belt", row.BeltName, belts_, kBeltNameMax,
            [&](std::int16_t id) {
                row.ID = id;
                row.Picture = media_.use(kBeltPictures, belt.row.Picture);
                takeRoom("TitleHistory", history.size(), historyOf(id));
                stored([&] {
                    store::updateBelt(db_, row);
                    store::Statement clear(db_, "DELETE FROM TitleHistory WHERE BeltID = ?");
                    clear.bind(1, id).run();
                    writeHistory(id, history);
                    return id;
                });
            },
            [&](const std::string& name) {
                row.BeltName = name;
                row.Picture = media_.use(kBeltPictures, belt.row.Picture);
                takeRoom("TitleHistory", history.size());
                return stored([&] {
                    const auto id = store::insertBelt(db_, row);
                    writeHistory(id, history);
                    return id;
                });
            });
        step_();
    }

    void announcer(const store::AnnouncerRow& announcer) override {
        auto row = announcer;
        place(
            "announcer", row.AnnouncerName, announcers_, kAnnouncerNameMax,
            [&](std::int16_t id) {
                row.ID = id;
                row.Picture = media_.use(kAnnouncerPictures, announcer.Picture);
                stored([&] { return store::updateAnnouncer(db_, row); });
            },
            [&](const std::string& name) {
                row.AnnouncerName = name;
                row.Picture = media_.use(kAnnouncerPictures, announcer.Picture);
                return stored([&] { return store::insertAnnouncer(db_, row); });
            });
        step_();
    }

    void move(const store::MoveRow& move) override {
        if (moves_.insert(moveKey(move)).second) {
            takeRoom("Moves", 1);
            stored([&] { return store::insertMove(db_, move); });
            report_.add({ImportChange::Added, "move", move.MoveName, {}, {}});
        } else {
            report_.add({ImportChange::Skipped,
                         "move",
                         move.MoveName,
                         {},
                         "the same move is already there"});
        }
        step_();
    }

private:
    static constexpr std::size_t kMaxRows = 32767;
    static constexpr std::array<std::pair<const char*, const char*>, 6> kTables{{
        {"Brands", "brands"},
        {"Wrestlers", "wrestlers"},
        {"Belts", "belts"},
        {"Announcers", "announcers"},
        {"Moves", "library moves"},
        {"TitleHistory", "title changes"},
    }};

    // Takes room for `rows` new rows of `table`; gives back `freed` first.
    void takeRoom(const char* table, std::size_t rows, std::size_t freed = 0) {
        auto& room = room_[table];
        room += freed;
        if (rows > room) {
            const char* what = table;
            for (const auto& [name, words] : kTables) {
                if (std::string_view(name) == table) {
                    what = words;
                }
            }
            throw std::runtime_error(std::string("The roster has no room for the pack's ") + what +
                                     ": the game holds at most 32767, and only " +
                                     std::to_string(startRoom_[table]) +
                                     " more fit; nothing was imported.");
        }
        room -= rows;
    }

    static const char* tableOf(const char* what) {
        const std::string_view w = what;
        return w == "wrestler" ? "Wrestlers" : w == "belt" ? "Belts" : "Announcers";
    }

    std::size_t historyOf(std::int16_t beltId) {
        store::Statement count(db_, "SELECT count(*) FROM TitleHistory WHERE BeltID = ?");
        count.bind(1, beltId);
        count.step();
        return static_cast<std::size_t>(count.integer(0));
    }

    // Adds the row, or deals with the one of that name by the clash rule.
    // Returns the ID the pack's name now stands for.
    template <typename Replace, typename Insert>
    std::int16_t place(const char* what, std::string name, NameIndex& index, int maxLength,
                       Replace replace, Insert insert) {
        const auto existing = index.find(name);
        if (!existing) {
            takeRoom(tableOf(what), 1);
            const auto id = insert(name);
            index.add(name, id);
            report_.add({ImportChange::Added, what, name, {}, {}});
            return id;
        }
        switch (onClash_) {
        case OnClash::Skip:
            report_.add({ImportChange::Skipped,
                         what,
                         name,
                         {},
                         "a " + std::string(what) + " of that name is already in the roster"});
            return *existing;
        case OnClash::Replace:
            replace(*existing);
            report_.add({ImportChange::Replaced, what, name, {}, {}});
            return *existing;
        case OnClash::Rename:
            break;
        }
        const std::string newName = index.freeName(name, maxLength);
        takeRoom(tableOf(what), 1);
        const auto id = insert(newName);
        index.add(newName, id);
        report_.add({ImportChange::Renamed, what, name, newName, {}});
        return id;
    }

    // Runs a write and gives the ID it made; a dry run gives a stand-in ID
    // (below zero, so never one of the roster's) instead.
    template <typename Write> std::int16_t stored(Write write) {
        if (dryRun_) {
            return --standInId_;
        }
        return static_cast<std::int16_t>(write());
    }

    void writeHistory(std::int16_t beltId, TitleHistory& history) {
        // Oldest first, so that IDs keep the order among changes of one day.
        history.forEachOldestFirst([&](const PackTitleChange& change) {
            store::insertTitleHistory(db_, {0, beltId, change.holder, change.date});
        });
    }

    store::Database& db_;
    OnClash onClash_;
    bool dryRun_;
    std::int16_t standInId_ = 0;
    ImportReport& report_;
    const std::function<void()>& step_;
    MediaPlan& media_;
    NameIndex brands_;
    NameIndex wrestlers_;
    NameIndex belts_;
    NameIndex announcers_;
    std::set<MoveKey> moves_;
    const std::set<std::string>& holders_;
    std::map<std::string, std::int16_t> brandIds_;  // pack name -> ID
    std::map<std::string, std::int16_t> holderIds_; // pack name -> ID
    std::map<std::string, std::size_t> room_;       // table -> rows that still fit
    std::map<std::string, std::size_t> startRoom_;  // table -> rows that fitted before
};

const char* kindWord(ImportChange::Kind kind) {
    switch (kind) {
    case ImportChange::Added:
        return "added";
    case ImportChange::Replaced:
        return "replaced";
    case ImportChange::Renamed:
        return "renamed";
    case ImportChange::Skipped:
        return "skipped";
    }
    return "";
}

const char* dryRunWord(ImportChange::Kind kind) {
    switch (kind) {
    case ImportChange::Added:
        return "would add";
    case ImportChange::Replaced:
        return "would replace";
    case ImportChange::Renamed:
        return "would rename";
    case ImportChange::Skipped:
        return "would skip";
    }
    return "";
}

} // namespace

void ImportReport::add(const ImportChange& change) {
    ++counts_[static_cast<std::size_t>(change.kind)];
    // A dry run changed nothing, and says so in every line.
    text_ += dryRun ? dryRunWord(change.kind) : kindWord(change.kind);
    text_ += " " + change.what + " ";
    // Names come from the pack: printed as they are, a carriage return or an
    // escape could fake a line of the report.
    text_ += printable(change.what == "file" ? change.name : quoted(change.name));
    if (change.kind == ImportChange::Renamed) {
        text_ +=
            " as " + printable(change.what == "file" ? change.newName : quoted(change.newName));
    }
    if (change.kind == ImportChange::Skipped && !change.why.empty()) {
        text_ += " (" + printable(change.why) + ")";
    }
    text_ += '\n';
}

int ImportReport::count(ImportChange::Kind kind) const {
    return counts_[static_cast<std::size_t>(kind)];
}

void ImportReport::forEachLine(const std::function<void(std::string_view)>& visit) const {
    const std::string_view text = text_;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        visit(text.substr(start, end - start));
        start = end + 1;
    }
    visit(totals());
}

std::vector<std::string> ImportReport::lines() const {
    std::vector<std::string> out;
    forEachLine([&](std::string_view line) { out.emplace_back(line); });
    return out;
}

std::string ImportReport::totals() const {
    return std::string(dryRun ? "Dry run, nothing was changed: would have " : "Import done: ") +
           std::to_string(count(ImportChange::Added)) + " added, " +
           std::to_string(count(ImportChange::Replaced)) + " replaced, " +
           std::to_string(count(ImportChange::Renamed)) + " renamed, " +
           std::to_string(count(ImportChange::Skipped)) + " skipped.";
}

void finishInterruptedImports(store::Database& db, const fs::path& programDir) {
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(programDir, ec), end; !ec && it != end; it.increment(ec)) {
        const long owner = stagingOwner(it->path().filename().string());
        if (owner <= 0 || owner == ::getpid()) {
            continue;
        }
        std::error_code e;
        if (!fs::is_directory(fs::symlink_status(it->path(), e))) {
            continue;
        }
        if (::kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH) {
            stale.push_back(it->path());
        }
    }
    for (const auto& folder : stale) {
        // The files of rows that were committed go in; those of rows that
        // were rolled back go with the folder.
        std::ifstream plan(folder / kPlanFile, std::ios::binary);
        std::string line;
        while (std::getline(plan, line)) {
            const auto tab = line.find('\t');
            if (tab == std::string::npos || tab == 0) {
                continue;
            }
            const std::string staged = line.substr(0, tab);
            const std::string target = line.substr(tab + 1);
            const std::string folderName = MediaPlan::folderOf(target);
            const bool sound =
                staged.find_first_not_of("0123456789") == std::string::npos &&
                target.find('/') != std::string::npos &&
                (folderName == kWrestlerPictures || folderName == kMusic ||
                 folderName == kBeltPictures || folderName == kAnnouncerPictures) &&
                !MediaPlan::nameOf(target).empty() && isSafeMediaName(MediaPlan::nameOf(target));
            std::error_code e;
            if (sound && !fs::exists(fs::symlink_status(programDir / target, e)) &&
                fs::is_regular_file(fs::symlink_status(folder / staged, e)) &&
                rosterNames(db, target)) {
                MediaPlan::placeFile(folder / staged, programDir, target);
            }
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
}

ImportReport importPack(store::Database& db, const fs::path& programDir, const fs::path& packFile,
                        const ImportOptions& options, const ImportProgress& progress) {
    if (!options.dryRun) {
        finishInterruptedImports(db, programDir);
    }
    ZipReader zip(packFile, options.limits);
    const auto json = zip.find(kRosterEntry);
    if (!json) {
        throw PackError("The pack '" + packFile.string() + "' holds no roster.json.");
    }
    // roster.json is read twice, never held whole: once to check every record
    // (a bad pack changes nothing), then to write them one by one.
    const PackSource source = [&zip, &json] { return zip.open(*json); };
    std::size_t records = 0;
    std::vector<std::string> files;
    std::set<std::string> holders;
    {
        PackSurvey survey;
        readPack(source, survey);
        records = survey.records;
        files = std::move(survey.files);
        holders = std::move(survey.holders);
    }

    // A dry run reads and checks, and writes nothing at all.
    std::optional<StagingFolder> staging;
    if (!options.dryRun) {
        staging.emplace(programDir);
    }
    MediaPlan media(zip, files, programDir, staging ? &*staging : nullptr);
    std::vector<std::string>().swap(files);

    // The files are counted once the rows have said which of them they use.
    std::size_t total = records + (options.dryRun ? 0 : media.fileCount());
    std::size_t done = 0;
    const std::function<void()> step = [&] {
        ++done;
        if (progress) {
            progress(std::min(done, total), total);
        }
    };

    ImportReport report;
    report.dryRun = options.dryRun;
    if (options.dryRun) {
        RowWriter writer(db, options.onClash, true, report, step, media, holders);
        readPack(source, writer, {.checked = true});
        media.report(report);
        if (progress) {
            progress(total, total);
        }
        return report;
    }
    {
        store::Transaction transaction(db);
        {
            RowWriter writer(db, options.onClash, false, report, step, media, holders);
            readPack(source, writer, {.keepHistory = true, .checked = true});
        }
        media.report(report);
        media.writePlan();
        transaction.commit();
    }
    // The rows are kept: only now do their files go in.
    done = total - media.fileCount();
    total = done + media.usedCount();
    media.putInPlace(report, step);
    if (progress) {
        progress(total, total);
    }
    return report;
}

} // namespace slamvale::roster
