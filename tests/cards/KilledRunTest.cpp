// A run killed in the middle of a card: the store stays sound, the matches
// that ran stay run, and the card resumes at the match that was cut off.

#include "CardStore.h"
#include "cards/Cards.h"
#include "store/AtomicFile.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace slamvale {
namespace {

using cards::MatchState;
using test::CardStore;

// Draws like the seeded generator and kills its own process at draw `killAt`:
// in the middle of a simulated match, rows loaded and rolls under way.
class KillingRng final : public Rng {
public:
    KillingRng(std::uint64_t seed, std::size_t killAt) : inner_(seed), killAt_(killAt) {}
    double next() override {
        if (++drawn_ == killAt_)
            ::kill(::getpid(), SIGKILL);
        return inner_.next();
    }
    std::size_t drawn() const { return drawn_; }

private:
    SeededRng inner_;
    std::size_t killAt_;
    std::size_t drawn_ = 0;
};

enum class KillPoint { MidMatch, WhileTheMatchIsBeingWritten };

// The card runs in a second process that dies by SIGKILL during its third match.
void runAndKill(const CardStore& s, std::int64_t cardId, KillPoint point) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto db = store::Database::open(s.dataFile(), CardStore::password());
        const cards::Card card = cards::loadCard(db, cardId);
        SeededRng first(21);
        for (std::size_t i = 0; i < 2; ++i)
            cards::simulateMatch(db, card, i, first, s.place());
        if (point == KillPoint::MidMatch) {
            KillingRng rng(22, 5);
            cards::simulateMatch(db, card, 2, rng, s.place());
        } else {
            // The log is the last thing written before the match's work commits.
            store::ScopedWriteFunction dies([](int, const char*, std::size_t) -> ssize_t {
                ::kill(::getpid(), SIGKILL);
                return -1;
            });
            SeededRng rng(22);
            cards::simulateMatch(db, card, 2, rng, s.place());
        }
        ::_exit(0); // not reached when the kill came
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the second process was to die by SIGKILL, status " << status;
}

TEST(KilledRun, LeavesASoundStoreAndTheCardResumesAtTheMatchThatWasCutOff) {
    for (const KillPoint point : {KillPoint::MidMatch, KillPoint::WhileTheMatchIsBeingWritten}) {
        SCOPED_TRACE(point == KillPoint::MidMatch ? "mid-match" : "while writing");
        CardStore s;
        const cards::Card card =
            s.saved("Cut Short", {s.singles(0, 1), s.singles(2, 3, s.singlesBeltId),
                                  s.singles(4, 5), s.singles(6, 7)});
        s.close();
        runAndKill(s, card.id, point);

        EXPECT_EQ(s.db().integrityCheck(), "ok");
        cards::Card back = cards::loadCard(s.db(), card.id);
        EXPECT_EQ(back.matches[0].state, MatchState::Done);
        EXPECT_EQ(back.matches[1].state, MatchState::Done);
        ASSERT_EQ(back.nextMatch(), 2u) << "the match cut off is to be run again";
        // The records hold the two matches that ran, and nothing of the third.
        for (int who : {4, 5}) {
            const auto row = store::findWrestler(s.db(), s.wrestlerIds[who]);
            EXPECT_EQ(row->Wins + row->Losses, 0) << CardStore::kNames[who];
        }
        int results = 0;
        for (const auto& w : store::listWrestlers(s.db()))
            results += w.Wins + w.Losses;
        EXPECT_EQ(results, 4);
        EXPECT_FALSE(std::filesystem::exists(s.logs() / "Cut Short - Match 3.txt"));

        SeededRng rng(23);
        for (std::size_t i = back.nextMatch(); i < back.matches.size(); ++i)
            EXPECT_EQ(cards::simulateMatch(s.db(), back, i, rng, s.place()).state,
                      MatchState::Done);
        back = cards::loadCard(s.db(), card.id);
        EXPECT_EQ(back.nextMatch(), 4u);
        EXPECT_TRUE(std::filesystem::exists(s.logs() / back.matches[2].logFile));
        EXPECT_EQ(s.db().integrityCheck(), "ok");
    }
}

} // namespace
} // namespace slamvale
