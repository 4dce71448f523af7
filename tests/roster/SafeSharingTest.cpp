/*
 * Tests, through the roster tool and `roster::importPack`, that sharing a roster cannot harm the
 * player's files. Export targets that are the roster, its journal, settings, backups, game files
 * or folders are refused even with `--force`. Export's temporary files and media links are kept
 * from reaching outside. Import reports are escaped, dry runs write nothing, numbers and names are
 * fitted within the game's limits, and hostile folders or packs change nothing outside the game's
 * folder. Most tests snapshot folders with `folderContents` and compare them with `changedEntries`
 * after `run`. The pack helpers build zips whose first item is `roster.json`.
 */
#include "PackFixture.h"

#include "roster/Backups.h"
#include "roster/Export.h"
#include "roster/Import.h"
#include "roster/PackError.h"
#include "ToolRun.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <sstream>

namespace slamvale::test {
namespace {

// ---- where a pack may be written

struct TargetCase {
    // A short label for `SCOPED_TRACE`.
    const char* what;
    // Lays out what the case needs and gives the target, given the program
    // folder and a folder outside it.
    std::function<fs::path(const fs::path& home, const fs::path& outside)> target;
    // Text the tool's error must contain when the export is refused.
    const char* says;
};

// Each case lays out any file it needs and gives the path an export is then pointed at. Every
// target must be refused for the reason in `says`.
std::vector<TargetCase> forbiddenTargets() {
    return {
        {"the roster", [](const fs::path& home, const fs::path&) { return home / "data.mdb"; },
         "that is the roster itself"},
        {"the roster by a relative path with dots",
         [](const fs::path& home, const fs::path&) { return home / "music" / ".." / "data.mdb"; },
         "that is the roster itself"},
        {"the roster's journal",
         [](const fs::path& home, const fs::path&) {
             writeBytes(home / "data.mdb-journal", "journal");
             return home / "data.mdb-journal";
         },
         "that is the roster itself"},
        {"the settings file",
         [](const fs::path& home, const fs::path&) {
             writeBytes(home / "slamvale.ini", "[Database]\nPassword=mine\n");
             return home / "slamvale.ini";
         },
         "the game's settings file"},
        {"a link elsewhere to the roster",
         [](const fs::path& home, const fs::path& outside) {
             // A symbolic link outside the game's folder that resolves to the roster must be
             // recognised as the roster itself.
             fs::create_symlink(home / "data.mdb", outside / "share.zip");
             return outside / "share.zip";
         },
         "that is the roster itself"},
        {"a hard link elsewhere to the roster",
         [](const fs::path& home, const fs::path& outside) {
             // A hard link shares the roster's file, so comparing paths alone would not find it.
             // The case expects it refused all the same.
             fs::create_hard_link(home / "data.mdb", outside / "copy.zip");
             return outside / "copy.zip";
         },
         "that is the roster itself"},
        {"a backup",
         [](const fs::path& home, const fs::path&) {
             fs::create_directories(home / "backups");
             writeBytes(home / "backups" / "data-20240101-120000.mdb", "a backup");
             return home / "backups" / "data-20240101-120000.mdb";
         },
         "where the roster's backups are kept"},
        {"a new zip in the backups",
         [](const fs::path& home, const fs::path&) {
             // Even a new zip that does not exist yet is refused once its folder is the backups
             // folder.
             fs::create_directories(home / "backups");
             return home / "backups" / "share.zip";
         },
         "where the roster's backups are kept"},
        {"a picture",
         [](const fs::path& home, const fs::path&) {
             // The target need not exist: a name that does not end in `.zip` is refused on its
             // kind.
             return home / "wrestlers" / "kestrel-vane.jpg";
         },
         "only a pack (a .zip file) may be written"},
        {"a file of the game's folder named .zip that is no pack",
         [](const fs::path& home, const fs::path&) {
             // An existing `.zip` inside the game's folder that is not a pack is refused, while a
             // pack there may be replaced (see the next test).
             writeBytes(home / "notes.zip", "my notes");
             return home / "notes.zip";
         },
         "that file of the game's folder is not a pack"},
        {"a folder",
         [](const fs::path&, const fs::path& outside) {
             fs::create_directories(outside / "folder.zip");
             return outside / "folder.zip";
         },
         "it is a folder"},
    };
}

// Each target is tried without and with `--force`. Both must exit 2, change nothing in either
// folder, and leave all 17 wrestlers in the roster.
TEST(ExportTarget, NoPackIsWrittenOverTheRosterItsSettingsBackupsOrGameFiles) {
    for (const auto& c : forbiddenTargets()) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        TempFolder outside;
        const fs::path target = c.target(folder.path(), outside.path());
        const auto home = folderContents(folder.path());
        const auto elsewhere = folderContents(outside.path());
        for (const bool force : {false, true}) {
            std::vector<std::string> args{"export", target.string()};
            if (force) {
                args.push_back("--force");
            }
            const ToolRun done = run(folder.path(), args);
            EXPECT_EQ(done.code, 2);
            EXPECT_NE(done.err.find(c.says), std::string::npos) << done.err;
            EXPECT_EQ(changedEntries(home, folderContents(folder.path())),
                      std::vector<std::string>{});
            EXPECT_EQ(changedEntries(elsewhere, folderContents(outside.path())),
                      std::vector<std::string>{});
        }
        auto db = folder.open();
        EXPECT_EQ(store::listWrestlers(db).size(), 17u);
    }
}

// An existing file outside the game's folder is kept on the first try with exit 2, and replaced
// only when `--force` is given.
TEST(ExportTarget, AnExistingFileIsReplacedOnlyWithForceAndThenWhole) {
    ProgramFolder folder;
    TempFolder outside;
    const fs::path target = outside.path() / "mine.zip";
    writeBytes(target, "a file of the player's");

    const ToolRun asked = run(folder.path(), {"export", target.string()});
    EXPECT_EQ(asked.code, 2);
    EXPECT_NE(asked.err.find("is already there"), std::string::npos) << asked.err;
    EXPECT_NE(asked.err.find("Give --force to replace it."), std::string::npos) << asked.err;
    EXPECT_EQ(fileBytes(target), "a file of the player's");

    const ToolRun forced = run(folder.path(), {"export", target.string(), "--force"});
    ASSERT_EQ(forced.code, 0) << forced.err;
    // The replaced file is a whole pack: its `roster.json` holds the starter roster's wrestler.
    EXPECT_NE(readZipEntry(target, "roster.json").find("\"Kestrel Vane\""), std::string::npos);
    // Nothing but the pack is left beside it.
    EXPECT_EQ(folderContents(outside.path()).size(), 1u);

    // A pack of the game's folder may be replaced like any other.
    const fs::path own = folder.path() / "share.zip";
    ASSERT_EQ(run(folder.path(), {"export", own.string()}).code, 0);
    // A second export to the same pack in the game's folder asks for `--force` like any other
    // existing file.
    EXPECT_EQ(run(folder.path(), {"export", own.string()}).code, 2);
    EXPECT_EQ(run(folder.path(), {"export", own.string(), "--force"}).code, 0);
}

// The tool writes its `roster.json` first under a hidden name beside the pack. A link planted
// under that name must not lead it to write into the file the link points to.
TEST(ExportTarget, TheTemporaryJsonIsNeverAFileSomeoneLeftThere) {
    ProgramFolder folder;
    TempFolder outside;
    const fs::path victim = outside.path() / "victim.txt";
    writeBytes(victim, "precious");
    // The name the export would give its roster.json, as a link to another file.
    const fs::path target = outside.path() / "share.zip";
    // The planted name is built from this test's own process number. A run that finds a link there
    // must fail (exit 1) and leave both the linked file and the target untouched.
    fs::create_symlink(victim,
                       outside.path() / (".share.zip." + std::to_string(::getpid()) + ".json"));
    const ToolRun done = run(folder.path(), {"export", target.string()});
    EXPECT_EQ(done.code, 1);
    EXPECT_EQ(fileBytes(victim), "precious");
    EXPECT_FALSE(fs::exists(target));
}

// A killed export leaves hidden part and json files beside its pack. The next export to that same
// pack removes them; another pack's leftovers are kept.
TEST(ExportTarget, LeftoversOfAKilledExportGoWithTheNextOne) {
    ProgramFolder folder;
    TempFolder outside;
    // A process number no process has (above the kernel's largest).
    const std::string dead = "999999999";
    const fs::path part = outside.path() / (".share.zip." + dead + ".part");
    const fs::path json = outside.path() / (".share.zip." + dead + ".json");
    const fs::path unrelated = outside.path() / (".other.zip." + dead + ".part");
    for (const auto& file : {part, json, unrelated}) {
        writeBytes(file, "left by a killed run");
    }
    ASSERT_EQ(run(folder.path(), {"export", (outside.path() / "share.zip").string()}).code, 0);
    EXPECT_FALSE(fs::exists(part));
    EXPECT_FALSE(fs::exists(json));
    EXPECT_TRUE(fs::exists(unrelated));
}

// Three links are set up: a picture linking out of the game's folder, a whole media folder linking
// out, and a picture linking to another picture in its own folder.
TEST(ExportMedia, LinksOutOfTheMediaFoldersAreNotFollowed) {
    ProgramFolder folder;
    TempFolder outside;
    writeBytes(outside.path() / "secret.txt", "the player's secret");
    fs::create_directories(outside.path() / "belts");
    writeBytes(outside.path() / "belts" / "slamvale-world.jpg", "another secret");
    // A picture that links out, and a whole media folder that does.
    fs::remove(folder.path() / "wrestlers" / "kestrel-vane.jpg");
    fs::create_symlink(outside.path() / "secret.txt",
                       folder.path() / "wrestlers" / "kestrel-vane.jpg");
    fs::remove_all(folder.path() / "belts");
    fs::create_directory_symlink(outside.path() / "belts", folder.path() / "belts");
    // A picture that links to another inside its own folder.
    const fs::path sully = folder.path() / "wrestlers" / "sully-odare.jpg";
    fs::rename(sully, folder.path() / "wrestlers" / "sully-real.jpg");
    // A relative link target resolves inside `wrestlers`, so this picture stays within its folder.
    fs::create_symlink("sully-real.jpg", sully);

    const fs::path pack = outside.path() / "share.zip";
    const ToolRun done = run(folder.path(), {"export", pack.string()});
    ASSERT_EQ(done.code, 0) << done.err;
    // Pictures reached only through links out are reported as not found and left out of the pack,
    // while the export still succeeds.
    EXPECT_NE(done.out.find("not found, left out: wrestlers/kestrel-vane.jpg"), std::string::npos)
        << done.out;
    EXPECT_NE(done.out.find("not found, left out: belts/slamvale-world.jpg"), std::string::npos)
        << done.out;
    EXPECT_EQ(readZipEntry(pack, "wrestlers/kestrel-vane.jpg"), "<no entry>");
    EXPECT_EQ(readZipEntry(pack, "belts/slamvale-world.jpg"), "<no entry>");
    // A picture that links to another inside its folder is packed as it is.
    EXPECT_EQ(readZipEntry(pack, "wrestlers/sully-odare.jpg"),
              fileBytes(folder.path() / "wrestlers" / "sully-real.jpg"));
}

// A named pipe and a folder standing where pictures should be are reported by their kind, not as
// missing. The export still exits 0, so it did not block reading the pipe.
TEST(ExportMedia, APictureThatIsAPipeOrAFolderIsToldAsWhatItIs) {
    ProgramFolder folder;
    const fs::path pipe = folder.path() / "wrestlers" / "kestrel-vane.jpg";
    fs::remove(pipe);
    // Permission 0600 lets only the owner read or write the pipe.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path dir = folder.path() / "wrestlers" / "sully-odare.jpg";
    fs::remove(dir);
    fs::create_directory(dir);
    TempFolder outside;
    const ToolRun done = run(folder.path(), {"export", (outside.path() / "p.zip").string()});
    ASSERT_EQ(done.code, 0) << done.err;
    EXPECT_NE(done.out.find("not a file, left out: wrestlers/kestrel-vane.jpg (a named pipe "
                            "(FIFO))\n"),
              std::string::npos)
        << done.out;
    EXPECT_NE(done.out.find("not a file, left out: wrestlers/sully-odare.jpg (a folder)\n"),
              std::string::npos)
        << done.out;
    EXPECT_EQ(done.out.find("not found, left out: wrestlers/kestrel-vane.jpg"), std::string::npos)
        << done.out;
}

// A roster copy in the current folder under a backup's kind of name checks that a bare name is
// never taken as a path to it.
TEST(Restore, ABareNameIsABackupOfTheBackupsFolderAndNothingElse) {
    ProgramFolder folder;
    TempFolder here;
    const fs::path was = fs::current_path();
    // The current folder is switched so "./name" reaches the copy. It is put back before any
    // check, so later tests run in the usual folder.
    fs::current_path(here.path());
    // A roster file in the current folder under a backup's kind of name.
    fs::copy_file(folder.database(), here.path() / "data-20240101-120000.mdb");
    const ToolRun bare = run(folder.path(), {"restore", "data-20240101-120000.mdb"});
    const ToolRun path = run(folder.path(), {"restore", "./data-20240101-120000.mdb"});
    fs::current_path(was);
    // The bare name is looked up only in the backups folder and not found there (exit 2), while
    // the "./" path restores from the copy.
    EXPECT_EQ(bare.code, 2);
    EXPECT_NE(bare.err.find("There is no backup named 'data-20240101-120000.mdb' in"),
              std::string::npos)
        << bare.err;
    EXPECT_EQ(path.code, 0) << path.err;
}

// ---- importing

// A pack of `count` new wrestlers, each with a picture of its own.
std::vector<ZipItem> packOfWrestlers(int count, const std::string& prefix = "Newcomer") {
    // `ordered_json` keeps keys in insertion order, so the dump reads in the order built here.
    nlohmann::ordered_json doc;
    doc["format"] = 1;
    doc["brands"] = nlohmann::ordered_json::array();
    doc["wrestlers"] = nlohmann::ordered_json::array();
    std::vector<ZipItem> items;
    for (int i = 0; i < count; ++i) {
        const std::string picture = "newcomer-" + std::to_string(i) + ".jpg";
        // One move used five times and again as the finisher keeps each wrestler's move list
        // valid.
        nlohmann::ordered_json move = {
            {"name", "Jab"}, {"damage", 1}, {"bodyDamage", 0}, {"pin", false}, {"sub", false}};
        doc["wrestlers"].push_back({{"name", prefix + " " + std::to_string(i)},
                                    {"hp", 40},
                                    {"style", 1},
                                    {"brand", ""},
                                    {"wins", 0},
                                    {"losses", 0},
                                    {"picture", picture},
                                    {"music", ""},
                                    {"moves", {move, move, move, move, move}},
                                    {"finisher", move}});
        // Each picture starts with its index and is followed by 2000 copies of the byte with that
        // value. The bytes therefore differ from picture to picture, and for index 0 they are
        // zeros.
        items.push_back({"wrestlers/" + picture, "picture " + std::to_string(i) +
                                                     std::string(2000, static_cast<char>(i))});
    }
    doc["belts"] = nlohmann::ordered_json::array();
    doc["announcers"] = nlohmann::ordered_json::array();
    doc["moves"] = nlohmann::ordered_json::array();
    // `roster.json` goes first, so `items[0]` is the document and `items[i + 1]` is picture i.
    items.insert(items.begin(), {"roster.json", doc.dump(1)});
    return items;
}

// Importing in dry-run mode through the library checks, at the first progress call, that nothing
// in the folder has changed yet.
TEST(DryRun, WritesNothingAtAllWhileItRuns) {
    ProgramFolder folder;
    TempFolder packs;
    const fs::path pack = packs.path() / "newcomers.zip";
    writeZip(pack, packOfWrestlers(40));
    const auto before = folderContents(folder.path());
    auto db = folder.open();
    std::vector<std::string> seenWhileRunning;
    roster::ImportOptions options;
    options.dryRun = true;
    const auto report = roster::importPack(
        db, folder.path(), pack, options, [&](std::size_t, std::size_t) {
            // Only the first progress call takes a snapshot; "looked" proves the callback ran at
            // all.
            if (seenWhileRunning.empty()) {
                seenWhileRunning = changedEntries(before, folderContents(folder.path()));
                seenWhileRunning.push_back("looked");
            }
        });
    EXPECT_EQ(seenWhileRunning, std::vector<std::string>{"looked"});
    // Each of the 40 wrestlers brings one picture, so 40 + 40 = 80 additions would be made.
    EXPECT_EQ(report.count(roster::ImportChange::Added), 80); // 40 wrestlers, 40 pictures
    const auto lines = report.lines();
    EXPECT_EQ(lines.front(), "would add wrestler \"Newcomer 0\"");
    EXPECT_EQ(lines.back(),
              "Dry run, nothing was changed: would have 80 added, 0 replaced, 0 renamed, 0 "
              "skipped.");
    EXPECT_EQ(changedEntries(before, folderContents(folder.path())), std::vector<std::string>{});
}

TEST(DryRun, FindsADamagedPictureAndASameFileAsTheRealRunDoes) {
    ProgramFolder folder;
    TempFolder packs;
    auto items = packOfWrestlers(2);
    // The first picture is already there, byte for byte.
    writeBytes(folder.path() / "wrestlers" / "newcomer-0.jpg", items[1].bytes);
    const fs::path same = packs.path() / "same.zip";
    writeZip(same, items);
    std::vector<std::string> dry;
    std::vector<std::string> real;
    // The dry run goes first, so both runs meet the same existing picture and both must report
    // skipping it.
    for (const bool dryRun : {true, false}) {
        const ToolRun done =
            dryRun ? run(folder.path(), {"import", same.string(), "--dry-run"})
                   : run(folder.path(), {"import", same.string()});
        ASSERT_EQ(done.code, 0) << done.err;
        (dryRun ? dry : real).push_back(done.out);
    }
    EXPECT_NE(dry[0].find("would skip file wrestlers/newcomer-0.jpg (the same file is already "
                          "there)"),
              std::string::npos)
        << dry[0];
    EXPECT_NE(real[0].find("skipped file wrestlers/newcomer-0.jpg (the same file is already "
                           "there)"),
              std::string::npos)
        << real[0];
}

TEST(ImportReport, NamesFromThePackCannotFakeALineOrTurnTheText) {
    ProgramFolder folder;
    TempFolder packs;
    auto items = packOfWrestlers(3);
    std::string json = items[0].bytes;
    // Replaces the first match in the raw JSON text, so the names below can carry JSON escapes.
    const auto rename = [&](const std::string& from, const std::string& to) {
        json.replace(json.find(from), from.size(), to);
    };
    rename("\"Newcomer 0\"", "\"Evil\\r\\u001b[2KImport done\"");
    rename("\"Newcomer 1\"", "\"Abc\\u202edef\"");
    rename("\"Newcomer 2\"", "\"Back\\\\slash\"");
    items[0].bytes = json;
    const fs::path pack = packs.path() / "evil.zip";
    writeZip(pack, items);
    const ToolRun done = run(folder.path(), {"import", pack.string()});
    ASSERT_EQ(done.code, 0) << done.err;
    // The carriage return and escape character are shown as `\x0d` and `\x1b`, so they cannot move
    // the cursor to rewrite an earlier line.
    EXPECT_NE(done.out.find("added wrestler \"Evil\\x0d\\x1b[2KImport done\"\n"),
              std::string::npos)
        << done.out;
    EXPECT_NE(done.out.find("added wrestler \"Abc\\u202edef\"\n"), std::string::npos)
        << done.out;
    // A backslash in a name is doubled, so an escape shown in a report can always be told from
    // text that merely looks like one.
    EXPECT_NE(done.out.find("added wrestler \"Back\\\\slash\"\n"), std::string::npos)
        << done.out;
    // No byte below 0x20 other than newline may reach the output.
    for (const char c : done.out) {
        const auto u = static_cast<unsigned char>(c);
        EXPECT_TRUE(u >= 0x20 || c == '\n') << static_cast<int>(u);
    }
    EXPECT_EQ(done.out.find("\xe2\x80\xae"), std::string::npos);
}

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Zoë Ångström", "Zoë Ångström"},
        {"tab\there", "tab\\x09here"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b", "c1 \\u009b"},
        {"rlo \xe2\x80\xae x", "rlo \\u202e x"},
        {"isolate \xe2\x81\xa6", "isolate \\u2066"},
        {"lone \xff byte", "lone \\xff byte"},
        {"cut \xe2\x80", "cut \\xe2\\x80"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"emoji \xf0\x9f\x98\x80", "emoji \xf0\x9f\x98\x80"},
    };
    for (const auto& [text, shown] : cases) {
        EXPECT_EQ(roster::printable(text), shown) << text;
    }
}

