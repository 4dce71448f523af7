#pragma once

// A throw-away program folder with a small roster in data.mdb, and helpers to
// run the simulator against it.

#include "TempFolder.h"
#include "sim/SimProgram.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace slamvale::test {

// The simulator's JSON report, read back with Qt's parser.
inline QJsonObject parseJson(const std::string& text) {
    QJsonParseError error{};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.object();
}

// The report without the two fields that measure time.
inline std::string withoutTiming(const std::string& json) {
    static const std::regex timing(R"(,"elapsed_s":[0-9.]+,"matches_per_s":[0-9.]+)");
    return std::regex_replace(json, timing, "");
}

struct TestMove {
    const char* name;
    std::int16_t damage;
    std::int16_t bodyDamage;
    bool pin;
    bool sub;
};

inline store::WrestlerRow wrestlerRow(const char* name, std::int16_t hp, std::int16_t style,
                                      TestMove finisher) {
    store::WrestlerRow row;
    row.WrestlerName = name;
    row.HP = hp;
    row.Style = style;
    const TestMove moves[5] = {{"Arm Drag", 2, 1, false, false},
                               {"Snap Suplex", 3, 2, true, false},
                               {"Elbow Drop", 3, 1, true, false},
                               {"Sleeper Hold", 2, 3, false, true},
                               {"Lariat", 4, 1, false, false}};
    for (std::size_t i = 0; i < 5; ++i) {
        row.MoveName[i] = moves[i].name;
        row.MoveDamage[i] = moves[i].damage;
        row.MoveSubDamage[i] = moves[i].bodyDamage;
        row.MovePin[i] = moves[i].pin ? store::kTrue : store::kFalse;
        row.MoveSub[i] = moves[i].sub ? store::kTrue : store::kFalse;
    }
    row.FinisherName = finisher.name;
    row.FinisherDamage = finisher.damage;
    row.FinisherSubDamage = finisher.bodyDamage;
    row.FinisherPin = finisher.pin ? store::kTrue : store::kFalse;
    row.FinisherSub = finisher.sub ? store::kTrue : store::kFalse;
    return row;
}

// The roster every simulator test plays with: five wrestlers (one with a
// quote in his name), three announcers, a singles title held by Quill and a
// tag-team title held by Odare and Vance.
inline void fillRoster(store::Database& db) {
    const std::int16_t quill = store::insertWrestler(
        db, wrestlerRow("Tomas Quill", 44, 4, {"Quill Clutch", 11, 5, false, true}));
    const std::int16_t odare = store::insertWrestler(
        db, wrestlerRow("Sully O'Dare", 50, 2, {"Harbor Lights", 12, 2, true, false}));
    store::insertWrestler(db,
                          wrestlerRow("Kestrel Vane", 38, 0, {"Windshear", 13, 2, true, false}));
    const std::int16_t vance = store::insertWrestler(
        db, wrestlerRow("Brannoc Vance", 58, 3, {"Storm Bomb", 15, 3, true, false}));
    store::insertWrestler(
        db, wrestlerRow("Mira Calloway", 42, 1, {"Calloway Cutter", 12, 2, true, false}));
    // In name order the play-by-play default is Ada Voss, the colour one Bram Kettle.
    store::insertAnnouncer(db, store::AnnouncerRow{0, "Bram Kettle", "bram.jpg"});
    store::insertAnnouncer(db, store::AnnouncerRow{0, "Ada Voss", "ada.jpg"});
    store::insertAnnouncer(db, store::AnnouncerRow{0, "Mira Calloway", "mira.jpg"});
    store::insertBelt(
        db, store::BeltRow{0, "Greyport Heavyweight", store::kSinglesBelt, quill, 0, "heavy.jpg"});
    store::insertBelt(
        db, store::BeltRow{0, "Greyport Tag Team", store::kTagTeamBelt, odare, vance, "tag.jpg"});
    store::insertBelt(db, store::BeltRow{0, "Open Cup", store::kSinglesBelt, 0, 0, "cup.jpg"});
}

// data.mdb with the roster above, keyed with `password`.
inline void makeRosterFile(const std::filesystem::path& file, const std::string& password) {
    auto db = store::Database::create(file, password);
    store::createSchema(db);
    fillRoster(db);
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The roster with the default password, made once per test run: each write
// of a fresh file waits for the disk, a copy does not.
inline const std::filesystem::path& rosterTemplate() {
    static const TempFolder folder;
    static const std::filesystem::path file = [] {
        const auto path = folder.path() / "data.mdb";
        makeRosterFile(path, std::string(store::kDefaultDatabasePassword));
        return path;
    }();
    return file;
}

// A program folder holding the roster with the default password.
class SimTest : public ::testing::Test {
protected:
    SimTest() { std::filesystem::copy_file(rosterTemplate(), dataFile()); }

    std::filesystem::path dataFile() const { return folder_.path() / "data.mdb"; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    RunResult run(std::initializer_list<std::string> args) const {
        return run(std::vector<std::string>(args));
    }
    RunResult run(const std::vector<std::string>& args) const {
        std::ostringstream out;
        std::ostringstream err;
        RunResult result;
        result.exitCode = sim::runProgram(args, folder_.path(), out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

private:
    TempFolder folder_;
};

} // namespace slamvale::test
