// Cards in the store: kept, listed, run match by match, resumed after the
// store is closed, and a match that can no longer run passed over.

#include "CardStore.h"
#include "cards/Cards.h"
#include "store/StoreError.h"

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using cards::Card;
using cards::CardError;
using cards::MatchState;
using test::CardStore;

// Counts rows with plain SQL rather than through the cards API, so the test sees exactly what the
// table holds.
std::int64_t countRows(store::Database& db, const std::string& table) {
    store::Statement query(db, "SELECT count(*) FROM " + table);
    query.step();
    return query.integer(0);
}

TEST(Cards, AreKeptListedByFoldedNameAndReadBackAsSaved) {
    CardStore s;
    Card zed = s.saved("zed night", {s.singles(0, 1)});
    Card alpha = s.saved("Älpha Show", {s.singles(2, 3, s.singlesBeltId), s.tagTeam({0, 1, 2, 3})});
    Card beta = s.saved("beta", {s.singles(4, 5)});
    ASSERT_NE(alpha.id, 0);
    ASSERT_NE(alpha.matches[1].id, 0);

    // Each list entry carries the card's match count and done count instead of the matches
    // themselves.
    const auto list = cards::listCards(s.db());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "beta");
    EXPECT_EQ(list[1].name, "zed night");
    EXPECT_EQ(list[2].name, "Älpha Show"); // folded, not accent-stripped: after z
    EXPECT_EQ(list[2].matches, 2);
    EXPECT_EQ(list[2].done, 0);

    // Reopening proves that loadCard reads from the file and not from memory held by the earlier
    // connection.
    s.close();
    const Card back = cards::loadCard(s.db(), alpha.id);
    EXPECT_EQ(back.name, "Älpha Show");
    EXPECT_EQ(back.created, test::kCardDay);
    ASSERT_EQ(back.matches.size(), 2u);
    EXPECT_EQ(back.matches[0].setup.MatchWrestlerId, alpha.matches[0].setup.MatchWrestlerId);
    EXPECT_EQ(back.matches[0].setup.MatchBeltId, s.singlesBeltId);
    EXPECT_TRUE(back.matches[1].setup.isTag());
    EXPECT_EQ(back.matches[1].setup.MatchWrestlerId, alpha.matches[1].setup.MatchWrestlerId);
    EXPECT_EQ(back.matches[1].setup.MatchAnnouncerId, alpha.matches[1].setup.MatchAnnouncerId);
    EXPECT_EQ(back.nextMatch(), 0u);

    // Reordered and one match removed: the store follows.
    Card edited = back;
    // After the swap the tag match comes first, so pop_back removes the singles title match.
    std::swap(edited.matches[0], edited.matches[1]);
    edited.matches.pop_back();
    edited.name = "Alpha Show";
    cards::saveCard(s.db(), edited);
    const Card again = cards::loadCard(s.db(), alpha.id);
    EXPECT_EQ(again.name, "Alpha Show");
    ASSERT_EQ(again.matches.size(), 1u);
    EXPECT_TRUE(again.matches[0].setup.isTag());
    // Three rows remain: one each for zed night, the edited card and beta. This shows the removed
    // match's row was deleted, not left behind.
    EXPECT_EQ(countRows(s.db(), "CardMatches"), 3);

    cards::deleteCard(s.db(), zed.id);
    EXPECT_EQ(cards::listCards(s.db()).size(), 2u);
    // Deleting zed night removes its match row with it, leaving the two cards' two rows.
    EXPECT_EQ(countRows(s.db(), "CardMatches"), 2);
    // A deleted card raises StoreError on load, not CardError.
    EXPECT_THROW(cards::loadCard(s.db(), zed.id), store::StoreError);
    (void)beta;
}

