#include "roster/Export.h"

#include "roster/PackError.h"
#include "roster/PackFormat.h"
#include "roster/Zip.h"
#include "store/Queries.h"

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

Pack readPack(store::Database& db, const std::vector<std::string>& only) {
    std::map<std::int16_t, std::string> brandNames;
    for (const auto& brand : store::listBrands(db)) {
        brandNames[brand.ID] = brand.BrandName;
    }
    auto wrestlers = store::listWrestlers(db);
    std::map<std::int16_t, std::string> wrestlerNames;
    for (const auto& w : wrestlers) {
        wrestlerNames[w.ID] = w.WrestlerName;
    }

    std::set<std::string> chosen;
    for (const auto& name : only) {
        chosen.insert(foldedName(name));
    }
    Pack pack;
    std::set<std::string> usedBrands;
    std::set<std::string> found;
    for (auto& row : wrestlers) {
        if (!chosen.empty() && chosen.count(foldedName(row.WrestlerName)) == 0) {
            continue;
        }
        found.insert(foldedName(row.WrestlerName));
        PackWrestler w;
        const auto brand = brandNames.find(row.Brand);
        w.brand = brand != brandNames.end() ? brand->second : std::string();
        usedBrands.insert(w.brand);
        row.Picture = packable(row.Picture);
        row.Music = packable(row.Music);
        w.row = std::move(row);
        pack.wrestlers.push_back(std::move(w));
    }
    for (const auto& name : only) {
        if (found.count(foldedName(name)) == 0) {
            throw PackError("There is no wrestler named \"" + name + "\" in the roster.");
        }
    }
    for (const auto& [id, name] : brandNames) {
        if (chosen.empty() || usedBrands.count(name) != 0) {
            pack.brands.push_back(name);
        }
    }
    if (!chosen.empty()) {
        return pack;
    }

    for (const auto& row : store::listBelts(db)) {
        PackBelt belt;
        belt.row = row;
        belt.row.Picture = packable(row.Picture);
        for (const auto id : {row.Holder1, row.Holder2}) {
            const auto holder = wrestlerNames.find(id);
            if (id != 0 && holder != wrestlerNames.end()) {
                belt.holders.push_back(holder->second);
            }
        }
        // A holder deleted from the roster leaves the title vacant, and a
        // tag-team title with one holder left is vacant for the game too.
        if (row.Type == store::kTagTeamBelt && belt.holders.size() != 2) {
            belt.holders.clear();
        }
        for (const auto& change : store::titleHistoryOfBelt(db, row.ID)) {
            belt.history.push_back({change.Holder, change.Date});
        }
        pack.belts.push_back(std::move(belt));
    }
    for (auto row : store::listAnnouncers(db)) {
        row.Picture = packable(row.Picture);
        pack.announcers.push_back(std::move(row));
    }
    pack.moves = store::listMoves(db);
    return pack;
}

} // namespace

ExportSummary exportPack(store::Database& db, const fs::path& programDir, const fs::path& target,
                         const std::vector<std::string>& only,
                         const std::function<void(double)>& progress) {
    const Pack pack = readPack(db, only);
    const std::string json = packJson(pack);
    // What this writes, an import must take: check it the way an import will.
    try {
        parsePack(json);
    } catch (const PackError& error) {
        throw PackError(std::string("The roster cannot be exported as it is: ") + error.what());
    }

    ExportSummary summary;
    summary.wrestlers = static_cast<int>(pack.wrestlers.size());
    summary.brands = static_cast<int>(pack.brands.size());
    summary.belts = static_cast<int>(pack.belts.size());
    summary.announcers = static_cast<int>(pack.announcers.size());
    summary.moves = static_cast<int>(pack.moves.size());

    ZipWriter zip(target);
    zip.addText(kRosterEntry, json);
    std::set<std::string> added;
    const auto addMedia = [&](const char* folder, const std::string& name) {
        if (name.empty()) {
            return;
        }
        const std::string entry = std::string(folder) + "/" + name;
        if (!added.insert(entry).second) {
            return;
        }
        const fs::path file = programDir / folder / name;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            summary.missing.push_back(entry);
            return;
        }
        zip.addFile(entry, file);
        ++summary.files;
    };
    for (const auto& w : pack.wrestlers) {
        addMedia(kWrestlerPictures, w.row.Picture);
        addMedia(kMusic, w.row.Music);
    }
    for (const auto& belt : pack.belts) {
        addMedia(kBeltPictures, belt.row.Picture);
    }
    for (const auto& announcer : pack.announcers) {
        addMedia(kAnnouncerPictures, announcer.Picture);
    }
    zip.finish(progress);
    return summary;
}

} // namespace slamvale::roster
