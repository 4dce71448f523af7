// A whole 16-entrant tournament simulated with every store write: the
// tournament and its bracket made, fifteen matches run with their commentary,
// each recorded with its log in its own unit of work, and every round's card
// made as the rounds complete. Prints the median and the fastest of the runs.
//
//   slamvale-tournament-bench [RUNS]

#include "cards/Cards.h"
#include "cards/Tournament.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace slamvale;

namespace {

store::WrestlerRow wrestler(int i) {
    store::WrestlerRow w;
    w.WrestlerName = "Entrant " + std::to_string(i + 1);
    w.HP = static_cast<std::int16_t>(30 + i % 8);
    w.Style = static_cast<std::int16_t>(i % 5);
    w.Wins = 10 + i;
    w.Losses = 20 - i;
    for (int m = 0; m < 5; ++m) {
        w.MoveName[m] = "Move " + std::to_string(m + 1);
        w.MoveDamage[m] = static_cast<std::int16_t>(2 + m % 3);
        w.MoveSubDamage[m] = 1;
        w.MovePin[m] = m == 3 ? -1 : 0;
        w.MoveSub[m] = m == 4 ? -1 : 0;
    }
    w.FinisherName = w.WrestlerName + " Driver";
    w.FinisherDamage = 9;
    w.FinisherSubDamage = 2;
    w.FinisherPin = -1;
    return w;
}

} // namespace

int main(int argc, char** argv) {
    // With no argument 30 runs are made; an argument that atoi reads as zero or less, or not as a
    // number, still gives one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "slamvale-tournament-bench-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in pattern's own buffer, so pattern then names the folder it
    // made; on failure the bench exits with 1 before writing anything.
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    const std::filesystem::path folder = pattern;
    const std::string password(store::kDefaultDatabasePassword);
    cards::TournamentPlan plan;
    {
        auto db = store::Database::create(folder / "data.mdb", password);
        store::createSchema(db);
        for (int i = 0; i < 16; ++i)
            plan.entrants.push_back(cards::Entrant{{store::insertWrestler(db, wrestler(i)), 0}, ""});
        store::BeltRow belt;
        belt.BeltName = "Bench";
        plan.beltId = store::insertBelt(db, belt);
        for (const char* name : {"Pat", "Cal"}) {
            store::AnnouncerRow row;
            row.AnnouncerName = name;
            const auto id = store::insertAnnouncer(db, row);
            // While slot 0 holds zero an id goes there; after that the next one goes to slot 1.
            plan.announcers[plan.announcers[0] ? 1 : 0] = id;
        }
    }
    auto db = store::Database::open(folder / "data.mdb", password);
    plan.size = 16;
    const cards::RunPlace place{folder / "logs", "2026-12-17"};

    std::vector<double> ms;
    // One fixed seed for all runs: each run draws on from where the last stopped, so runs differ
    // but the whole series repeats.
    SeededRng rng(2026);
    for (int run = 0; run < runs; ++run) {
        // Every run creates a new tournament in the same store, so each gets its own name.
        plan.name = "Bench Cup " + std::to_string(run + 1);
        const auto start = std::chrono::steady_clock::now();
        const auto id = cards::createTournament(db, plan, rng, place.todayIso);
        cards::Bracket bracket = cards::loadBracket(db, id);
        int matches = 0;
        // Each pass plays the current card from its first unplayed match, then advance moves on; a
        // current card id of 0 ends the loop.
        while (bracket.currentCardId != 0) {
            const cards::Card card = cards::loadCard(db, bracket.currentCardId);
            for (std::size_t i = card.nextMatch(); i < card.matches.size(); ++i, ++matches)
                cards::simulateMatch(db, card, i, rng, place);
            bracket = cards::advance(db, id, place);
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        // Sixteen entrants give 8 + 4 + 2 + 1 = 15 matches; any other count, or no champion, means
        // the run went wrong.
        if (matches != 15 || !bracket.champion) {
            std::fprintf(stderr, "run %d played %d matches and crowned %s\n", run + 1, matches,
                         bracket.champion ? "a champion" : "nobody");
            return 1;
        }
        ms.push_back(took.count());
    }
    std::sort(ms.begin(), ms.end());
    // With the default 30 runs the median is ms[15], the upper of the two middle times.
    std::printf("16-entrant tournament, all store writes: median %.1f ms, fastest %.1f ms, "
                "slowest %.1f ms over %d runs\n",
                ms[ms.size() / 2], ms.front(), ms.back(), runs);
    std::error_code ec;
    // The error code keeps a failed removal from throwing.
    std::filesystem::remove_all(folder, ec);
    return 0;
}
