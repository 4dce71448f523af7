/*
 * Tests the roster pack tool end to end. The cases cover exporting a changed starter roster to a
 * zip, importing it into a fresh starter folder under each clash mode, a dry run, an export
 * limited to named wrestlers, and an import killed at chosen progress steps. Most tests go through
 * runTool, which calls runRosterProgram in this process with a fixed clock and captures its exit
 * code and output. The kill test instead calls importPack in a forked child. Results are checked
 * by roster text, by the files in the media folders, and by the lines the tool prints.
 */
#include "PackFixture.h"

#include "roster/Export.h"
#include "roster/Import.h"
#include "roster/PackError.h"
#include "roster/RosterProgram.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

namespace slamvale::test {
namespace {

using roster::ImportOptions;
using roster::OnClash;

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun runTool(const fs::path& programDir, std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    // The clock argument always returns the same time_t, so anything the tool derives from the
    // time is the same on every run.
    const int code = rostertool::runRosterProgram(args, programDir, out, err,
                                                  [] { return std::time_t{1700000000}; });
    return {code, out.str(), err.str()};
}

bool hasLine(const std::string& text, const std::string& line) {
    // Prepending "\n" lets the first line match, and the trailing "\n" stops a prefix from
    // matching: in "a\nbc\n", "a" and "bc" are found but "b" is not. A last line without its
    // newline is never found.
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The source roster of the packs: the starter roster with changes a player
// makes, including a new wrestler with his own picture and a new belt.
void changeRoster(const ProgramFolder& folder) {
    auto db = folder.open();
    // The starter roster must contain Kestrel Vane, since the lookup result is dereferenced
    // directly.
    auto kestrel = *store::findWrestlerByName(db, "Kestrel Vane");
    kestrel.HP = 44;
    kestrel.Wins = 123;
    store::updateWrestler(db, kestrel);
    // This keeps the same file name with new bytes; on import, it is the picture that clashes with
    // the target's own kestrel-vane.jpg.
    writeBytes(folder.path() / "wrestlers" / kestrel.Picture, "a new picture of Kestrel");

    // Zed starts as a copy of Kestrel's changed row, so he has the same stats and moves under his
    // own name, picture, theme and brand.
    auto zed = kestrel;
    zed.WrestlerName = "Zed O'Malley";
    zed.Picture = "zed.jpg";
    zed.Music = "zed theme.mp3";
    zed.Brand = store::findBrandByName(db, "Tidewater")->ID;
    const auto zedId = store::insertWrestler(db, zed);
    writeBytes(folder.path() / "wrestlers/zed.jpg", "zed's picture");
    writeBytes(folder.path() / "music/zed theme.mp3", "zed's theme");

    // The new belt is held by Zed through the ID the insert returned; its history names holders by
    // text, two of them on the same date.
    const auto beltId = store::insertBelt(db, {0, "Harbor Cup", store::kSinglesBelt, zedId, 0, ""});
    store::insertTitleHistory(db, {0, beltId, "Vacant", "2023-05-01"});
    store::insertTitleHistory(db, {0, beltId, "Zed O'Malley", "2024-02-29"});
    store::insertTitleHistory(db, {0, beltId, "Kestrel Vane", "2024-02-29"});
    store::insertBrand(db, {0, "Harborside"});
    store::insertAnnouncer(db, {0, "Wren Tally", "hollis-brandt.jpg"});
    store::insertMove(db, {0, "Gutbuster (rare)", 4, 2, store::kTrue, store::kFalse});
}

TEST(RosterPack, RoundTripIntoAFreshStarterRosterGivesEveryTableAndFileByName) {
    ProgramFolder source;
    changeRoster(source);
    const fs::path pack = source.path() / "share.zip";
    const ToolRun exported = runTool(source.path(), {"export", pack.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;

    // No password, in any form, travels in the pack.
    const std::string json = readZipEntry(pack, "roster.json");
    EXPECT_EQ(json.find(kPassword), std::string::npos);
    EXPECT_NE(json.find("\"format\": 1"), std::string::npos);
    EXPECT_EQ(readZipEntry(pack, "wrestlers/zed.jpg"), "zed's picture");

    ProgramFolder target;
    const ToolRun imported =
        runTool(target.path(), {"import", pack.string(), "--on-clash", "replace"});
    ASSERT_EQ(imported.code, 0) << imported.err;
    // Zed's name and picture are new to the target, so both are plain additions.
    EXPECT_TRUE(hasLine(imported.out, "added wrestler \"Zed O'Malley\"")) << imported.out;
    EXPECT_TRUE(hasLine(imported.out, "added file wrestlers/zed.jpg")) << imported.out;
    // The exported kestrel-vane.jpg differs from the target's file of that name, so it is written
    // under the next free name.
    EXPECT_TRUE(hasLine(imported.out, "renamed file wrestlers/kestrel-vane.jpg as "
                                      "wrestlers/kestrel-vane-2.jpg"))
        << imported.out;

    auto from = source.open();
    auto to = target.open();
    // Kestrel's changed picture came in under a free name, as the only change.
    auto expected = rosterByName(from);
    // "|kestrel-vane.jpg|" is 18 characters, so replace swaps exactly that field; find stops at
    // the first occurrence, so only that one is changed.
    const auto at = expected.find("|kestrel-vane.jpg|");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 18, "|kestrel-vane-2.jpg|");
    EXPECT_EQ(rosterByName(to), expected);
    EXPECT_EQ(to.integrityCheck(), "ok");

    auto sourceFiles = folderContents(source.path());
    auto targetFiles = folderContents(target.path());
    for (const char* folder : {"wrestlers", "belts", "announcers", "music"}) {
        // Every media file of the source must be in the target with the same bytes, except
        // kestrel-vane.jpg, which the target keeps as its own. targetFiles[] yields "" for a
        // missing file, so a missing file fails the comparison.
        for (const auto& [name, bytes] : sourceFiles) {
            if (name.rfind(std::string(folder) + "/", 0) == 0 &&
                name != "wrestlers/kestrel-vane.jpg") {
                EXPECT_EQ(targetFiles[name], bytes) << name;
            }
        }
    }
    EXPECT_EQ(targetFiles["wrestlers/kestrel-vane-2.jpg"], "a new picture of Kestrel");
    EXPECT_NE(targetFiles["wrestlers/kestrel-vane.jpg"], "a new picture of Kestrel");
}

TEST(RosterPack, EachClashModeDealsWithTakenNamesAndTheirFiles) {
    ProgramFolder source;
    changeRoster(source);
    const fs::path pack = source.path() / "share.zip";
    ASSERT_EQ(runTool(source.path(), {"export", pack.string()}).code, 0);

    struct Case {
        const char* mode;
        const char* line;                  // what the import says about Kestrel
        std::vector<std::string> kestrels; // name, HP and picture of each "Kestrel Vane*"
    };
    // Taken from a separate fresh folder, so this is the ID the starter roster gives Kestrel
    // before any import; the lowercase lookup is relied on to find him.
    std::int16_t starterKestrelId = 0;
    {
        ProgramFolder fresh;
        auto db = fresh.open();
        starterKestrelId = store::findWrestlerByName(db, "kestrel vane")->ID;
    }
    // Each expected line is name|HP|picture, with 51 as the target's own HP and 44 as the pack's.
    // Skip leaves only the starter row, replace overwrites it, and rename adds a second row as
    // "Kestrel Vane (2)".
    const std::vector<Case> cases{
        {"skip",
         "skipped wrestler \"Kestrel Vane\" (a wrestler of that name is already in the roster)",
         {"Kestrel Vane|51|kestrel-vane.jpg"}},
        {"replace", "replaced wrestler \"Kestrel Vane\"", {"Kestrel Vane|44|kestrel-vane-2.jpg"}},
        {"rename",
         "renamed wrestler \"Kestrel Vane\" as \"Kestrel Vane (2)\"",
         {"Kestrel Vane|51|kestrel-vane.jpg", "Kestrel Vane (2)|44|kestrel-vane-2.jpg"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ProgramFolder target;
        const ToolRun run = runTool(target.path(), {"import", pack.string(), "--on-clash", c.mode});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_TRUE(hasLine(run.out, c.line)) << run.out;
        auto db = target.open();
        std::vector<std::string> kestrels;
        for (const auto& w : store::listWrestlers(db)) {
            // rfind(..., 0) is a prefix test, so it also catches the renamed copy.
            if (w.WrestlerName.rfind("Kestrel Vane", 0) == 0) {
                kestrels.push_back(w.WrestlerName + "|" + std::to_string(w.HP) + "|" + w.Picture);
            }
        }
        EXPECT_EQ(kestrels, c.kestrels);
        // The roster's own Kestrel keeps his ID whatever happens, so the
        // belts that name him by ID still do.
        EXPECT_EQ(store::findWrestlerByName(db, "Kestrel Vane")->ID, starterKestrelId);
        // The new wrestler's belt is added in every mode, held by him.
        const auto cup = store::beltWithHolders(db, "Harbor Cup");
        ASSERT_EQ(cup.size(), 1u);
        EXPECT_EQ(cup[0].WrestlerName.value_or(""), "Zed O'Malley");
        // A file is only brought in when a row written uses it.
        EXPECT_EQ(fs::exists(target.path() / "wrestlers/kestrel-vane-2.jpg"),
                  std::string(c.mode) != "skip");
        // Both folders hold the starter brannoc-hale.jpg unchanged, so every mode but skip must
        // report it as skipped; under skip, that line is not required.
        EXPECT_TRUE(hasLine(run.out, "skipped file wrestlers/brannoc-hale.jpg (the same file is "
                                     "already there)") ||
                    std::string(c.mode) == "skip")
            << run.out;
    }
}

TEST(RosterPack, DryRunSaysWhatAnImportDoesAndChangesNothing) {
    ProgramFolder source;
    changeRoster(source);
    const fs::path pack = source.path() / "share.zip";
    ASSERT_EQ(runTool(source.path(), {"export", pack.string()}).code, 0);

    ProgramFolder dry;
    // Snapshots every file's bytes, the store included, before the dry run.
    const auto before = folderContents(dry.path());
    const ToolRun dryRun =
        runTool(dry.path(), {"import", pack.string(), "--dry-run", "--on-clash", "rename"});
    ASSERT_EQ(dryRun.code, 0) << dryRun.err;
    EXPECT_EQ(changedEntries(before, folderContents(dry.path())),
              std::vector<std::string>{}); // no backup, no file, same store bytes

    ProgramFolder real;
    const ToolRun realRun = runTool(real.path(), {"import", pack.string(), "--on-clash", "rename"});
    ASSERT_EQ(realRun.code, 0) << realRun.err;
    // Drops the final line, with rfind starting at size() - 2 to pass the closing newline. For
    // "a\nb\nDone\n", size is 9, the search from 7 finds the newline at 3, and the body is "a\nb".
    const auto body = [](const std::string& out) {
        return out.substr(0, out.rfind('\n', out.size() - 2));
    };
    // Line for line the same, but that the dry run says what it would do.
    std::string said = body(dryRun.out);
    for (const auto& [would, did] : std::vector<std::pair<std::string, std::string>>{
             {"would add ", "added "},
             {"would replace ", "replaced "},
             {"would rename ", "renamed "},
             {"would skip ", "skipped "}}) {
        // The search resumes at the replaced spot; each done form is shorter than its would form
        // and contains no would phrase, so nothing is rewritten twice.
        for (auto at = said.find(would); at != std::string::npos; at = said.find(would, at)) {
            // Each would phrase must start a line, so only the leading verb of an action line is
            // rewritten.
            EXPECT_TRUE(at == 0 || said[at - 1] == '\n');
            said.replace(at, would.size(), did);
        }
    }
    EXPECT_EQ(said, body(realRun.out));
    // No line of the dry run may claim it added something.
    EXPECT_EQ(dryRun.out.find("\nadded "), std::string::npos);
    EXPECT_NE(dryRun.out.find("Dry run, nothing was changed"), std::string::npos);
}

TEST(RosterPack, OnlyChosenWrestlersTravelWithTheirBrands) {
    ProgramFolder source;
    changeRoster(source);
    const fs::path pack = source.path() / "two.zip";
    const ToolRun run =
        runTool(source.path(), {"export", pack.string(), "--only", "zed o'malley", "Sully O'Dare"});
    ASSERT_EQ(run.code, 0) << run.err;
    // Collects names as readPack reports them; only brand, wrestler and belt are overridden.
    struct Names : roster::PackVisitor {
        void brand(const std::string& name) override { brands.push_back(name); }
        void wrestler(const roster::PackWrestler& w) override {
            wrestlers.push_back(w.row.WrestlerName + "/" + w.brand);
        }
        void belt(const roster::PackBelt& b, roster::TitleHistory&) override {
            belts.push_back(b.row.BeltName);
        }
        std::vector<std::string> brands, wrestlers, belts;
    } parsed;
    roster::readPack(readZipEntry(pack, "roster.json"), parsed);
    std::vector<std::string> names = parsed.wrestlers;
    std::sort(names.begin(), names.end());
    auto db = source.open();
    const auto sullyBrand =
        store::findWrestlerWithBrandByName(db, "Sully O'Dare")->BrandName.value_or("");
    // Each wrestler travels with his brand's name, and Sully's brand is read from the store.
    std::vector<std::string> expected{"Sully O'Dare/" + sullyBrand, "Zed O'Malley/Tidewater"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    std::vector<std::string> brands = parsed.brands;
    std::sort(brands.begin(), brands.end());
    std::vector<std::string> expectedBrands{"Tidewater"};
    // Only the chosen wrestlers' brands are sent: Tidewater for Zed, plus Sully's brand if he has
    // one and it is a different brand.
    if (!sullyBrand.empty() && sullyBrand != "Tidewater") {
        expectedBrands.push_back(sullyBrand);
    }
    std::sort(expectedBrands.begin(), expectedBrands.end());
    EXPECT_EQ(brands, expectedBrands);
    // Zed holds Harbor Cup, yet this pack must carry no belt.
    EXPECT_TRUE(parsed.belts.empty());
    EXPECT_EQ(readZipEntry(pack, "wrestlers/zed.jpg"), "zed's picture");

    const ToolRun missing =
        runTool(source.path(), {"export", (source.path() / "x.zip").string(), "--only", "Nobody"});
    // An unknown name fails with code 2 and an error message, and no zip is written.
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err,
              "slamvale-roster: There is no wrestler named \"Nobody\" in the roster.\n");
    EXPECT_FALSE(fs::exists(source.path() / "x.zip"));
}

// A process killed at any step of an import leaves the roster as it was.
TEST(RosterPack, AKillDuringAnImportLeavesTheStoreAsItWas) {
    ProgramFolder source;
    changeRoster(source);
    const fs::path pack = source.path() / "share.zip";
    ASSERT_EQ(runTool(source.path(), {"export", pack.string()}).code, 0);

    ProgramFolder target;
    std::string before;
    std::size_t steps = 0;
    {
        auto db = target.open();
        before = rosterByName(db);
        // A dry run counts the steps a real import takes, files aside.
        ImportOptions dry;
        dry.dryRun = true;
        roster::importPack(db, target.path(), pack, dry,
                           [&](std::size_t, std::size_t total) { steps = total; });
    }
    // More than ten steps leaves room for kill points strictly between the start and the end of
    // the row writing.
    ASSERT_GT(steps, 10u);
    // Killed while the rows are written: the store is as it was. Killed
    // while the files go in, the rows have committed: the next import puts
    // the rest of the files in place.
    for (const std::size_t killAt : {std::size_t{1}, steps / 2, steps, steps + 2}) {
        SCOPED_TRACE(killAt);
        // The child opens its own connection and kills itself from the progress callback at step
        // killAt, so the kill falls exactly between two steps of the import.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto db = store::Database::open(target.database(), kPassword);
            ImportOptions options;
            options.onClash = OnClash::Replace;
            roster::importPack(db, target.path(), pack, options,
                               [&](std::size_t done, std::size_t) {
                                   if (done == killAt) {
                                       ::kill(::getpid(), SIGKILL);
                                   }
                               });
            _exit(3); // not killed: the step was never reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Any outcome other than death by SIGKILL, such as exit code 3, means the kill point was
        // never reached.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        auto db = target.open();
        EXPECT_EQ(db.integrityCheck(), "ok");
        if (killAt <= steps) {
            EXPECT_EQ(rosterByName(db), before);
            continue;
        }
        // Past the row steps, the rows have committed: Kestrel already points at the renamed
        // picture, whether or not its file is in place yet.
        EXPECT_NE(rosterByName(db), before);
        const auto kestrel = store::findWrestlerByName(db, "Kestrel Vane");
        ASSERT_TRUE(kestrel);
        EXPECT_EQ(kestrel->Picture, "kestrel-vane-2.jpg");
        // finishInterruptedImports is called directly on the same folder, and it must leave the
        // picture as a regular file.
        roster::finishInterruptedImports(db, target.path());
        EXPECT_TRUE(fs::is_regular_file(target.path() / "wrestlers" / "kestrel-vane-2.jpg"));
    }
}

} // namespace
} // namespace slamvale::test
