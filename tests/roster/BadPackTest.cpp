/*
 * Drives the roster tool's import and export through `runRosterProgram`. `badPacks` builds packs
 * from `kGoodJson`, each spoiled in one way: the text is edited with `replaced`, re-sorted with
 * `alphabetical`, or the zip bytes are patched, then zipped by `goodItems` and `zipOf`. Each case
 * carries a piece of the one error line expected. The bad-pack test checks exit code 2, one short
 * line on the error stream, no output, and an unchanged program folder. The `PackReading` tests
 * show that field order and unknown fields do not change what is imported, that a belt's history
 * keeps its order, and that export leaves out rows a pack cannot carry.
 */
#include "PackFixture.h"

#include "roster/RosterProgram.h"
#include "store/NameFolding.h"

#include <nlohmann/json.hpp>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <sstream>

namespace slamvale::test {
namespace {

// A small pack that imports; each case below spoils one thing of it.
const std::string kGoodJson = R"json({
  "format": 1,
  "brands": ["Harborside"],
  "wrestlers": [
    {"name": "Zed O'Malley", "hp": 40, "style": 2, "brand": "Harborside", "wins": 1, "losses": 2,
     "picture": "zed.jpg", "music": "",
     "moves": [
       {"name": "Right Hand", "damage": 2, "bodyDamage": 0, "pin": false, "sub": false},
       {"name": "Headbutt", "damage": 3, "bodyDamage": 1, "pin": false, "sub": false},
       {"name": "Chair Shot", "damage": 5, "bodyDamage": 1, "pin": false, "sub": false},
       {"name": "Back Body Drop", "damage": 3, "bodyDamage": 2, "pin": true, "sub": false},
       {"name": "Stomp", "damage": 2, "bodyDamage": 2, "pin": false, "sub": false}],
     "finisher": {"name": "Harbor Lights", "damage": 12, "bodyDamage": 2, "pin": true, "sub": false}},
    {"name": "Wes Dunmore", "hp": 45, "style": 1, "brand": "", "wins": 0, "losses": 0,
     "picture": "", "music": "",
     "moves": [
       {"name": "Jab", "damage": 1, "bodyDamage": 0, "pin": false, "sub": false},
       {"name": "Hook", "damage": 2, "bodyDamage": 0, "pin": false, "sub": false},
       {"name": "Slam", "damage": 3, "bodyDamage": 1, "pin": true, "sub": false},
       {"name": "Neck Crank", "damage": 2, "bodyDamage": 3, "pin": false, "sub": true},
       {"name": "Clothesline", "damage": 3, "bodyDamage": 1, "pin": false, "sub": false}],
     "finisher": {"name": "Dunmore Driver", "damage": 14, "bodyDamage": 3, "pin": true, "sub": false}}
  ],
  "belts": [
    {"name": "Harbor Cup", "type": 0, "holders": ["Zed O'Malley"], "picture": "",
     "history": [{"holder": "Zed O'Malley", "date": "2024-01-20"}]}
  ],
  "announcers": [{"name": "Wren Tally", "picture": ""}],
  "moves": [{"name": "Gutbuster", "damage": 4, "bodyDamage": 2, "pin": true, "sub": false}]
})json";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced.
    const auto at = text.find(from);
    if (at == std::string::npos) {
        // A case whose edit finds nothing would quietly test the good pack, so it fails the test
        // and returns the text unchanged.
        ADD_FAILURE() << "the case does not apply: " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

// Bytes that do not compress, so that they lie in the zip as they are.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed gives the same bytes on every run.
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        // A linear congruential step. The high byte is used because the low bits of such a
        // generator repeat on a short period.
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Letters in no pattern: a long text of them does not compress into a zip bomb.
std::string letters(std::size_t size) {
    std::string text = noise(size);
    for (auto& c : text) {
        // Maps each byte onto 'a'..'z' by its unsigned value modulo 26.
        c = static_cast<char>('a' + static_cast<unsigned char>(c) % 26);
    }
    return text;
}

// The same document with the fields of every object in alphabetical order, as
// packs of the first releases were written: the belts before the wrestlers
// they name, a belt's history before its name, "format" in the middle.
std::string alphabetical(const std::string& json) {
    // `nlohmann::json`, unlike `ordered_json`, keeps object keys sorted, so parsing and dumping
    // with indent 2 yields the alphabetical layout.
    return nlohmann::json::parse(json).dump(2);
}

// `text` `count` times, comma-separated.
std::string repeated(const std::string& text, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) {
        // For example, `repeated("1", 3)` gives "1,1,1".
        out += (i == 0 ? "" : ",") + text;
    }
    return out;
}

