// The hidden keys on the match screen, pressed the way a player presses them.

#include "QtPrinters.h"
#include "RosterFolder.h"
#include "ScreenHelpers.h"
#include "app/GameScreens.h"
#include "engine/CheatKeys.h"
#include "screens/match/frmMatch.h"
#include "screens/match/frmWinner.h"
#include "session/Session.h"
#include "ui/AudioPlayer.h"
#include "ui/Dialogs.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

namespace slamvale {
namespace {

// The game's generator with a few scripted draws in front: the keys' draws
// are chosen, the match plays on from a fixed seed.
class ScriptThenSeed final : public Rng {
public:
    std::deque<double> script;
    void roll(int value, int n) { script.push_back((value + 0.5) / n); }
    double next() override {
        if (script.empty())
            return seeded_.next();
        const double r = script.front();
        script.pop_front();
        return r;
    }

private:
    SeededRng seeded_{1216};
};

class MatchKeysTest : public ::testing::Test {
protected:
    MatchKeysTest() : session_(folder_.path(), dialogs_) {
        session_.endProgram = [] {};
        session_.rng = &rng_;
        registerGameScreens(session_);
        session_.DbConnection.emplace(folder_.open());
    }
    ~MatchKeysTest() override { test::closeAllWindows(); }

    frmMatch* start(bool tag, std::int16_t belt = 0, const char* champions = "None") {
        MatchSetup& s = session_.setup;
        s.TagMatch = tag ? -1 : 0;
        for (int slot = 0; slot < 4; ++slot)
            s.MatchWrestlerId[slot] = folder_.wrestlerIds[slot];
        s.MatchAnnouncerId = {folder_.announcerIds[0], folder_.announcerIds[1]};
        s.MatchBeltId = belt;
        s.ChampionNames = champions;
        auto* match = qobject_cast<frmMatch*>(session_.screens[ScreenId::Match](session_));
        if (match)
            match->show();
        return match;
    }

    store::WrestlerRow row(int i) {
        return *store::findWrestler(session_.db(), folder_.wrestlerIds[i]);
    }

    test::RosterFolder folder_;
    ui::ScriptedDialogs dialogs_;
    ScriptThenSeed rng_;
    Session session_;
};

TEST_F(MatchKeysTest, KeysWorkFromTheCommentaryContinueAndQuitMatch) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    const MatchState& st = match->state();
    int side0InRing = st.ActiveSlot[0];
    for (QWidget* widget :
         {static_cast<QWidget*>(match->txtComments), static_cast<QWidget*>(match->cmdContinue),
          static_cast<QWidget*>(match->cmdBack)}) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_A, Qt::ShiftModifier);
        EXPECT_NE(st.ActiveSlot[0], side0InRing) << widget->objectName().toStdString();
        side0InRing = st.ActiveSlot[0];
        EXPECT_TRUE(match->mmcAudio->fileName().endsWith("/sounds/tag.mp3"));
        EXPECT_EQ(match->lblWrestlerName[0]->text().toStdString(), st.nameOf(side0InRing));
    }
    EXPECT_TRUE(dialogs_.asked().empty()) << "Quit Match was not pressed";
    EXPECT_TRUE(match->isVisible());
}

TEST_F(MatchKeysTest, OnlyShiftAloneCounts) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    const MatchState& st = match->state();
    const auto active = st.ActiveSlot;
    const QString sound = match->mmcAudio->fileName();
    const std::string log = match->commentary();
    for (QWidget* widget :
         {static_cast<QWidget*>(match->txtComments), static_cast<QWidget*>(match->cmdContinue),
          static_cast<QWidget*>(match->cmdBack)}) {
        QTest::keyClick(widget, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier);
        QTest::keyClick(widget, Qt::Key_V, Qt::ShiftModifier | Qt::ControlModifier);
        QTest::keyClick(widget, Qt::Key_A);
        QTest::keyClick(widget, Qt::Key_T, Qt::ControlModifier);
    }
    EXPECT_EQ(st.ActiveSlot, active);
    EXPECT_EQ(match->mmcAudio->fileName(), sound) << "no sound";
    EXPECT_EQ(match->commentary(), log);
    EXPECT_EQ(st.Middle, MiddlePicture::None);
}