TEST(RoundTrip, ALongHistoryOfOneHolderThatCompressesVeryWellImports) {
    ProgramFolder folder;
    auto items = packOfWrestlers(1);
    auto doc = nlohmann::ordered_json::parse(items[0].bytes);
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    // 30000 identical history entries compress very well, so a limit on the compression ratio must
    // not refuse a genuine pack.
    for (int i = 0; i < 30000; ++i) {
        history.push_back({{"holder", "Newcomer 0"}, {"date", "2024-01-20"}});
    }
    doc["belts"] = {{{"name", "Long Reign"},
                     {"type", 0},
                     {"holders", {"Newcomer 0"}},
                     {"picture", ""},
                     {"history", history}}};
    items[0].bytes = doc.dump();
    TempFolder packs;
    const fs::path pack = packs.path() / "long.zip";
    writeZip(pack, items);
    {
        // The case holds only when roster.json packs better than 200:1.
        int error = 0;
        zip_t* archive = zip_open(pack.c_str(), ZIP_RDONLY, &error);
        ASSERT_NE(archive, nullptr);
        zip_stat_t stat;
        ASSERT_EQ(zip_stat(archive, "roster.json", 0, &stat), 0);
        // `size / comp_size` is whole-number division, so it must reach at least 201 for this
        // check to pass.
        EXPECT_GT(stat.size / stat.comp_size, 200u);
        zip_discard(archive);
    }
    // The import succeeds and every one of the 30000 history entries is stored.
    const ToolRun done = run(folder.path(), {"import", pack.string()});
    ASSERT_EQ(done.code, 0) << done.err;
    auto db = folder.open();
    const auto belt = store::findBeltByName(db, "Long Reign");
    ASSERT_TRUE(belt);
    EXPECT_EQ(store::titleHistoryOfBelt(db, belt->ID).size(), 30000u);
}

