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

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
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
        session_.setupNumber = session_.recorder.openSetup(); // as the set-up screen does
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

// Each picture wears the medal of the style its wrestler has in the match:
// the four of a tag-team match, and the two of side 0 after a forced tag.
TEST_F(MatchKeysTest, EveryPictureWearsTheMedalOfItsWrestlersStyle) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    const auto medals = [match] {
        std::vector<QString> names;
        for (const ui::PictureBox* box : match->imgWrestler)
            names.push_back(box->medal().name());
        return names;
    };
    // Ace is Aerial, Bo Balanced, Cy Brawler and Dee Power; Cy and Dee wait outside.
    EXPECT_EQ(medals(), (std::vector<QString>{"medal-aerial", "medal-balanced", "medal-brawler",
                                              "medal-power"}));
    QTest::keyClick(match->cmdContinue, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(medals(), (std::vector<QString>{"medal-brawler", "medal-balanced", "medal-aerial",
                                              "medal-power"}));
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

// Shift and a digit key of the top row, as a real keyboard reports it: the
// symbol the layout puts on the key, and the key's X keycode (10 to 13 for 1
// to 4 on every layout). The key counts, never the symbol.
TEST_F(MatchKeysTest, ShiftAndATopRowDigitKeyReplacesAWrestlerOnEveryLayout) {
    frmMatch* match = start(true);
    ASSERT_NE(match, nullptr);
    struct Case {
        const char* what;
        int key;
        quint32 keycode;
        const char* text;
        int slot; // -1: nobody is replaced
    };
    const Case cases[] = {
        {"US Shift+1", Qt::Key_Exclam, 10, "!", 0},
        {"UK Shift+2", Qt::Key_QuoteDbl, 11, "\"", 1},
        {"Swiss Shift+1", Qt::Key_Plus, 10, "+", 0},
        {"German Shift+3", Qt::Key_section, 12, "\u00a7", 2},
        {"Spanish Shift+3", Qt::Key_periodcentered, 12, "\u00b7", 2},
        {"Russian Shift+3", 0x2116, 12, "\u2116", 2},
        {"Swedish Shift+4", Qt::Key_currency, 13, "\u00a4", 3},
        {"French Shift+1", Qt::Key_1, 10, "1", 0},
        {"French Shift+4", Qt::Key_4, 13, "4", 3},
        {"US Shift+' (a double quote, not the 2 key)", Qt::Key_QuoteDbl, 48, "\"", -1},
        {"UK Shift+# (the key beside Enter)", Qt::Key_AsciiTilde, 51, "~", -1},
        {"US Shift+5", Qt::Key_Percent, 14, "%", -1},
        {"US Shift+0", Qt::Key_ParenRight, 19, ")", -1},
        {"Shift and the keypad's 1", Qt::Key_End, 87, "", -1},
        {"a program's Shift+2 without a keycode", Qt::Key_2, 0, "2", 1},
        {"a program's Shift+@ without a keycode", Qt::Key_At, 0, "@", -1},
    };
    for (const Case& c : cases) {
        MatchState& st = match->mutableState();
        for (int slot = 0; slot < 4; ++slot)
            st.Setup.MatchWrestlerName[slot] = "Somebody Else";
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, c.key, Qt::ShiftModifier, c.keycode, 0, 0,
                          QString::fromUtf8(c.text));
            QApplication::sendEvent(match->cmdContinue, &key);
        }
        // The roster holds just the four of the match: a slot can only draw
        // back the wrestler set up in it.
        for (int slot = 0; slot < 4; ++slot)
            EXPECT_EQ(st.nameOf(slot), slot == c.slot ? row(slot).WrestlerName : "Somebody Else")
                << c.what << ", slot " << slot;
    }
}

