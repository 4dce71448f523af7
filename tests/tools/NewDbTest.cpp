/*
 * Runs the slamvale-newdb program as a child process and checks the database it makes, its
 * command-line errors, its help and version text, and what it clears away or leaves untouched; two
 * tests call newdb::createNewDatabase directly instead. runNewDb starts the program and collects
 * its exit code and standard error, entries gives a folder's names in a fixed order for
 * comparison, and expectStarterRoster opens a made database and checks its starter content. Each
 * test makes its own TempFolder, so no files are shared between tests.
 */
#include "StoreFixture.h"

#include "newdb/NewDatabase.h"
#include "newdb/RosterData.h"
#include "store/Queries.h"
#include "store/Settings.h"
#include "store/Startup.h"

#include "Version.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

namespace slamvale::test {
namespace {

using store::StoreError;
using store::StoreErrorKind;

const std::string kDefaultPassword(store::kDefaultDatabasePassword);

// exitCode stays -1 when the program did not finish or did not exit normally, and stdErr is then
// empty.
struct RunResult {
    int exitCode = -1;
    std::string stdErr;
};

// Waits up to 60000 ms. A timeout records a non-fatal failure and returns the default RunResult,
// so the caller's ASSERT_EQ on exit code 0 then fails on -1. A crash also yields -1, because
// exitCode means nothing after QProcess::CrashExit.
RunResult runNewDb(const std::filesystem::path& program, const QStringList& args) {
    QProcess process;
    process.start(QString::fromStdString(program.string()), args);
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "slamvale-newdb did not finish";
        return {};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardError().toStdString()};
}

std::filesystem::path newDbExe() {
    return SLAMVALE_NEWDB_EXE;
}

// Names only, not full paths, sorted because directory_iterator gives no fixed order. A folder
// holding notes.txt and data.mdb comes back as {"data.mdb", "notes.txt"}. A missing folder makes
// directory_iterator throw.
std::vector<std::filesystem::path> entries(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        out.push_back(entry.path().filename());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The content a player needs to start playing straight away.
void expectStarterRoster(store::Database& db) {
    // At least 12 wrestlers covering all five styles 0 to 4, at least one name with an apostrophe,
    // and a picture for every wrestler.
    const auto wrestlers = store::listWrestlers(db);
    EXPECT_GE(wrestlers.size(), 12u);
    std::set<int> styles;
    std::set<int> brandsInUse;
    bool apostrophe = false;
    for (const auto& w : wrestlers) {
        styles.insert(w.Style);
        brandsInUse.insert(w.Brand);
        apostrophe = apostrophe || w.WrestlerName.find('\'') != std::string::npos;
        EXPECT_FALSE(w.Picture.empty()) << w.WrestlerName;
    }
    EXPECT_EQ(styles, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(apostrophe);

    // Two or three brands, and each must appear as the Brand of some wrestler collected above.
    const auto brands = store::listBrands(db);
    EXPECT_GE(brands.size(), 2u);
    EXPECT_LE(brands.size(), 3u);
    for (const auto& brand : brands) {
        EXPECT_EQ(brandsInUse.count(brand.ID), 1u) << brand.BrandName << " has no wrestlers";
    }

    EXPECT_EQ(store::listAnnouncers(db).size(), 4u);
    EXPECT_GE(store::listMoves(db).size(), 40u);

    const auto singles = store::listBeltsOfType(db, store::kSinglesBelt);
    const auto tag = store::listBeltsOfType(db, store::kTagTeamBelt);
    EXPECT_FALSE(singles.empty());
    EXPECT_FALSE(tag.empty());
    // At least one tag-team belt must be vacant, with both holders 0.
    bool vacantTag = false;
    for (const auto& belt : tag) {
        vacantTag = vacantTag || (belt.Holder1 == 0 && belt.Holder2 == 0);
    }
    EXPECT_TRUE(vacantTag);
    // Every singles and tag belt needs title history, and each non-zero holder must be a wrestler
    // that findWrestler finds.
    for (const auto& belts : {singles, tag}) {
        for (const auto& belt : belts) {
            EXPECT_FALSE(store::titleHistoryOfBelt(db, belt.ID).empty()) << belt.BeltName;
            for (const auto holder : {belt.Holder1, belt.Holder2}) {
                EXPECT_TRUE(holder == 0 || store::findWrestler(db, holder).has_value())
                    << belt.BeltName;
            }
        }
    }
}

// The program must exit 0, the database must open with the default password, and the folder must
// hold nothing but data.mdb.
TEST(NewDbTest, MakesAStarterDatabaseTheGameOpens) {
    TempFolder program;
    const auto file = program.path() / "data.mdb";
    const auto result = runNewDb(newDbExe(), {QString::fromStdString(file.string())});
    ASSERT_EQ(result.exitCode, 0) << result.stdErr;

    auto db = store::Database::open(file, kDefaultPassword);
    expectStarterRoster(db);
    // Nothing left over from building it.
    EXPECT_EQ(entries(program.path()), std::vector<std::filesystem::path>{"data.mdb"});

    // A wrong password must fail as NotADatabase, not as some other store error.
    try {
        store::Database::open(file, "some other password");
        FAIL() << "opened with the wrong password";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.kind(), StoreErrorKind::NotADatabase);
    }
}

TEST(NewDbTest, UsesThePasswordFromSlamvaleIni) {
    TempFolder program;
    writeBytes(program.path() / "slamvale.ini", "[Database]\nPassword=house-rules\n");
    const auto file = program.path() / "data.mdb";
    const auto result = runNewDb(newDbExe(), {QString::fromStdString(file.string())});
    ASSERT_EQ(result.exitCode, 0) << result.stdErr;

    EXPECT_NO_THROW(store::Database::open(file, "house-rules"));
    EXPECT_THROW(store::Database::open(file, kDefaultPassword), StoreError);
    // The password must never be echoed on standard error.
    EXPECT_EQ(result.stdErr.find("house-rules"), std::string::npos);
}

// slamvale.ini's password is the rest of its line, as the game reads it: what
// an INI reader would take for a comment, quotes, an escape or padding stays.
TEST(NewDbTest, KeysTheFileWithThePasswordExactlyAsWritten) {
    // Each password carries characters an INI reader might treat specially (';', quotes, leading
    // and trailing spaces, '\\', '#'). Each case gets a fresh folder so that an earlier data.mdb
    // never makes the run fail.
    for (const std::string password : {"secret;part2", " \"quoted\" ", "back\\slash#"}) {
        TempFolder program;
        writeBytes(program.path() / "slamvale.ini", "[Database]\nPassword=" + password + "\n");
        const auto file = program.path() / "data.mdb";
        const auto result = runNewDb(newDbExe(), {QString::fromStdString(file.string())});
        ASSERT_EQ(result.exitCode, 0) << result.stdErr;
        EXPECT_NO_THROW(store::Database::open(file, password)) << password;
    }
}

TEST(NewDbTest, AMistakenCommandLineGetsOneLineAndMakesNothing) {
    TempFolder program;
    const std::vector<std::pair<QStringList, std::string>> cases{
        {{"--bogus"}, "slamvale-newdb: unknown option '--bogus' (see --help)\n"},
        {{"-x"}, "slamvale-newdb: unknown option '-x' (see --help)\n"},
        {{"a.mdb", "b.mdb"},
         "slamvale-newdb: unexpected argument 'b.mdb': only one PATH (see --help)\n"},
        {{""}, "slamvale-newdb: the PATH is empty (see --help)\n"},
    };
    // For each mistaken command line: exit code 2, exactly the expected single line on standard
    // error, nothing on standard output, and the working folder still empty. An empty folder means
    // no relative file such as a.mdb was made there.
    for (const auto& [args, line] : cases) {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(program.path().string()));
        process.start(QString::fromStdString(newDbExe().string()), args);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 2) << line;
        EXPECT_EQ(process.readAllStandardError().toStdString(), line);
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << line;
        EXPECT_TRUE(std::filesystem::is_empty(program.path())) << line;
    }
    // After "--" a name that starts with "-" is a file name like any other.
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(program.path().string()));
    process.start(QString::fromStdString(newDbExe().string()),
                  {QStringLiteral("--"), QStringLiteral("-dash.mdb")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(entries(program.path()), std::vector<std::filesystem::path>{"-dash.mdb"});
}

// A run killed while building leaves its hidden file and journal; the next
// run clears them, but never the files of a run that is still going.
TEST(NewDbTest, TheNextRunRemovesTheFilesOfAKilledRun) {
    // The child exits and is reaped at once, so its pid names a run that is over.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0); // from here on no such process runs

    TempFolder program;
    // dead carries the reaped child's pid, and alive carries the pid of this test's parent
    // process, which is still running. The run must remove dead and its -journal file, and keep
    // alive and the unrelated notes.txt.
    const std::string dead = ".slamvale-newdb-" + std::to_string(child) + "-Ab12Cd";
    const std::string alive = ".slamvale-newdb-" + std::to_string(::getppid()) + "-Ef34Gh";
    for (const std::string& name : {dead, dead + "-journal", alive, std::string("notes.txt")})
        writeBytes(program.path() / name, "x");

    const auto result =
        runNewDb(newDbExe(), {QString::fromStdString((program.path() / "data.mdb").string())});
    ASSERT_EQ(result.exitCode, 0) << result.stdErr;
    EXPECT_EQ(entries(program.path()),
              (std::vector<std::filesystem::path>{alive, "data.mdb", "notes.txt"}));
}

// Without a path the database goes to the program folder, as the game finds
// it: here a new player's, which does not exist yet.
TEST(NewDbTest, WithoutAPathItMakesDataMdbInTheProgramFolder) {
    // With SLAMVALE_HOME and XDG_DATA_HOME removed and HOME pointed at an empty temporary folder,
    // the default location is HOME/.local/share/slamvale. None of that folder exists beforehand,
    // so the program must create it.
    TempFolder home;
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("SLAMVALE_HOME"));
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(home.path().string()));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(newDbExe().string()), {});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const auto folder = home.path() / ".local" / "share" / "slamvale";
    EXPECT_EQ(entries(folder), std::vector<std::filesystem::path>{"data.mdb"});
    // The folder is opened through openStore, the same way the game finds its database.
    auto db = store::openStore(folder, kDefaultPassword);
    expectStarterRoster(db);
}

