// A match of a card played on the match screen, "Continue" clicked to the
// end, and the same match simulated with the same rolls: the two write the
// same rows and the same log. A simulated match is a played match that
// nobody watched.

#include "CardStore.h"
#include "ScriptedRng.h"
#include "Windows.h"
#include "app/GameScreens.h"
#include "cards/Cards.h"
#include "screens/match/frmMatch.h"
#include "screens/match/frmWinner.h"
#include "session/Session.h"
#include "ui/Dialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using test::CardStore;

// Everything a match played on screen produced: its recorded card row, its commentary and every
// draw in order, for replay.
struct Played {
    cards::CardMatch match;
    std::string commentary;
    std::vector<double> draws;
};

// Any text other than the two named methods is read as a pin-fall.
WinMethod methodShown(const QString& text) {
    if (text == "Submission")
        return WinMethod::Submission;
    if (text == "Knock-Out")
        return WinMethod::KnockOut;
    return WinMethod::PinFall;
}

// Plays match 0 of the card on the real match screen, as the player does.
Played playOnScreen(CardStore& s, const cards::Card& card, std::uint64_t seed) {
    Played played;
    ui::ScriptedDialogs dialogs;
    Session session(QString::fromStdString(s.folder.path().string()), dialogs);
    // Replaced with a no-op, so a request to end does nothing here.
    session.endProgram = [] {};
    std::chrono::steady_clock::time_point now{};
    // Each read moves the clock on by exactly one second, so the times the screen measures are
    // fixed from run to run.
    session.clock = [&now] { return now += std::chrono::seconds(1); };
    SeededRng seeded(seed);
    // Wrapping the seeded generator keeps every draw the screen makes.
    test::RecordingRng rng(seeded);
    session.rng = &rng;
    registerGameScreens(session);
    // The fixture's connection is dropped, so the session's own connection is the only one open
    // while the match is played.
    s.close();
    session.DbConnection.emplace(store::Database::open(s.dataFile(), CardStore::password()));

    session.setup = cards::setupToRun(session.db(), card.matches[0]);
    session.rules = card.matches[0].rules;
    session.setupNumber = 0; // no set-up screen opened it: the card records the result
    // Read before the screen opens; passed as rosterRead, it lets recordPlayedMatch refuse if the
    // store changed meanwhile, as the second test shows.
    const std::uint64_t rosterRead = session.db().generation();
    auto* match = qobject_cast<frmMatch*>(openMatchScreen(session));
    EXPECT_NE(match, nullptr) << dialogs.notices().join("|").toStdString();
    if (!match)
        return played;
    match->show();
    int clicks = 0;
    // Capped at 20000 clicks, so a match that never ends fails the test instead of hanging it.
    while (!match->winner() && clicks < 20000) {
        QTest::mouseClick(match->cmdContinue, Qt::LeftButton);
        ++clicks;
    }
    EXPECT_NE(match->winner(), nullptr) << "decided within " << clicks << " clicks";
    if (!match->winner())
        return played;
    const MatchResult result =
        matchResult(match->state(), methodShown(match->winner()->lblMethod->text()));
    played.commentary = match->commentary();
    played.match = cards::recordPlayedMatch(session.db(), card, 0, result, played.commentary,
                                            s.place(), rosterRead);
    played.draws = rng.draws;
    // With windows closed and the connection reset, played.db() later reopens the file to read
    // what was written.
    test::closeAllWindows();
    session.DbConnection.reset();
    return played;
}

// The comparable card-row fields as text; the simulated flag is left out because it differs
// between the two runs.
std::vector<std::string> cardRow(const cards::CardMatch& m) {
    return {std::to_string(static_cast<int>(m.state)), std::to_string(m.winnerSide), m.winners,
            m.losers, std::to_string(static_cast<int>(m.method)), m.length, m.titleChange,
            m.logFile, m.problem};
}

