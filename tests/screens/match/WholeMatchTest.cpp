// One whole match the way a player plays it: from the main menu through the
// set-up and every "Continue" to the decision, the saved log and back.

#include "QtPrinters.h"
#include "RosterFolder.h"
#include "ScreenHelpers.h"
#include "app/GameScreens.h"
#include "screens/match/frmMatch.h"
#include "screens/match/frmWinner.h"
#include "screens/menu/frmEnter.h"
#include "screens/menu/frmSelect.h"
#include "session/Session.h"
#include "ui/Dialogs.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

TEST(WholeMatch, FromTheMainMenuToTheSavedLogAndTheUpdatedRecords) {
    test::RosterFolder folder;
    // Scripted dialogs let the test queue answers before the click that asks the question, and
    // read back afterwards what was asked or noticed.
    ui::ScriptedDialogs dialogs;
    Session session(folder.path(), dialogs);
    // Ending the program does nothing in this test.
    session.endProgram = [] {};
    // The seed is fixed, yet the checks below still accept either winner and derive every expected
    // value from the one that won.
    SeededRng rng(1216);
    session.rng = &rng;
    registerGameScreens(session);

    frmEnter* menu = showMainMenu(session, nullptr);
    // If loading fails, the notices shown are printed so the reason is visible in the failure.
    ASSERT_NE(menu, nullptr) << dialogs.notices().join("|").toStdString();
    QTest::mouseClick(menu->cmdMatch[0], Qt::LeftButton);
    // Windows that the click closed are destroyed now, before the next lookup by type.
    test::flushDeletes();

    auto* setup = test::visibleWindow<frmSelect>();
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(setup->lstWrestler[0]->selectName("Ace Harlan"));
    ASSERT_TRUE(setup->lstWrestler[1]->selectName("Bo O'Brien"));
    ASSERT_TRUE(setup->cboBelt->selectName("Harbour"));
    QTest::mouseClick(setup->cmdStart, Qt::LeftButton);
    test::flushDeletes();
    EXPECT_TRUE(dialogs.asked().empty()) << "the champion is in the match: no question";

    auto* match = test::visibleWindow<frmMatch>();
    ASSERT_NE(match, nullptr);
    int clicks = 0;
    // The cap of 5000 clicks makes a match that never ends fail the assertion below instead of
    // hanging the test.
    while (!match->winner() && clicks < 5000) {
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
        ++clicks;
    }
    frmWinner* winner = match->winner();
    ASSERT_NE(winner, nullptr) << "the match ended within " << clicks << " clicks";
    // The belt starts with the second wrestler, so a win by the first wrestler means a new
    // champion and a changed belt.
    const QString champion = winner->lblWinner[0]->text();
    ASSERT_TRUE(champion == "Ace Harlan" || champion == "Bo O'Brien");
    const bool newChampion = champion == "Ace Harlan";
    // The commentary is read while the match window still exists, because it is gone after the
    // back click.
    const std::string commentary = match->commentary();

    const QString log = folder.path() + "/logs/title-match.txt";
    // The log question and the save location are asked inside the back click's handler, so both
    // answers must be queued before the click.
    dialogs.answerNext(true);
    dialogs.saveAsNext(log);
    QTest::mouseClick(winner->cmdBack, Qt::LeftButton);
    test::flushDeletes();
    EXPECT_NE(test::visibleWindow<frmEnter>(), nullptr) << "back at the main menu";
    EXPECT_EQ(test::visibleWindow<frmMatch>(), nullptr);
    EXPECT_EQ(test::visibleWindow<frmWinner>(), nullptr);

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
    // The log is a header line, the date and an empty line, each ending in CRLF, then the
    // commentary with a final CRLF.
    EXPECT_EQ(file.readAll().toStdString(),
              "Ace Harlan vs. Bo O'Brien\r\n" + today + "\r\n\r\n" + commentary + "\r\n");

    // What the store says now, read through a connection of its own.
    session.DbConnection.reset();
    // Because the session's connection was dropped first, these reads see what the game wrote to
    // the file.
    auto db = folder.open();
    const auto ace = *store::findWrestler(db, folder.wrestlerIds[0]);
    const auto bo = *store::findWrestler(db, folder.wrestlerIds[1]);
    // Exactly one of the two wrestlers gains a win. If the first won, the records are 1-0 for the
    // first and 0-1 for the second; otherwise they are reversed.
    EXPECT_EQ(ace.Wins, newChampion ? 1 : 0);
    EXPECT_EQ(ace.Losses, newChampion ? 0 : 1);
    EXPECT_EQ(bo.Wins, newChampion ? 0 : 1);
    EXPECT_EQ(bo.Losses, newChampion ? 1 : 0);
    const auto belt = *store::findBelt(db, folder.singlesBeltId);
    EXPECT_EQ(belt.Holder1, newChampion ? folder.wrestlerIds[0] : folder.wrestlerIds[1]);
    // A history row is added only when the title changes hands, so a successful defence leaves the
    // history empty.
    const auto history = store::titleHistoryOfBelt(db, folder.singlesBeltId);
    if (newChampion) {
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].Holder, "Ace Harlan");
        EXPECT_EQ(history[0].Date, today);
    } else {
        EXPECT_TRUE(history.empty());
    }
    // There is no fixture here to clean up, so the windows this test opened are closed explicitly.
    test::closeAllWindows();
}

} // namespace
} // namespace slamvale
