// The roster reads behind the match screen's hidden keys on a large roster:
// a run-in or a replacement draws from every wrestler outside the match, and
// the player waits for that read between two key presses.

#include "hidden/HiddenKeys.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace slamvale;

// Times one draw of a wrestler from outside the match on a roster of 10,000. The roster is written
// once per benchmark run into a folder under the system temporary directory, then each iteration
// asks the source for every wrestler ID except four and reads the middle one in full. The folder
// is removed after the timed loop, so only the lookups are measured, not the roster's making.
constexpr int kRoster = 10000;

// The process ID in the folder name keeps two runs started at once from sharing one file.
std::filesystem::path rosterFile() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("slamvale-hidden-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / "data.mdb";
}

store::Database bigRoster(const std::filesystem::path& file) {
    auto db = store::Database::create(file, std::string(store::kDefaultDatabasePassword));
    store::createSchema(db);
    // All 10,000 inserts go through one transaction and are committed together before the database
    // is handed back.
    store::Transaction work(db);
    for (int i = 0; i < kRoster; ++i) {
        store::WrestlerRow w;
        w.WrestlerName = "Wrestler " + std::to_string(i);
        w.HP = static_cast<std::int16_t>(30 + i % 30);
        w.Style = static_cast<std::int16_t>(i % 5);
        w.Picture = "wrestler-" + std::to_string(i) + ".jpg";
        w.Music = "crowd.mp3";
        for (int m = 0; m < 5; ++m)
            w.MoveName[m] = "Move " + std::to_string(m + 1);
        w.FinisherName = "Finisher " + std::to_string(i);
        w.FinisherDamage = 12;
        store::insertWrestler(db, w);
    }
    work.commit();
    return db;
}

void DrawAWrestlerOutsideTheMatch(benchmark::State& state) {
    const auto file = rosterFile();
    auto db = bigRoster(file);
    hidden::StoreCheatSource source(db, QString::fromStdString(file.parent_path().string()));
    // Four IDs taken as the wrestlers already in the match; every other ID comes back from the
    // draw.
    const std::array<std::int16_t, 4> inMatch{1, 2, 3, 4};
    for (auto _ : state) {
        const auto ids = source.wrestlerIdsExcept(inMatch);
        // Picks the middle ID of the list, so each iteration reads a full row too; with 9,996 IDs
        // that is index 4,998.
        auto drawn = source.wrestler(ids[ids.size() / 2]);
        benchmark::DoNotOptimize(drawn);
    }
    // 10,000 minus the four excluded IDs, so 9,996 rows to draw from.
    state.counters["rows"] = kRoster - 4;
    std::filesystem::remove_all(file.parent_path());
}
BENCHMARK(DrawAWrestlerOutsideTheMatch)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
