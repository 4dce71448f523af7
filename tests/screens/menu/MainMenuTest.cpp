/*
 * Checks what the main menu does when it loads and how it answers input: it checks for the data
 * file, opens the store, creates the media folders, applies the victory defaults, lays out its
 * buttons and routes clicks, keys and the close box. Most tests build frmEnter directly through
 * loadMenu, which calls Form_Load as the game does on every return. Tests that need real screen
 * changes go through showMainMenu instead, and replace entries of session_.screens with lambdas
 * that record what they receive. The scripted dialogs record each notice, and endProgram only
 * counts calls in ends_, so a test can see that the program was asked to end.
 */
#include "screens/menu/frmEnter.h"

#include "ProgramFolder.h"
#include "QtPrinters.h"
#include "WindowManager.h"
#include "store/Startup.h"
#include "ui/Dialogs.h"

#include <QAccessible>
#include <QDir>
#include <QMenuBar>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

// This is the whole notice text, and it is compared exactly, not by substring.
const QString kMissing = QStringLiteral(
    "The database for Slamvale is not in the same directory as the game or does not have the "
    "correct name. Please make sure that the database is in the same directory as Slamvale and "
    "is named 'data.mdb'.");

// These are the folders a successful load must leave in place; the tests check each one by name.
const char* const kFolders[] = {"wrestlers", "belts", "logs", "announcers", "sounds", "music"};

class MainMenuTest : public ::testing::Test {
protected:
    MainMenuTest() : session_(folder_.path(), dialogs_) {
        // Counting calls instead of ending lets a test assert that exactly one end was requested.
        session_.endProgram = [this] { ++ends_; };
    }

    // Loads a fresh main menu the way the game does on every return.
    std::unique_ptr<frmEnter> loadMenu(bool* loaded = nullptr) {
        auto menu = std::make_unique<frmEnter>(session_);
        // Form_Load returns whether loading succeeded. The menu is returned either way, and the
        // unique_ptr deletes it at the end of the test.
        const bool ok = menu->Form_Load();
        if (loaded)
            *loaded = ok;
        return menu;
    }

    test::ProgramFolder folder_;
    ui::ScriptedDialogs dialogs_;
    Session session_;
    int ends_ = 0;
};

TEST_F(MainMenuTest, MissingDatabaseIsReportedAndEndsTheProgram) {
    QFile::remove(QString::fromStdString(folder_.dataFile().string()));
    bool loaded = true;
    auto menu = loadMenu(&loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(dialogs_.notices(), QStringList{kMissing});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder_.dataFile().string())))
        << "nothing is created";
    // No media folder exists afterwards, which shows the load stops before creating folders.
    EXPECT_FALSE(QDir(folder_.folder("wrestlers")).exists()) << "the check stops at the database";
}

TEST_F(MainMenuTest, FirstLoadOpensTheStoreAndCreatesEveryMediaFolder) {
    bool loaded = false;
    auto menu = loadMenu(&loaded);
    ASSERT_TRUE(loaded) << dialogs_.notices().join("|").toStdString();
    EXPECT_TRUE(session_.DbConnection.has_value());
    EXPECT_GT(menu->LowestBrandId, 0);
    for (const char* name : kFolders)
        EXPECT_TRUE(QDir(folder_.folder(name)).exists()) << name;
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(ends_, 0);
}

// A folder that already exists, even one holding a file, is kept with its contents while the
// missing folders are created next to it.
TEST_F(MainMenuTest, AnExistingEmptyFolderIsLeftAsItIs) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir("logs"));
    ASSERT_TRUE(QDir(folder_.path()).mkdir("sounds"));
    QFile keep(folder_.folder("sounds") + "/kickout.mp3");
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    bool loaded = false;
    auto menu = loadMenu(&loaded);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(QFile::exists(folder_.folder("sounds") + "/kickout.mp3"));
    for (const char* name : kFolders)
        EXPECT_TRUE(QDir(folder_.folder(name)).exists()) << name;
}

TEST_F(MainMenuTest, VictoryDefaultsAreSetOnceAndKeptOnReturn) {
    // All three rules at 0 get the defaults of 1. The second load shows that {0, 0, 1} is kept
    // exactly as it is.
    session_.rules = VictoryRules{0, 0, 0};
    auto first = loadMenu();
    EXPECT_EQ(session_.rules.AllowPinFall, 1);
    EXPECT_EQ(session_.rules.AllowSubmission, 1);
    EXPECT_EQ(session_.rules.AllowKnockOut, 1);

    session_.rules = VictoryRules{0, 0, 1};
    auto second = loadMenu();
    EXPECT_EQ(session_.rules.AllowPinFall, 0);
    EXPECT_EQ(session_.rules.AllowSubmission, 0);
    EXPECT_EQ(session_.rules.AllowKnockOut, 1);
}