TEST(PlayedAndSimulated, WithTheSameRollsWriteTheSameRowsAndTheSameLog) {
    struct Case {
        const char* what;
        bool tag;
        std::uint64_t seed;
    };
    for (const Case& c : {Case{"singles title match", false, 1216}, Case{"tag-team title match", true, 77}}) {
        SCOPED_TRACE(c.what);
        // Two stores built the same way, one for the match played on screen and one for the same
        // match simulated.
        CardStore played;
        CardStore simulated;
        cards::Card cards[2];
        int k = 0;
        for (CardStore* s : {&played, &simulated}) {
            // Champions who are in the match, so the opening names them.
            auto belt = *store::findBelt(s->db(), c.tag ? s->tagBeltId : s->singlesBeltId);
            // The champions are Bo O'Brien, or Bo O'Brien and Dee Vance. Both sit on the side
            // opposite wrestler 0, since tagTeam puts slots 0 and 2 against 1 and 3.
            belt.Holder1 = s->wrestlerIds[1];
            belt.Holder2 = c.tag ? s->wrestlerIds[3] : 0;
            store::updateBelt(s->db(), belt);
            // Only match 0 is run; the second singles match gives the card more than one match.
            cards[k++] = s->saved("Harbour Night", {c.tag ? s->tagTeam({0, 1, 2, 3}, belt.ID)
                                                           : s->singles(0, 1, belt.ID),
                                                     s->singles(4, 5)});
        }

        const Played onScreen = playOnScreen(played, cards[0], c.seed);
        ASSERT_EQ(onScreen.match.state, cards::MatchState::Done);
        EXPECT_FALSE(onScreen.match.simulated);

        // Replays the recorded draws; remaining() at 0 shows the simulation used exactly as many
        // rolls.
        test::ScriptedRng rolls(onScreen.draws);
        const cards::CardMatch headless =
            cards::simulateMatch(simulated.db(), cards[1], 0, rolls, simulated.place());
        EXPECT_EQ(rolls.remaining(), 0u) << "every roll of the played match, and no more";
        EXPECT_TRUE(headless.simulated);

        EXPECT_EQ(cardRow(headless), cardRow(onScreen.match));
        EXPECT_EQ(simulated.matchRows(), played.matchRows());
        EXPECT_EQ(cardRow(cards::loadCard(simulated.db(), cards[1].id).matches[0]),
                  cardRow(cards::loadCard(played.db(), cards[0].id).matches[0]));
        EXPECT_EQ(onScreen.match.logFile, "Harbour Night - Match 1.txt");
        const std::string log = test::fileBytes(played.logs() / onScreen.match.logFile);
        EXPECT_EQ(test::fileBytes(simulated.logs() / headless.logFile), log);
        const std::string header = c.tag ? "Ace Harlan & Cy Marsh vs. Bo O'Brien & Dee Vance"
                                         : "Ace Harlan vs. Bo O'Brien";
        // The log is the header, the card's day, a blank line, then the commentary and a final
        // CRLF.
        EXPECT_EQ(log, header + "\r\n2026-12-17\r\n\r\n" + onScreen.commentary + "\r\n");
        EXPECT_NE(onScreen.commentary.find(c.tag ? "Bo O'Brien & Dee Vance" : "Bo O'Brien"),
                  std::string::npos);
    }
}

// The roster changed by another program while the match was played: its
// wrestlers' IDs may name others now, so nothing is written, card included.
TEST(PlayedAndSimulated, APlayedMatchIsNotRecordedOverAnOutsideChange) {
    CardStore s;
    const cards::Card card = s.saved("Guarded", {s.singles(0, 1)});
    const std::uint64_t read = s.db().generation();
    s.db().setChangeWatcher([](store::Database::ChangeSeen) {});
    {
        // This second connection lives only inside the block, so it is gone before the record
        // attempt.
        auto other = store::Database::open(s.dataFile(), CardStore::password());
        // Only HP changes, not any record or belt, yet the whole write is still refused.
        other.execute("UPDATE Wrestlers SET HP = HP + 1");
    }
    // The snapshot is taken after the outside change, so the later comparison shows the record
    // attempt wrote nothing.
    const auto rows = s.matchRows();
    MatchResult result;
    result.WinnerSlot = 0;
    result.LoserSlot = 1;
    // A hand-built result in which slot 0, Ace Harlan, beats slot 1.
    result.WinnerId = s.wrestlerIds[0];
    result.LoserId = s.wrestlerIds[1];
    result.WinnerName = "Ace Harlan";
    result.MatchLength = "3:00";
    try {
        cards::recordPlayedMatch(s.db(), card, 0, result, "text", s.place(), read);
        ADD_FAILURE() << "recorded";
    } catch (const store::StoreError& error) {
        EXPECT_EQ(error.kind(), store::StoreErrorKind::ChangedElsewhere);
    }
    s.db().changeHandled();
    EXPECT_EQ(s.matchRows(), rows);
    // The card match is still Waiting and no log was made, so nothing of the refused match is
    // kept.
    EXPECT_EQ(cards::loadCard(s.db(), card.id).matches[0].state, cards::MatchState::Waiting);
    EXPECT_FALSE(std::filesystem::exists(s.logs() / "Guarded - Match 1.txt"));
}

} // namespace
} // namespace slamvale
