#include "app/Startup.h"
#include "WindowManager.h"
#include "Windows.h"

#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "roster/Backups.h"
#include "screens/menu/frmEnter.h"
#include "screens/roster/frmRoster.h"
#include "session/Session.h"
#include "store/Queries.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <iterator>

namespace slamvale {
namespace {

class StartupTest : public ::testing::Test {
protected:
    StartupTest() : session_(folder_.path(), dialogs_) {
        session_.endProgram = [this] { ++ends_; };
    }
    ~StartupTest() override { test::closeAllWindows(); }

    // Some filler, so that the file has pages no start-up query reads.
    void fill() {
        auto db =
            store::Database::open(folder_.dataFile(), std::string(store::kDefaultDatabasePassword));
        store::Transaction work(db);
        for (int i = 0; i < 300; ++i)
            store::insertMove(db, store::MoveRow{0, "Filler " + std::to_string(i), 1, 1, 0, 0});
        work.commit();
    }
    void spoilTheMiddle() {
        const auto file = folder_.dataFile();
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        bytes.replace(bytes.size() / 2, 64, std::string(64, '\x5a'));
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Starts the game as main() does and lets the menu paint.
    frmEnter* start() {
        frmEnter* menu = startGame(*qApp, session_);
        if (menu) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        }
        return menu;
    }

    test::ProgramFolder folder_;
    ui::ScriptedDialogs dialogs_;
    Session session_;
    int ends_ = 0;
};

// The full page check runs after the first paint, and until it has passed the
// store writes nothing; a damaged file is still reported by name and ends the game.
TEST_F(StartupTest, ADamagedFileIsReportedByNameOnceTheMenuIsUp) {
    fill();
    spoilTheMiddle();
    const QByteArray before = folder_.dataBytes();
    frmEnter* menu = start();
    ASSERT_NE(menu, nullptr) << "the menu comes up first";
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_.notices().size(), 1, 5000);
    EXPECT_TRUE(dialogs_.notices()[0].contains("is damaged"))
        << dialogs_.notices()[0].toStdString();
    EXPECT_TRUE(
        dialogs_.notices()[0].contains(QString::fromStdString(folder_.dataFile().string())));
    EXPECT_EQ(ends_, 1);
    // Refused either by the store or because the game let go of the damaged
    // file (to offer a restore): what matters is that nothing reaches it.
    EXPECT_ANY_THROW(store::insertBrand(session_.db(), store::BrandRow{0, "Late"}));
    EXPECT_EQ(folder_.dataBytes(), before);
}

// A click before the first paint finishes the opening and its check; the
// check that follows the paint then finds nothing more to say.
TEST_F(StartupTest, ADamagedFileIsToldOnceAfterAnEarlyClick) {
    fill();
    spoilTheMiddle();
    frmEnter* menu = startGame(*qApp, session_); // no events yet: nothing painted
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu->cmdRecords, Qt::LeftButton);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    EXPECT_TRUE(dialogs_.notices()[0].contains("is damaged"))
        << dialogs_.notices()[0].toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::qWait(100);
    EXPECT_EQ(dialogs_.notices().size(), 1) << dialogs_.notices().join('\n').toStdString();
    EXPECT_EQ(ends_, 1);
}

