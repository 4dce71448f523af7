// Every transition happens once, however fast the input comes: two close
// requests delivered before the game handles the first, a double click while
// the game is busy, a burst of keys, a Space still held when a match ends.
// The game's real message boxes are used and answered by clicks, so that what
// happens while a box waits in its own event loop is what a player gets.

#include "MessageBoxes.h"
#include "QtPrinters.h"
#include "RosterFolder.h"
#include "ScreenHelpers.h"
#include "WindowManager.h"
#include "app/GameScreens.h"
#include "screens/match/frmMatch.h"
#include "screens/match/frmWinner.h"
#include "screens/menu/frmEnter.h"
#include "screens/menu/frmSelect.h"
#include "session/Session.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using namespace std::chrono_literals;

const QString kQuit =
    QStringLiteral("Are you sure that you want to quit and exit to the main screen?");
const QString kLog = QStringLiteral("Do you want to save a log of the previous match");

// Every full-size screen there is now, on show or closed and not yet gone.
QList<ui::Screen*> screensAlive() {
    test::flushDeletes();
    QList<ui::Screen*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* screen = qobject_cast<ui::Screen*>(w); screen && !screen->parentWidget())
            out << screen;
    return out;
}

QString namesOf(const QList<ui::Screen*>& screens) {
    QStringList names;
    for (const ui::Screen* s : screens)
        names << s->objectName() + (s->isVisible() ? "" : " (hidden)");
    return names.join(", ");
}

class OneScreenAtATimeTest : public ::testing::Test {
protected:
    OneScreenAtATimeTest() : session_(folder_.path(), dialogs_) {
        session_.endProgram = [] {};
        session_.rng = &rng_;
        session_.clock = [this] { return now_; };
        registerGameScreens(session_);
        session_.DbConnection.emplace(folder_.open());
    }
    ~OneScreenAtATimeTest() override { test::closeAllWindows(); }

    frmEnter* mainMenu() {
        frmEnter* menu = showMainMenu(session_, nullptr);
        if (menu) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        }
        return menu;
    }

    // The set-up screen with Ace against Bo, from a click on "Singles Match".
    frmSelect* singlesSetUp() {
        frmEnter* menu = mainMenu();
        if (!menu)
            return nullptr;
        QTest::mouseClick(menu->cmdMatch[0], Qt::LeftButton);
        auto* setup = test::visibleWindow<frmSelect>();
        if (!setup)
            return nullptr;
        EXPECT_TRUE(setup->lstWrestler[0]->selectName("Ace Harlan"));
        EXPECT_TRUE(setup->lstWrestler[1]->selectName("Bo O'Brien"));
        return setup;
    }

    // Steps the match with Space until it is decided.
    frmWinner* playOut(frmMatch* match) {
        for (int presses = 0; presses < 5000 && !match->winner(); ++presses)
            QTest::keyClick(match->cmdContinue, Qt::Key_Space);
        return match->winner();
    }

    int winsAndLosses() {
        int total = 0;
        for (std::int16_t id : folder_.wrestlerIds) {
            const auto row = store::findWrestler(session_.db(), id);
            total += row->Wins + row->Losses;
        }
        return total;
    }

    test::RosterFolder folder_;
    ui::QtDialogs dialogs_;
    SeededRng rng_{20261217};
    std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
    Session session_;
};