// Validates `document` against the pack's JSON Schema with a real validator;
// gives the validator's exit code.
int validateAgainstSchema(const fs::path& document) {
    // `SLAMVALE_SOURCE_DIR` gives the source tree, where the pack's schema is kept.
    const fs::path schema = fs::path(SLAMVALE_SOURCE_DIR) / "docs" / "roster-pack.schema.json";
    // The Python snippet first checks that the schema is itself valid Draft 2020-12, then
    // validates the document. Any failure makes it exit nonzero, and stderr is dropped.
    const std::string command =
        "python3 -c 'import json, sys, jsonschema\n"
        "schema = json.load(open(sys.argv[1]))\n"
        "jsonschema.Draft202012Validator.check_schema(schema)\n"
        "jsonschema.Draft202012Validator(schema).validate(json.load(open(sys.argv[2])))' '" +
        schema.string() + "' '" + document.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    // `std::system` gives a wait status. A normal exit gives the program's code; being killed by a
    // signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PackSchema, TheStarterExportIsValidAndWhatTheGameRefusesIsNot) {
    ProgramFolder folder;
    TempFolder work;
    const fs::path pack = work.path() / "starter.zip";
    ASSERT_EQ(run(folder.path(), {"export", pack.string()}).code, 0);
    const std::string json = readZipEntry(pack, "roster.json");
    const fs::path document = work.path() / "roster.json";
    writeBytes(document, json);
    EXPECT_EQ(validateAgainstSchema(document), 0);

    // Each spoil starts from a fresh parse of the exported text, so the cases do not build on one
    // another.
    const auto spoiled = [&](const std::function<void(nlohmann::ordered_json&)>& spoil) {
        auto doc = nlohmann::ordered_json::parse(json);
        spoil(doc);
        writeBytes(document, doc.dump());
        return validateAgainstSchema(document);
    };
    // A finisher's damage above 15, a move's above 5, the name "None" and format 2 must each fail
    // the schema.
    EXPECT_NE(spoiled([](auto& doc) { doc["wrestlers"][0]["finisher"]["damage"] = 16; }), 0);
    EXPECT_NE(spoiled([](auto& doc) { doc["wrestlers"][0]["moves"][0]["damage"] = 6; }), 0);
    EXPECT_NE(spoiled([](auto& doc) { doc["wrestlers"][0]["name"] = "None"; }), 0);
    EXPECT_NE(spoiled([](auto& doc) { doc["format"] = 2; }), 0);
    // The finisher's damage past a move's 5 is the game's own rule, and valid.
    EXPECT_EQ(spoiled([](auto& doc) { doc["wrestlers"][0]["finisher"]["damage"] = 15; }), 0);
}