TEST_F(StartupTest, ASoundFileIsCheckedAndWritableWithoutAWord) {
    fill();
    ASSERT_NE(start(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(session_.DbConnection && session_.DbConnection->pagesChecked(), 5000);
    EXPECT_TRUE(dialogs_.asked().empty()) << dialogs_.notices().join("|").toStdString();
    EXPECT_EQ(ends_, 0);
    EXPECT_GT(store::insertBrand(session_.db(), store::BrandRow{0, "Late"}), 0);
}

// The first write of a run copies the roster to backups/ first, once; where
// no copy can be made the player hears it once and the writes go on.
TEST_F(StartupTest, TheFirstWriteOfARunIsBackedUpAndAFailureIsToldOnce) {
    const auto backups = std::filesystem::path(folder_.path().toStdString()) / "backups";
    for (const bool folderIsAFile : {false, true}) {
        SCOPED_TRACE(folderIsAFile);
        std::filesystem::remove_all(backups);
        if (folderIsAFile)
            std::ofstream(backups) << "a file where the folder should be";
        Session session(folder_.path(), dialogs_);
        session.endProgram = [this] { ++ends_; };
        const auto noticesBefore = dialogs_.notices().size();
        ASSERT_NE(startGame(*qApp, session), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(session.DbConnection && session.DbConnection->pagesChecked(),
                                 5000);
        EXPECT_FALSE(std::filesystem::is_directory(backups)); // opening wrote nothing
        store::insertBrand(session.db(), store::BrandRow{0, "First"});
        store::insertBrand(session.db(), store::BrandRow{0, "Second"});
        if (folderIsAFile) {
            ASSERT_EQ(dialogs_.notices().size(), noticesBefore + 1);
            EXPECT_TRUE(dialogs_.notices().back().contains("The game goes on"))
                << dialogs_.notices().back().toStdString();
        } else {
            EXPECT_EQ(dialogs_.notices().size(), noticesBefore);
            const auto made = roster::backupFiles(backups.parent_path()).size();
            EXPECT_EQ(made, 1u);
        }
        EXPECT_TRUE(store::findBrandByName(session.db(), "Second"));
        EXPECT_EQ(ends_, 0);
        test::closeAllWindows();
    }
}

// A row the game cannot use is left out of every list; the player hears of it
// once, when the game starts.
TEST_F(StartupTest, RowsTheGameCannotUseAreNamedOnce) {
    {
        auto db =
            store::Database::open(folder_.dataFile(), std::string(store::kDefaultDatabasePassword));
        store::WrestlerRow row;
        row.WrestlerName = "Far Away";
        const auto id = store::insertWrestler(db, row);
        store::Statement move(db, "UPDATE Wrestlers SET ID = 40000 WHERE ID = ?");
        move.bind(1, id);
        move.run();
    }
    ASSERT_NE(start(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_.notices().size(), 1, 5000);
    EXPECT_TRUE(dialogs_.notices()[0].contains("Wrestlers")) << dialogs_.notices()[0].toStdString();
    EXPECT_TRUE(dialogs_.notices()[0].contains("40000")) << dialogs_.notices()[0].toStdString();
    EXPECT_EQ(ends_, 0);
    QTest::qWait(50);
    EXPECT_EQ(dialogs_.notices().size(), 1);
}

// The menu does not wait for the key derivation: the store opens after its
// first paint. A click that comes sooner finishes the opening first.
TEST_F(StartupTest, TheMenuComesUpBeforeTheStoreOpensAndAnEarlyClickOpensItFirst) {
    frmEnter* menu = startGame(*qApp, session_); // no events yet: nothing painted
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(session_.DbConnection.has_value());
    bool storeWasOpen = false;
    session_.screens[ScreenId::Records] = [&storeWasOpen](Session& s) -> QWidget* {
        storeWasOpen = s.DbConnection && s.DbConnection->pagesChecked();
        return nullptr;
    };
    menu->cmdRecords->click();
    EXPECT_TRUE(storeWasOpen);
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(ends_, 0);
}

// The first paint does not wait for the window icon either; it follows at once.
TEST_F(StartupTest, TheWindowIconIsSetJustAfterTheFirstPaint) {
    // Whether the icon was there when the menu's first paint began.
    struct FirstPaintWatch : QObject {
        bool painted = false;
        bool iconAtPaint = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !painted) {
                painted = true;
                iconAtPaint = !QApplication::windowIcon().isNull();
            }
            return false;
        }
    } watch;
    QApplication::setWindowIcon(QIcon());
    frmEnter* menu = startGame(*qApp, session_);
    ASSERT_NE(menu, nullptr);
    menu->installEventFilter(&watch);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::windowIcon().isNull(); }));
    menu->removeEventFilter(&watch);
    EXPECT_TRUE(watch.painted);
    EXPECT_FALSE(watch.iconAtPaint);
    EXPECT_EQ(QApplication::windowIcon().pixmap(QSize(64, 64)).size(), QSize(64, 64));
}