TEST_F(MainMenuTest, DatabaseDeletedDuringTheRunIsNoticedOnReturn) {
    bool loaded = false;
    auto first = loadMenu(&loaded);
    ASSERT_TRUE(loaded);
    session_.DbConnection.reset(); // let the file go, as a deleted file would
    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder_.dataFile().string())));
    // Pretend the connection is still the run's: only the file check runs.
    session_.DbConnection.emplace(store::Database::create(
        std::filesystem::path(folder_.path().toStdString()) / "elsewhere.mdb", "x"));
    auto second = loadMenu(&loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(dialogs_.notices(), QStringList{kMissing});
    // Across both loads, one notice is shown and one end is requested, both by the second load.
    EXPECT_EQ(ends_, 1);
}

TEST_F(MainMenuTest, UnopenableDatabasesAreReportedAndLeftUnchanged) {
    const struct {
        const char* name;
        // The content member picks the case: an empty value writes a wrong password into the ini
        // file, and any other value overwrites the data file with those bytes.
        QByteArray content; // empty: keep the real database but use a wrong password
        const char* mentions;
    } cases[] = {
        {"wrong password", {}, "slamvale.ini"},
        {"not a database", QByteArray("just some text, certainly not a database file"), "data.mdb"},
        {"damaged", QByteArray(4096, '\x5a'), "data.mdb"},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, dialogs and session, so what one case leaves behind
        // cannot affect the next.
        test::ProgramFolder folder;
        if (c.content.isEmpty()) {
            QFile ini(folder.path() + "/slamvale.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write("[Database]\nPassword=not-the-password\n");
        } else {
            QFile data(QString::fromStdString(folder.dataFile().string()));
            ASSERT_TRUE(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
            data.write(c.content);
        }
        // The bytes are taken before loading and compared afterwards, which shows a failed open
        // neither repairs nor rewrites the file.
        const QByteArray before = folder.dataBytes();
        ui::ScriptedDialogs dialogs;
        Session session(folder.path(), dialogs);
        int ends = 0;
        session.endProgram = [&ends] { ++ends; };
        frmEnter menu(session);
        EXPECT_FALSE(menu.Form_Load()) << c.name;
        EXPECT_EQ(ends, 1) << c.name;
        ASSERT_EQ(dialogs.notices().size(), 1) << c.name;
        EXPECT_TRUE(dialogs.notices()[0].contains(QString::fromUtf8(c.mentions))) << c.name;
        // Every notice names the data file; the wrong password case must also name the ini file.
        EXPECT_TRUE(dialogs.notices()[0].contains("data.mdb")) << c.name;
        EXPECT_FALSE(session.DbConnection.has_value());
        EXPECT_EQ(folder.dataBytes(), before) << c.name << ": the file must stay as it was";
    }
}

TEST_F(MainMenuTest, NineButtonsInOrderAndOnlyBuiltScreensEnabled) {
    // Only Records gets a factory, and registerGameScreens is never called here. So Records is
    // enabled while the match and editor buttons stay disabled, even though this factory returns
    // null.
    session_.screens[ScreenId::Records] = [](Session&) { return nullptr; };
    auto menu = loadMenu();
    const QStringList captions = {"Singles Match", "Tag Team Match",   "Title Histories",
                                  "Match Records", "Match Logs",       "Wrestler Editor",
                                  "Belt Editor",   "Announcer Editor", "Exit Game"};
    const QList<QPushButton*> buttons = {
        menu->cmdMatch[0], menu->cmdMatch[1],   menu->cmdHistory,
        menu->cmdRecords,  menu->cmdLogs,       menu->cmdWrestlerEdit,
        menu->cmdBeltEdit, menu->cmdAnnouncers, menu->cmdBack};
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    int lastY = -1;
    QList<int> gaps;
    for (int i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        if (lastY >= 0)
            gaps << buttons[i]->y() - lastY;
        lastY = buttons[i]->y();
    }
    // Wider gaps after the match buttons, after the reports and before the exit.
    for (int i = 0; i < gaps.size(); ++i) {
        // gaps[i] lies between button i and button i + 1. Indexes 1, 4 and 7 fall after Tag Team
        // Match, after Match Logs and before Exit Game, and only those gaps are wider than the
        // first one.
        const bool wide = i == 1 || i == 4 || i == 7;
        EXPECT_EQ(gaps[i] > gaps[0], wide) << "gap after button " << i;
    }
    EXPECT_EQ(menu->windowTitle(), "Slamvale");
    // The window grows by the menu bar; the buttons stand where they stood
    // on the background below it.
    EXPECT_EQ(menu->size(), QSize(794, 568 + menu->mnuBar->height()));
    EXPECT_GT(menu->mnuBar->height(), 0);
    // geometry().bottom() is y + height - 1, so the exit button ends 28 pixels above the window's
    // lower edge.
    EXPECT_EQ(menu->cmdBack->geometry().bottom(), menu->height() - 28 - 1);
    EXPECT_GT(menu->cmdMatch[0]->y(), menu->mnuBar->geometry().bottom());
    EXPECT_TRUE(menu->cmdRecords->isEnabled());
    EXPECT_FALSE(menu->cmdMatch[0]->isEnabled());
    EXPECT_FALSE(menu->cmdWrestlerEdit->isEnabled());
    EXPECT_TRUE(menu->cmdBack->isEnabled());
}

TEST_F(MainMenuTest, MatchButtonsSetTheTagFlagAndOpenTheSetUpScreen) {
    std::vector<std::int16_t> seen;
    // The factory records TagMatch at the moment the set-up screen is requested. The tag button is
    // clicked first, so the recorded sequence -1, 0 shows that each click sets the flag itself.
    session_.screens[ScreenId::Select] = [&seen](Session& s) -> QWidget* {
        seen.push_back(s.setup.TagMatch);
        return new ui::Screen("set-up", 11910, 8520);
    };
    for (int index : {1, 0}) {
        auto* menu = showMainMenu(session_, nullptr);
        ASSERT_NE(menu, nullptr);
        QPointer<frmEnter> guard(menu);
        QTest::mouseClick(menu->cmdMatch[index], Qt::LeftButton);
        // Posted deletes are run so the menu that closed is destroyed and the guard turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << "the menu closes when a screen opens";
    }
    EXPECT_EQ(seen, (std::vector<std::int16_t>{-1, 0}));
    // Each click left a set-up screen open, so every top-level window is deleted here.
    for (QWidget* w : QApplication::topLevelWidgets())
        delete w;
}

TEST_F(MainMenuTest, ExitGameEndsTheProgram) {
    auto menu = loadMenu();
    QTest::mouseClick(menu->cmdBack, Qt::LeftButton);
    EXPECT_EQ(ends_, 1);
}

TEST_F(MainMenuTest, KeysReachTheUnlockHandlerWhateverHasTheFocus) {
    std::vector<std::pair<int, bool>> keys;
    session_.unlockCode = [&keys](QWidget&, std::int16_t, int key, Qt::KeyboardModifiers mods) {
        // The Shift key on its own is ignored, so each click counts once, carrying its Shift
        // state.
        if (key != Qt::Key_Shift)
            keys.emplace_back(key, mods.testFlag(Qt::ShiftModifier));
    };
    auto menu = loadMenu();
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    QTest::keyClick(menu->cmdBack, Qt::Key_V, Qt::ShiftModifier);
    QTest::keyClick(menu->cmdLogs, Qt::Key_X);
    // The last key goes to the menu window itself, so forwarding is also checked when no button
    // has the focus.
    menu->setFocus();
    QTest::keyClick(menu.get(), Qt::Key_Q, Qt::ShiftModifier);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], std::make_pair(int(Qt::Key_V), true));
    EXPECT_EQ(keys[1], std::make_pair(int(Qt::Key_X), false));
    EXPECT_EQ(keys[2], std::make_pair(int(Qt::Key_Q), true));
}