TEST(RecordNumbers, FreedNumbersAreGivenAgainAndADryRunAnswersAsTheRealRun) {
    ProgramFolder folder;
    TempFolder packs;
    {
        // As after 32,750 wrestlers were imported and deleted again.
        auto db = folder.open();
        // Raising the table's AUTOINCREMENT counter to 32767 leaves no number above it, so the
        // import must reuse free numbers below.
        store::Statement(db, "UPDATE sqlite_sequence SET seq = 32767 WHERE name = 'Wrestlers'")
            .run();
    }
    const fs::path three = packs.path() / "three.zip";
    writeZip(three, packOfWrestlers(3));
    const ToolRun first = run(folder.path(), {"import", three.string()});
    ASSERT_EQ(first.code, 0) << first.err;
    {
        auto db = folder.open();
        // The three newcomers got valid numbers even though the counter was at 32767.
        for (int i = 0; i < 3; ++i) {
            const auto row = store::findWrestlerByName(db, "Newcomer " + std::to_string(i));
            ASSERT_TRUE(row) << i;
            EXPECT_GT(row->ID, 0);
        }
        // Every number but two is taken now.
        store::Statement(db, "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                             "WHERE x < 32767) INSERT OR IGNORE INTO Wrestlers (ID, WrestlerName) "
                             "SELECT x, 'Filler ' || x FROM n WHERE x NOT IN (500, 501)")
            .run();
    }
    const fs::path late = packs.path() / "late.zip";
    writeZip(late, packOfWrestlers(3, "Latecomer"));
    // A pack of three cannot fit into two free numbers. The dry run and the real run must both
    // refuse it with exit 1 and import none of it.
    for (const bool dryRun : {true, false}) {
        SCOPED_TRACE(dryRun ? "dry run" : "real run");
        std::vector<std::string> args{"import", late.string()};
        if (dryRun) {
            args.push_back("--dry-run");
        }
        const ToolRun done = run(folder.path(), args);
        EXPECT_EQ(done.code, 1);
        EXPECT_NE(done.err.find("The roster has no room for the pack's wrestlers: the game holds "
                                "at most 32767, and only 2 more fit; nothing was imported."),
                  std::string::npos)
            << done.err;
        auto db = folder.open();
        EXPECT_FALSE(store::findWrestlerByName(db, "Latecomer 0"));
    }
    const fs::path two = packs.path() / "two.zip";
    writeZip(two, packOfWrestlers(2, "Latecomer"));
    // Two fit. The real run gives them the only free numbers, 500 and 501, in pack order.
    EXPECT_EQ(run(folder.path(), {"import", two.string(), "--dry-run"}).code, 0);
    const ToolRun fits = run(folder.path(), {"import", two.string()});
    ASSERT_EQ(fits.code, 0) << fits.err;
    auto db = folder.open();
    EXPECT_EQ(store::findWrestlerByName(db, "Latecomer 0")->ID, 500);
    EXPECT_EQ(store::findWrestlerByName(db, "Latecomer 1")->ID, 501);
}