// After a tag-team set-up, a singles set-up record still names the earlier
// partners, Cy and Dee. With nobody else in the roster, Shift+1 and Shift+2
// can only bring back the slot's own wrestler, and nobody can run in.
TEST_F(MatchKeysTest, PartnersOfAnEarlierTagMatchNeverComeIntoASinglesMatch) {
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    for (const auto& [key, slot] : {std::pair{Qt::Key_1, 0}, std::pair{Qt::Key_2, 1}}) {
        match->mutableState().Setup.MatchWrestlerName[slot] = "Somebody Else";
        rng_.roll(2, 3); // among three (the slot's own, Cy, Dee) this would be Dee
        QTest::keyClick(match->cmdContinue, key, Qt::ShiftModifier);
        EXPECT_EQ(match->lblWrestlerName[slot]->text().toStdString(), row(slot).WrestlerName);
        EXPECT_TRUE(rng_.script.empty());
    }
    ASSERT_TRUE(match->mmcAudio->fileName().endsWith("/sounds/shift.mp3"));
    const std::string log = match->commentary();
    QTest::keyClick(match->cmdContinue, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(match->commentary(), log) << "nobody may run in";
    EXPECT_FALSE(match->imgMiddle->isVisible());
    EXPECT_TRUE(match->mmcAudio->fileName().endsWith("/sounds/shift.mp3")) << "no sound";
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

// A picture file that is there but is no picture ends the run-in before
// anything of it shows: the middle keeps the curse's picture, nobody is hit,
// nothing is said and no sound plays.
TEST_F(MatchKeysTest, AnIntruderWhosePictureCannotBeReadNeverRunsIn) {
    folder_.addWrestler(session_.db(), "Eve Lang");
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    rng_.roll(CurseEveryoneAtSixty, CurseOutcomeCount);
    QTest::keyClick(match->cmdContinue, Qt::Key_V, Qt::ShiftModifier);
    ASSERT_EQ(match->imgMiddle->key(), "builtin:vexorin");

    ASSERT_TRUE(QDir(folder_.path()).mkpath("wrestlers"));
    QFile damaged(folder_.path() + "/wrestlers/missing-picture.jpg"); // every wrestler's picture
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a picture at all");
    damaged.close();
    const std::string log = match->commentary();
    rng_.roll(0, 1); // Eve, the one outside the match
    rng_.roll(2, 3); // would hit both
    QTest::keyClick(match->cmdContinue, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(match->imgMiddle->key(), "builtin:vexorin");
    EXPECT_TRUE(match->imgMiddle->isVisible());
    EXPECT_EQ(match->commentary(), log);
    EXPECT_EQ(match->lblHP[0]->text(), "60");
    EXPECT_EQ(match->lblHP[1]->text(), "60");
    EXPECT_TRUE(match->mmcAudio->fileName().endsWith("/sounds/voodoo.mp3"));
    EXPECT_EQ(rng_.script.size(), 1u) << "no victim was drawn";

    // The same intruder with his picture gone runs in over the blank picture.
    ASSERT_TRUE(QFile::remove(damaged.fileName()));
    rng_.script.clear();
    rng_.roll(0, 1);
    rng_.roll(VictimSide0, 3);
    QTest::keyClick(match->cmdContinue, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(match->imgMiddle->key(), "builtin:blank-wrestler");
    EXPECT_EQ(match->lblHP[0]->text(), "51");
}

// Shift+2 puts the one wrestler outside the match into slot 1: nobody is left
// to run in, and Shift+I does nothing at all (before, he ran in on himself).
TEST_F(MatchKeysTest, AWrestlerPutInASlotNeverRunsInOnHimself) {
    folder_.addWrestler(session_.db(), "Eve Lang");
    frmMatch* match = start(false);
    ASSERT_NE(match, nullptr);
    rng_.roll(1, 2); // Bo (his own) or Eve: Eve
    QTest::keyClick(match->cmdContinue, Qt::Key_2, Qt::ShiftModifier);
    ASSERT_EQ(match->lblWrestlerName[1]->text(), "Eve Lang");
    const std::string log = match->commentary();
    rng_.roll(0, 1); // what the old draw took: Eve
    rng_.roll(VictimSide1, 3);
    QTest::keyClick(match->cmdContinue, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(match->commentary(), log) << "no run-in";
    EXPECT_FALSE(match->imgMiddle->isVisible());
    EXPECT_EQ(match->state().IntruderName, "");
    EXPECT_EQ(rng_.script.size(), 2u) << "nobody was drawn";
}

// The curse's Vexorin fights under slot 0's set-up: the decision, the log and
// the title history name him, the record and the belt go to Ace.
TEST_F(MatchKeysTest, VexorinsWinCountsForTheWrestlerSetUpInHisSlot) {
    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->imgWrestler[0]->medal().name(), "medal-aerial") << "Ace's style";
    rng_.roll(CurseVexorinInSlot0, CurseOutcomeCount);
    QTest::keyClick(match->cmdBack, Qt::Key_V, Qt::ShiftModifier);
    EXPECT_EQ(match->lblWrestlerName[0]->text(), "Vexorin");
    EXPECT_EQ(match->imgWrestler[0]->key(), "builtin:vexorin") << "vexorin.jpg does not exist";
    EXPECT_EQ(match->imgWrestler[0]->medal().name(), "medal-balanced") << "Vexorin's style";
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
    EXPECT_EQ(winner->imgWrestler[0]->medal().name(), "medal-balanced");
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
// The set-up still names Cy and Dee, partners of an earlier tag-team set-up:
// neither may come in.
TEST_F(MatchKeysTest, AMatchWithARunInAndTheCurseCountsForTheWrestlersSetUp) {
    folder_.addWrestler(session_.db(), "Eve Lang");
    folder_.addWrestler(session_.db(), "Fox Reyes");
    frmMatch* match = start(false, folder_.singlesBeltId, "Bo O'Brien");
    ASSERT_NE(match, nullptr);

    rng_.roll(0, 2); // the intruder: Eve Lang or Fox Reyes, the two outside any set-up
    rng_.roll(2, 3); // he hits both
    QTest::keyClick(match->cmdContinue, Qt::Key_I, Qt::ShiftModifier);
    EXPECT_EQ(match->imgMiddle->key(), "builtin:blank-wrestler") << "his picture is missing";
    EXPECT_TRUE(match->imgMiddle->isVisible());
    EXPECT_NE(match->commentary().find(
                  "\r\n\r\nPat Booth: Wait a minute! Eve Lang just charged into the ring and hit "
                  "Ace Harlan and Bo O'Brien each with the Eve Lang Driver!\r\n\r\nCal Quinn: "
                  "What the hell is Eve Lang doing out here?"),
              std::string::npos);
    EXPECT_EQ(match->lblHP[0]->text(), "21") << "30 HP less the finisher's 9";
    EXPECT_EQ(match->lblBD[1]->text(), "2");

    rng_.roll(CurseReplaceEveryone, CurseOutcomeCount);
    rng_.roll(1, 3); // slot 0 draws from Ace, Eve, Fox
    rng_.roll(2, 3); // slot 1 from Bo, Eve, Fox
    QTest::keyClick(match->txtComments, Qt::Key_V, Qt::ShiftModifier);
    EXPECT_TRUE(match->mmcAudio->fileName().endsWith("/sounds/voodoo.mp3"));
    EXPECT_EQ(match->imgMiddle->key(), "builtin:vexorin");
    EXPECT_EQ(match->lblWrestlerName[0]->text(), "Eve Lang");
    EXPECT_EQ(match->lblWrestlerName[1]->text(), "Fox Reyes");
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
    const std::string shownWinner = slot0Won ? "Eve Lang" : "Fox Reyes";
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
        EXPECT_EQ(history[0].Holder, "Eve Lang");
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
    EXPECT_TRUE(file.readLine().startsWith("Eve Lang vs. Fox Reyes\r\n"));
}

} // namespace
} // namespace slamvale
