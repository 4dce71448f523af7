// The main menu's menu bar, its shortcuts and the small windows it opens.

#include "FakeSpeech.h"
#include "ProgramFolder.h"
#include "Version.h"
#include "QtPrinters.h"
#include "Windows.h"
#include "screens/menu/frmEnter.h"
#include "screens/menu/frmOptions.h"
#include "store/GameOptions.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

// A fixture that builds a Session over a throw-away program folder, scripted dialogs and a fake
// speaker. It then swaps the program's ending, the Select screen and the roster window for
// recorders, so a test can see what a menu item set off without any real screen opening.
class MenuBarTest : public ::testing::Test {
protected:
    // session_ takes folder_.path() and dialogs_ in its initializer. This works only because
    // folder_ and dialogs_ are declared above session_ and so are built first; moving session_
    // higher would hand it an unbuilt folder.
    MenuBarTest() : session_(folder_.path(), dialogs_) {
        session_.endProgram = [this] { ++ends_; };
        session_.setSpeaker(fake_.speaker());
        // Records the setup's TagMatch at the moment the screen is asked for: 0 for Singles Match
        // and -1 for Tag Team Match, as the tests below expect. A plain ui::Screen titled "set-up"
        // is returned so the menu has a window to switch to.
        session_.screens[ScreenId::Select] = [this](Session& s) -> QWidget* {
            opened_.push_back(s.setup.TagMatch);
            return new ui::Screen("set-up", 11910, 8520);
        };
        // Each call appends the menu it came from and the restore flag: false for Share the Roster
        // (Ctrl+R), true for Restore a Backup (Ctrl+B).
        session_.openRosterWindow = [this](QWidget& menu, bool restore) {
            rosterOpened_.emplace_back(&menu, restore);
        };
    }
    // Closes every window a test left open, so the next test's main menu is the only one on
    // screen.
    ~MenuBarTest() override { test::closeAllWindows(); }

    // Uses EXPECT rather than ASSERT because GoogleTest's ASSERT macros need a void function. If
    // showing fails it returns nullptr, and each caller stops with its own ASSERT_NE.
    frmEnter* showMenu() {
        frmEnter* menu = showMainMenu(session_, nullptr);
        EXPECT_NE(menu, nullptr);
        if (menu) {
            // The shortcuts and key clicks that follow need the menu to be the active window, so
            // this waits for activation, not just for showing.
            EXPECT_TRUE(QTest::qWaitForWindowActive(menu));
        }
        return menu;
    }