// A pack of one wrestler named `name` whose picture is `picture`.
std::vector<ZipItem> packOfOne(const std::string& name, const std::string& picture = "",
                               const std::string& pictureBytes = "a picture") {
    // Starts from a one-wrestler pack and drops its generated picture. A picture item is added
    // back only when `picture` is not empty.
    auto items = packOfWrestlers(1);
    auto doc = nlohmann::ordered_json::parse(items[0].bytes);
    doc["wrestlers"][0]["name"] = name;
    doc["wrestlers"][0]["picture"] = picture;
    std::vector<ZipItem> out{{"roster.json", doc.dump()}};
    if (!picture.empty()) {
        out.push_back({"wrestlers/" + picture, pictureBytes});
    }
    return out;
}

TEST(RoundTrip, NamesComeBackAsTheyWentAndClashesAreFoundAsTheGameFindsThem) {
    // Four UTF-8 bytes that the comment counts as two UTF-16 units.
    const std::string emoji = "\xf0\x9f\x98\x80"; // two UTF-16 units
    std::string tenEmoji;
    for (int i = 0; i < 10; ++i) {
        tenEmoji += emoji;
    }
    // The first eight of the ten characters, cut on a character boundary.
    const std::string eightEmoji = tenEmoji.substr(0, 8 * emoji.size());
    struct Case {
        const char* what;
        std::string inRoster;  // the name a wrestler of the roster gets
        std::string inPack;    // the pack's wrestler of the same name, spelled so
        std::string mode;      // --on-clash
        std::string expected;  // a line of the report
    };
    const std::vector<Case> cases{
        {"one name in two Unicode spellings", "Zo\xc3\xab", "Zoe\xcc\x88", "skip",
         "skipped wrestler \"Zoe\xcc\x88\" (a wrestler of that name is already in the roster)"},
        {"a renamed emoji name is cut between characters", "A" + tenEmoji + "B",
         "A" + tenEmoji + "B", "rename",
         "renamed wrestler \"A" + tenEmoji + "B\" as \"A" + eightEmoji + " (2)\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        {
            auto db = folder.open();
            // Renames the first listed wrestler of the roster, so a clash with the pack's wrestler
            // is set up.
            store::Statement rename(db, "UPDATE Wrestlers SET WrestlerName = ? WHERE ID = ?");
            // Case one expects two spellings of one name to clash and be skipped. Case two expects
            // a renamed name to be cut before its " (2)" by dropping the "B" and two whole
            // characters, never splitting a character's bytes.
            rename.bind(1, c.inRoster).bind(2, store::listWrestlers(db)[0].ID).run();
        }
        TempFolder packs;
        const fs::path pack = packs.path() / "one.zip";
        writeZip(pack, packOfOne(c.inPack));
        const ToolRun done = run(folder.path(), {"import", pack.string(), "--on-clash", c.mode});
        ASSERT_EQ(done.code, 0) << done.err;
        EXPECT_NE(done.out.find(c.expected + "\n"), std::string::npos) << done.out;
    }
}