TEST_F(StartupTest, AStoreThatWillNotOpenIsToldOverTheMenuAndEndsTheGame) {
    QFile ini(folder_.path() + "/slamvale.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Database]\nPassword=not-the-password\n");
    ini.close();
    frmEnter* menu = start();
    ASSERT_NE(menu, nullptr) << "the menu comes up first";
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_.notices().size(), 1, 5000);
    EXPECT_TRUE(dialogs_.notices()[0].contains("password")) << dialogs_.notices()[0].toStdString();
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(session_.DbConnection.has_value());
    menu->cmdRecords->click(); // the game is ending: nothing more opens, nothing is asked
    EXPECT_EQ(dialogs_.asked().size(), 1u);
}

// A roster that does not open is told with the way back: the newest backup
// and the command that puts it in place.
TEST_F(StartupTest, ARosterThatWillNotOpenIsToldWithHowToRestoreIt) {
    fill();
    const std::string password(store::kDefaultDatabasePassword);
    const std::filesystem::path programDir(folder_.path().toStdString());
    std::string newest;
    {
        auto db = store::Database::open(folder_.dataFile(), password);
        newest = roster::makeBackup(db, password, programDir, roster::systemClock)
                     .filename()
                     .string();
    }
    spoilTheMiddle();
    ASSERT_NE(start(), nullptr);
    // Asked whether to open the Share the Roster window: No ends the game.
    QTRY_COMPARE_WITH_TIMEOUT(dialogs_.questions().size(), 1, 5000);
    EXPECT_TRUE(dialogs_.notices().isEmpty());
    const QString told = dialogs_.questions()[0];
    EXPECT_TRUE(told.contains("is damaged and cannot be used. Please restore it from a backup"))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromStdString("slamvale-roster restore " + newest)))
        << told.toStdString();
    EXPECT_EQ(ends_, 1);
}