TEST_F(MainMenuTest, EnterPressesTheFocusedButtonAndStillReachesTheUnlockKeys) {
    int opened = 0;
    session_.screens[ScreenId::Select] = [&opened](Session&) -> QWidget* {
        ++opened;
        return new ui::Screen("set-up", 11910, 8520);
    };
    std::vector<int> keys;
    session_.unlockCode = [&keys](QWidget&, std::int16_t, int key, Qt::KeyboardModifiers) {
        keys.push_back(key);
    };
    for (Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        frmEnter* menu = showMainMenu(session_, nullptr);
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu));
        menu->cmdMatch[1]->setFocus();
        QTest::keyClick(menu->cmdMatch[1], enter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(opened, 2);
    // The focused button was cmdMatch[1], so both presses set the tag flag to -1.
    EXPECT_EQ(session_.setup.TagMatch, -1);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Enter}));
    // Windows are held by QPointer, which turns null if deleting another window destroys this one;
    // deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

TEST_F(MainMenuTest, TheCloseBoxIsExitGame) {
    auto menu = loadMenu();
    // The unique_ptr owns the menu. If closing also deleted it, the menu would be deleted a second
    // time.
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    test::pressCloseBox(menu.get());
    EXPECT_EQ(ends_, 1);
}

// Escape leaves every other screen; here it would end the game, so it does nothing.
TEST_F(MainMenuTest, EscapeDoesNotEndTheGame) {
    auto menu = loadMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    // Escape is tried with the focus on a button, on a match button and on the window itself.
    for (QWidget* control :
         {static_cast<QWidget*>(menu->cmdBack), static_cast<QWidget*>(menu->cmdMatch[0]),
          static_cast<QWidget*>(menu.get())}) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
    }
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(MainMenuTest, AScreenReaderMeetsAWindowNamedSlamvale) {
    auto menu = loadMenu();
    // Assistive tools read the window's title as its name and each button's caption as that
    // button's name.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu.get());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), "Slamvale");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(menu->cmdLogs)->text(QAccessible::Name),
              "Match Logs");
}

} // namespace
} // namespace slamvale