TEST(RoundTrip, ALongPictureNameThatClashesGetsANumberWithinTheLimit) {
    ProgramFolder folder;
    // 251 + 4 = 255 bytes.
    const std::string longPicture = std::string(251, 'p') + ".jpg"; // 255 bytes
    writeBytes(folder.path() / "wrestlers" / longPicture, "the player's own picture");
    TempFolder packs;
    const fs::path pack = packs.path() / "long.zip";
    writeZip(pack, packOfOne("Longshot", longPicture, "the pack's picture"));
    const ToolRun done = run(folder.path(), {"import", pack.string()});
    ASSERT_EQ(done.code, 0) << done.err;
    // The clashing name loses two 'p's to make room for "-2": 249 + 6 = 255 bytes, the same length
    // as the original.
    const std::string renamed = std::string(249, 'p') + "-2.jpg"; // 255 bytes
    EXPECT_EQ(fileBytes(folder.path() / "wrestlers" / renamed), "the pack's picture");
    EXPECT_EQ(fileBytes(folder.path() / "wrestlers" / longPicture), "the player's own picture");
    auto db = folder.open();
    // The imported wrestler refers to its picture under the new name, and the player's own file is
    // left as it was.
    EXPECT_EQ(store::findWrestlerByName(db, "Longshot")->Picture, renamed);
}