TEST(NewDbTest, HelpAndVersion) {
    QProcess help;
    help.start(QString::fromStdString(newDbExe().string()), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    const std::string text = help.readAllStandardOutput().toStdString();
    // The help text must name both options, PATH, the SLAMVALE_HOME variable, the default folder
    // and the exit codes.
    for (const char* part :
         {"--help", "--version", "PATH", "SLAMVALE_HOME", "~/.local/share/slamvale", "Exit codes"})
        EXPECT_NE(text.find(part), std::string::npos) << part;

    QProcess version;
    version.start(QString::fromStdString(newDbExe().string()), {QStringLiteral("--version")});
    ASSERT_TRUE(version.waitForFinished(60000));
    EXPECT_EQ(version.exitCode(), 0);
    // The version output must be exactly one line: the program name, kVersion and a newline.
    EXPECT_EQ(version.readAllStandardOutput().toStdString(),
              "slamvale-newdb " + std::string(kVersion) + "\n");
}

// An existing data.mdb gives exit 1 and a single error line containing "already exists". Its bytes
// are unchanged, and no other file appears beside it.
TEST(NewDbTest, NeverOverwritesAnExistingFile) {
    TempFolder program;
    const auto file = program.path() / "data.mdb";
    writeBytes(file, "the player's precious roster");
    const auto result = runNewDb(newDbExe(), {QString::fromStdString(file.string())});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.stdErr.find("already exists"), std::string::npos) << result.stdErr;
    EXPECT_EQ(std::count(result.stdErr.begin(), result.stdErr.end(), '\n'), 1) << result.stdErr;
    EXPECT_EQ(fileBytes(file), "the player's precious roster");
    EXPECT_EQ(entries(program.path()), std::vector<std::filesystem::path>{"data.mdb"});
}

