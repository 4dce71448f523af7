/*
 * Checks how a finished match is written to the store: win and loss records, belt holders, title
 * history, and the announcement that recordMatch returns. It also covers MatchRecorder's rule of
 * one result per set-up and StoreMatchSource's reads. Each test gets a fresh data.mdb in its own
 * temporary folder, filled by the fixture with known rows whose ids are kept in ids, announcers
 * and the belt fields. After writing, most tests call reopen() so their checks read the file
 * through a new connection. The last test plays a whole seeded engine match and records its
 * result.
 */
#include "session/MatchRecorder.h"
#include "engine/Engine.h"
#include "session/StoreMatchSource.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace slamvale {
namespace {

namespace fs = std::filesystem;

// Every wrestler starts at 3 wins and 2 losses, so a winner reads (4, 2) and a loser (3, 3) after
// one match; only name, HP and style differ between the four.
store::WrestlerRow wrestler(const std::string& name, std::int16_t hp, std::int16_t style) {
    store::WrestlerRow w;
    w.WrestlerName = name;
    w.HP = hp;
    w.Style = style;
    w.Wins = 3;
    w.Losses = 2;
    w.Picture = "pic.jpg";
    w.Music = "theme.mp3";
    w.MoveName = {"Jab", "Body Slam", "Camel Clutch", "Elbow Drop", "Splash"};
    w.MoveDamage = {1, 3, 2, 4, 5};
    w.MoveSubDamage = {0, 1, 3, 1, 0};
    w.MovePin = {0, 0, 0, -1, -1};
    w.MoveSub = {0, 0, -1, 0, 0};
    w.FinisherName = "Last Call";
    w.FinisherDamage = 12;
    w.FinisherSubDamage = 2;
    w.FinisherPin = -1;
    return w;
}

// A program folder with a fresh data.mdb: four wrestlers, two announcers, a
// singles belt held by the first wrestler, a vacant tag belt.
class MatchStoreTest : public ::testing::Test {
protected:
    // mkdtemp rewrites the XXXXXX in place, so it needs the string's own writable buffer; the
    // created database gets its schema before it is moved into db_.
    MatchStoreTest() {
        std::string pattern = (fs::temp_directory_path() / "slamvale-match-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        auto created = store::Database::create(file(), password);
        store::createSchema(created);
        db_.emplace(std::move(created));

        ids[0] = store::insertWrestler(db(), wrestler("Ace", 40, 3));
        ids[1] = store::insertWrestler(db(), wrestler("Blaze", 35, 0));
        ids[2] = store::insertWrestler(db(), wrestler("Crank", 30, 2));
        ids[3] = store::insertWrestler(db(), wrestler("D'Arcy", 45, 4));
        announcers[0] = store::insertAnnouncer(db(), {0, "Pat", "pat.jpg"});
        announcers[1] = store::insertAnnouncer(db(), {0, "Cole", "cole.jpg"});
        singlesBelt = store::insertBelt(db(), {0, "Vale", 0, ids[0], 0, "vale.jpg"});
        tagBelt = store::insertBelt(db(), {0, "Twin Peaks", 1, 0, 0, "peaks.jpg"});
    }
    // The connection is closed before the folder is removed; the error_code overload keeps a
    // failed removal from throwing out of the destructor.
    ~MatchStoreTest() override {
        db_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    store::Database& db() { return *db_; }
    fs::path file() const { return folder_ / "data.mdb"; }
    // The old connection is closed before the new one opens, so the fixture never holds two of its
    // own at once.
    void reopen() {
        db_.reset();
        db_.emplace(store::Database::open(file(), password));
    }

    // Returned as (Wins, Losses) so tests can compare it with std::make_pair.
    std::pair<int, int> record(std::int16_t id) {
        const auto row = store::findWrestler(db(), id);
        return {row->Wins, row->Losses};
    }

    // Slots index both ids and names; for example singlesResult(1, 0, singlesBelt) is Blaze
    // pinning Ace with Ace's belt at stake. A belt of 0 marks a non-title match and leaves
    // BeltName empty.
    MatchResult singlesResult(int winner, int loser, std::int16_t belt) {
        MatchResult r;
        r.Method = WinMethod::PinFall;
        r.WinnerSlot = winner;
        r.LoserSlot = loser;
        r.WinnerId = ids[winner];
        r.LoserId = ids[loser];
        r.WinnerName = names[winner];
        r.BeltId = belt;
        r.BeltName = belt > 0 ? "Vale" : "";
        return r;
    }

    // Always a submission for the tag belt; the four arguments are slots into ids and names,
    // winners first.
    MatchResult tagResult(int winner, int partner, int loser, int loserPartner) {
        MatchResult r;
        r.Method = WinMethod::Submission;
        r.TagMatch = true;
        r.WinnerId = ids[winner];
        r.PartnerId = ids[partner];
        r.LoserId = ids[loser];
        r.LoserPartnerId = ids[loserPartner];
        r.WinnerName = names[winner];
        r.PartnerName = names[partner];
        r.BeltId = tagBelt;
        r.BeltName = "Twin Peaks";
        return r;
    }

    static constexpr const char* password = "match-test";
    const std::string names[4] = {"Ace", "Blaze", "Crank", "D'Arcy"};
    std::int16_t ids[4]{};
    std::int16_t announcers[2]{};
    std::int16_t singlesBelt = 0;
    std::int16_t tagBelt = 0;

private:
    fs::path folder_;
    std::optional<store::Database> db_;
};

// Another program gave the match's IDs to other wrestlers while it ran (a
// restore): the result is not written over them, and is written when the
// roster the match read is still the one in the file.
TEST_F(MatchStoreTest, AResultIsNotWrittenOverARosterChangedDuringTheMatch) {
    // A watcher with an empty handler is set before the generation is taken, and that generation
    // stands for the roster the match read.
    db().setChangeWatcher([](store::Database::ChangeSeen) {});
    const std::uint64_t matchRead = db().generation();
    {
        // A second connection to the same file changes the wrestler in slot 1, as a restore by
        // another program would.
        auto other = store::Database::open(file(), password);
        other.execute("UPDATE Wrestlers SET WrestlerName = 'Someone Else', Wins = 0 WHERE ID = " +
                      std::to_string(ids[1]));
    }
    try {
        // Passing the stale generation must make recordMatch throw a StoreError of kind
        // ChangedElsewhere instead of writing.
        recordMatch(db(), singlesResult(1, 0, singlesBelt), "2026-12-16", matchRead);
        FAIL() << "the result was written";
    } catch (const store::StoreError& error) {
        EXPECT_EQ(error.kind(), store::StoreErrorKind::ChangedElsewhere);
    }
    // changeHandled is called after the refusal; the rows read afterwards show the other
    // connection's write intact, Ace's losses still 2 and Ace still holding the belt.
    db().changeHandled();
    const auto renamed = store::findWrestler(db(), ids[1]);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->WrestlerName, "Someone Else");
    EXPECT_EQ(renamed->Wins, 0);
    EXPECT_EQ(store::findWrestler(db(), ids[0])->Losses, 2);
    EXPECT_EQ(store::findBelt(db(), singlesBelt)->Holder1, ids[0]);

    // A match that read the roster as it now is records as ever.
    const std::uint64_t nextRead = db().generation();
    recordMatch(db(), singlesResult(1, 0, 0), "2026-12-16", nextRead);
    EXPECT_EQ(store::findWrestler(db(), ids[1])->Wins, 1);
}

// Blaze beats Ace without a belt: only those two records move, Crank stays at (3, 2), and the belt
// and its history are untouched.
TEST_F(MatchStoreTest, SinglesNonTitleMatchChangesTwoRecordsOnly) {
    const TitleDecision d = recordMatch(db(), singlesResult(1, 0, 0), "2026-12-16");
    EXPECT_EQ(d.Announcement, "Here is your winner...");
    reopen();
    EXPECT_EQ(record(ids[1]), std::make_pair(4, 2));
    EXPECT_EQ(record(ids[0]), std::make_pair(3, 3));
    EXPECT_EQ(record(ids[2]), std::make_pair(3, 2));
    EXPECT_EQ(store::findBelt(db(), singlesBelt)->Holder1, ids[0]);
    EXPECT_TRUE(store::titleHistoryOfBelt(db(), singlesBelt).empty());
}

// One set-up, one result: a second match played from the same set-up (a
// doubled "Start Match") writes nothing, nor does a result under a set-up
// that was never opened; the next set-up records again.
TEST_F(MatchStoreTest, TheRecorderTakesOneResultPerSetUp) {
    // A record call under set-up 0 or 1, neither returned by openSetup, yields an empty result and
    // leaves Blaze at (3, 2).
    MatchRecorder recorder;
    EXPECT_FALSE(recorder.record(db(), 0, singlesResult(1, 0, singlesBelt), "2026-12-16"));
    EXPECT_FALSE(recorder.record(db(), 1, singlesResult(1, 0, singlesBelt), "2026-12-16"))
        << "not opened yet";
    EXPECT_EQ(record(ids[1]), std::make_pair(3, 2));

    const std::uint32_t first = recorder.openSetup();
    // Blaze beats the holder Ace, so the decision returned says the title changes hands.
    const auto won = recorder.record(db(), first, singlesResult(1, 0, singlesBelt), "2026-12-16");
    ASSERT_TRUE(won.has_value());
    EXPECT_TRUE(won->changesHands());
    EXPECT_FALSE(recorder.record(db(), first, singlesResult(1, 0, singlesBelt), "2026-12-16"));
    // A second result under the same set-up is refused even when the other wrestler wins it; the
    // reopened file shows one win, one loss and one history row.
    EXPECT_FALSE(recorder.record(db(), first, singlesResult(0, 1, singlesBelt), "2026-12-16"))
        << "whoever won the second time";
    reopen();
    EXPECT_EQ(record(ids[1]), std::make_pair(4, 2));
    EXPECT_EQ(record(ids[0]), std::make_pair(3, 3));
    EXPECT_EQ(store::titleHistoryOfBelt(db(), singlesBelt).size(), 1u);

    // Each openSetup gives a new id, and a result under it records again: Ace goes from (3, 3) to
    // (4, 3).
    const std::uint32_t next = recorder.openSetup();
    EXPECT_NE(next, first);
    EXPECT_TRUE(recorder.record(db(), next, singlesResult(0, 1, 0), "2026-12-17"));
    EXPECT_EQ(record(ids[0]), std::make_pair(4, 3));
}

// A record at the top of its range stays there, and the roster stays
// readable for the set-up screen's lists.
TEST_F(MatchStoreTest, RecordsAtTheirLargestValueStayThere) {
    // Ace's wins and losses are both set to the largest allowed count; one win and one loss then
    // leave each at that value rather than past it.
    constexpr std::int32_t top = store::kMaxRecordCount;
    {
        store::Statement set(db(), "UPDATE Wrestlers SET Wins = ?, Losses = ? WHERE ID = ?");
        set.bind(1, top).bind(2, top).bind(3, ids[0]);
        set.run();
    }
    recordMatch(db(), singlesResult(0, 1, 0), "2026-12-16");
    recordMatch(db(), singlesResult(1, 0, 0), "2026-12-16");
    reopen();
    EXPECT_EQ(record(ids[0]), std::make_pair(top, top));
    EXPECT_EQ(store::listWrestlers(db()).size(), 4u);
    // Raw SQL confirms the stored maxima directly, apart from what findWrestler reports.
    store::Statement raw(db(), "SELECT max(Wins), max(Losses) FROM Wrestlers");
    ASSERT_TRUE(raw.step());
    EXPECT_EQ(raw.integer(0), top);
    EXPECT_EQ(raw.integer(1), top);
}

TEST_F(MatchStoreTest, ChallengerWinsTheSinglesTitle) {
    store::BeltRow belt = *store::findBelt(db(), singlesBelt);
    // 77 is an id no wrestler has; the test checks that a singles title change rewrites Holder1
    // only.
    belt.Holder2 = 77; // a stray second holder stays as it is
    store::updateBelt(db(), belt);

    const TitleDecision d = recordMatch(db(), singlesResult(1, 0, singlesBelt), "2026-12-16");
    // The announcement wording depends on the case: "new ... Champion" here, "still ... Champion"
    // when the holder wins, and plural forms for tag belts.
    EXPECT_EQ(d.Announcement, "Here is your winner and new Vale Champion...");
    reopen();
    const auto after = store::findBelt(db(), singlesBelt);
    EXPECT_EQ(after->Holder1, ids[1]);
    EXPECT_EQ(after->Holder2, 77);
    const auto history = store::titleHistoryOfBelt(db(), singlesBelt);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Holder, "Blaze");
    EXPECT_EQ(history[0].Date, "2026-12-16");
    EXPECT_EQ(record(ids[1]), std::make_pair(4, 2));
    EXPECT_EQ(record(ids[0]), std::make_pair(3, 3));
}

TEST_F(MatchStoreTest, ChampionWhoWinsKeepsTheTitleWithoutHistory) {
    const TitleDecision d = recordMatch(db(), singlesResult(0, 1, singlesBelt), "2026-12-16");
    EXPECT_EQ(d.Announcement, "Here is your winner and still Vale Champion...");
    reopen();
    EXPECT_EQ(store::findBelt(db(), singlesBelt)->Holder1, ids[0]);
    EXPECT_TRUE(store::titleHistoryOfBelt(db(), singlesBelt).empty());
}

// The belt is held by D'Arcy and Blaze, while the result names Blaze as winner and D'Arcy as
// partner; the reversed order still counts as a retained title, so the belt row equals what was
// set and no history is written.
TEST_F(MatchStoreTest, TagChampionsInTheOtherOrderKeepTheirTitles) {
    store::BeltRow belt = *store::findBelt(db(), tagBelt);
    belt.Holder1 = ids[3];
    belt.Holder2 = ids[1];
    store::updateBelt(db(), belt);

    const TitleDecision d = recordMatch(db(), tagResult(1, 3, 0, 2), "2026-12-16");
    EXPECT_EQ(d.Announcement, "Here are your winners and still Twin Peaks Champions...");
    reopen();
    EXPECT_EQ(*store::findBelt(db(), tagBelt), belt);
    EXPECT_TRUE(store::titleHistoryOfBelt(db(), tagBelt).empty());
    // All four tag wrestlers' records change, not only the two named winners.
    EXPECT_EQ(record(ids[1]), std::make_pair(4, 2));
    EXPECT_EQ(record(ids[3]), std::make_pair(4, 2));
    EXPECT_EQ(record(ids[0]), std::make_pair(3, 3));
    EXPECT_EQ(record(ids[2]), std::make_pair(3, 3));
}

// With no holders, the title goes to winner then partner as Holder1 and Holder2, and the history
// row joins their names with " & ".
TEST_F(MatchStoreTest, AVacantTagTitleGoesToTheWinners) {
    const TitleDecision d = recordMatch(db(), tagResult(3, 1, 0, 2), "2027-01-02");
    EXPECT_EQ(d.Announcement, "Here is your winners and new Twin Peaks Champions...");
    reopen();
    const auto after = store::findBelt(db(), tagBelt);
    EXPECT_EQ(after->Holder1, ids[3]);
    EXPECT_EQ(after->Holder2, ids[1]);
    const auto history = store::titleHistoryOfBelt(db(), tagBelt);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0].Holder, "D'Arcy & Blaze");
    EXPECT_EQ(history[0].Date, "2027-01-02");
}