    // Returns the first visible direct child of type T, or nullptr. Only direct children count, so
    // a nested widget of that type is not taken for a dialog. A hidden one still parented to the
    // window is passed over.
    template <typename T> T* subordinate(QWidget* parent) {
        for (T* w : parent->findChildren<T*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    test::ProgramFolder folder_;
    ui::ScriptedDialogs dialogs_;
    test::FakeSpeech fake_;
    Session session_;
    int ends_ = 0;
    // One TagMatch value for each Select screen opened, in order.
    std::vector<std::int16_t> opened_;
    std::vector<std::pair<QWidget*, bool>> rosterOpened_;
};

TEST_F(MenuBarTest, FourMenusWithTheirItemsEachWithAShortcut) {
    frmEnter* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    // One row per menu item: its action, the title of the menu that must own it, its text with &
    // marking the mnemonic, and its shortcut.
    struct Item {
        QAction* action;
        const char* menu;
        const char* text;
        QKeySequence keys;
    };
    const Item items[] = {
        {menu->mnuOptions, "&Game", "&Options...", QKeySequence("Ctrl+O")},
        {menu->mnuExit, "&Game", "E&xit Game", QKeySequence("Ctrl+Q")},
        {menu->mnuSingles, "&Play", "&Singles Match", QKeySequence("Ctrl+1")},
        {menu->mnuTag, "&Play", "&Tag Team Match", QKeySequence("Ctrl+2")},
        {menu->mnuNewCard, "&Play", "&New Card...", QKeySequence("Ctrl+3")},
        {menu->mnuCards, "&Play", "&Cards...", QKeySequence("Ctrl+4")},
        {menu->mnuNewTournament, "&Play", "New T&ournament...", QKeySequence("Ctrl+5")},
        {menu->mnuTournaments, "&Play", "To&urnaments...", QKeySequence("Ctrl+6")},
        {menu->mnuShareRoster, "&Roster", "&Share the Roster...", QKeySequence("Ctrl+R")},
        {menu->mnuRestoreBackup, "&Roster", "&Restore a Backup...", QKeySequence("Ctrl+B")},
        {menu->mnuKeys, "&Help", "&Keyboard Shortcuts", QKeySequence("F1")},
        {menu->mnuAbout, "&Help", "&About Slamvale", QKeySequence("Shift+F1")},
    };
    QStringList titles;
    for (QAction* top : menu->mnuBar->actions())
        titles << top->text();
    // The bar's top-level actions in order, with their mnemonic markers.
    EXPECT_EQ(titles, (QStringList{"&Game", "&Play", "&Roster", "&Help"}));
    for (const Item& item : items) {
        ASSERT_NE(item.action, nullptr) << item.text;
        EXPECT_EQ(item.action->text(), item.text);
        EXPECT_EQ(item.action->shortcut(), item.keys) << item.text;
        // The action's QObject parent is the menu it was created in. A null cast means it belongs
        // elsewhere, for example directly to the bar.
        auto* owner = qobject_cast<QMenu*>(item.action->parent());
        ASSERT_NE(owner, nullptr) << item.text;
        EXPECT_EQ(owner->title(), item.menu) << item.text;
    }
    // A screen reader meets the bar and hears each menu by its name.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(menu->mnuBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::MenuBar);
    // The accessible names carry no & markers, so "&Game" is heard as "Game".
    QStringList heard;
    for (int i = 0; i < bar->childCount(); ++i)
        heard << bar->child(i)->text(QAccessible::Name);
    EXPECT_EQ(heard, (QStringList{"Game", "Play", "Roster", "Help"}));
}

// Every item's shortcut works with the keyboard on any of the nine buttons,
// and Shift with a letter still belongs to the hidden keys.
TEST_F(MenuBarTest, ShortcutsWorkFromTheButtons) {
    std::vector<int> unlockKeys;
    // Keeps only the letters A to Z that reach the hidden-key hook. Other keys passing through it
    // are ignored here, so the check after Shift+G sees that letter alone.
    session_.unlockCode = [&unlockKeys](QWidget&, std::int16_t, int key, Qt::KeyboardModifiers) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            unlockKeys.push_back(key);
    };
    frmEnter* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    // The shortcuts are pressed with focus on two different buttons, cmdLogs and cmdBack. They
    // must work from wherever the keyboard is in the window, not only from the bar.
    QTest::keyClick(menu->cmdLogs, Qt::Key_R, Qt::ControlModifier);
    QTest::keyClick(menu->cmdBack, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(rosterOpened_.size(), 2u);
    EXPECT_EQ(rosterOpened_[0], std::make_pair(static_cast<QWidget*>(menu), false));
    EXPECT_EQ(rosterOpened_[1], std::make_pair(static_cast<QWidget*>(menu), true));

    // Shift with a letter must reach unlockCode rather than trigger a menu item.
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_G, Qt::ShiftModifier);
    EXPECT_EQ(unlockKeys, std::vector<int>{Qt::Key_G}) << "Shift+G is a hidden key, not a menu";

    // Shift+F1 is About. The scripted dialogs keep each notice's text, so the box's content can be
    // checked without showing it.
    QTest::keyClick(menu->cmdHistory, Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_EQ(dialogs_.notices().size(), 1);
    const QString about = dialogs_.notices().first();
    // kVersion is read through data() and size(), so its text need not end in a null character.
    EXPECT_TRUE(about.startsWith("Slamvale " + QString::fromLatin1(kVersion.data(), kVersion.size())))
        << about.toStdString();
    EXPECT_TRUE(about.contains("GPL-3.0-or-later"));
    EXPECT_TRUE(about.contains(folder_.path())) << "it says where the data lives";
    // asked() keeps every dialog in order; the About notice is the last one and must be an
    // information box.
    EXPECT_TRUE(dialogs_.asked().back().information) << "the About box is no warning";

    // Ctrl+2 on the second match button opens the Select screen with TagMatch -1, a tag team
    // match.
    QTest::keyClick(menu->cmdMatch[1], Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(opened_, std::vector<std::int16_t>{-1}) << "Ctrl+2 is Tag Team Match";
}

TEST_F(MenuBarTest, ExitGameFromTheMenuEndsTheGame) {
    frmEnter* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(ends_, 1);
}

TEST_F(MenuBarTest, F10OpensTheGameMenuAndTheKeyboardWalksIt) {
    frmEnter* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    menu->cmdMatch[0]->setFocus();
    // F10 opens the bar's first menu, Game, as a popup, and QApplication::activePopupWidget()
    // returns it.
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_F10);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "&Game");
    // Right to Play, Down to its first item, Enter: a singles match.
    QTest::keyClick(popup, Qt::Key_Right);
    // Right closes Game and opens Play, so the active popup is read again.
    popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title(), "&Play");
    // Whether the first item is already highlighted when a menu opens by Right depends on the
    // style. Down is pressed only when none is, so either way Singles Match, Play's first item,
    // ends up active.
    if (!popup->activeAction())
        QTest::keyClick(popup, Qt::Key_Down);
    ASSERT_EQ(popup->activeAction(), menu->mnuSingles);
    QTest::keyClick(popup, Qt::Key_Return);
    // Singles Match opens the Select screen with TagMatch 0.
    EXPECT_EQ(opened_, std::vector<std::int16_t>{0});
}