// Two close requests on the running match: one quit question, and Yes leads
// to one main menu with nothing recorded (before, the second question was
// asked on top of the first, and Yes there crashed the game); No goes on.
TEST_F(OneScreenAtATimeTest, TwoClosesOnTheMatchAskToQuitOnce) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        frmSelect* setup = singlesSetUp();
        ASSERT_NE(setup, nullptr);
        QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
        QPointer<frmMatch> match = test::visibleWindow<frmMatch>();
        ASSERT_FALSE(match.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(match.data()));

        {
            test::BoxClicker clicker({yes ? QMessageBox::Yes : QMessageBox::No});
            test::pressCloseBoxRepeatedly(match, 2);
            EXPECT_EQ(clicker.seen(), QStringList{kQuit});
            EXPECT_EQ(clicker.mostAtOnce(), 1);
        }
        const QList<ui::Screen*> screens = screensAlive();
        ASSERT_EQ(screens.size(), 1) << namesOf(screens).toStdString();
        if (yes) {
            EXPECT_TRUE(match.isNull());
            EXPECT_NE(qobject_cast<frmEnter*>(screens[0]), nullptr);
            EXPECT_EQ(winsAndLosses(), 0);
        } else {
            ASSERT_FALSE(match.isNull());
            EXPECT_EQ(screens[0], match.data());
            const std::size_t before = match->commentary().size();
            QTest::keyClick(match->cmdContinue, Qt::Key_Space);
            EXPECT_GT(match->commentary().size(), before) << "the match goes on";
            // And a later close asks again.
            test::BoxClicker later({QMessageBox::Yes});
            test::pressCloseBoxRepeatedly(match, 1);
            EXPECT_EQ(later.seen(), QStringList{kQuit});
            test::flushDeletes();
            EXPECT_TRUE(match.isNull());
        }
        test::closeAllWindows();
    }
}

// Two close requests on the decision window: the log is offered once, and
// whatever the answer one main menu follows (before, No on the second
// question crashed the game).
TEST_F(OneScreenAtATimeTest, TwoClosesOnTheDecisionOfferTheLogOnce) {
    frmSelect* setup = singlesSetUp();
    ASSERT_NE(setup, nullptr);
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    frmMatch* match = test::visibleWindow<frmMatch>();
    ASSERT_NE(match, nullptr);
    QPointer<frmWinner> winner = playOut(match);
    ASSERT_FALSE(winner.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(winner.data()));

    test::BoxClicker clicker({QMessageBox::No});
    test::pressCloseBoxRepeatedly(winner, 2);
    EXPECT_EQ(clicker.seen(), QStringList{kLog});
    EXPECT_EQ(clicker.mostAtOnce(), 1);
    const QList<ui::Screen*> screens = screensAlive();
    EXPECT_TRUE(winner.isNull());
    ASSERT_EQ(screens.size(), 1) << namesOf(screens).toStdString();
    EXPECT_NE(qobject_cast<frmEnter*>(screens[0]), nullptr);
    EXPECT_EQ(winsAndLosses(), 2) << "one win and one loss";
}

// A double click on every button of the main menu while the game is busy (the
// second click comes before anything the first one started has run), then
// two close requests on the screen it opened: one screen, then one menu, with
// the focus back on the button that opened the screen.
TEST_F(OneScreenAtATimeTest, EveryScreenOpensOnceAndClosesToOneMenu) {
    const char* const buttons[] = {"cmdMatch0", "cmdMatch1",       "cmdHistory",  "cmdRecords",
                                   "cmdLogs",   "cmdWrestlerEdit", "cmdBeltEdit", "cmdAnnouncers"};
    for (const char* name : buttons) {
        SCOPED_TRACE(name);
        test::BoxClicker clicker({});
        frmEnter* menu = mainMenu();
        ASSERT_NE(menu, nullptr);
        auto* button = menu->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QList<ui::Screen*> screens = screensAlive();
        ASSERT_EQ(screens.size(), 1) << namesOf(screens).toStdString();
        ui::Screen* opened = screens[0];
        ASSERT_EQ(qobject_cast<frmEnter*>(opened), nullptr) << "the screen opened";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(opened));

        test::pressCloseBoxRepeatedly(opened, 2);
        screens = screensAlive();
        ASSERT_EQ(screens.size(), 1) << namesOf(screens).toStdString();
        auto* back = qobject_cast<frmEnter*>(screens[0]);
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(back));
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
        EXPECT_TRUE(clicker.seen().isEmpty()) << clicker.seen().join("|").toStdString();
        test::closeAllWindows();
    }
}

