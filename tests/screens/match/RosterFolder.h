/*
 * Builds a temporary program folder whose data file holds a fixed roster, so screen tests start
 * from known rows. The constructor creates the database and its schema, then inserts one brand,
 * four wrestlers, two announcers and two belts, and keeps the returned ids in public fields that
 * tests use to look rows up. The connection that fills the file lives only inside the constructor.
 * open() makes a new connection to the same file, and addWrestler writes through a connection the
 * caller already holds. The folder and everything in it are removed when the object is destroyed.
 */
#pragma once

// A program folder with a small roster: four wrestlers (one with an
// apostrophe), two announcers, a singles title and a tag-team title.

#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace slamvale::test {

class RosterFolder {
public:
    RosterFolder() {
        // path_ must be set before dataFile() is called on the next line, because dataFile()
        // builds on it.
        path_ = dir_.path();
        // The folder is empty at this point, so the file is created. It uses the same password
        // that open() uses later, so both connections reach the same file.
        auto db = store::Database::create(dataFile(), std::string(store::kDefaultDatabasePassword));
        store::createSchema(db);
        store::BrandRow brand;
        brand.BrandName = "Night Shift";
        // The brand id is kept so every wrestler, including ones added later through addWrestler,
        // belongs to this one brand.
        brandId_ = store::insertBrand(db, brand);
        const char* names[] = {"Ace Harlan", "Bo O'Brien", "Cy Marsh", "Dee Vance"};
        for (int i = 0; i < 4; ++i)
            wrestlerIds[i] = store::insertWrestler(db, wrestler(names[i], brandId_, i));
        for (const char* name : {"Pat Booth", "Cal Quinn"}) {
            store::AnnouncerRow row;
            row.AnnouncerName = name;
            row.Picture = "nobody.jpg";
            announcerIds.push_back(store::insertAnnouncer(db, row));
        }
        store::BeltRow singles;
        singles.BeltName = "Harbour";
        singles.Type = 0;
        singles.Holder1 = wrestlerIds[1];
        singles.Picture = "harbour.jpg";
        // wrestlerIds[1] holds this belt at the start, so a title match between the first two
        // wrestlers has the holder in it.
        singlesBeltId = store::insertBelt(db, singles);
        store::BeltRow tag;
        tag.BeltName = "Twin Crowns";
        tag.Type = 1;
        tag.Holder1 = wrestlerIds[2]; // stored opposite to the slots that defend it
        tag.Holder2 = wrestlerIds[0];
        tag.Picture = "twins.jpg";
        tagBeltId = store::insertBelt(db, tag);
    }

    const QString& path() const { return path_; }
    std::filesystem::path dataFile() const {
        return std::filesystem::path(path_.toStdString()) / "data.mdb";
    }
    store::Database open() const {
        return store::Database::open(dataFile(), std::string(store::kDefaultDatabasePassword));
    }

    // One more wrestler like the four, written through the open store `db`.
    std::int16_t addWrestler(store::Database& db, const char* name) const {
        // Index 4 continues the pattern after the four constructor rows: HP is 30 + 4 = 34 and
        // Style is 4 % 5 = 4.
        return store::insertWrestler(db, wrestler(name, brandId_, 4));
    }

    std::int16_t wrestlerIds[4]{};
    std::vector<std::int16_t> announcerIds;
    std::int16_t singlesBeltId = 0;
    std::int16_t tagBeltId = 0;

private:
    // Every value is derived from i, so the rows differ but stay predictable: i = 2 gives HP 32
    // and Style 2. Move m deals 2 + m % 3 damage, so moves 1 to 5 deal 2, 3, 4, 2 and 3. Only move
    // 4 has MovePin -1, only move 5 has MoveSub -1, and the finisher is the name followed by "
    // Driver".
    static store::WrestlerRow wrestler(const char* name, std::int16_t brand, int i) {
        store::WrestlerRow w;
        w.WrestlerName = name;
        w.HP = 30 + i;
        w.Style = static_cast<std::int16_t>(i % 5);
        w.Picture = "missing-picture.jpg";
        w.Music = "missing-theme.mp3";
        w.Brand = brand;
        for (int m = 0; m < 5; ++m) {
            w.MoveName[m] = "Move " + std::to_string(m + 1);
            w.MoveDamage[m] = 2 + m % 3;
            w.MoveSubDamage[m] = 1;
            w.MovePin[m] = m == 3 ? -1 : 0;
            w.MoveSub[m] = m == 4 ? -1 : 0;
        }
        w.FinisherName = std::string(name) + " Driver";
        w.FinisherDamage = 9;
        w.FinisherSubDamage = 2;
        w.FinisherPin = -1;
        return w;
    }

    // Declared before path_, so the directory exists before the constructor body reads its path.
    QTemporaryDir dir_;
    QString path_;
    std::int16_t brandId_ = 0;
};

} // namespace slamvale::test