TEST_F(MenuBarTest, KeyboardShortcutsListTheKeysInAnOwnedWindow) {
    frmEnter* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_F1);
    // The Keyboard Shortcuts window is found by object name among the menu's children, so it must
    // be created with the menu as its parent.
    auto* keys = menu->findChild<ui::Screen*>("frmKeys");
    ASSERT_NE(keys, nullptr);
    EXPECT_TRUE(keys->isVisible());
    // WindowModal blocks the menu, the window's parent, but leaves other windows usable.
    EXPECT_EQ(keys->windowModality(), Qt::WindowModal);
    auto* list = keys->findChild<QListWidget*>("lstKeys");
    ASSERT_NE(list, nullptr);
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    // The rows are joined with line breaks, so a needed line matches anywhere in the list, whether
    // it is a whole row or part of one.
    for (const char* needed : {"Ctrl+R: Share the Roster", "F2: Where am I", "Space: Continue",
                               "F10 or Alt: the menu bar"})
        EXPECT_TRUE(rows.join('\n').contains(needed)) << needed;
    // Escape closes it and the menu has the keyboard again.
    QTest::keyClick(list, Qt::Key_Escape);
    // The close from Escape may be handled through the event loop. Afterwards the window may be
    // deleted or only hidden, and both count as closed.
    QApplication::processEvents();
    EXPECT_TRUE(menu->findChild<ui::Screen*>("frmKeys") == nullptr ||
                !menu->findChild<ui::Screen*>("frmKeys")->isVisible());
}

TEST_F(MenuBarTest, OptionsWithoutASpeechEngineSayWhy) {
    // The fake reports that no speech engine is installed. It is set before the menu opens, so the
    // Options window sees it from the start.
    fake_.installed = false;
    frmEnter* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_O, Qt::ControlModifier);
    auto* options = subordinate<frmOptions>(menu);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(options->chkReadAloud->isEnabled());
    EXPECT_FALSE(options->chkReadAloud->isChecked());
    EXPECT_TRUE(options->lblSpeechReason->isVisible());
    EXPECT_EQ(options->lblSpeechReason->text(), "No speech engine is installed.");
    // The reason is also the check box's accessible description, so a screen reader on the
    // disabled box hears why.
    EXPECT_EQ(options->chkReadAloud->accessibleDescription(), "No speech engine is installed.");
    EXPECT_FALSE(options->cboPlayByPlayVoice->isEnabled());
    EXPECT_TRUE(options->spnTextSize->isEnabled()) << "the text size needs no speech";
    // Opening Options without speech creates no engine at all.
    EXPECT_EQ(fake_.made, 0);
}