// before + i + after for i in 1..count, comma-separated.
std::string numbered(const std::string& before, const std::string& after, int count) {
    std::string out;
    for (int i = 1; i <= count; ++i) {
        // For example, `numbered("\"B", "\"", 2)` gives "\"B1\",\"B2\"".
        out += (i == 1 ? "" : ",") + before + std::to_string(i) + after;
    }
    return out;
}

std::vector<ZipItem> goodItems(std::string json = kGoodJson) {
    // The picture `kGoodJson` names as "zed.jpg" lies under `wrestlers/`.
    return {{"roster.json", std::move(json)}, {"wrestlers/zed.jpg", "zed's picture"}};
}

void zipOf(const fs::path& file, const std::vector<ZipItem>& items) {
    writeZip(file, items);
}

struct Case {
    const char* what;
    // Called with the path at which to write the pack.
    std::function<void(const fs::path&)> make; // writes the pack
    const char* says;                          // part of the one line the player reads
};

std::vector<Case> badPacks() {
    // Each helper returns a maker. In `json`, the edit runs only when the maker runs, so a stale
    // edit fails inside that case's trace.
    const auto json = [](const std::string& from, const std::string& to) {
        return [from, to](const fs::path& file) {
            zipOf(file, goodItems(replaced(kGoodJson, from, to)));
        };
    };
    const auto entries = [](std::vector<ZipItem> items) {
        return [items](const fs::path& file) { zipOf(file, items); };
    };
    const auto whole = [](const std::string& text) {
        return [text](const fs::path& file) { zipOf(file, goodItems(text)); };
    };
    // A text with no format field, used by the stream cases below.
    const std::string withoutFormat = replaced(kGoodJson, "\"format\": 1,", "");
    // 100000 brackets opened then closed: valid JSON, nested far deeper than any record needs.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // In "another format named last", the insert goes just before the final newline and brace,
    // after a record already spoiled with hp 61. The expected line is the format complaint, so
    // that check must win over the bad record read earlier.
    return {
        {"not a zip", [](const fs::path& file) { writeBytes(file, "just some text, no zip"); },
         "is not a zip file"},
        {"a truncated zip",
         [](const fs::path& file) {
             // Keeping two thirds of the bytes cuts off the zip's end, where its directory lies.
             zipOf(file, goodItems());
             const std::string bytes = fileBytes(file);
             writeBytes(file, bytes.substr(0, bytes.size() * 2 / 3));
         },
         "is damaged or cut short"},
        {"a damaged entry",
         [](const fs::path& file) {
             // Noise does not compress, so the picture's bytes appear as-is in the zip and can be
             // found by a 64-byte slice of them.
             const std::string picture = noise(4000);
             zipOf(file, {{"roster.json", kGoodJson}, {"wrestlers/zed.jpg", picture}});
             std::string bytes = fileBytes(file);
             const auto at = bytes.find(picture.substr(1000, 64));
             ASSERT_NE(at, std::string::npos);
             // Inverting one byte inside the stored entry leaves the zip's structure whole but its
             // data spoiled.
             bytes[at + 10] = static_cast<char>(~bytes[at + 10]);
             writeBytes(file, bytes);
         },
         "is damaged"},
        {"a zip bomb",
         entries({{"roster.json", kGoodJson}, {"wrestlers/zed.jpg", std::string(3u << 20, '\0')}}),
         "\"wrestlers/zed.jpg\", which unpacks to more than 200 times its packed size"},
        {"a path with ..", entries({{"roster.json", kGoodJson}, {"wrestlers/../../zed.jpg", "x"}}),
         "unsafe path \"wrestlers/../../zed.jpg\""},
        {"an absolute path", entries({{"roster.json", kGoodJson}, {"/tmp/zed.jpg", "x"}}),
         "unsafe path \"/tmp/zed.jpg\""},
        {"a link",
         entries({{"roster.json", kGoodJson}, {"wrestlers/zed.jpg", "/etc/passwd", true}}),
         "holds a link"},
        {"no roster.json", entries({{"wrestlers/zed.jpg", "x"}}), "holds no roster.json"},
        {"a name given twice",
         [](const fs::path& file) {
             // Two names that differ in one letter's case. Every occurrence of "zeD.jpg" in the
             // bytes is then patched, index 2 being the 'D', so both entries carry the same name.
             zipOf(file, {{"roster.json", kGoodJson}, {"wrestlers/zed.jpg", "a"},
                          {"wrestlers/zeD.jpg", "b"}});
             std::string bytes = fileBytes(file);
             for (auto at = bytes.find("zeD.jpg"); at != std::string::npos;
                  at = bytes.find("zeD.jpg", at)) {
                 bytes[at + 2] = 'd';
             }
             writeBytes(file, bytes);
         },
         "holds two entries of the same name"},
        {"JSON that does not parse", json("\"belts\": [", "\"belts\": [[,"), "not valid JSON"},
        {"an unknown format", json("\"format\": 1", "\"format\": 2"),
         "reads roster packs of format 1, this one is of format 2"},
        {"HP past 60", json("\"hp\": 40", "\"hp\": 61"),
         "\"hp\" must be a whole number from 0 to 60"},
        {"damage past 15", json("\"damage\": 12", "\"damage\": 16"),
         "\"damage\" must be a whole number from 0 to 15"},
        {"a style past 4", json("\"style\": 2", "\"style\": 5"),
         "\"style\" must be a whole number from 0 to 4"},
        {"a name too long", json("\"Wren Tally\"", "\"Wren Tally Of The Long Name\""),
         "is longer than 25 characters"},
        {"a history holder too long",
         json("{\"holder\": \"Zed O'Malley\"", "{\"holder\": \"" + std::string(51, 'h') + "\""),
         "the holder must be 1 to 50 characters long"},
        {"a brand the pack lacks", json("\"brand\": \"Harborside\"", "\"brand\": \"Dockside\""),
         "the brand \"Dockside\" is not among the pack's brands"},
        {"a holder the pack lacks",
         json("\"holders\": [\"Zed O'Malley\"]", "\"holders\": [\"Ghost\"]"),
         "the holder \"Ghost\" is not among the pack's wrestlers"},
        {"a duplicate name", json("\"Wes Dunmore\"", "\"zed o'malley\""),
         "the wrestler name \"zed o'malley\" appears twice"},
        {"a duplicate name in another script's letter case",
         json("\"brands\": [\"Harborside\"]", "\"brands\": [\"Harborside\", \"Zoë\", \"ZOË\"]"),
         "appears twice"},
        {"an unsafe picture name", json("\"picture\": \"zed.jpg\"", "\"picture\": \"../zed.jpg\""),
         "must be a bare file name"},
        // roster.json is read as a stream, a record at a time: what that could miss.
        {"another format named last, after a bad record",
         whole(replaced(withoutFormat, "\"hp\": 40", "\"hp\": 61")
                   .insert(withoutFormat.rfind('}') - 1, ", \"format\": 2")),
         "reads roster packs of format 1, this one is of format 2"},
        {"no format", whole(withoutFormat), "this one is of format none"},
        {"a roster.json cut short", whole(kGoodJson.substr(0, kGoodJson.size() * 2 / 3)),
         "not valid JSON"},
        {"a syntax error after the last record",
         json("\"sub\": false}]\n}", "\"sub\": false}]\n}}"), "not valid JSON"},
        {"a name of megabytes", json("\"Wren Tally\"", "\"" + letters(3u << 20) + "\""),
         "a text or value longer than 4096 bytes"},
        {"a number of megabytes", json("\"hp\": 40", "\"hp\": 4" + std::string(3u << 20, '0')),
         "a text or value longer than 4096 bytes"},
        {"a field no record has, of megabytes",
         json("\"hp\": 40", "\"nickname\": \"" + letters(3u << 20) + "\", \"hp\": 40"),
         "a text or value longer than 4096 bytes"},
        {"a holders list of a hundred thousand names",
         json("\"holders\": [\"Zed O'Malley\"]", "\"holders\": [" + repeated("\"Zed O'Malley\"", 100000) + "]"),
         "belt 1: holds more than 1000 values"},
        {"a wrestler with a hundred thousand moves",
         json("\"moves\": [", "\"moves\": [" + repeated("1", 100000) + ","),
         "wrestler 1: holds more than 1000 values"},
        {"more brands than the game holds",
         json("\"brands\": [\"Harborside\"]", "\"brands\": [\"Harborside\", " + numbered("\"B", "\"", 32767) + "]"),
         "more than 32767 brands"},
        {"more title changes than the game holds",
         json("\"history\": [{\"holder\": \"Zed O'Malley\", \"date\": \"2024-01-20\"}]",
              "\"history\": [" + repeated("{\"holder\": \"Zed O'Malley\", \"date\": \"2024-01-20\"}", 32768) + "]"),
         "more than 32767 title changes"},
        {"a thousand fields at the top",
         json("\"format\": 1,", "\"format\": 1," + numbered("\"f", "\": 0", 1001) + ","),
         "more than 1000 fields"},
        {"a field nested a hundred thousand deep", json("\"hp\": 40", "\"hp\": " + deep),
         "\"hp\" must be a whole number from 0 to 60"},
        {"nesting a hundred thousand deep, never closed",
         json("\"moves\": [{\"name\": \"Gutbuster\"", "\"moves\": " + std::string(100000, '[')),
         "not valid JSON"},
        {"a field given twice", json("\"hp\": 40", "\"hp\": 40, \"hp\": 41"),
         "wrestler 1: the field \"hp\" appears twice"},
        {"a table given twice", json("\"belts\": [", "\"moves\": [], \"belts\": ["),
         "top level: \"moves\" appears twice"},
        {"a missing table",
         json("\"announcers\": [{\"name\": \"Wren Tally\", \"picture\": \"\"}],", ""),
         "\"announcers\" is missing"},
        {"a holder the pack lacks, belts before wrestlers",
         whole(alphabetical(
             replaced(kGoodJson, "\"holders\": [\"Zed O'Malley\"]", "\"holders\": [\"Ghost\"]"))),
         "belt 1 (Harbor Cup): the holder \"Ghost\" is not among the pack's wrestlers"},
        {"a bad history entry before the belt's name",
         whole(alphabetical(
             replaced(kGoodJson, "\"date\": \"2024-01-20\"", "\"date\": \"2024-02-30\""))),
         "belt 1 (Harbor Cup) history entry 1: \"2024-02-30\" is not a date"},
    };
}