TEST(RoundTrip, WhatTheGameCouldNotShowOrReadBackIsNotCarried) {
    // A picture name with "..", which the game never shows, is refused by the import.
    {
        ProgramFolder folder;
        TempFolder packs;
        const fs::path pack = packs.path() / "dots.zip";
        // A picture name with ".." is refused before anything is written, as a bad pack (exit 2).
        writeZip(pack, packOfOne("Dotty", "a..b.jpg"));
        const ToolRun done = run(folder.path(), {"import", pack.string()});
        EXPECT_EQ(done.code, 2);
        EXPECT_NE(done.err.find("\"picture\" must be a bare file name, not \"a..b.jpg\""),
                  std::string::npos)
            << done.err;
    }
    // A name that is not UTF-8 would come back as another name: it is left out.
    ProgramFolder folder;
    {
        auto db = folder.open();
        store::Statement rename(db, "UPDATE Wrestlers SET WrestlerName = ? WHERE ID = ?");
        // Gives the first wrestler a name whose bytes are not valid UTF-8.
        rename.bind(1, "Bad \xff Byte").bind(2, store::listWrestlers(db)[0].ID).run();
    }
    TempFolder packs;
    const fs::path pack = packs.path() / "share.zip";
    const ToolRun done = run(folder.path(), {"export", pack.string()});
    // That wrestler is left out, the export exits with the tool's "left out" code, and the report
    // shows the bad byte escaped.
    EXPECT_EQ(done.code, rostertool::kExitLeftOut);
    EXPECT_NE(done.out.find("the name \"Bad \\xff Byte\" is not valid UTF-8 text"),
              std::string::npos)
        << done.out;
    EXPECT_EQ(readZipEntry(pack, "roster.json").find("Bad"), std::string::npos);
}