// The ways a roster fails to open that a backup repairs: each is offered the
// Share the Roster window, whose Restore a Backup needs no open roster; the
// game then goes on with the backup put in place and the broken file kept.
TEST_F(StartupTest, ARosterThatWillNotOpenIsRepairedFromTheShareWindowAndTheGameGoesOn) {
    const std::string password(store::kDefaultDatabasePassword);
    const std::filesystem::path programDir(folder_.path().toStdString());
    const struct {
        const char* name;
        std::function<void()> spoil;
        bool keptAside; // a roster there to be kept as data.mdb.broken-<time>
    } cases[] = {
        {"damaged", [this] { spoilTheMiddle(); }, true},
        {"another key",
         [this] {
             std::filesystem::remove(folder_.dataFile());
             store::Database::create(folder_.dataFile(), "another key");
         },
         true},
        {"a folder",
         [this] {
             std::filesystem::remove(folder_.dataFile());
             std::filesystem::create_directory(folder_.dataFile());
         },
         true},
        {"missing", [this] { std::filesystem::remove(folder_.dataFile()); }, false},
    };
    fill();
    std::filesystem::path backup;
    {
        auto db = store::Database::open(folder_.dataFile(), password);
        store::insertBrand(db, store::BrandRow{0, "Kept In The Backup"});
        backup = roster::makeBackup(db, password, programDir, roster::systemClock);
    }
    const auto pristine = std::filesystem::temp_directory_path() /
                          ("slamvale-pristine-" + std::to_string(::getpid()) + ".mdb");
    std::filesystem::copy_file(backup, pristine, std::filesystem::copy_options::overwrite_existing);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator(programDir))
            if (entry.path().filename().string().rfind("data.mdb.broken-", 0) == 0)
                std::filesystem::remove_all(entry.path());
        std::filesystem::remove_all(folder_.dataFile());
        std::filesystem::copy_file(pristine, folder_.dataFile());
        c.spoil();
        dialogs_.clear();
        ends_ = 0;
        session_.DbConnection.reset();

        dialogs_.answerNext(true); // open the window
        frmEnter* menu = start();
        ASSERT_NE(menu, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(menu->findChild<frmRoster*>(), 5000);
        ASSERT_EQ(dialogs_.asked().size(), 1u);
        const QString told = dialogs_.asked()[0].text;
        EXPECT_TRUE(told.contains("Restore a Backup in the Share the Roster window"))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromStdString("slamvale-roster restore ")))
            << told.toStdString();
        EXPECT_EQ(ends_, 0);
        frmRoster* window = menu->findChild<frmRoster*>();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_FALSE(window->cmdExport->isEnabled());
        EXPECT_FALSE(window->cmdImport->isEnabled());
        ASSERT_TRUE(window->cmdRestore->isEnabled());

        dialogs_.openNext(QString::fromStdString(backup.string()));
        dialogs_.answerNext(true); // put it in place
        QTest::mouseClick(window->cmdRestore, Qt::LeftButton);
        ASSERT_TRUE(session_.DbConnection.has_value()) << dialogs_.notices().join("|").toStdString();
        EXPECT_TRUE(session_.DbConnection->pagesChecked());
        EXPECT_TRUE(store::findBrandByName(session_.db(), "Kept In The Backup"));
        EXPECT_EQ(ends_, 0);
        EXPECT_TRUE(dialogs_.notices().isEmpty()) << dialogs_.notices().join("|").toStdString();
        EXPECT_EQ(window->txtReport->toPlainText().contains("data.mdb.broken-"), c.keptAside)
            << window->txtReport->toPlainText().toStdString();
        EXPECT_TRUE(window->txtReport->toPlainText().contains("Restored "))
            << window->txtReport->toPlainText().toStdString();
        EXPECT_TRUE(window->cmdExport->isEnabled()) << "the roster is open now";
        int broken = 0;
        for (const auto& entry : std::filesystem::directory_iterator(programDir))
            broken += entry.path().filename().string().rfind("data.mdb.broken-", 0) == 0;
        EXPECT_EQ(broken, c.keptAside ? 1 : 0) << "the roster that did not open is kept";

        // Closed by the window manager: the game goes on with the roster.
        QPointer<frmRoster> shown(window);
        test::pressCloseBox(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(ends_, 0);
        store::insertBrand(session_.db(), store::BrandRow{0, std::string("Played on ") + c.name});
        test::closeAllWindows();
    }
    std::filesystem::remove(pristine);
}

