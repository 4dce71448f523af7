/*
 * Provides what the roster tests share: a fresh program folder built from the starter roster, and
 * a text form of a roster that compares two stores by content. It also provides snapshots of a
 * folder tree with their differences, and zip writing and reading through libzip. The tests build
 * a ProgramFolder, act on it, then compare rosterByName() or folderContents() results from before
 * and after.
 */
#pragma once

// A program folder holding the starter roster and its media, and what the
// roster tests compare: the roster by name, and every file of a folder.

#include "TempFolder.h"
#include "newdb/NewDatabase.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "roster/PackFormat.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include <zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace slamvale::test {

namespace fs = std::filesystem;

// Held as a std::string copy, so it can be passed to open() and searched for in pack text.
inline const std::string kPassword{store::kDefaultDatabasePassword};

// A program folder like a player's: data.mdb with the starter roster (keyed
// with the default password) and the starter pictures and themes.
class ProgramFolder {
public:
    // folder_ is constructed before this body runs, so path() already names the temporary folder
    // here. The four media folders are copied recursively from the source tree's starter assets,
    // and fs::copy throws if one is missing.
    ProgramFolder() {
        newdb::createNewDatabase(database(), kPassword,
                                 newdb::parseRoster(newdb::starterRosterJson()));
        for (const char* media : {"wrestlers", "belts", "announcers", "music"}) {
            fs::copy(fs::path(SLAMVALE_SOURCE_DIR) / "assets/starter" / media, path() / media,
                     fs::copy_options::recursive);
        }
    }
    const fs::path& path() const { return folder_.path(); }
    fs::path database() const { return path() / "data.mdb"; }
    store::Database open() const { return store::Database::open(database(), kPassword); }

private:
    TempFolder folder_;
};

// Every table as lines of text by name, IDs replaced by the names they stand
// for; lines sorted, so that two rosters with the same content compare equal.
inline std::string rosterByName(store::Database& db) {
    // Brands and wrestlers are mapped from ID to name first, so rows that refer to them by ID
    // print the name instead.
    std::map<std::int16_t, std::string> brands;
    std::map<std::int16_t, std::string> wrestlers;
    std::vector<std::string> lines;
    for (const auto& b : store::listBrands(db)) {
        brands[b.ID] = b.BrandName;
        lines.push_back("brand|" + b.BrandName);
    }
    const auto named = [](const auto& map, std::int16_t id) {
        const auto it = map.find(id);
        // An ID that matches no row prints as "-". For example, a belt whose Holder2 is 0 prints
        // "-" unless some wrestler has ID 0.
        return it == map.end() ? std::string("-") : it->second;
    };
    const auto allWrestlers = store::listWrestlers(db);
    for (const auto& w : allWrestlers) {
        wrestlers[w.ID] = w.WrestlerName;
    }
    for (const auto& w : allWrestlers) {
        std::ostringstream line;
        line << "wrestler|" << w.WrestlerName << "|" << w.HP << "|" << w.Wins << "|" << w.Losses
             << "|" << w.Style << "|" << w.Picture << "|" << w.Music << "|"
             << named(brands, w.Brand);
        // All kMovesPerWrestler move slots are written, empty ones included, so a change in any
        // slot changes the line.
        for (std::size_t i = 0; i < store::kMovesPerWrestler; ++i) {
            line << "|" << w.MoveName[i] << "," << w.MoveDamage[i] << "," << w.MoveSubDamage[i]
                 << "," << w.MovePin[i] << "," << w.MoveSub[i];
        }
        line << "|" << w.FinisherName << "," << w.FinisherDamage << "," << w.FinisherSubDamage
             << "," << w.FinisherPin << "," << w.FinisherSub;
        lines.push_back(line.str());
    }
    for (const auto& b : store::listBelts(db)) {
        std::ostringstream line;
        line << "belt|" << b.BeltName << "|" << b.Type << "|" << named(wrestlers, b.Holder1) << "|"
             << named(wrestlers, b.Holder2) << "|" << b.Picture << "|history";
        // History entries stay inside one line in the order titleHistoryOfBelt returns them, so
        // that order counts in the comparison; only whole lines are sorted.
        for (const auto& h : store::titleHistoryOfBelt(db, b.ID)) {
            line << "|" << h.Holder << "@" << h.Date;
        }
        lines.push_back(line.str());
    }
    for (const auto& a : store::listAnnouncers(db)) {
        lines.push_back("announcer|" + a.AnnouncerName + "|" + a.Picture);
    }
    for (const auto& m : store::listMoves(db)) {
        std::ostringstream line;
        line << "move|" << m.MoveName << "|" << m.MoveDamage << "|" << m.MoveSubDamage << "|"
             << m.MovePin << "|" << m.MoveSub;
        lines.push_back(line.str());
    }
    // Sorting makes the text independent of row order and IDs: two stores with the same rows
    // inserted in a different order give the same text.
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const auto& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Every file and folder under `root`: relative path -> content ("/" for a folder).
inline std::map<std::string, std::string> folderContents(const fs::path& root) {
    std::map<std::string, std::string> contents;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        // Folders map to "/", so an added or removed empty folder also shows up in changedEntries.
        contents[relative] = entry.is_directory() ? std::string("/") : fileBytes(entry.path());
    }
    return contents;
}

// The paths whose content differs between two folderContents(), or that
// only one of them holds; empty when they are the same.
inline std::vector<std::string> changedEntries(const std::map<std::string, std::string>& before,
                                               const std::map<std::string, std::string>& after) {
    // Gone and changed paths come first, in before's sorted order, followed by new ones in after's
    // order.
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : before) {
        const auto it = after.find(path);
        if (it == after.end()) {
            changed.push_back("gone: " + path);
        } else if (it->second != bytes) {
            changed.push_back("changed: " + path);
        }
    }
    for (const auto& [path, bytes] : after) {
        if (before.count(path) == 0) {
            changed.push_back("new: " + path);
        }
    }
    return changed;
}

struct ZipItem {
    std::string name;
    std::string bytes;
    // When set, the entry is marked as a Unix symbolic link with full permissions, the Unix mode
    // going in the upper 16 bits of the external attributes.
    bool link = false;
};

// Writes a zip of the items (deflated), by libzip.
inline void writeZip(const fs::path& file, const std::vector<ZipItem>& items) {
    int error = 0;
    // ZIP_TRUNCATE empties an existing file, so writing the same path twice keeps only the second
    // set of entries.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& item : items) {
        // zip_source_buffer does not copy the bytes; libzip reads them at zip_close, so the items
        // must stay alive until then, which they do as the caller's vector. A freep of 0 leaves
        // the buffer to its owner.
        zip_source_t* source = zip_source_buffer(archive, item.bytes.data(), item.bytes.size(), 0);
        const zip_int64_t index =
            zip_file_add(archive, item.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        if (item.link) {
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, (0120777u) << 16);
        }
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

// Returns the entry's bytes, or "<no zip>" or "<no entry>" when the archive or the entry cannot be
// opened, so a comparison fails with a readable value.
inline std::string readZipEntry(const fs::path& file, const std::string& name) {
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return "<no zip>";
    }
    std::string bytes;
    if (zip_file_t* entry = zip_fopen(archive, name.c_str(), 0)) {
        char buffer[4096];
        zip_int64_t n = 0;
        // Reads in 4096-byte chunks until zip_fread returns 0 at the end or -1 on error.
        while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        zip_fclose(entry);
    } else {
        bytes = "<no entry>";
    }
    // The archive was only read, so it is discarded rather than closed and rewritten.
    zip_discard(archive);
    return bytes;
}

} // namespace slamvale::test