TEST(Cards, ABadCardIsRefusedWithAMessageAndNothingIsWritten) {
    CardStore s;
    s.saved("Harbour Night", {s.singles(0, 1)});
    struct Case {
        const char* what;
        std::string name;
        std::size_t matches;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no name", "   ", 1, "A card needs a name."},
        {"51 characters", std::string(50, 'x') + "\xc3\xa9", 1,
         "A card's name can be at most 50 characters long."},
        {"a line break", "Two\nLines", 1,
         "A card's name cannot hold a line break or a control character."},
        {"a name taken, in other letter case", "HARBOUR NIGHT", 1,
         "There is already a card named HARBOUR NIGHT."},
        {"no match", "Empty", 0, "A card needs at least one match."},
        {"13 matches", "Long Night", 13, "A card holds at most 12 matches."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Card card;
        card.name = c.name;
        // The same singles match is repeated c.matches times, so 0 gives an empty card and 13 is
        // one over the limit.
        card.matches.assign(c.matches, s.singles(2, 3));
        try {
            cards::saveCard(s.db(), card);
            ADD_FAILURE() << "saved";
        } catch (const CardError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The card is refused before any id is assigned.
        EXPECT_EQ(card.id, 0);
        // The counts stay at the one card saved above, so a refused save writes no partial rows.
        EXPECT_EQ(countRows(s.db(), "Cards"), 1);
        EXPECT_EQ(countRows(s.db(), "CardMatches"), 1);
    }
    // Fifty characters, one of them two bytes long, is a name that fits.
    Card fits;
    // Forty-nine letters plus the two-byte character make 50 characters in 51 bytes. The save
    // succeeds, which shows the limit counts characters, not bytes.
    fits.name = std::string(49, 'x') + "\xc3\xa9";
    fits.matches = {s.singles(2, 3)};
    EXPECT_NO_THROW(cards::saveCard(s.db(), fits));
}

TEST(Cards, ACardLeftAfterItsSecondMatchResumesAtItsThirdAfterReopening) {
    CardStore s;
    Card card = s.saved("Three Bouts", {s.singles(0, 1), s.singles(2, 3), s.singles(4, 5)});
    // The one generator carries on from the first match into the second.
    SeededRng rng(77);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto done = cards::simulateMatch(s.db(), card, i, rng, s.place());
        EXPECT_EQ(done.state, MatchState::Done);
    }
    s.close(); // the player quits

    Card resumed = cards::loadCard(s.db(), card.id);
    ASSERT_EQ(resumed.nextMatch(), 2u);
    EXPECT_EQ(resumed.matches[0].state, MatchState::Done);
    EXPECT_EQ(resumed.matches[1].state, MatchState::Done);
    // Whether a match was simulated is stored and read back.
    EXPECT_TRUE(resumed.matches[1].simulated);
    EXPECT_EQ(resumed.matches[2].state, MatchState::Waiting);
    const auto list = cards::listCards(s.db());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].done, 2);

    // Running a match that already ran again changes nothing.
    const auto rowsBefore = s.matchRows();
    SeededRng other(5);
    // Running match 1 again with a different seed returns the stored result: the winners match the
    // reloaded card and no row changes.
    const auto again = cards::simulateMatch(s.db(), card, 1, other, s.place());
    EXPECT_EQ(again.winners, resumed.matches[1].winners);
    EXPECT_EQ(s.matchRows(), rowsBefore);

    // The freshly loaded card and the same generator are used, so the run continues where it
    // stopped.
    const auto third = cards::simulateMatch(s.db(), resumed, 2, rng, s.place());
    EXPECT_EQ(third.state, MatchState::Done);
    resumed = cards::loadCard(s.db(), card.id);
    EXPECT_EQ(resumed.nextMatch(), 3u);

    // Six wrestlers, three matches: three wins and three losses in all, and
    // every winner is one of his match's two.
    int wins = 0;
    int losses = 0;
    for (const auto& w : store::listWrestlers(s.db())) {
        wins += w.Wins;
        losses += w.Losses;
    }
    EXPECT_EQ(wins, 3);
    EXPECT_EQ(losses, 3);
    // Match i pairs kNames[2i] with kNames[2i+1], because the card was built from singles(0,1),
    // (2,3) and (4,5).
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& m = resumed.matches[i];
        const std::string a = CardStore::kNames[2 * i];
        const std::string b = CardStore::kNames[2 * i + 1];
        EXPECT_TRUE((m.winners == a && m.losers == b) || (m.winners == b && m.losers == a))
            << m.winners << " / " << m.losers;
        // Log names follow the pattern card name, " - Match ", the 1-based match number, then
        // ".txt".
        EXPECT_EQ(m.logFile, "Three Bouts - Match " + std::to_string(i + 1) + ".txt");
        EXPECT_TRUE(std::filesystem::is_regular_file(s.logs() / m.logFile));
    }
}