// The window offered is closed with nothing put in place: there is no roster
// to play with, and the game ends, once.
TEST_F(StartupTest, TheShareWindowClosedWithoutARestoreEndsTheGame) {
    const std::string password(store::kDefaultDatabasePassword);
    const std::filesystem::path programDir(folder_.path().toStdString());
    fill();
    {
        auto db = store::Database::open(folder_.dataFile(), password);
        roster::makeBackup(db, password, programDir, roster::systemClock);
    }
    spoilTheMiddle();
    const QByteArray before = folder_.dataBytes();
    dialogs_.answerNext(true);
    frmEnter* menu = start();
    ASSERT_NE(menu, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(menu->findChild<frmRoster*>(), 5000);
    frmRoster* window = menu->findChild<frmRoster*>();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QPointer<frmRoster> shown(window);
    test::pressCloseBoxRepeatedly(window, 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(folder_.dataBytes(), before) << "nothing was written over the damaged roster";
}

// While the game runs, a restore from outside it refuses: the game would go
// on with rows that are no longer the roster's.
TEST_F(StartupTest, WhileTheGameRunsARestoreFromOutsideIsRefused) {
    const std::string password(store::kDefaultDatabasePassword);
    const std::filesystem::path programDir(folder_.path().toStdString());
    std::filesystem::path backup;
    {
        auto db = store::Database::open(folder_.dataFile(), password);
        backup = roster::makeBackup(db, password, programDir, roster::systemClock);
    }
    ASSERT_NE(start(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(session_.DbConnection && session_.DbConnection->pagesChecked(), 5000);
    try {
        roster::restoreRoster(programDir, password, backup, roster::systemClock);
        FAIL() << "restored under the running game";
    } catch (const store::StoreError& error) {
        EXPECT_EQ(error.kind(), store::StoreErrorKind::Locked);
        EXPECT_NE(std::string(error.what()).find("Share the Roster"), std::string::npos);
    }
    store::insertBrand(session_.db(), store::BrandRow{0, "Still the game's"});
    EXPECT_TRUE(store::findBrandByName(session_.db(), "Still the game's"));
}

// A process id that no running process has: one that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// An import killed after its commit, and a backup killed half-way, left
// their files behind: the next start of the game finishes the import (the
// picture of a row it committed goes into place, the rest go with its
// staging folder) and removes the partial copies, as the roster tool's next
// import would.
TEST_F(StartupTest, WhatAKilledImportOrBackupLeftIsFinishedAtTheNextStart) {
    const std::filesystem::path programDir(folder_.path().toStdString());
    {
        auto db =
            store::Database::open(folder_.dataFile(), std::string(store::kDefaultDatabasePassword));
        store::WrestlerRow row;
        row.WrestlerName = "Kestrel Vane";
        row.Picture = "kestrel.png";
        store::insertWrestler(db, row);
    }
    const std::string dead = std::to_string(endedProcess());
    const auto staging = programDir / (".roster-import-" + dead);
    std::filesystem::create_directories(staging);
    std::ofstream(staging / "plan") << "0\twrestlers/kestrel.png\n1\twrestlers/rolled-back.png\n";
    std::ofstream(staging / "0") << "committed picture";
    std::ofstream(staging / "1") << "picture of a row rolled back";
    std::filesystem::create_directories(programDir / "backups");
    const std::vector<std::filesystem::path> partial = {
        programDir / "backups" / (".data-20260101-000000." + dead + ".part"),
        programDir / "backups" / (".data-20260101-000000." + dead + ".part-journal"),
        programDir / (".data.mdb.restore." + dead + ".part"),
    };
    for (const auto& file : partial)
        std::ofstream(file) << "half a copy";
    // What is not a leftover of ours stays: the player's own hidden file.
    const auto players = programDir / "backups" / ".my-notes.part";
    std::ofstream(players) << "mine";

    ASSERT_NE(start(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(session_.DbConnection && session_.DbConnection->pagesChecked(), 5000);
    EXPECT_TRUE(dialogs_.asked().empty()) << dialogs_.notices().join("|").toStdString();
    const auto placed = programDir / "wrestlers" / "kestrel.png";
    ASSERT_TRUE(std::filesystem::is_regular_file(placed));
    std::ifstream in(placed);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "committed picture");
    EXPECT_FALSE(std::filesystem::exists(programDir / "wrestlers" / "rolled-back.png"));
    EXPECT_FALSE(std::filesystem::exists(staging));
    for (const auto& file : partial)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(players));
}

// Qt's file dialog keeps notes of its own (its recent folders) in the user's
// settings: they stay out of the program folder, the player's roster, and
// out of the home folder too, in a folder of the run's own.
TEST_F(StartupTest, QtsOwnSettingsStayOutOfThePlayersFolders) {
    const QFileInfo homeNotes(QDir::homePath() + "/.config/QtProject.conf");
    const bool homeHadNotes = homeNotes.exists();
    const QDateTime homeNotesChanged = homeNotes.lastModified();
    ASSERT_NE(start(), nullptr);
    {
        QFileDialog dialog(nullptr, QString(), folder_.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }
    EXPECT_FALSE(QFile::exists(folder_.path() + "/QtProject.conf"));
    EXPECT_TRUE(QDir(folder_.path()).entryList({"*.conf"}, QDir::Files | QDir::Hidden).isEmpty());
    const QString aside = keepQtSettingsAside();
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_FALSE(aside.startsWith(folder_.path()));
    EXPECT_TRUE(QFile::exists(aside + "/QtProject.conf")) << "the notes went to the run's folder";
    const QFileInfo homeAfter(QDir::homePath() + "/.config/QtProject.conf");
    EXPECT_EQ(homeAfter.exists(), homeHadNotes);
    if (homeHadNotes) {
        EXPECT_EQ(homeAfter.lastModified(), homeNotesChanged);
    }
}

} // namespace
} // namespace slamvale