TEST_F(MatchKeysTest, ShiftAndADigitReplacesAWrestlerWhateverTheKeyboardReports) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    // The roster holds just the four of the match: each slot can only draw
    // back the wrestler set up in it, whom the test renamed in the ring.
    for (const auto& [key, slot] : {std::pair{Qt::Key_1, 0}, std::pair{Qt::Key_At, 1},
                                    std::pair{Qt::Key_NumberSign, 2}, std::pair{Qt::Key_4, 3}}) {
        match->mutableState().Setup.MatchWrestlerName[slot] = "Somebody Else";
        QTest::keyClick(match->cmdContinue, key, Qt::ShiftModifier);
        EXPECT_EQ(match->state().nameOf(slot), row(slot).WrestlerName) << slot;
        EXPECT_TRUE(match->mmcAudio->fileName().endsWith("/sounds/shift.mp3"));
    }
}

TEST_F(MatchKeysTest, SwitchRefusalsShowTheirMessageAndSwitchesLastForTheRun) {
    session_.rules = VictoryRules{1, 0, 0};
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->lblMatchRules->text(), "Pin-Falls Only");
    const QString sound = match->mmcAudio->fileName();
    QTest::keyClick(match->cmdContinue, Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(
        dialogs_.notices(),
        QStringList{"Pins are currently the only victory method and thus can't be disabled."});
    EXPECT_EQ(match->lblMatchRules->text(), "Pin-Falls Only");
    EXPECT_EQ(match->mmcAudio->fileName(), sound);

    QTest::keyClick(match->cmdContinue, Qt::Key_K, Qt::ShiftModifier);
    QTest::keyClick(match->cmdContinue, Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(match->lblMatchRules->text(), "Last Man Standing");
    EXPECT_EQ(match->lblMatchRules->toolTip(), "Knock-Outs Only");
    EXPECT_EQ(session_.rules.AllowPinFall, 0) << "the rest of the run plays by them";
    EXPECT_EQ(session_.rules.AllowKnockOut, 1);
    EXPECT_EQ(dialogs_.notices().size(), 1);
}

TEST_F(MatchKeysTest, RandomTitleShowsTheBeltAndTakingItAwayHidesIt) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    EXPECT_FALSE(match->imgBelt->isVisible());
    rng_.roll(0, 1); // the one singles belt
    QTest::keyClick(match->txtComments, Qt::Key_C, Qt::ShiftModifier);
    EXPECT_TRUE(match->imgBelt->isVisible());
    EXPECT_EQ(match->imgBelt->toolTip(), "Harbour Championship");
    EXPECT_EQ(match->state().Setup.MatchBeltId, folder_.singlesBeltId);
    QTest::keyClick(match->txtComments, Qt::Key_R, Qt::ShiftModifier);
    EXPECT_FALSE(match->imgBelt->isVisible());
    EXPECT_EQ(match->state().Setup.MatchBeltId, 0);
}

// The curse's Vexorin fights under slot 0's set-up: the decision, the log and
// the title history name him, the record and the belt go to Ace.
TEST_F(MatchKeysTest, VexorinsWinCountsForTheWrestlerSetUpInHisSlot) {
    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);
    rng_.roll(CurseVexorinInSlot0, CurseOutcomeCount);
    QTest::keyClick(match->cmdBack, Qt::Key_V, Qt::ShiftModifier);
    EXPECT_EQ(match->lblWrestlerName[0]->text(), "Vexorin");
    EXPECT_EQ(match->imgWrestler[0]->key(), "builtin:vexorin") << "vexorin.jpg does not exist";
    EXPECT_EQ(match->lblHP[0]->text(), "60");
    EXPECT_EQ(session_.setup.MatchWrestlerName[0], "Vexorin");

    MatchState& st = match->mutableState();
    st.ControlSide = 0;
    st.DefendSide = 1;
    st.MatchEnded = true;
    match->events().matchEnded(WinMethod::PinFall);
    frmWinner* winner = match->winner();
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->lblWinner[0]->text(), "Vexorin");
    EXPECT_EQ(winner->imgWrestler[0]->key(), "builtin:vexorin");
    EXPECT_EQ(winner->lblAnnouncement->text(), "Here is your winner and new Harbour Champion...");
    EXPECT_EQ(row(0).Wins, 1);
    EXPECT_EQ(row(1).Losses, 1);
    EXPECT_EQ(store::findBelt(session_.db(), folder_.singlesBeltId)->Holder1,
              folder_.wrestlerIds[0]);
    const auto history = store::titleHistoryOfBelt(session_.db(), folder_.singlesBeltId);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Holder, "Vexorin");

    const QString log = folder_.path() + "/vexorin.txt";
    dialogs_.answerNext(true);
    dialogs_.saveAsNext(log);
    QTest::mouseClick(winner->cmdBack, Qt::LeftButton);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith("Vexorin vs. Bo O'Brien\r\n"));
}