// A wrestler deleted, or the belt at stake removed, after the card was made.
TEST(Cards, AMatchWhoseRowIsGoneCannotRunAndTheOthersRun) {
    // The same card is run twice, once with each kind of missing row.
    for (const bool deleteBelt : {false, true}) {
        SCOPED_TRACE(deleteBelt ? "belt removed" : "wrestler deleted");
        CardStore s;
        // Only the middle match stakes the belt and uses wrestler 3, so either deletion affects
        // match index 1 alone.
        Card card = s.saved("Gaps", {s.singles(0, 1), s.singles(2, 3, s.singlesBeltId),
                                     s.singles(4, 5)});
        std::string problem;
        if (deleteBelt) {
            store::deleteBelt(s.db(), s.singlesBeltId);
            problem = "The championship with ID " + std::to_string(s.singlesBeltId) +
                      " no longer exists, so the match cannot start.";
        } else {
            store::deleteWrestler(s.db(), s.wrestlerIds[3]);
            problem = "The wrestler with ID " + std::to_string(s.wrestlerIds[3]) +
                      " no longer exists, so the match cannot start.";
        }
        SeededRng rng(3);
        std::vector<cards::CardMatch> ran;
        for (std::size_t i = 0; i < 3; ++i)
            ran.push_back(cards::simulateMatch(s.db(), card, i, rng, s.place()));
        EXPECT_EQ(ran[0].state, MatchState::Done);
        EXPECT_EQ(ran[1].state, MatchState::CannotRun);
        EXPECT_EQ(ran[1].problem, problem);
        // Given a match number, resultLine adds the prefix "Match 2 cannot run: " before the
        // problem text.
        EXPECT_EQ(cards::resultLine(ran[1], 2), "Match 2 cannot run: " + problem);
        EXPECT_EQ(ran[2].state, MatchState::Done);

        const Card back = cards::loadCard(s.db(), card.id);
        EXPECT_EQ(back.matches[1].state, MatchState::CannotRun);
        EXPECT_EQ(back.matches[1].problem, problem);
        // A match that cannot run still counts as passed, so the card moves on to 3 rather than
        // stopping at it.
        EXPECT_EQ(back.nextMatch(), 3u);
        // Cy Marsh still exists but was in the failed match; his record is untouched.
        const auto cy = store::findWrestler(s.db(), s.wrestlerIds[2]);
        EXPECT_EQ(cy->Wins + cy->Losses, 0) << "nothing of the match that cannot run is written";
        EXPECT_FALSE(std::filesystem::exists(s.logs() / "Gaps - Match 2.txt"));
    }
}

// resultLine works from the match fields alone: winners, " beat ", losers, " by " and the method,
// then " in " and the length. A non-empty titleChange is added after "; ".
TEST(Cards, AResultLineSaysWhoBeatWhomHowAndWhen) {
    cards::CardMatch m;
    m.state = MatchState::Done;
    m.winners = "Kestrel Vane";
    m.losers = "Dax Ferrow";
    m.method = WinMethod::PinFall;
    m.length = "12:05";
    EXPECT_EQ(cards::resultLine(m), "Kestrel Vane beat Dax Ferrow by pin-fall in 12:05");
    m.method = WinMethod::Submission;
    m.titleChange = "Ring announcer: And the new Harbour Champion, Kestrel Vane!";
    EXPECT_EQ(cards::resultLine(m), "Kestrel Vane beat Dax Ferrow by submission in 12:05; "
                                    "Ring announcer: And the new Harbour Champion, Kestrel Vane!");
    m.method = WinMethod::KnockOut;
    m.titleChange.clear();
    m.winners = "A & B";
    m.losers = "C & D";
    EXPECT_EQ(cards::resultLine(m), "A & B beat C & D by knock-out in 12:05");
}