// The player turns the speech on, picks voices, a rate, skip ahead and a text
// size with the mouse and the keys; OK keeps them in slamvale.ini beside an
// untouched password line.
TEST_F(MenuBarTest, OptionsChosenAreKeptAndThePasswordLineIsUntouched) {
    frmEnter* menu = showMenu();
    ASSERT_NE(menu, nullptr);
    // Written once the store is open: this password is not the store's.
    const std::string ini = "[Database]\nPassword= spaced;\"odd\\ \n";
    {
        // The ini is written into the program folder after the menu has opened, with a Database
        // section that holds only a Password line.
        QFile file(folder_.path() + "/slamvale.ini");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ini.c_str());
    }
    // The password keeps its leading and trailing spaces, quote, semicolon and backslash as
    // written. This value is compared again after OK, to prove that saving the options left the
    // line alone.
    const std::string password = store::databasePassword(folder_.path().toStdString());
    EXPECT_EQ(password, " spaced;\"odd\\ ");
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_O, Qt::ControlModifier);
    auto* options = subordinate<frmOptions>(menu);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(fake_.made, 0) << "no engine until the speech is turned on";
    EXPECT_FALSE(options->chkReadAloud->isChecked());
    EXPECT_FALSE(options->cboColourVoice->isEnabled());

    // The click lands 8 px from the left edge at half the height, on the check box's indicator.
    QTest::mouseClick(options->chkReadAloud, Qt::LeftButton, {},
                      QPoint(8, options->chkReadAloud->height() / 2));
    ASSERT_TRUE(options->chkReadAloud->isChecked());
    // Turning speech on makes exactly one engine and fills the voice lists, with a different
    // default voice for each commentator.
    EXPECT_EQ(fake_.made, 1);
    EXPECT_EQ(options->cboPlayByPlayVoice->currentText(), "kal");
    EXPECT_EQ(options->cboColourVoice->currentText(), "slt") << "two chairs, two voices";
    options->cboColourVoice->setFocus();
    // Down in the closed combo box moves to the next voice, rms.
    QTest::keyClick(options->cboColourVoice, Qt::Key_Down);
    EXPECT_EQ(options->cboColourVoice->currentText(), "rms");
    options->sldRate->setFocus();
    // Three single steps left take the rate from 0 to -3, the value the expected options hold.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(options->sldRate, Qt::Key_Left);
    QTest::keyClick(options->chkSkipAhead, Qt::Key_Space);
    options->spnTextSize->setFocus();
    // Selecting the spin box's text first makes the typed "12" replace the value rather than add
    // to it.
    options->spnTextSize->selectAll();
    QTest::keyClicks(options->spnTextSize, "12");
    QTest::mouseClick(options->cmdOK, Qt::LeftButton);
    QApplication::processEvents();

    // Fields not set here keep GameOptions' defaults, so any other field the dialog changed would
    // fail the comparison.
    store::GameOptions expected;
    expected.readAloud = true;
    expected.playByPlayVoice = "kal";
    expected.colourVoice = "rms";
    expected.speechRate = -3;
    expected.skipAhead = true;
    expected.commentaryTextSize = 12;
    EXPECT_EQ(session_.options, expected);
    // The options are checked both in the session and as read back from slamvale.ini.
    EXPECT_EQ(store::readOptions(folder_.path().toStdString()), expected);
    EXPECT_EQ(store::databasePassword(folder_.path().toStdString()), password);
    QFile file(folder_.path() + "/slamvale.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file still begins with the original bytes, so the options were written after the
    // Database section without touching it.
    EXPECT_TRUE(file.readAll().startsWith(QByteArray::fromStdString(ini)));
    // No notice, so saving raised no error.
    EXPECT_TRUE(dialogs_.notices().isEmpty());

    // Open again: the choices are there; Cancel forgets a change.
    QTest::keyClick(menu->cmdMatch[0], Qt::Key_O, Qt::ControlModifier);
    // Looked up again because the first window has closed; the new one must load the saved
    // choices.
    options = subordinate<frmOptions>(menu);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->chkReadAloud->isChecked());
    EXPECT_EQ(options->cboColourVoice->currentText(), "rms");
    EXPECT_EQ(options->sldRate->value(), -3);
    EXPECT_EQ(options->spnTextSize->value(), 12);
    // Space turns Read Aloud off in the dialog; Cancel must discard that change, leaving the
    // session's readAloud true.
    QTest::keyClick(options->chkReadAloud, Qt::Key_Space);
    QTest::mouseClick(options->cmdCancel, Qt::LeftButton);
    EXPECT_TRUE(session_.options.readAloud);
}

} // namespace
} // namespace slamvale