TEST(NewDbTest, AMissingFolderIsAnErrorAndNothingIsMade) {
    TempFolder parent;
    const auto file = parent.path() / "no-such-folder" / "data.mdb";
    const auto result = runNewDb(newDbExe(), {QString::fromStdString(file.string())});
    EXPECT_EQ(result.exitCode, 1);
    // The parent folder stays empty, so the missing folder is not created either.
    EXPECT_NE(result.stdErr.find("does not exist"), std::string::npos) << result.stdErr;
    EXPECT_TRUE(std::filesystem::is_empty(parent.path()));
}

TEST(NewDbTest, AFailedBuildLeavesNoFileBehind) {
    TempFolder program;
    const auto file = program.path() / "data.mdb";
    // A roster the tables refuse halfway through (a second belt with a date
    // that is not one) must leave no database and no temporary file.
    auto roster = newdb::parseRoster(newdb::starterRosterJson());
    // 2024-02-30 is not a calendar date, so the last belt's history fails when it is written,
    // after earlier tables have already been filled.
    roster.belts.back().history.push_back({"Someone", "2024-02-30"});
    EXPECT_THROW(newdb::createNewDatabase(file, kDefaultPassword, roster), StoreError);
    // The throw alone is not enough: the folder must also hold neither data.mdb nor any temporary
    // file.
    EXPECT_TRUE(std::filesystem::is_empty(program.path()));
}

TEST(NewDbTest, StarterRosterHoldersMatchTheLatestHistory) {
    TempFolder program;
    const auto file = program.path() / "data.mdb";
    newdb::createNewDatabase(file, kDefaultPassword,
                             newdb::parseRoster(newdb::starterRosterJson()));
    auto db = store::Database::open(file, kDefaultPassword);
    for (const auto& belt : store::listBelts(db)) {
        std::string holders;
        // Holder names are joined with " & " in the order beltWithHolders returns rows. A tag belt
        // held by A and B gives "A & B", and a belt with no named holder gives the empty string,
        // which stands for "Vacant".
        for (const auto& row : store::beltWithHolders(db, belt.BeltName)) {
            if (row.WrestlerName) {
                holders += (holders.empty() ? "" : " & ") + *row.WrestlerName;
            }
        }
        const auto history = store::titleHistoryOfBelt(db, belt.ID);
        ASSERT_FALSE(history.empty()) << belt.BeltName;
        // history.front() is taken as the latest reign, so it must match the belt's current
        // holders.
        EXPECT_EQ(history.front().Holder, holders.empty() ? "Vacant" : holders) << belt.BeltName;
    }
}

} // namespace
} // namespace slamvale::test