// A trigger makes the TitleHistory insert abort; the reopened file must show both records at (3,
// 2) and the belt as before, so the earlier writes of the same recordMatch were undone too.
TEST_F(MatchStoreTest, AFailureOnTheLastWriteLeavesNothingWritten) {
    // The title-history insert, the last of the writes, is refused.
    db().execute("CREATE TRIGGER refuse_history BEFORE INSERT ON TitleHistory "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const store::BeltRow beltBefore = *store::findBelt(db(), singlesBelt);

    EXPECT_ANY_THROW(recordMatch(db(), singlesResult(1, 0, singlesBelt), "2026-12-16"));
    reopen();
    EXPECT_EQ(record(ids[1]), std::make_pair(3, 2));
    EXPECT_EQ(record(ids[0]), std::make_pair(3, 2));
    EXPECT_EQ(*store::findBelt(db(), singlesBelt), beltBefore);
    EXPECT_TRUE(store::titleHistoryOfBelt(db(), singlesBelt).empty());
}

// With the belt row deleted, recordMatch throws a runtime_error whose message names the belt with
// "Championship" appended, and neither wrestler's record changes.
TEST_F(MatchStoreTest, ABeltThatHasGoneLeavesNothingWritten) {
    store::deleteBelt(db(), singlesBelt);
    try {
        recordMatch(db(), singlesResult(1, 0, singlesBelt), "2026-12-16");
        ADD_FAILURE() << "the result was recorded without its belt";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The Vale Championship is no longer in the database, so the result "
                               "of this match was not saved.");
    }
    reopen();
    EXPECT_EQ(record(ids[1]), std::make_pair(3, 2));
    EXPECT_EQ(record(ids[0]), std::make_pair(3, 2));
}

