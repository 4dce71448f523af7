// Shift and a letter on the main menu adds a hidden wrestler to the roster.

#include "QtPrinters.h"
#include "RosterFolder.h"
#include "ScreenHelpers.h"
#include "app/Startup.h"
#include "hidden/UnlockTable.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "screens/menu/frmEnter.h"
#include "session/Session.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

class MainMenuUnlockTest : public ::testing::Test {
protected:
    // session_ is rooted in the roster folder and reports through the scripted dialogs, which
    // record messages without showing them. endProgram does nothing, so exiting from the game
    // cannot end the test process.
    MainMenuUnlockTest() : session_(folder_.path(), dialogs_) {
        session_.endProgram = [] {};
        session_.rng = &rng_;
    }
    // Closes every window, so no menu or editor outlives a test.
    ~MainMenuUnlockTest() override { test::closeAllWindows(); }

    // The main menu as the game starts it, hidden keys and all.
    frmEnter* startMenu() {
        // startGame can return null, so callers assert on the result.
        frmEnter* menu = startGame(*qApp, session_);
        if (!menu)
            return nullptr;
        menu->show();
        // A player's first key comes after the menu is painted, and with it the
        // page check that lets the store write.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        // Waits until the database connection reports its pages checked, since the keys below
        // write to the store.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return session_.DbConnection && session_.DbConnection->pagesChecked(); }));
        return menu;
    }

    // Exact name match, returning every row so duplicates can be counted.
    std::vector<store::WrestlerRow> named(std::string_view name) {
        std::vector<store::WrestlerRow> rows;
        for (auto& row : store::listWrestlers(session_.db()))
            if (row.WrestlerName == name)
                rows.push_back(row);
        return rows;
    }
    std::size_t rosterSize() { return store::listWrestlers(session_.db()).size(); }

    // Declared before session_, as its constructor uses folder_ and dialogs_ and members are built
    // in declaration order.
    test::RosterFolder folder_;
    ui::ScriptedDialogs dialogs_;
    SeededRng rng_{7};
    Session session_;
};

