/*
 * Plays every unordered pair of a wrestler field through a fixed number of singles matches and
 * reports the result. loadField reads the field from the store; playRoundRobin hands pairings to
 * worker threads through a shared atomic counter, each thread with its own in-memory source and
 * each pairing with a generator seeded from the run's seed and the pairing's index. Outcomes go
 * into one slot per pairing and are folded into the win matrix only after every thread has joined;
 * the lowest-indexed failure is rethrown. The JSON report is built from the finished result.
 */
#include "sim/RoundRobin.h"

#include "engine/Rng.h"
#include "session/StoreMatchSource.h"
#include "sim/Json.h"
#include "sim/MatchRunner.h"
#include "sim/RosterLoader.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Settings.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

namespace slamvale::sim {

namespace {

// The silent run needs two announcers to load a match, never their names.
constexpr std::int16_t kPlayByPlayId = 1;
// Both announcer IDs exist only in sourceFor and singlesSetup, which must agree on them.
constexpr std::int16_t kColourId = 2;

// The set-up screen's brand filter entry for wrestlers without a brand.
constexpr std::string_view kNoBrand = "None";

// Indexes into the field, not roster IDs; pairingsOf always makes first less than second.
struct Pairing {
    std::size_t first; // index into the field, the lower one
    std::size_t second;
};

// All n·(n−1)/2 unordered pairs in index order: 4 wrestlers give (0,1), (0,2), (0,3), (1,2),
// (1,3), (2,3). A pairing's place in this list is its index for seeding and failure order.
std::vector<Pairing> pairingsOf(std::size_t wrestlers) {
    std::vector<Pairing> pairs;
    pairs.reserve(wrestlers * (wrestlers - 1) / 2);
    for (std::size_t i = 0; i < wrestlers; ++i)
        for (std::size_t j = i + 1; j < wrestlers; ++j)
            pairs.push_back({i, j});
    return pairs;
}

// The whole field plus two nameless placeholder announcers; each worker thread builds its own.
RosterSource sourceFor(const RoundRobinField& field) {
    RosterSource source;
    for (const WrestlerData& row : field.wrestlers)
        source.addWrestler(row);
    source.addAnnouncer(kPlayByPlayId, AnnouncerData{"Play-by-play", {}});
    source.addAnnouncer(kColourId, AnnouncerData{"Colour", {}});
    return source;
}

// No belt at stake, so the champion text is the screen's "None".
MatchSetup singlesSetup(std::int16_t slot0, std::int16_t slot1) {
    MatchSetup setup;
    setup.TagMatch = 0;
    setup.MatchWrestlerId[0] = slot0;
    setup.MatchWrestlerId[1] = slot1;
    setup.MatchAnnouncerId = {kPlayByPlayId, kColourId};
    setup.MatchBeltId = 0;
    setup.ChampionNames = "None";
    return setup;
}

struct PairOutcome {
    std::uint64_t firstWins = 0; // the rest are the second wrestler's
};

// Half the matches each from slot 0, which has the edge at equal HP: the
// first wrestler starts on the left in the even-numbered matches.
PairOutcome playPairing(const RoundRobinField& field, RosterSource& source, const Pairing& pair,
                        std::uint64_t matches, const VictoryRules& rules, std::uint64_t seed) {
    // The runners take roster IDs, while the pairing holds field indexes.
    const std::int16_t first = field.wrestlers[pair.first].ID;
    const std::int16_t second = field.wrestlers[pair.second].ID;
    // One generator serves both runners, so its sequence runs on across both orientations in match
    // order.
    SeededRng rng(seed);
    MatchRunner left(singlesSetup(first, second), rules, source, rng, CommentaryText::Off);
    MatchRunner right(singlesSetup(second, first), rules, source, rng, CommentaryText::Off);
    PairOutcome outcome;
    for (std::uint64_t k = 0; k < matches; ++k) {
        const bool firstOnLeft = k % 2 == 0;
        // Even k uses the runner with the first wrestler in slot 0, odd k the swapped one. The
        // first wrestler won when the winning side matches its slot: k = 3, winner side 1 gives
        // false == false, a win for the first. With an odd count, the first wrestler starts on the
        // left once more.
        const int winner = (firstOnLeft ? left : right).play().winnerSide;
        if ((winner == 0) == firstOnLeft)
            ++outcome.firstWins;
    }
    return outcome;
}

// The first failure by pairing order, whichever thread met it, carried over
// to the thread that reports.
class FirstFailure {
public:
    // Keeps the lowest pairing index seen. Indexes are handed out in increasing order and a
    // fetched pairing always runs to its end, so every lower pairing has run too. The error
    // reported is therefore the one a single thread would meet first.
    void record(std::size_t pairIndex, std::exception_ptr error) {
        const std::lock_guard lock(mutex_);
        if (!index_ || pairIndex < *index_) {
            index_ = pairIndex;
            error_ = std::move(error);
        }
        // The flag is only a hint to stop taking pairings; the stored error is read after the
        // threads have joined.
        failed_.store(true, std::memory_order_relaxed);
    }
    bool failed() const { return failed_.load(std::memory_order_relaxed); }
    // Called only once the workers are done; does nothing when no pairing failed.
    void rethrow() const {
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    std::mutex mutex_;
    std::atomic<bool> failed_{false};
    std::optional<std::size_t> index_;
    std::exception_ptr error_;
};

// Rates in the report carry four places: enough for a million matches a pairing.
double rate(std::uint64_t wins, std::uint64_t matches) {
    return rounded(winRate(wins, matches), 4);
}

} // namespace

std::uint64_t RoundRobinResult::pairs() const {
    // n·(n−1)/2: 6 wrestlers give 15 pairings.
    return names.size() * (names.size() - 1) / 2;
}

std::uint64_t RoundRobinResult::totalWins(std::size_t wrestler) const {
    // Sums wrestler's row of the matrix; the diagonal is 0, so it adds nothing.
    return std::accumulate(wins[wrestler].begin(), wins[wrestler].end(), std::uint64_t{0});
}

// The index is offset by one, so pairing 0 also steps the seed once.
std::uint64_t pairSeed(std::uint64_t seed, std::uint64_t pairIndex) {
    // splitmix64 of the seed stepped once per pairing: neighbouring pairings
    // and neighbouring seeds get unrelated generators.
    std::uint64_t z = seed + (pairIndex + 1) * 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

RoundRobinField loadField(const SimOptions& options, const std::filesystem::path& programDir) {
    const std::filesystem::path file = databasePath(options, programDir);
    RoundRobinField field;
    try {
        auto db = store::Database::open(file, store::databasePassword(file.parent_path()),
                                        store::OpenMode::ReadOnly);
        std::vector<store::WrestlerRow> rows;
        // No brand given: the whole roster. The text "None": wrestlers without a brand. Any other
        // text must name a brand, and the field keeps the roster's spelling of it.
        if (!options.brand) {
            rows = store::listWrestlers(db);
        } else if (*options.brand == kNoBrand) {
            field.brand = std::string(kNoBrand);
            rows = store::listWrestlersWithoutBrand(db);
        } else {
            const auto brand = store::findBrandByName(db, *options.brand);
            if (!brand)
                throw InputError("no brand named '" + *options.brand + "' in the roster");
            field.brand = brand->BrandName;
            rows = store::listWrestlersOfBrand(db, brand->BrandName);
        }
        for (const store::WrestlerRow& row : rows)
            field.wrestlers.push_back(toWrestlerData(row));
    } catch (const store::StoreError& error) {
        throw InputError(error.what());
    }
    // Checked after the try so that it covers every branch, including a brand that exists but
    // holds fewer than two wrestlers.
    if (field.wrestlers.size() < 2)
        throw InputError(
            "a round robin needs at least two wrestlers; " +
            (field.brand.empty() ? std::string("the roster") : "the brand '" + field.brand + "'") +
            " has " + std::to_string(field.wrestlers.size()));
    return field;
}

RoundRobinResult playRoundRobin(const RoundRobinField& field, std::uint64_t matchesPerPair,
                                const VictoryRules& rules, std::uint64_t seed, unsigned threads) {
    const std::size_t n = field.wrestlers.size();
    RoundRobinResult result;
    result.matchesPerPair = matchesPerPair;
    result.seed = seed;
    result.rules = rules;
    result.brand = field.brand;
    for (const WrestlerData& row : field.wrestlers) {
        result.names.push_back(row.WrestlerName);
        result.styles.push_back(row.Style);
    }
    // An n×n table of zeros; only off-diagonal cells are filled later, so the diagonal stays 0.
    result.wins.assign(n, std::vector<std::uint64_t>(n, 0));

    const std::vector<Pairing> pairs = pairingsOf(n);
    // The counter hands each index to exactly one thread, so each slot has a single writer and
    // needs no lock.
    std::vector<PairOutcome> outcomes(pairs.size());
    std::atomic<std::size_t> next{0};
    FirstFailure failure;
    const auto work = [&] {
        RosterSource source = sourceFor(field);
        // Once any failure is recorded, no new pairing is taken; a pairing already started still
        // runs to its end.
        while (!failure.failed()) {
            const std::size_t index = next.fetch_add(1, std::memory_order_relaxed);
            if (index >= pairs.size())
                return;
            try {
                outcomes[index] = playPairing(field, source, pairs[index], matchesPerPair, rules,
                                              pairSeed(seed, index));
            } catch (const EndlessMatchError&) {
                const Pairing& pair = pairs[index];
                failure.record(index, std::make_exception_ptr(InputError(
                                          "'" + field.wrestlers[pair.first].WrestlerName +
                                          "' and '" + field.wrestlers[pair.second].WrestlerName +
                                          "' cannot finish a match under these rules")));
            } catch (...) {
                failure.record(index, std::current_exception());
            }
        }
    };

    // Zero asks for one thread per core; hardware_concurrency may itself report 0, hence the floor
    // of 1.
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // Never more threads than pairings: 3 wrestlers make 3 pairings, so at most 3 threads.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, pairs.size()));
    const auto start = std::chrono::steady_clock::now();
    {
        std::vector<std::jthread> pool;
        // Starts threads − 1 pool threads; the calling thread works as the last one.
        for (unsigned t = 1; t < threads; ++t)
            pool.emplace_back(work);
        work();
    }
    // The pool's jthreads joined when the block above closed, so the timing covers all pairings
    // and every outcome slot is final.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    result.elapsedSeconds = elapsed.count();
    // Rethrown before the matrix is filled, so a failed run yields no partial result.
    failure.rethrow();

    for (std::size_t index = 0; index < pairs.size(); ++index) {
        const Pairing& pair = pairs[index];
        result.wins[pair.first][pair.second] = outcomes[index].firstWins;
        // Every match has a winner, so the second wrestler's wins are the rest: 1000 matches with
        // 620 for the first leave 380.
        result.wins[pair.second][pair.first] = matchesPerPair - outcomes[index].firstWins;
    }
    return result;
}

double winRate(std::uint64_t wins, std::uint64_t matches) {
    return matches == 0 ? 0.0 : static_cast<double>(wins) / static_cast<double>(matches);
}

std::vector<std::size_t> rankingOrder(const RoundRobinResult& result) {
    std::vector<std::size_t> order(result.names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so equal totals keep field order; totals are summed again on each comparison.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return result.totalWins(a) > result.totalWins(b);
    });
    return order;
}

Lopsided mostLopsided(const RoundRobinResult& result) {
    const std::size_t n = result.names.size();
    Lopsided found;
    std::uint64_t fewest = std::numeric_limits<std::uint64_t>::max();
    // Each pairing is judged by the smaller of its two win counts. With equal counts, i stays
    // favourite and j becomes underdog. Wins of 300 and 700 for (0, 1) give underdog 0, favourite
    // 1, 300. Strict less-than keeps the earliest pairing among equals, and the first pairing
    // always replaces the maximum start value.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            const bool firstIsUnderdog = result.wins[i][j] < result.wins[j][i];
            const std::uint64_t least = std::min(result.wins[i][j], result.wins[j][i]);
            if (least < fewest) {
                fewest = least;
                found = Lopsided{firstIsUnderdog ? j : i, firstIsUnderdog ? i : j, least};
            }
        }
    return found;
}

std::string roundRobinJson(const RoundRobinResult& result) {
    const std::size_t n = result.names.size();
    const std::uint64_t perPair = result.matchesPerPair;
    Json json;
    json["wrestlers"] = n;
    json["pairs"] = result.pairs();
    json["matches_per_pair"] = perPair;
    json["matches"] = result.pairs() * perPair;
    json["seed"] = result.seed;
    json["rules"] = rulesText(result.rules);
    // JSON null stands for the whole roster rather than an empty brand string.
    json["brand"] = result.brand.empty() ? Json(nullptr) : Json(result.brand);
    json["names"] = result.names;

    Json rates = Json::array();
    for (std::size_t i = 0; i < n; ++i) {
        Json row = Json::array();
        for (std::size_t j = 0; j < n; ++j)
            row.push_back(i == j ? Json(nullptr) : Json(rate(result.wins[i][j], perPair)));
        rates.push_back(std::move(row));
    }
    json["win_rate"] = std::move(rates);

    // Each wrestler meets the other n − 1: 5 wrestlers at 100 matches a pairing play 400 each.
    const std::uint64_t played = perPair * (n - 1);
    Json ranking = Json::array();
    for (const std::size_t i : rankingOrder(result)) {
        const std::uint64_t wins = result.totalWins(i);
        ranking.push_back({{"name", result.names[i]},
                           {"wins", wins},
                           {"losses", played - wins},
                           {"win_rate", rate(wins, played)}});
    }
    json["ranking"] = std::move(ranking);

    const Lopsided lopsided = mostLopsided(result);
    json["most_lopsided"] = {{"favourite", result.names[lopsided.favourite]},
                             {"underdog", result.names[lopsided.underdog]},
                             {"underdog_win_rate", rate(lopsided.underdogWins, perPair)}};

    json["elapsed_s"] = rounded(result.elapsedSeconds, 3);
    const double matches = static_cast<double>(result.pairs() * perPair);
    // Whole matches per second, 0 when no time was measured.
    json["matches_per_s"] =
        std::llround(result.elapsedSeconds > 0.0 ? matches / result.elapsedSeconds : 0.0);
    return jsonLine(json) + "\n";
}

} // namespace slamvale::sim