// StoreMatchSource returns the rows as the fixture stored them, including negative move flags, and
// an empty result for an id that does not exist.
TEST_F(MatchStoreTest, SourceHandsOverTheRowsAsStored) {
    StoreMatchSource source(db());
    const auto w = source.wrestler(ids[3]);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->WrestlerName, "D'Arcy");
    EXPECT_EQ(w->HP, 45);
    EXPECT_EQ(w->Style, 4);
    EXPECT_EQ(w->MoveName[2], "Camel Clutch");
    EXPECT_EQ(w->MoveSubDamage[2], 3);
    EXPECT_EQ(w->MoveSub[2], -1);
    EXPECT_EQ(w->MovePin[4], -1);
    EXPECT_EQ(w->FinisherName, "Last Call");
    EXPECT_EQ(w->FinisherDamage, 12);
    EXPECT_EQ(w->FinisherPin, -1);
    EXPECT_EQ(source.belt(tagBelt)->BeltName, "Twin Peaks");
    EXPECT_EQ(source.belt(tagBelt)->Picture, "peaks.jpg");
    EXPECT_EQ(source.announcer(announcers[1])->AnnouncerName, "Cole");
    EXPECT_FALSE(source.wrestler(999));
    EXPECT_FALSE(source.belt(999));
    EXPECT_FALSE(source.announcer(999));
}