// Every case below shares one program folder, so any case that left a change behind would also
// show in the cases after it.
TEST(BadPack, IsRefusedInOneLineAndChangesNothing) {
    ProgramFolder folder;
    // The good pack imports: every case fails only by what it spoils.
    {
        // The unspoiled pack must import into a separate folder, proving that each failure below
        // comes only from what its case spoils.
        ProgramFolder other;
        const fs::path good = other.path() / "good.zip";
        zipOf(good, goodItems());
        std::ostringstream out;
        std::ostringstream err;
        ASSERT_EQ(rostertool::runRosterProgram(std::vector<std::string>{"import", good.string()},
                                               other.path(), out, err),
                  0)
            << err.str();
    }
    TempFolder packs;
    const auto before = folderContents(folder.path());
    for (const auto& c : badPacks()) {
        SCOPED_TRACE(c.what);
        const fs::path pack = packs.path() / (std::string(c.what) + ".zip");
        c.make(pack);
        // Each pack is tried under both `--on-clash` modes.
        for (const char* mode : {"skip", "replace"}) {
            std::ostringstream out;
            std::ostringstream err;
            const int code = rostertool::runRosterProgram(
                std::vector<std::string>{"import", pack.string(), "--on-clash", mode},
                folder.path(), out, err);
            EXPECT_EQ(code, 2);
            const std::string said = err.str();
            // The only newline is the last character, so the message is exactly one line.
            EXPECT_EQ(said.find('\n'), said.size() - 1) << said; // one line
            // Under 400 characters, so megabyte-sized fields are not echoed back to the player.
            EXPECT_LT(said.size(), 400u) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(out.str(), "");
            // The folder matches the snapshot taken before the first case.
            EXPECT_EQ(changedEntries(before, folderContents(folder.path())),
                      std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace slamvale::test

namespace slamvale::test {
namespace {

// When asked, `said` receives standard output followed by standard error, for failure messages.
int importInto(const ProgramFolder& folder, const fs::path& pack, std::string* said = nullptr) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = rostertool::runRosterProgram(std::vector<std::string>{"import", pack.string()},
                                                  folder.path(), out, err);
    if (said != nullptr) {
        *said = out.str() + err.str();
    }
    return code;
}

TEST(PackReading, FieldsInAnyOrderAndFieldsItDoesNotKnowReadTheSame) {
    TempFolder packs;
    const fs::path plain = packs.path() / "plain.zip";
    zipOf(plain, goodItems());

    // Alphabetical order throughout, a field of a hundred thousand levels and
    // long text where no record is, and a field no record has.
    auto document = nlohmann::json::parse(kGoodJson);
    // 4000 letters: long, but under the 4096-byte cap the bad cases hit.
    document["comment"] = letters(4000); // long, but within what any text may be
    document["wrestlers"][0]["nickname"] = "The Harbor Rat";
    // Dumping a `nlohmann::json` sorts the keys, giving alphabetical order throughout.
    std::string text = document.dump(2);
    // Inserted after the opening brace at index 1, a deeply nested unknown field comes first; the
    // comma is needed because other fields follow it.
    text.insert(1, "\"extra\": " + std::string(100000, '[') + std::string(100000, ']') + ",");
    const fs::path shuffled = packs.path() / "shuffled.zip";
    zipOf(shuffled, goodItems(text));

    ProgramFolder first;
    ProgramFolder second;
    std::string said;
    ASSERT_EQ(importInto(first, plain, &said), 0) << said;
    ASSERT_EQ(importInto(second, shuffled, &said), 0) << said;
    auto a = first.open();
    auto b = second.open();
    const std::string roster = rosterByName(a);
    // Both imports must produce identical rows, and the plain one must hold the expected wrestler
    // and belt lines.
    EXPECT_NE(roster.find("wrestler|Zed O'Malley|40|1|2|2|zed.jpg||Harborside"), std::string::npos)
        << roster;
    EXPECT_NE(roster.find("belt|Harbor Cup|0|Zed O'Malley|-||history|Zed O'Malley@2024-01-20"),
              std::string::npos)
        << roster;
    EXPECT_EQ(rosterByName(b), roster);
}

// A belt's history goes in oldest first, whichever order its fields come in,
// so that changes of one day keep the pack's order.
TEST(PackReading, ABeltsLongHistoryKeepsItsOrderSameDayChangesIncluded) {
    auto document = nlohmann::json::parse(kGoodJson);
    auto& history = document["belts"][0]["history"];
    history = nlohmann::json::array();
    std::vector<std::string> newer;
    std::vector<std::string> older;
    for (int i = 0; i < 300; ++i) {
        const std::string holder = "Holder " + std::to_string(i);
        // Two of every three holders (i=1,2,4,5,...) share the later date; i=0,3,6,... get the
        // earlier one.
        const bool sameDay = i % 3 != 0;
        history.push_back({{"holder", holder}, {"date", sameDay ? "2024-03-01" : "2023-12-31"}});
        (sameDay ? newer : older).push_back(holder);
    }
    // `titleHistoryOfBelt` is expected to list the later-dated holders first, in pack order, then
    // the earlier-dated ones in pack order.
    std::vector<std::string> expected = newer;
    expected.insert(expected.end(), older.begin(), older.end());

    TempFolder packs;
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "history before the belt's name" : "history last");
        std::string text;
        // `nlohmann::json` sorts keys, so "history" comes before "name". The other branch uses
        // `ordered_json`, which keeps `kGoodJson`'s order, with "history" last.
        if (sorted) {
            text = document.dump();
        } else {
            nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(kGoodJson);
            // Reparsing `history.dump()` carries the plain JSON array over into an `ordered_json`.
            ordered["belts"][0]["history"] = nlohmann::ordered_json::parse(history.dump());
            text = ordered.dump();
        }
        const fs::path pack = packs.path() / (sorted ? "sorted.zip" : "ordered.zip");
        zipOf(pack, goodItems(text));
        ProgramFolder folder;
        std::string said;
        ASSERT_EQ(importInto(folder, pack, &said), 0) << said;
        auto db = folder.open();
        const auto belt = store::findBeltByName(db, "Harbor Cup");
        ASSERT_TRUE(belt);
        std::vector<std::string> holders;
        for (const auto& row : store::titleHistoryOfBelt(db, belt->ID)) {
            holders.push_back(row.Holder);
        }
        EXPECT_EQ(holders, expected);
    }
}

TEST(PackReading, AnExportedRosterJsonIsOneDocumentAWholeDocumentReaderTakes) {
    ProgramFolder folder;
    const fs::path pack = folder.path() / "share.zip";
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(rostertool::runRosterProgram(std::vector<std::string>{"export", pack.string()},
                                           folder.path(), out, err),
              0)
        << err.str();

    // The first releases read roster.json whole, with Qt's JSON reader.
    QJsonParseError error{};
    // Qt's reader takes the entry as one whole document and fails on anything after it.
    const auto document = QJsonDocument::fromJson(
        QByteArray::fromStdString(readZipEntry(pack, "roster.json")), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = document.object();
    // Qt stores JSON numbers as doubles, hence 1.0.
    EXPECT_EQ(root.value("format").toDouble(), 1.0);
    auto db = folder.open();
    EXPECT_EQ(root.value("wrestlers").toArray().size(),
              static_cast<qsizetype>(store::listWrestlers(db).size()));
    EXPECT_EQ(root.value("brands").toArray().size(),
              static_cast<qsizetype>(store::listBrands(db).size()));
    EXPECT_EQ(root.value("announcers").toArray().size(),
              static_cast<qsizetype>(store::listAnnouncers(db).size()));
    EXPECT_EQ(root.value("moves").toArray().size(),
              static_cast<qsizetype>(store::listMoves(db).size()));
    const auto belts = root.value("belts").toArray();
    ASSERT_EQ(belts.size(), static_cast<qsizetype>(store::listBelts(db).size()));
    // The history entries are summed across belts and compared with the stored rows of each belt,
    // found by name. `EXPECT_GT` keeps the comparison from passing trivially at zero.
    qsizetype changes = 0;
    std::size_t stored = 0;
    for (const auto& belt : belts) {
        changes += belt.toObject().value("history").toArray().size();
        const auto row =
            store::findBeltByName(db, belt.toObject().value("name").toString().toStdString());
        ASSERT_TRUE(row);
        stored += store::titleHistoryOfBelt(db, row->ID).size();
    }
    EXPECT_GT(changes, 0);
    EXPECT_EQ(static_cast<std::size_t>(changes), stored);
}

TEST(PackReading, RowsAPackCannotCarryAreLeftOutAndNamedAndTheRestIsExported) {
    ProgramFolder folder;
    {
        auto db = folder.open();
        const auto wrestlers = store::listWrestlers(db);
        // Each statement spoils one row past what a pack can carry: a name over the limit the
        // message gives as 22 characters, HP 99, a clash, a bad date and an announcer ID of 40000.
        store::Statement rename(db, "UPDATE Wrestlers SET WrestlerName = ? WHERE ID = ?");
        rename.bind(1, "A Name Far Too Long For The Column").bind(2, wrestlers[0].ID);
        rename.run();
        store::Statement hp(db, "UPDATE Wrestlers SET HP = 99 WHERE ID = ?");
        hp.bind(1, wrestlers[1].ID).run();
        store::Statement twin(db, "UPDATE Wrestlers SET WrestlerName = ? WHERE ID = ?");
        // Wrestler 2 takes the folded form of wrestler 3's name, so the two names clash and the
        // export reports one as appearing twice.
        twin.bind(1, store::foldName(wrestlers[3].WrestlerName)).bind(2, wrestlers[2].ID).run();
        // The first history row of that belt gets a date not written as YYYY-MM-DD.
        store::Statement date(db, "UPDATE TitleHistory SET Date = '20 May 2024' WHERE ID = "
                                  "(SELECT min(ID) FROM TitleHistory WHERE BeltID = (SELECT ID "
                                  "FROM Belts WHERE BeltName = 'Nightfall Open'))");
        date.run();
        store::Statement far(db, "INSERT INTO Announcers (ID, AnnouncerName, Picture) "
                                 "VALUES (40000, 'Far Away', '')");
        far.run();
    }
    const fs::path pack = folder.path() / "share.zip";
    std::ostringstream out;
    std::ostringstream err;
    const int code = rostertool::runRosterProgram(
        std::vector<std::string>{"export", pack.string()}, folder.path(), out, err);
    // `kExitLeftOut` reports a finished export that left rows out.
    EXPECT_EQ(code, rostertool::kExitLeftOut) << err.str();
    const std::string said = out.str();
    for (const char* part :
         {"left out: wrestler 1: the name \"A Name Far Too Long For The Column\" is longer than "
          "22 characters",
          "\"hp\" must be a whole number from 0 to 60", "appears twice",
          "\"20 May 2024\" is not a date written as YYYY-MM-DD",
          "The table Announcers holds a row with the ID 40000"}) {
        EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
    }
    // Everything else made it, and the pack imports.
    EXPECT_NE(said.find("Exported 14 wrestlers"), std::string::npos) << said;
    ProgramFolder other;
    std::ostringstream importOut;
    std::ostringstream importErr;
    // A dry-run import into a fresh folder must accept the pack.
    EXPECT_EQ(rostertool::runRosterProgram(
                  std::vector<std::string>{"import", pack.string(), "--dry-run"}, other.path(),
                  importOut, importErr),
              0)
        << importErr.str();
}

} // namespace
} // namespace slamvale::test
