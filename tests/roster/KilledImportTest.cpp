/*
 * Builds a large pack and runs the roster tool on it once, undisturbed, to learn the finished
 * roster and how long the import takes. It then repeats the import twenty times, each in a fresh
 * copy of a starter program folder, and kills the process with SIGKILL at a random moment within
 * that time. After each kill, the store must pass its integrity check and hold either the starting
 * roster or the finished one. An in-process import of an empty pack must then leave no stray files
 * and leave the pictures as the roster says. Each round's folder is removed before the next round
 * starts.
 */
#include "PackFixture.h"

#include "roster/RosterProgram.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

namespace slamvale::test {
namespace {

// A pack of new wrestlers, each with a picture of its own, and a belt with a
// long history: an import that takes a while and writes many files.
void writeBigPack(const fs::path& file) {
    nlohmann::ordered_json doc;
    doc["format"] = 1;
    doc["brands"] = {"Killjoy"};
    doc["wrestlers"] = nlohmann::ordered_json::array();
    std::vector<ZipItem> items;
    const nlohmann::ordered_json move = {
        {"name", "Jab"}, {"damage", 1}, {"bodyDamage", 0}, {"pin", false}, {"sub", false}};
    // Each of the 400 wrestlers names a picture of its own. Its zip entry starts with the index,
    // so all 400 contents differ even where the repeated byte, static_cast<char>(i), repeats.
    for (int i = 0; i < 400; ++i) {
        const std::string picture = "late-" + std::to_string(i) + ".jpg";
        doc["wrestlers"].push_back({{"name", "Late Arrival " + std::to_string(i)},
                                    {"hp", 40},
                                    {"style", 1},
                                    {"brand", "Killjoy"},
                                    {"wins", i},
                                    {"losses", 0},
                                    {"picture", picture},
                                    {"music", ""},
                                    {"moves", {move, move, move, move, move}},
                                    {"finisher", move}});
        items.push_back({"wrestlers/" + picture,
                         "picture " + std::to_string(i) + std::string(3000, static_cast<char>(i))});
    }
    nlohmann::ordered_json history = nlohmann::ordered_json::array();
    // The 3000 history entries cycle through the 400 names by i % 400, so entry 401 is held by
    // Late Arrival 1.
    for (int i = 0; i < 3000; ++i) {
        history.push_back({{"holder", "Late Arrival " + std::to_string(i % 400)},
                           {"date", "2024-01-01"}});
    }
    doc["belts"] = {{{"name", "Killjoy Cup"},
                     {"type", 0},
                     {"holders", {"Late Arrival 1"}},
                     {"picture", ""},
                     {"history", history}}};
    doc["announcers"] = nlohmann::ordered_json::array();
    doc["moves"] = nlohmann::ordered_json::array();
    // roster.json goes in as the archive's first entry, ahead of the 400 pictures; dump(1) indents
    // by one space.
    items.insert(items.begin(), {"roster.json", doc.dump(1)});
    writeZip(file, items);
}

// The file names of a folder.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    // Lists only the folder's direct entries, not those of subfolders. The result is a set, so two
    // listings compare equal whatever order the filesystem returns them in.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// What a killed run may leave anywhere but backups/ (whose own leftovers are
// the backups' business): unpacked files, partial files.
std::vector<std::string> leftovers(const fs::path& home) {
    std::vector<std::string> found;
    for (auto it = fs::recursive_directory_iterator(home); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        // backups/ is skipped whole: disable_recursion_pending keeps the iterator from descending
        // into it.
        if (it->is_directory() && name == "backups") {
            it.disable_recursion_pending();
            continue;
        }
        // Paths are reported relative to home, so an empty vector means no matching name was found
        // outside backups/.
        if (name.rfind(".roster-import-", 0) == 0 || name.ends_with(".part") ||
            name.ends_with(".json")) {
            found.push_back(fs::relative(it->path(), home).string());
        }
    }
    return found;
}

// slamvale-roster as its own process, on the program folder `home`.
pid_t startTool(const fs::path& home, const fs::path& pack) {
    // Arguments and environment are built before fork, so the child only makes system calls. It
    // sends stdout and stderr to /dev/null, replaces itself with the tool, and exits with 127 if
    // execve fails.
    const std::string exe = SLAMVALE_ROSTER_EXE;
    const std::string env = "SLAMVALE_HOME=" + home.string();
    std::vector<std::string> args{exe, "import", pack.string()};
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::string envCopy = env;
    // The child gets SLAMVALE_HOME as its only environment variable, pointing it at this round's
    // folder.
    char* envp[] = {envCopy.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execve(exe.c_str(), argv.data(), envp);
        ::_exit(127);
    }
    return pid;
}

std::string integrity(const fs::path& home) {
    auto db = store::Database::open(home / "data.mdb", kPassword);
    store::Statement check(db, "PRAGMA integrity_check");
    return check.step() ? check.text(0) : "no answer";
}

TEST(KilledImport, LeavesTheRosterWholeAndTheNextRunLeavesNoStrayFiles) {
    TempFolder work;
    const fs::path pack = work.path() / "late.zip";
    writeBigPack(pack);
    const fs::path empty = work.path() / "empty.zip";
    // This pack has every list empty. It is imported after each kill so the program runs once more
    // on the killed folder.
    writeZip(empty, {{"roster.json", R"({"format": 1, "brands": [], "wrestlers": [], "belts": [],
                                       "announcers": [], "moves": []})"}});
    ProgramFolder templateFolder;
    std::string before;
    {
        auto db = templateFolder.open();
        before = rosterByName(db);
    }
    const auto picturesBefore = namesIn(templateFolder.path() / "wrestlers");
    // Each home starts as a recursive copy of the template, so every round begins from the same
    // roster and pictures.
    const auto fresh = [&](const fs::path& home) {
        fs::copy(templateFolder.path(), home, fs::copy_options::recursive);
    };

    // The whole run, undisturbed: what "after" is, and how long it takes.
    const fs::path reference = work.path() / "reference";
    fresh(reference);
    const auto start = std::chrono::steady_clock::now();
    const pid_t whole = startTool(reference, pack);
    int status = 0;
    ASSERT_EQ(::waitpid(whole, &status, 0), whole);
    // took covers the whole process, from fork to reaped exit, and bounds the kill moments below.
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::string after;
    {
        auto db = store::Database::open(reference / "data.mdb", kPassword);
        after = rosterByName(db);
    }
    ASSERT_NE(after, before);
    const auto picturesAfter = namesIn(reference / "wrestlers");
    // The undisturbed run must add exactly one picture per new wrestler, 400 in all.
    ASSERT_EQ(picturesAfter.size(), picturesBefore.size() + 400);

    std::mt19937 rng(20261217);
    // Kill moments are uniform over [0, span] microseconds, both ends included. With a fixed seed,
    // the twenty moments are the same on every run. If the run took 1.5 s, span is 1500000, and a
    // moment of 750000 kills it halfway.
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
    std::uniform_int_distribution<long> moment(0, span);
    int killedBefore = 0;
    int killedAfter = 0;
    for (int round = 0; round < 20; ++round) {
        const long at = moment(rng);
        SCOPED_TRACE("killed after " + std::to_string(at) + " us of " + std::to_string(span));
        const fs::path home = work.path() / ("round-" + std::to_string(round));
        fresh(home);
        const pid_t pid = startTool(home, pack);
        std::this_thread::sleep_for(std::chrono::microseconds(at));
        ::kill(pid, SIGKILL);
        // waitpid reaps the killed child before its folder is inspected, so nothing is still
        // writing there.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);

        EXPECT_EQ(integrity(home), "ok");
        std::string roster;
        {
            auto db = store::Database::open(home / "data.mdb", kPassword);
            roster = rosterByName(db);
        }
        // Compares the whole roster text, so any state between before and after fails the next
        // check.
        const bool committed = roster == after;
        EXPECT_TRUE(committed || roster == before) << "the roster is neither before nor after";
        (committed ? killedAfter : killedBefore) += 1;
        if (!committed) {
            // A run that did not commit put no picture in place.
            EXPECT_EQ(namesIn(home / "wrestlers"), picturesBefore);
        }

        // The next run finishes or clears what the killed one left.
        std::ostringstream out;
        std::ostringstream err;
        // runRosterProgram runs in this process on the killed folder; a nonzero code fails the
        // round and shows the tool's error text.
        ASSERT_EQ(rostertool::runRosterProgram(std::vector<std::string>{"import", empty.string()},
                                               home, out, err),
                  0)
            << err.str();
        EXPECT_EQ(leftovers(home), std::vector<std::string>{});
        // After a commit, every picture must be present and byte for byte as the reference run
        // wrote it.
        EXPECT_EQ(namesIn(home / "wrestlers"), committed ? picturesAfter : picturesBefore);
        if (committed) {
            for (const auto& name : picturesAfter) {
                EXPECT_EQ(fileBytes(home / "wrestlers" / name),
                          fileBytes(reference / "wrestlers" / name))
                    << name;
            }
        }
        fs::remove_all(home);
    }
    // The split is printed, not asserted, since random moments may all land on one side of the
    // commit.
    std::cout << "killed before the commit " << killedBefore << " times, after it " << killedAfter
              << " times\n";
}

} // namespace
} // namespace slamvale::test