// Program folders laid out to lead an import out of them. Whatever the case,
// nothing outside the folder changes and the roster is as it was.
TEST(HostileFolder, AnImportWritesNothingOutsideTheGamesFolder) {
    // `make` lays out the hostile folder. `code` is the exit both runs must give.
    struct Case {
        const char* what;
        std::function<void(const fs::path& home, const fs::path& outside)> make;
        int code;
    };
    const std::vector<Case> cases{
        {"the pictures' folder is a link out",
         [](const fs::path& home, const fs::path& outside) {
             // Pictures would be written through the link into the outside folder, so the import
             // fails (exit 1).
             fs::rename(home / "wrestlers", outside / "wrestlers");
             fs::create_directory_symlink(outside / "wrestlers", home / "wrestlers");
         },
         1},
        // The pack brings no theme: the import goes on and leaves the link alone.
        {"the music folder, which the pack does not use, is a link out",
         [](const fs::path& home, const fs::path& outside) {
             fs::create_directories(outside / "music");
             fs::remove_all(home / "music");
             fs::create_directory_symlink(outside / "music", home / "music");
         },
         0},
        {"a killed import's folder is a link out",
         [](const fs::path& home, const fs::path& outside) {
             // A leftover staging folder with a dead process's number, linked out. The import must
             // not act on the plan inside it or clear the files it points at.
             fs::create_directories(outside / "staged");
             writeBytes(outside / "staged" / "0", "bait");
             writeBytes(outside / "staged" / "plan", "0\twrestlers/kestrel-vane-9.jpg\n");
             fs::create_directory_symlink(outside / "staged", home / ".roster-import-999999999");
         },
         0},
        {"a killed import's plan names places out of the folder",
         [](const fs::path& home, const fs::path&) {
             const fs::path staged = home / ".roster-import-999999999";
             fs::create_directories(staged);
             writeBytes(staged / "0", "bait");
             // Each plan line holds a staged file's name and a destination, separated by a tab.
             // Three destinations reach out of the game's folder. The last line's staged file
             // itself lies outside the staging folder.
             writeBytes(staged / "plan", "0\t../escaped.jpg\n0\twrestlers/../../escaped.jpg\n"
                                         "0\t/tmp/escaped.jpg\n../0\twrestlers/ok.jpg\n");
         },
         0},
    };
    TempFolder packs;
    const fs::path pack = packs.path() / "newcomers.zip";
    writeZip(pack, packOfWrestlers(3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder folder;
        TempFolder outside;
        c.make(folder.path(), outside.path());
        const auto elsewhere = folderContents(outside.path());
        std::string before;
        {
            auto db = folder.open();
            before = rosterByName(db);
        }
        // Both the dry run and the real run must give the case's code and leave the outside folder
        // unchanged.
        for (const bool dryRun : {true, false}) {
            std::vector<std::string> args{"import", pack.string()};
            if (dryRun) {
                args.push_back("--dry-run");
            }
            const ToolRun done = run(folder.path(), args);
            EXPECT_EQ(done.code, c.code) << done.err;
            EXPECT_EQ(changedEntries(elsewhere, folderContents(outside.path())),
                      std::vector<std::string>{});
        }
        // Both "../escaped.jpg" and "wrestlers/../../escaped.jpg" would land in the game folder's
        // parent.
        EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escaped.jpg"));
        EXPECT_FALSE(fs::exists(fs::path("/tmp") / "escaped.jpg"));
        // Carrying out the last plan line would create this file.
        EXPECT_FALSE(fs::exists(folder.path() / "wrestlers" / "ok.jpg"));
        auto db = folder.open();
        // The roster is unchanged exactly when the import failed. A succeeding real run adds the
        // three newcomers.
        EXPECT_EQ(rosterByName(db) == before, c.code != 0);
    }
}

// Counts the entries of `/proc/self/fd`. The count includes "." and ".." and the folder's own open
// handle, which cancels out when two counts are compared. Gives 0 when that folder cannot be
// opened.
int openFiles() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir) != nullptr) {
            ++count;
        }
        ::closedir(dir);
    }
    return count;
}

TEST(RefusedPack, LeavesNoFileOpen) {
    ProgramFolder folder;
    TempFolder packs;
    const fs::path pack = packs.path() / "unsafe.zip";
    // One pack has an entry whose path leaves the folder; the other has JSON that does not parse.
    // Both are refused with exit 2.
    writeZip(pack, {{"roster.json", "{}"}, {"../escape.jpg", "x"}});
    const fs::path bad = packs.path() / "bad-json.zip";
    writeZip(bad, {{"roster.json", "{"}});
    // The first run opens whatever stays open for the rest of the run, so the count after it is
    // the baseline.
    run(folder.path(), {"import", pack.string()}); // the first run opens what stays open
    const int before = openFiles();
    // Ten rounds of both refusals must open no file that stays open, or the count would grow.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(run(folder.path(), {"import", pack.string()}).code, 2);
        EXPECT_EQ(run(folder.path(), {"import", bad.string(), "--dry-run"}).code, 2);
    }
    EXPECT_EQ(openFiles(), before);
}

// A small zip whose end record claims `entries` entries.
void claimEntries(const fs::path& file, std::uint16_t entries) {
    std::string bytes = fileBytes(file);
    // The ZIP end-of-central-directory record starts with this signature; the last match is taken.
    const auto end = bytes.rfind(std::string("PK\x05\x06", 4));
    ASSERT_NE(end, std::string::npos);
    // In that record, offsets 8 and 10 hold this disk's entry count and the total entry count.
    // Each is a 16-bit little-endian number, so the low byte goes first.
    for (const std::size_t at : {end + 8, end + 10}) {
        bytes[at] = static_cast<char>(entries & 0xff);
        bytes[at + 1] = static_cast<char>(entries >> 8);
    }
    writeBytes(file, bytes);
}

TEST(RefusedPack, TooManyDeclaredEntriesAreRefusedBeforeTheDirectoryIsRead) {
    ProgramFolder folder;
    TempFolder packs;
    const fs::path pack = packs.path() / "many.zip";
    // The zip really holds one entry, so a check that read the directory would disagree with the
    // claimed count. The message must come from the count in the end record.
    writeZip(pack, {{"roster.json", "{}"}});
    claimEntries(pack, 60000);
    roster::ImportOptions options;
    // 60000 claimed against a limit of 50000 must throw `PackError`. Returning normally fails the
    // test.
    options.limits.maxEntries = 50000;
    auto db = folder.open();
    try {
        roster::importPack(db, folder.path(), pack, options);
        ADD_FAILURE() << "the pack was taken";
    } catch (const roster::PackError& error) {
        EXPECT_NE(std::string(error.what()).find("holds 60000 entries, more than a roster needs"),
                  std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace slamvale::test