// A singles title match from set-up to store: unused wrestler slots are 0, and the fixed seed
// makes every run play the same match.
TEST_F(MatchStoreTest, AWholeTitleMatchFromTheStoreToItsRecordedResult) {
    MatchSetup setup;
    setup.TagMatch = 0;
    setup.MatchWrestlerId = {ids[0], ids[1], 0, 0};
    setup.MatchAnnouncerId = {announcers[0], announcers[1]};
    setup.MatchBeltId = singlesBelt;
    setup.ChampionNames = "Ace";

    StoreMatchSource source(db());
    SeededRng rng(2026);
    MatchState st;
    WinMethod method = WinMethod::PinFall;
    // The engine reports how the match ended only through matchEnded, so this handler writes the
    // method through a pointer into the local variable that matchResult later reads.
    struct Ending : MatchEvents {
        WinMethod* method;
        void matchEnded(WinMethod m) override { *method = m; }
    } ending;
    ending.method = &method;
    loadMatch(st, setup, VictoryRules{}, source, rng, ending);
    EXPECT_EQ(st.MatchBeltName, "Vale");
    runMatch(st, rng, ending, 100000);
    ASSERT_TRUE(st.MatchEnded);

    const MatchResult result = matchResult(st, method);
    const TitleDecision d = recordMatch(db(), result, "2026-12-16");
    reopen();
    // Whoever won, the two records move by one; Kept is true only when Ace, the holder, won, the
    // belt ends with the winner either way, and history gains a row only when it changed hands.
    EXPECT_EQ(record(result.WinnerId), std::make_pair(4, 2));
    EXPECT_EQ(record(result.LoserId), std::make_pair(3, 3));
    const bool aceWon = result.WinnerId == ids[0];
    EXPECT_EQ(d.Kept, aceWon);
    EXPECT_EQ(store::findBelt(db(), singlesBelt)->Holder1, result.WinnerId);
    EXPECT_EQ(store::titleHistoryOfBelt(db(), singlesBelt).size(), aceWon ? 0u : 1u);
}

} // namespace
} // namespace slamvale
