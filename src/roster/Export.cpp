#include "roster/Export.h"

#include "roster/PackError.h"
#include "roster/PackFormat.h"
#include "roster/Zip.h"
#include "store/Queries.h"

#include <unistd.h>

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

// roster.json is written to a hidden file beside the pack, then packed like
// a picture; the file goes when the pack is done, or not.
class JsonFile {
public:
    explicit JsonFile(const fs::path& target) {
        const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        path_ = folder /
                ("." + target.filename().string() + "." + std::to_string(::getpid()) + ".json");
        out_.rdbuf()->pubsetbuf(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        out_.open(path_, std::ios::binary | std::ios::trunc);
        if (!out_) {
            throw std::runtime_error("The pack '" + target.string() + "' cannot be written ('" +
                                     path_.string() + "' cannot be made).");
        }
    }
    JsonFile(const JsonFile&) = delete;
    JsonFile& operator=(const JsonFile&) = delete;
    ~JsonFile() {
        out_.close();
        std::error_code ec;
        fs::remove(path_, ec);
    }
    std::ostream& out() { return out_; }
    const fs::path& path() const { return path_; }
    void close() {
        out_.close();
        if (!out_) {
            throw std::runtime_error("'" + path_.string() + "' could not be written.");
        }
    }

private:
    fs::path path_;
    std::array<char, 1 << 16> buffer_{};
    std::ofstream out_;
};

} // namespace

ExportSummary exportPack(store::Database& db, const fs::path& programDir, const fs::path& target,
                         const std::vector<std::string>& only,
                         const std::function<void(double)>& progress) {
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
        if (!fs::is_regular_file(file, ec)) {
            missing.insert(entry);
            summary.missing.push_back(entry);
            return;
        }
        zip.addFile(entry, file);
        ++summary.files;
    };

    JsonFile json(target);
    try {
        // What this writes, an import must take: each record is checked as
        // it is written, by the rules the import reads it with.
        PackWriter writer(json.out());
        for (const auto& [id, name] : brandNames) {
            if (chosen.empty() || usedBrands.count(id) != 0) {
                writer.brand(name);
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
            writer.wrestler(w);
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
                writer.belt(belt);
                store::forEachTitleHistoryOfBelt(db, id, [&](const store::TitleHistoryRow& h) {
                    writer.titleChange({h.Holder, h.Date});
                });
                addMedia(kBeltPictures, belt.row.Picture);
                ++summary.belts;
            }
            store::forEachAnnouncer(db, [&](const store::AnnouncerRow& row) {
                auto announcer = row;
                announcer.Picture = packable(row.Picture);
                writer.announcer(announcer);
                addMedia(kAnnouncerPictures, announcer.Picture);
                ++summary.announcers;
            });
            store::forEachMove(db, [&](const store::MoveRow& row) {
                writer.move(row);
                ++summary.moves;
            });
        }
        writer.finish();
    } catch (const PackError& error) {
        throw PackError(std::string("The roster cannot be exported as it is: ") + error.what());
    }
    json.close();
    zip.addFile(kRosterEntry, json.path(), ZipWriter::Packing::Compress);
    zip.finish(progress);
    return summary;
}

} // namespace slamvale::roster