TEST(Cards, AMatchLogNeverGoesOverAFileAlreadyThere) {
    CardStore s;
    // The slash in the card name becomes "-" in the log file name.
    Card card = s.saved("Harbour/Night", {s.singles(0, 1)});
    std::filesystem::create_directories(s.logs());
    const auto mine = s.logs() / "Harbour-Night - Match 1.txt";
    test::writeBytes(mine, "the player's own notes");
    SeededRng rng(11);
    const auto done = cards::simulateMatch(s.db(), card, 0, rng, s.place());
    // Because the plain name is taken, " (2)" is added before the extension and the player's file
    // is left as it was.
    EXPECT_EQ(done.logFile, "Harbour-Night - Match 1 (2).txt");
    EXPECT_EQ(test::fileBytes(mine), "the player's own notes");
    const std::string log = test::fileBytes(s.logs() / done.logFile);
    // rfind at position 0 checks a prefix: the header, the card's day, then a blank line, with
    // CRLF line ends.
    EXPECT_EQ(log.rfind("Ace Harlan vs. Bo O'Brien\r\n2026-12-17\r\n\r\n", 0), 0u) << log;
}

TEST(Cards, TheResultsPageAndTextHoldEveryMatchAndLoadNothing) {
    CardStore s;
    // The name contains every character that HTML escaping must handle.
    Card card = s.saved("<Big> & \"Loud\"", {s.singles(0, 1), s.singles(2, 3)});
    SeededRng rng(9);
    cards::simulateMatch(s.db(), card, 0, rng, s.place());
    card = cards::loadCard(s.db(), card.id);
    // Each line is "Match n: " followed by the result; a simulated done match gets " (simulated)"
    // and one not yet run reads "To be run".
    const std::string text = cards::resultsText(card);
    EXPECT_EQ(text, "<Big> & \"Loud\"\r\n2026-12-17\r\n\r\nMatch 1: " +
                        cards::resultLine(card.matches[0]) +
                        " (simulated)\r\nMatch 2: To be run\r\n");
    const std::string page = cards::resultsHtml(card);
    EXPECT_NE(page.find("<h1>&lt;Big&gt; &amp; &quot;Loud&quot;</h1>"), std::string::npos);
    EXPECT_NE(page.find(card.matches[0].winners), std::string::npos);
    EXPECT_NE(page.find(card.matches[0].length), std::string::npos);
    // The page must refer to no outside resource of any kind.
    for (const char* outside : {"http:", "https:", "src=", "<link", "@import", "url("})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
}

TEST(Cards, AnOlderStoreGainsTheTablesWhenOpenedAndKeepsItsRows) {
    CardStore s;
    // Dropping the card and tournament tables leaves a store that looks older than the schema.
    for (const char* table : {"Cards", "CardMatches", "Tournaments", "TournamentMatches"})
        s.db().execute(std::string("DROP TABLE ") + table);
    const auto rows = s.matchRows();
    s.close();

    // Reopening after close() brings the tables back and leaves every record, holder and history
    // row as it was.
    EXPECT_EQ(s.matchRows(), rows);
    EXPECT_TRUE(cards::listCards(s.db()).empty());
    const Card card = s.saved("First Card", {s.singles(0, 1)});
    EXPECT_EQ(cards::loadCard(s.db(), card.id).matches.size(), 1u);
    EXPECT_EQ(s.db().integrityCheck(), "ok");
}

} // namespace
} // namespace slamvale
