// Tournaments: seeding, the bracket filling in round by round, and the
// champion crowned by the final as a title match crowns one.

#include "CardStore.h"
#include "ScriptedRng.h"
#include "cards/Tournament.h"

#include <gtest/gtest.h>

#include <map>

namespace slamvale {
namespace {

using cards::Bracket;
using cards::Entrant;
using cards::MatchState;
using cards::TournamentPlan;
using test::CardStore;

// Builds a singles plan from roster indexes: the size is the number chosen, each entrant's second
// id is 0, and the first two announcers are booked.
TournamentPlan specOf(const CardStore& s, const std::string& name, std::vector<int> who) {
    TournamentPlan plan;
    plan.name = name;
    plan.size = static_cast<int>(who.size());
    for (const int i : who)
        plan.entrants.push_back(Entrant{{s.wrestlerIds[static_cast<std::size_t>(i)], 0}, ""});
    plan.announcers = {s.announcerIds[0], s.announcerIds[1]};
    return plan;
}

// Writes each first-round match as "A v B". Both sides are dereferenced, so this works only on a
// round whose slots are all filled.
std::vector<std::string> firstRound(const Bracket& b) {
    std::vector<std::string> pairs;
    for (const auto& m : b.rounds.at(0))
        pairs.push_back(m.a->name + " v " + m.b->name);
    return pairs;
}

// The first argument is the round's index and the second is the number of rounds. With 4 rounds,
// index 3 is the final and index 0 is the round of 16; with 2 rounds, index 0 is already the
// semi-final.
TEST(Tournament, RoundNamesCountBackFromTheFinal) {
    EXPECT_EQ(cards::roundName(3, 4), "Final");
    EXPECT_EQ(cards::roundName(2, 4), "Semi-final");
    EXPECT_EQ(cards::roundName(1, 4), "Quarter-final");
    EXPECT_EQ(cards::roundName(0, 4), "Round of 16");
    EXPECT_EQ(cards::roundName(0, 2), "Semi-final");
}

// Seed 1 meets the last seed; the best two can meet only in the final; equal
// percentages go by name; a wrestler who never fought counts as 0 %.
TEST(Tournament, SeedingByWinningPercentagePairsTheBestWithTheWorst) {
    CardStore s;
    // Ace 9-1, Bo 1-1, Cy 3-1, Dee 0-0, Eli 2-2 (as Bo), Fay 0-5, Gus 7-3, Hal 3-1 (as Cy).
    const int records[8][2] = {{9, 1}, {1, 1}, {3, 1}, {0, 0}, {2, 2}, {0, 5}, {7, 3}, {3, 1}};
    for (int i = 0; i < 8; ++i)
        s.setRecord(i, records[i][0], records[i][1]);
    // Seeds: 1 Ace 90 %, 2 Cy 75 %, 3 Hal 75 %, 4 Gus 70 %, 5 Bo 50 %, 6 Eli 50 %,
    // 7 Dee 0 % (by name before Fay), 8 Fay 0 %.
    SeededRng unused(1);
    // The plan lists the entrants out of roster order, so the bracket's order must come from the
    // records and not from the list.
    const auto id = cards::createTournament(s.db(), specOf(s, "Spring Cup", {5, 4, 3, 2, 1, 0, 7, 6}),
                                            unused, test::kCardDay);
    const Bracket b = cards::loadBracket(s.db(), id);
    // Seeds pair 1 v 8, 4 v 5, 2 v 7 and 3 v 6, in that order. Seeds 1 and 2 sit in opposite
    // halves and can meet only in the final.
    EXPECT_EQ(firstRound(b), (std::vector<std::string>{"Ace Harlan v Fay Rook",
                                                        "Gus Pike v Bo O'Brien",
                                                        "Cy Marsh v Dee Vance",
                                                        "Hal Moor v Eli Stone"}));
    ASSERT_EQ(b.rounds.size(), 3u);
    EXPECT_EQ(b.rounds[1].size(), 2u);
    // Later rounds already exist, but their slots stay empty until the earlier matches finish.
    EXPECT_FALSE(b.rounds[1][0].a.has_value());
    EXPECT_EQ(cards::bracketLines(b),
              (std::vector<std::string>{
                  "Quarter-final 1: Ace Harlan vs. Fay Rook, to be decided",
                  "Quarter-final 2: Gus Pike vs. Bo O'Brien, to be decided",
                  "Quarter-final 3: Cy Marsh vs. Dee Vance, to be decided",
                  "Quarter-final 4: Hal Moor vs. Eli Stone, to be decided",
                  "Semi-final 1: to be decided", "Semi-final 2: to be decided",
                  "Final: to be decided"}));
    // The first round is a card of the tournament, in the bracket's order.
    const cards::Card card = cards::loadCard(s.db(), b.currentCardId);
    // A round's card is named "tournament - round".
    EXPECT_EQ(card.name, "Spring Cup - Quarter-final");
    EXPECT_EQ(card.tournamentId, id);
    ASSERT_EQ(card.matches.size(), 4u);
    EXPECT_EQ(card.matches[0].setup.MatchWrestlerId[0], s.wrestlerIds[0]);
    // Roster index 5 is Fay, the eighth seed, who meets Ace.
    EXPECT_EQ(card.matches[0].setup.MatchWrestlerId[1], s.wrestlerIds[5]);
    // A card that belongs to a tournament cannot be deleted on its own.
    EXPECT_THROW(cards::deleteCard(s.db(), card.id), cards::CardError);
}

// Random seeding: one roll per place from the back (Fisher-Yates), scripted.
TEST(Tournament, RandomSeedingTakesItsOrderFromTheRolls) {
    CardStore s;
    test::ScriptedRng rng;
    // Four entrants in the order chosen: Ace, Bo, Cy, Dee.
    rng.roll(0, 4); // place 4 <- Ace: Dee, Bo, Cy, Ace
    rng.roll(1, 3); // place 3 <- Bo:  Dee, Cy, Bo, Ace
    rng.roll(0, 2); // place 2 <- Dee: Cy, Dee, Bo, Ace
    TournamentPlan plan = specOf(s, "Lottery", {0, 1, 2, 3});
    plan.seeding = cards::Seeding::Random;
    const auto id = cards::createTournament(s.db(), plan, rng, test::kCardDay);
    // Four entrants take three rolls, because the last place left has no choice. All the scripted
    // rolls must be used up.
    EXPECT_EQ(rng.remaining(), 0u);
    // Seeds 1 Cy, 2 Dee, 3 Bo, 4 Ace: 1 v 4, 2 v 3.
    EXPECT_EQ(firstRound(cards::loadBracket(s.db(), id)),
              (std::vector<std::string>{"Cy Marsh v Ace Harlan", "Dee Vance v Bo O'Brien"}));
}

// Each case spoils one field of a valid plan. Creation must throw CardError with the exact message
// and leave no tournament and no card.
TEST(Tournament, ABadSpecIsRefusedAndNothingIsWritten) {
    CardStore s;
    SeededRng rng(1);
    struct Case {
        const char* what;
        std::function<void(TournamentPlan&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"six entrants", [](TournamentPlan& t) { t.size = 6; t.entrants.resize(6); },
         "A tournament has 4, 8 or 16 entrants."},
        {"too few chosen", [](TournamentPlan& t) { t.entrants.pop_back(); },
         "This tournament needs 4 entrants; 3 are chosen."},
        {"a wrestler twice",
         [&](TournamentPlan& t) { t.entrants[3].wrestlerIds[0] = s.wrestlerIds[0]; },
         "Ace Harlan is in the tournament twice: each wrestler can enter once."},
        {"a tag belt for singles", [&](TournamentPlan& t) { t.beltId = s.tagBeltId; },
         "A singles tournament is for a singles championship."},
        {"no name", [](TournamentPlan& t) { t.name = ""; }, "A tournament needs a name."},
        {"no announcer", [](TournamentPlan& t) { t.announcers[1] = 0; },
         "A tournament needs both announcers, and both in the database."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh plan for each case, so the spoils never add up.
        TournamentPlan plan = specOf(s, "Bad", {0, 1, 2, 3});
        c.spoil(plan);
        try {
            cards::createTournament(s.db(), plan, rng, test::kCardDay);
            // Reaching this line means the bad plan was accepted.
            ADD_FAILURE() << "made";
        } catch (const cards::CardError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_TRUE(cards::listTournaments(s.db()).empty());
        EXPECT_TRUE(cards::listCards(s.db()).empty());
    }
}

// Every round simulated: each later round holds the earlier one's winners in
// bracket order, every result is in the records once, and the winner of the
// final holds the vacant title with a history row of the day.
TEST(Tournament, AnEightManTitleTournamentFillsItsBracketAndCrownsItsWinner) {
    CardStore s;
    for (int i = 0; i < 8; ++i)
        s.setRecord(i, 8 - i, i); // seeds follow the roster order
    TournamentPlan plan = specOf(s, "Harbour Cup", {0, 1, 2, 3, 4, 5, 6, 7});
    plan.beltId = s.singlesBeltId;
    SeededRng rng(2026);
    const auto id = cards::createTournament(s.db(), plan, rng, test::kCardDay);

    // Keyed by wrestler name, it counts the wins and losses from this run's matches only.
    std::map<std::string, std::pair<int, int>> expected; // name: wins, losses this run
    Bracket b = cards::loadBracket(s.db(), id);
    EXPECT_EQ(b.beltName, "Harbour");
    for (int round = 0; round < 3; ++round) {
        ASSERT_NE(b.currentCardId, 0) << "round " << round;
        const cards::Card card = cards::loadCard(s.db(), b.currentCardId);
        // The number of matches falls 4, 2, 1 as the rounds go on.
        ASSERT_EQ(card.matches.size(), static_cast<std::size_t>(4 >> round));
        // Only the final's match carries the belt.
        EXPECT_EQ(card.matches[0].setup.MatchBeltId, round == 2 ? s.singlesBeltId : 0)
            << "only the final is for the title";
        for (std::size_t i = 0; i < card.matches.size(); ++i) {
            const auto m = cards::simulateMatch(s.db(), card, i, rng, s.place());
            ASSERT_EQ(m.state, MatchState::Done);
            ++expected[m.winners].first;
            ++expected[m.losers].second;
        }
        // Advancing records the round's results and makes the next card. A second call must return
        // the same current card, not a new one.
        const Bracket after = cards::advance(s.db(), id, s.place());
        EXPECT_EQ(cards::advance(s.db(), id, s.place()).currentCardId, after.currentCardId)
            << "advancing twice makes no second card";
        for (const auto& m : after.rounds[static_cast<std::size_t>(round)]) {
            ASSERT_GE(m.winner, 0);
            EXPECT_EQ(m.state, MatchState::Done);
            // A winner of 0 means side a won; any other value means side b.
            const std::string won = m.winner == 0 ? m.a->name : m.b->name;
            if (round + 1 < 3) {
                // Match number n feeds next-round match (n-1)/2, taking side a when n is odd. For
                // example, quarter-final 3 goes to semi-final index 1, side a, and quarter-final 4
                // to the same match, side b.
                const auto& next = after.rounds[static_cast<std::size_t>(round + 1)]
                                               [static_cast<std::size_t>((m.number - 1) / 2)];
                const auto& slot = (m.number - 1) % 2 == 0 ? next.a : next.b;
                ASSERT_TRUE(slot.has_value());
                EXPECT_EQ(slot->name, won);
            }
        }
        b = after;
    }
    // Once the final is done, no card is current.
    EXPECT_EQ(b.currentCardId, 0);
    ASSERT_TRUE(b.champion.has_value());
    const std::string champion = b.champion->name;
    // The champion won all three of his matches.
    EXPECT_EQ(expected[champion].first, 3);
    EXPECT_EQ(expected[champion].second, 0);

    for (int i = 0; i < 8; ++i) {
        const auto row = store::findWrestler(s.db(), s.wrestlerIds[i]);
        const auto got = expected[row->WrestlerName];
        // Each stored record is the record set before the run plus this run's tallies.
        EXPECT_EQ(row->Wins, 8 - i + got.first) << row->WrestlerName;
        EXPECT_EQ(row->Losses, i + got.second) << row->WrestlerName;
    }
    const auto belt = store::findBelt(s.db(), s.singlesBeltId);
    EXPECT_EQ(store::findWrestler(s.db(), belt->Holder1)->WrestlerName, champion);
    // The title was vacant, so the final makes exactly one history row, dated on the card day.
    const auto history = store::titleHistoryOfBelt(s.db(), s.singlesBeltId);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Holder, champion);
    EXPECT_EQ(history[0].Date, test::kCardDay);

    const auto lines = cards::bracketLines(b);
    // Seven match lines plus the winner line; lines[6] is the final.
    ASSERT_EQ(lines.size(), 8u);
    const auto& final = b.rounds[2][0];
    const std::string loser = final.winner == 0 ? final.b->name : final.a->name;
    // The final's line names the win method as "pin-fall", "submission" or "knock-out".
    EXPECT_EQ(lines[6], "Final: " + champion + " beat " + loser + " by " +
                            std::string(final.method == WinMethod::PinFall      ? "pin-fall"
                                        : final.method == WinMethod::Submission ? "submission"
                                                                                : "knock-out"));
    EXPECT_EQ(lines[7], "Winner and Harbour Champion: " + champion);
    EXPECT_EQ(lines[0].rfind("Quarter-final 1: ", 0), 0u);

    const std::string page = cards::bracketHtml(b);
    EXPECT_NE(page.find("Harbour Cup"), std::string::npos);
    EXPECT_NE(page.find(champion), std::string::npos);
    // The page must stand alone, pulling in no outside resource.
    for (const char* outside : {"http:", "https:", "src=", "<link", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;

    const auto list = cards::listTournaments(s.db());
    ASSERT_EQ(list.size(), 1u);
    // 4 + 2 + 1 = 7 matches, all done, over three cards, one for each round.
    EXPECT_EQ(list[0].done, 7);
    EXPECT_EQ(list[0].matches, 7);
    EXPECT_EQ(list[0].currentCardId, 0);
    EXPECT_EQ(cards::listCards(s.db()).size(), 3u);

    // Deleting it takes its cards; what its matches wrote stays.
    cards::deleteTournament(s.db(), id);
    EXPECT_TRUE(cards::listTournaments(s.db()).empty());
    EXPECT_TRUE(cards::listCards(s.db()).empty());
    EXPECT_EQ(store::titleHistoryOfBelt(s.db(), s.singlesBeltId).size(), 1u);
}

// A tag-team tournament pairs teams of two, each team on one side of the ring.
TEST(Tournament, ATagTeamTournamentPutsEachTeamOnOneSide) {
    CardStore s;
    TournamentPlan plan;
    plan.name = "Pairs";
    plan.size = 4;
    plan.tag = true;
    // Four teams, each made of two roster neighbours: Ace & Bo, Cy & Dee, Eli & Fay, Gus & Hal.
    for (int t = 0; t < 4; ++t)
        plan.entrants.push_back(Entrant{{s.wrestlerIds[static_cast<std::size_t>(2 * t)],
                                         s.wrestlerIds[static_cast<std::size_t>(2 * t + 1)]},
                                        ""});
    plan.announcers = {s.announcerIds[0], s.announcerIds[1]};
    plan.beltId = s.tagBeltId;
    SeededRng rng(4);
    const auto id = cards::createTournament(s.db(), plan, rng, test::kCardDay);
    Bracket b = cards::loadBracket(s.db(), id);
    // The first team meets the fourth, and the second meets the third.
    EXPECT_EQ(firstRound(b), (std::vector<std::string>{"Ace Harlan & Bo O'Brien v Gus Pike & Hal Moor",
                                                        "Cy Marsh & Dee Vance v Eli Stone & Fay Rook"}));
    const cards::Card card = cards::loadCard(s.db(), b.currentCardId);
    EXPECT_TRUE(card.matches[0].setup.isTag());
    // Slots 0 and 2 are side 0 and slots 1 and 3 are side 1, so the order is Ace, Gus, Bo, Hal.
    EXPECT_EQ(card.matches[0].setup.MatchWrestlerId,
              (std::array<std::int16_t, 4>{s.wrestlerIds[0], s.wrestlerIds[6], s.wrestlerIds[1],
                                           s.wrestlerIds[7]}));
    // Four teams need two rounds: the semi-finals, then the final.
    for (int round = 0; round < 2; ++round) {
        const cards::Card c = cards::loadCard(s.db(), b.currentCardId);
        for (std::size_t i = 0; i < c.matches.size(); ++i)
            ASSERT_EQ(cards::simulateMatch(s.db(), c, i, rng, s.place()).state, MatchState::Done);
        b = cards::advance(s.db(), id, s.place());
    }
    ASSERT_TRUE(b.champion.has_value());
    const auto belt = store::findBelt(s.db(), s.tagBeltId);
    // Both holders of the tag belt, joined with " & ", must match the champion's name.
    const std::string holders = store::findWrestler(s.db(), belt->Holder1)->WrestlerName + " & " +
                                store::findWrestler(s.db(), belt->Holder2)->WrestlerName;
    EXPECT_EQ(holders, b.champion->name);
}

// A wrestler deleted mid-tournament: his match cannot run, his opponent goes
// through, and the tournament goes on.
TEST(Tournament, AnEntrantDeletedMidwayLetsHisOpponentThrough) {
    CardStore s;
    SeededRng rng(8);
    const auto id = cards::createTournament(s.db(), specOf(s, "Thin Field", {0, 1, 2, 3}), rng,
                                            test::kCardDay);
    Bracket b = cards::loadBracket(s.db(), id);
    const cards::Card card = cards::loadCard(s.db(), b.currentCardId);
    // Slot 1 is side b of the first match.
    const std::int16_t gone = card.matches[0].setup.MatchWrestlerId[1];
    const std::string goneName = store::findWrestler(s.db(), gone)->WrestlerName;
    // The wrestler is deleted after the card is made but before its matches run.
    store::deleteWrestler(s.db(), gone);
    for (std::size_t i = 0; i < 2; ++i)
        cards::simulateMatch(s.db(), card, i, rng, s.place());
    b = cards::advance(s.db(), id, s.place());
    // The match that cannot run still counts: side a is set as the winner and fills the first
    // semi-final slot.
    EXPECT_EQ(b.rounds[0][0].state, MatchState::CannotRun);
    EXPECT_EQ(b.rounds[0][0].winner, 0);
    EXPECT_EQ(b.rounds[1][0].a->name, b.rounds[0][0].a->name);
    // With 4 entrants the first round is the semi-final. Its line names who went through, who was
    // missing, and the reason the match could not start.
    EXPECT_EQ(cards::bracketLines(b)[0],
              "Semi-final 1: " + b.rounds[0][0].a->name + " goes through: the match with " +
                  goneName + " could not run. The wrestler with ID " + std::to_string(gone) +
                  " no longer exists, so the match cannot start.");
    // The match that could not run does not stop the tournament; a card for the final is still
    // made.
    EXPECT_NE(b.currentCardId, card.id) << "the final's card is made";
}

} // namespace
} // namespace slamvale
