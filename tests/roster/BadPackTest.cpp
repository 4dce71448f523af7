#include "PackFixture.h"

#include "roster/RosterProgram.h"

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
    const auto at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the case does not apply: " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

// Bytes that do not compress, so that they lie in the zip as they are.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (auto& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::vector<ZipItem> goodItems(std::string json = kGoodJson) {
    return {{"roster.json", std::move(json)}, {"wrestlers/zed.jpg", "zed's picture"}};
}

void zipOf(const fs::path& file, const std::vector<ZipItem>& items) {
    writeZip(file, items);
}

struct Case {
    const char* what;
    std::function<void(const fs::path&)> make; // writes the pack
    const char* says;                          // part of the one line the player reads
};

std::vector<Case> badPacks() {
    const auto json = [](const std::string& from, const std::string& to) {
        return [from, to](const fs::path& file) {
            zipOf(file, goodItems(replaced(kGoodJson, from, to)));
        };
    };
    const auto entries = [](std::vector<ZipItem> items) {
        return [items](const fs::path& file) { zipOf(file, items); };
    };
    return {
        {"not a zip", [](const fs::path& file) { writeBytes(file, "just some text, no zip"); },
         "is not a zip file"},
        {"a truncated zip",
         [](const fs::path& file) {
             zipOf(file, goodItems());
             const std::string bytes = fileBytes(file);
             writeBytes(file, bytes.substr(0, bytes.size() * 2 / 3));
         },
         "is damaged or cut short"},
        {"a damaged entry",
         [](const fs::path& file) {
             const std::string picture = noise(4000);
             zipOf(file, {{"roster.json", kGoodJson}, {"wrestlers/zed.jpg", picture}});
             std::string bytes = fileBytes(file);
             const auto at = bytes.find(picture.substr(1000, 64));
             ASSERT_NE(at, std::string::npos);
             bytes[at + 10] = static_cast<char>(~bytes[at + 10]);
             writeBytes(file, bytes);
         },
         "is damaged"},
        {"a zip bomb",
         entries({{"roster.json", kGoodJson}, {"wrestlers/zed.jpg", std::string(3u << 20, '\0')}}),
         "unpacks to more than a roster can hold"},
        {"a path with ..", entries({{"roster.json", kGoodJson}, {"wrestlers/../../zed.jpg", "x"}}),
         "unsafe path \"wrestlers/../../zed.jpg\""},
        {"an absolute path", entries({{"roster.json", kGoodJson}, {"/tmp/zed.jpg", "x"}}),
         "unsafe path \"/tmp/zed.jpg\""},
        {"a link",
         entries({{"roster.json", kGoodJson}, {"wrestlers/zed.jpg", "/etc/passwd", true}}),
         "holds a link"},
        {"no roster.json", entries({{"wrestlers/zed.jpg", "x"}}), "holds no roster.json"},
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
    };
}

TEST(BadPack, IsRefusedInOneLineAndChangesNothing) {
    ProgramFolder folder;
    // The good pack imports: every case fails only by what it spoils.
    {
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
        for (const char* mode : {"skip", "replace"}) {
            std::ostringstream out;
            std::ostringstream err;
            const int code = rostertool::runRosterProgram(
                std::vector<std::string>{"import", pack.string(), "--on-clash", mode},
                folder.path(), out, err);
            EXPECT_EQ(code, 2);
            const std::string said = err.str();
            EXPECT_EQ(said.find('\n'), said.size() - 1) << said; // one line
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(out.str(), "");
            EXPECT_EQ(changedEntries(before, folderContents(folder.path())),
                      std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace slamvale::test