// The unlocked row takes the menu's LowestBrandId and fresh records. Pressing the key again on
// other buttons asks nothing and adds nothing, so the roster grows by exactly one.
TEST_F(MainMenuUnlockTest, ShiftAAddsHisRowOnceWhicheverButtonHasTheFocus) {
    frmEnter* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    const std::size_t before = rosterSize();

    // The key goes to a button, which shows that the focused child does not matter.
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(dialogs_.notices(),
              QStringList{"You have unlocked deceased wrestling superstar, Anvil Abernathy."});
    const auto rows = named("Anvil Abernathy");
    ASSERT_EQ(rows.size(), 1u);
    const store::WrestlerRow& w = rows[0];
    EXPECT_EQ(w.HP, 36);
    EXPECT_EQ(w.Wins, 0);
    EXPECT_EQ(w.Losses, 0);
    EXPECT_EQ(w.Brand, menu->LowestBrandId);
    EXPECT_GT(w.Brand, 0);
    EXPECT_EQ(w.Style, 3);
    EXPECT_EQ(w.Picture, "anvil_abernathy.jpg");
    EXPECT_EQ(w.Music, "crowd.mp3");
    EXPECT_EQ(w.MoveName[0], "Double Axe Handle Smash");
    EXPECT_EQ(w.MoveDamage[4], 4);
    EXPECT_EQ(w.MoveSubDamage[4], 2);
    EXPECT_EQ(w.FinisherName, "Tilt-a-Whirl Slam");
    EXPECT_EQ(w.FinisherDamage, 11);
    EXPECT_EQ(w.FinisherPin, 0);

    dialogs_.clear();
    QTest::keyClick(menu->cmdBack, Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(menu->cmdRecords, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_TRUE(dialogs_.asked().empty()) << "no message for a wrestler already there";
    EXPECT_EQ(named("Anvil Abernathy").size(), 1u);
    EXPECT_EQ(rosterSize(), before + 1);
    EXPECT_TRUE(menu->isVisible()) << "Exit Game was not pressed";
}

// Letters with no entry, digits, a letter without Shift and Shift with Ctrl or Alt add nobody. The
// last key, sent to the menu itself, shows the handler still works.
TEST_F(MainMenuUnlockTest, OtherKeysAndOtherModifiersAddNobody) {
    frmEnter* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    const std::size_t before = rosterSize();
    QTest::keyClick(menu->cmdMatch[1], Qt::Key_F, Qt::ShiftModifier); // no wrestler behind F
    QTest::keyClick(menu->cmdMatch[1], Qt::Key_1, Qt::ShiftModifier);
    QTest::keyClick(menu->cmdMatch[1], Qt::Key_B);
    QTest::keyClick(menu->cmdMatch[1], Qt::Key_B, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(menu->cmdMatch[1], Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(rosterSize(), before);
    menu->setFocus();
    QTest::keyClick(menu, Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(dialogs_.notices(),
              QStringList{"You have unlocked this game's creator, Garrick Holloway."});
    EXPECT_EQ(rosterSize(), before + 1);
}

// Each letter's message is the prefix for its kind, then the name and a full stop. Each row must
// equal unlockRow for that entry except the ID, which the store assigns.
TEST_F(MainMenuUnlockTest, EveryLetterAddsItsOwnWrestlerWithTheMessageOfHisKind) {
    frmEnter* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    const std::size_t before = rosterSize();
    for (const hidden::Unlockable& u : hidden::unlockTable()) {
        dialogs_.clear();
        QTest::keyClick(menu->cmdHistory, u.key, Qt::ShiftModifier);
        const QString name = QString::fromUtf8(u.name.data(), qsizetype(u.name.size()));
        const std::string_view prefix = hidden::unlockMessagePrefix(u.kind);
        EXPECT_EQ(
            dialogs_.notices(),
            QStringList{QString::fromUtf8(prefix.data(), qsizetype(prefix.size())) + name + "."});
        ASSERT_EQ(dialogs_.asked().size(), 1u);
        EXPECT_TRUE(dialogs_.asked()[0].goodNews) << "an unlock is good news, not a warning";
        ASSERT_EQ(named(u.name).size(), 1u) << u.name;
        EXPECT_EQ(named(u.name)[0], [&] {
            store::WrestlerRow expected = hidden::unlockRow(u, menu->LowestBrandId);
            expected.ID = named(u.name)[0].ID;
            return expected;
        }());
    }
    // One row per table entry, and the table holds 15.
    EXPECT_EQ(rosterSize(), before + 15);
}

// Only the name marks the wrestler as unlocked. Renaming him frees the key, which then adds a
// fresh row with a new ID and 0 wins while the renamed row stays.
TEST_F(MainMenuUnlockTest, RenamingTheUnlockedWrestlerLetsTheKeyAddAFreshOne) {
    frmEnter* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_O, Qt::ShiftModifier);
    auto first = named("Osric Valemont");
    ASSERT_EQ(first.size(), 1u);
    first[0].WrestlerName = "Osric the Elder";
    first[0].Wins = 12;
    ASSERT_TRUE(store::updateWrestler(session_.db(), first[0]));

    dialogs_.clear();
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_O, Qt::ShiftModifier);
    EXPECT_EQ(dialogs_.notices(),
              QStringList{"You have unlocked wrestling legend, Osric Valemont."});
    const auto fresh = named("Osric Valemont");
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NE(fresh[0].ID, first[0].ID);
    EXPECT_EQ(fresh[0].Wins, 0);
    EXPECT_EQ(named("Osric the Elder").size(), 1u);
}

// The check ignores letter case, so an existing upper-case name blocks the unlock. The store is
// opened in its own scope so it closes before the game starts.
TEST_F(MainMenuUnlockTest, ANameInAnotherLetterCaseBlocksTheUnlock) {
    {
        auto db = folder_.open();
        store::WrestlerRow row = store::listWrestlers(db)[0];
        row.WrestlerName = "SILAS KETTLEBURN";
        ASSERT_TRUE(store::updateWrestler(db, row));
    }
    frmEnter* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    const std::size_t before = rosterSize();
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_S, Qt::ShiftModifier);
    EXPECT_TRUE(dialogs_.asked().empty());
    EXPECT_EQ(rosterSize(), before);
}

TEST_F(MainMenuUnlockTest, TheBrandIsTheLowestOneReadWhenTheMenuWasShown) {
    frmEnter* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    const std::int16_t original = menu->LowestBrandId;
    // The lowest brand goes and a new one comes while the menu is away.
    store::BrandRow later;
    later.BrandName = "Dawn Patrol";
    // Inserted before the original brand is deleted, and the test expects it to be the lowest
    // brand left.
    const std::int16_t laterId = store::insertBrand(session_.db(), later);
    ASSERT_TRUE(store::deleteBrand(session_.db(), original));

    // The menu shown again re-reads LowestBrandId. flushDeletes lets the old menu's deferred
    // deletion run.
    frmEnter* again = showMainMenu(session_, menu);
    ASSERT_NE(again, nullptr);
    test::flushDeletes();
    QTest::keyClick(again->cmdMatch[0], Qt::Key_Y, Qt::ShiftModifier);
    const auto rows = named("Yannick Stormcrow");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Brand, laterId);
}

// The hidden wrestlers' pictures come with the game itself, not with the
// starter pictures a program folder is given: the wrestler editor lists none
// of them until its wrestler is unlocked. Then his picture is there, while a
// picture of the player's own under such a name stays as it was.
TEST_F(MainMenuUnlockTest, AHiddenWrestlersPictureIsListedOnlyOnceHeIsUnlocked) {
    // The program folder as the play script lays it out, and one picture of
    // the player's own that happens to bear a hidden wrestler's file name.
    const QDir starter(QStringLiteral(SLAMVALE_ASSETS_DIR "/starter/wrestlers"));
    // The copy gives the editor the starter pictures to list.
    const QDir wrestlers(folder_.path() + "/wrestlers");
    ASSERT_TRUE(wrestlers.mkpath("."));
    for (const QString& file : starter.entryList({"*.jpg"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(starter.filePath(file), wrestlers.filePath(file)));
    // A file of the player's own under a hidden wrestler's picture name, which must survive the
    // unlock unchanged.
    QFile own(wrestlers.filePath("barnaby_stroud.jpg"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("the player's own picture");
    own.close();

    frmEnter* menu = startMenu();
    ASSERT_NE(menu, nullptr);
    // Opens the wrestler editor from the given menu, reads its picture list, closes it and returns
    // the list together with whichever main menu is visible afterwards.
    const auto listedPictures = [this](frmEnter* from) {
        QTest::mouseClick(from->cmdWrestlerEdit, Qt::LeftButton);
        auto* editor = test::visibleWindow<editors::frmWrestlerEdit>();
        EXPECT_NE(editor, nullptr);
        QStringList listed;
        for (int row = 0; editor && row < editor->lstPictures->count(); ++row)
            listed << editor->lstPictures->item(row)->text();
        if (editor)
            QTest::mouseClick(editor->cmdExit, Qt::LeftButton);
        test::flushDeletes();
        return std::pair{listed, test::visibleWindow<frmEnter>()};
    };

    auto [before, menuAgain] = listedPictures(menu);
    EXPECT_FALSE(before.isEmpty()) << "the starter pictures are listed";
    for (const hidden::Unlockable& u : hidden::unlockTable()) {
        const QString picture = QString::fromStdString(hidden::unlockPictureFile(u.name));
        // Before any unlock, no hidden wrestler's picture is listed except the player's own file.
        EXPECT_EQ(before.contains(picture), picture == "barnaby_stroud.jpg") << u.name;
    }

    ASSERT_NE(menuAgain, nullptr);
    QTest::keyClick(menuAgain->cmdMatch[0], Qt::Key_A, Qt::ShiftModifier);
    QTest::keyClick(menuAgain->cmdMatch[0], Qt::Key_B, Qt::ShiftModifier);
    // Two notices show that both letters unlocked someone.
    ASSERT_EQ(dialogs_.notices().size(), 2);
    auto [after, unused] = listedPictures(menuAgain);
    EXPECT_TRUE(after.contains("anvil_abernathy.jpg"));
    EXPECT_FALSE(after.contains("corwin_maddox.jpg")) << "nobody else was unlocked";

    QFile laidOut(wrestlers.filePath("anvil_abernathy.jpg"));
    // The laid-out picture must match the built-in resource byte for byte and be 300 by 300.
    QFile builtIn(":/hidden/anvil_abernathy.jpg");
    ASSERT_TRUE(laidOut.open(QIODevice::ReadOnly));
    ASSERT_TRUE(builtIn.open(QIODevice::ReadOnly));
    EXPECT_EQ(laidOut.readAll(), builtIn.readAll());
    EXPECT_EQ(QImage(laidOut.fileName()).size(), QSize(300, 300));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    // Still the player's bytes, not replaced by the unlock.
    EXPECT_EQ(own.readAll(), "the player's own picture");
}

} // namespace
} // namespace slamvale