// Spaces typed on the main menu faster than the game answers them (each one
// reaches the menu before the screen the first one opened has taken over).
TEST_F(OneScreenAtATimeTest, ABurstOfSpacesOnTheMenuOpensOneSetUp) {
    frmEnter* menu = mainMenu();
    ASSERT_NE(menu, nullptr);
    QPushButton* singles = menu->cmdMatch[0];
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(singles, Qt::Key_Space);
    const QList<ui::Screen*> screens = screensAlive();
    ASSERT_EQ(screens.size(), 1) << namesOf(screens).toStdString();
    EXPECT_NE(qobject_cast<frmSelect*>(screens[0]), nullptr);
}

// A double click on "Start Match" while the game is busy: one match, and its
// result counts once in the records.
TEST_F(OneScreenAtATimeTest, ADoubleClickOnStartMatchPlaysOneMatchAndRecordsOneResult) {
    frmSelect* setup = singlesSetUp();
    ASSERT_NE(setup, nullptr);
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    QList<ui::Screen*> screens = screensAlive();
    ASSERT_EQ(screens.size(), 1) << namesOf(screens).toStdString();
    auto* match = qobject_cast<frmMatch*>(screens[0]);
    ASSERT_NE(match, nullptr);
    frmWinner* winner = playOut(match);
    ASSERT_NE(winner, nullptr);

    test::BoxClicker clicker({QMessageBox::No});
    QTest::mouseClick(winner->cmdBack, Qt::LeftButton);
    QTest::mouseClick(winner->cmdBack, Qt::LeftButton);
    EXPECT_EQ(clicker.seen(), QStringList{kLog});
    screens = screensAlive();
    ASSERT_EQ(screens.size(), 1) << namesOf(screens).toStdString();
    EXPECT_NE(qobject_cast<frmEnter*>(screens[0]), nullptr);
    EXPECT_EQ(winsAndLosses(), 2) << "one win and one loss";
}

// The Space that ends a match, held down or pressed again at once, must not
// press the decision's button (whose log question defaults to Yes).
TEST_F(OneScreenAtATimeTest, AKeyCarriedIntoTheDecisionLeavesItOnShow) {
    frmSelect* setup = singlesSetUp();
    ASSERT_NE(setup, nullptr);
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    frmMatch* match = test::visibleWindow<frmMatch>();
    ASSERT_NE(match, nullptr);
    QPointer<frmWinner> winner = playOut(match);
    ASSERT_FALSE(winner.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowActive(winner.data()));
    const std::chrono::steady_clock::time_point shown = now_;
    test::BoxClicker clicker({QMessageBox::No});

    struct Key {
        const char* what;
        std::chrono::milliseconds after;
        int key;
        bool autoRepeat;
    };
    const Key carried[] = {
        {"Space held from the match", 40ms, Qt::Key_Space, true},
        {"Space held long after", 3000ms, Qt::Key_Space, true},
        {"Space pressed again at once", 120ms, Qt::Key_Space, false},
        {"Enter just inside the half second", 499ms, Qt::Key_Return, false},
        {"Escape at once", 200ms, Qt::Key_Escape, false},
    };
    for (const Key& k : carried) {
        now_ = shown + k.after;
        QWidget* focus = winner->focusWidget();
        ASSERT_EQ(focus, winner->cmdBack);
        const QString text = k.key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, text, k.autoRepeat);
        QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, text, k.autoRepeat);
        QApplication::sendEvent(focus, &press);
        QApplication::sendEvent(focus, &release);
        QCoreApplication::processEvents();
        EXPECT_TRUE(clicker.seen().isEmpty()) << k.what;
        ASSERT_FALSE(winner.isNull()) << k.what;
        EXPECT_TRUE(winner->isVisible()) << k.what;
    }

    // Half a second on, a press is the player's answer.
    now_ = shown + 500ms;
    QTest::keyClick(winner->cmdBack, Qt::Key_Space);
    EXPECT_EQ(clicker.seen(), QStringList{kLog});
    test::flushDeletes();
    EXPECT_TRUE(winner.isNull());
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr);
}

} // namespace
} // namespace slamvale