// A whole title match in which a wrestler runs in and the curse swaps both
// wrestlers: the ring, the decision, the log and the title history show the
// names on screen, while wins, losses and the belt go to the two set up.
TEST_F(MatchKeysTest, AMatchWithARunInAndTheCurseCountsForTheWrestlersSetUp) {
    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);

    rng_.roll(0, 2); // the intruder: Cy Marsh or Dee Vance, the two outside the match
    rng_.roll(2, 3); // he hits both
    QTest::keyClick(match->cmdContinue, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(match->imgMiddle->key(), "builtin:blank-wrestler") << "his picture is missing";
    EXPECT_TRUE(match->imgMiddle->isVisible());
    EXPECT_NE(match->commentary().find(
                  "\r\n\r\nPat Booth: Wait a minute! Cy Marsh just charged into the ring and hit "
                  "Ace Harlan and Bo O'Brien each with the Cy Marsh Driver!\r\n\r\nCal Quinn: "
                  "What the hell is Cy Marsh doing out here?"),
              std::string::npos);
    EXPECT_EQ(match->lblHP[0]->text(), "21") << "30 HP less the finisher's 9";
    EXPECT_EQ(match->lblBD[1]->text(), "2");

    rng_.roll(CurseReplaceEveryone, CurseOutcomeCount);
    rng_.roll(1, 3); // slot 0 draws from Ace, Cy, Dee
    rng_.roll(2, 3); // slot 1 from Bo, Cy, Dee
    QTest::keyClick(match->txtComments, Qt::Key_V, Qt::ShiftModifier);
    EXPECT_TRUE(match->mmcAudio->fileName().endsWith("/sounds/voodoo.mp3"));
    EXPECT_EQ(match->imgMiddle->key(), "builtin:vexorin");
    EXPECT_EQ(match->lblWrestlerName[0]->text(), "Cy Marsh");
    EXPECT_EQ(match->lblWrestlerName[1]->text(), "Dee Vance");
    const std::string curse =
        "\r\n\r\nPat Booth: What is going on here? Vexorin is out here and it looks like he is "
        "performing some sort of voodoo curse!\r\n\r\nCal Quinn: What the hell?";
    EXPECT_EQ(match->commentary().substr(match->commentary().size() - curse.size()), curse);

    int clicks = 0;
    while (!match->winner() && clicks < 5000) {
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
        ++clicks;
    }
    frmWinner* winner = match->winner();
    ASSERT_NE(winner, nullptr) << "the match ended within " << clicks << " clicks";
    const bool slot0Won = match->state().ControlSide == 0;
    const std::string shownWinner = slot0Won ? "Cy Marsh" : "Dee Vance";
    EXPECT_EQ(winner->lblWinner[0]->text().toStdString(), shownWinner);

    // Wins and losses: the set-up wrestlers, never the ones who stood in.
    EXPECT_EQ(row(0).Wins, slot0Won ? 1 : 0);
    EXPECT_EQ(row(0).Losses, slot0Won ? 0 : 1);
    EXPECT_EQ(row(1).Wins, slot0Won ? 0 : 1);
    EXPECT_EQ(row(1).Losses, slot0Won ? 1 : 0);
    EXPECT_EQ(row(2).Wins + row(2).Losses + row(3).Wins + row(3).Losses, 0);

    const auto belt = *store::findBelt(session_.db(), folder_.singlesBeltId);
    const auto history = store::titleHistoryOfBelt(session_.db(), folder_.singlesBeltId);
    if (slot0Won) {
        EXPECT_EQ(belt.Holder1, folder_.wrestlerIds[0]);
        EXPECT_EQ(winner->lblAnnouncement->text(),
                  "Here is your winner and new Harbour Champion...");
        ASSERT_EQ(history.size(), 1u);
        EXPECT_EQ(history[0].Holder, "Cy Marsh");
    } else {
        EXPECT_EQ(belt.Holder1, folder_.wrestlerIds[1]) << "Bo, set up in slot 1, keeps it";
        EXPECT_EQ(winner->lblAnnouncement->text(),
                  "Here is your winner and still Harbour Champion...");
        EXPECT_TRUE(history.empty());
    }

    const QString log = folder_.path() + "/cursed.txt";
    dialogs_.answerNext(true);
    dialogs_.saveAsNext(log);
    QTest::mouseClick(winner->cmdBack, Qt::LeftButton);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith("Cy Marsh vs. Dee Vance\r\n"));
}

} // namespace
} // namespace slamvale
