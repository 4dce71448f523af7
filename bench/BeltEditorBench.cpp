// Opening the belt editor on a large roster: 10,000 wrestlers in both holder
// boxes and, first in the belt list, a belt with as long a title history as
// the store can hold (IDs are 16-bit, so 32,767 rows fill the table).
//
//   slamvale-belt-editor-bench [--runs N]
//
// Each run times what the main menu's "Belt Editor" button sets off: the
// editor is built, runs its opening steps (pictures, holder boxes, belt list,
// the first belt with its history) and is shown, up to the end of its first
// paint. The store is already open, as it is while the main menu is up. The
// roster is made once, in a throw-away folder, before the first run.
//
// A history of 100,000 rows cannot be stored, so the grid is also timed alone
// with that many entries handed to it: refilled and painted.

#include "screens/editors/TitleHistoryModel.h"
#include "screens/editors/frmBeltEdit.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace slamvale;

constexpr int kWrestlers = 10'000;
// Every ID a table can give out.
constexpr int kHistoryRows = 32'767;
constexpr int kGridRows = 100'000;
constexpr int kDefaultRuns = 15;

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// 100 first names by 100 family names: 10,000 distinct made-up wrestlers.
std::vector<std::string> rosterNames() {
    const std::array<const char*, 20> starts = {"Ar",  "Bel",  "Cor",  "Dun", "El",  "Fen", "Gar",
                                                "Hal", "Is",   "Jor",  "Kel", "Lor", "Mar", "Nor",
                                                "Or",  "Pell", "Quin", "Ros", "Sel", "Tor"};
    const std::array<const char*, 5> ends = {"an", "ric", "o", "wyn", "ett"};
    const std::array<const char*, 20> families = {
        "Ash",   "Brook", "Crane", "Dale", "Frost", "Gale",  "Holt",   "Irons", "Keel", "Lark",
        "Marsh", "North", "Oak",   "Pike", "Reed",  "Stone", "Thorne", "Vale",  "Wick", "York"};
    const std::array<const char*, 5> suffixes = {"", "ley", "ford", "wood", "s'"};
    std::vector<std::string> firsts;
    std::vector<std::string> lasts;
    for (const char* s : starts)
        for (const char* e : ends)
            firsts.push_back(std::string(s) + e);
    for (const char* f : families)
        for (const char* x : suffixes)
            lasts.push_back(std::string(f) + x);
    std::vector<std::string> names;
    names.reserve(kWrestlers);
    for (const auto& first : firsts)
        for (const auto& last : lasts)
            names.push_back(first + " " + last);
    // Added in a scrambled order, as a roster built over years would be.
    for (std::size_t i = names.size() - 1; i > 0; --i)
        std::swap(names[i], names[(i * 7919 + 13) % (i + 1)]);
    return names;
}

void makeRoster(const std::filesystem::path& file) {
    auto db = store::Database::create(file, std::string(store::kDefaultDatabasePassword));
    db.execute("PRAGMA synchronous = OFF");
    store::createSchema(db);
    const auto names = rosterNames();
    store::Transaction transaction(db);
    store::WrestlerRow wrestler;
    wrestler.HP = 40;
    for (const std::string& name : names) {
        wrestler.WrestlerName = name;
        store::insertWrestler(db, wrestler);
    }
    // "Ancient Crown" sorts first, so the editor opens on it.
    const std::int16_t big =
        store::insertBelt(db, {0, "Ancient Crown", store::kSinglesBelt, 17, 0, "crown.jpg"});
    store::insertBelt(db, {0, "Harbour Cup", store::kSinglesBelt, 42, 0, ""});
    store::insertBelt(db, {0, "Twin Crowns", store::kTagTeamBelt, 5, 6, ""});
    store::TitleHistoryRow entry;
    entry.BeltID = big;
    for (int i = 0; i < kHistoryRows; ++i) {
        // Dates over a century, several title changes on many days.
        const int day = (i * 37) % 36'500;
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1925 + day / 365, 1 + (day / 28) % 12,
                      1 + day % 28);
        entry.Holder = names[static_cast<std::size_t>(i) % names.size()];
        entry.Date = date;
        store::insertTitleHistory(db, entry);
    }
    transaction.commit();
}

// Waits for the window's first paint (its children paint in the same pass).
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] { done_ = true; });
        }
        return QObject::eventFilter(watched, event);
    }
    bool wait(int timeoutMs) {
        QElapsedTimer timer;
        timer.start();
        while (!done_ && timer.elapsed() < timeoutMs)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return done_;
    }

private:
    bool seen_ = false;
    bool done_ = false;
};

struct Run {
    double wallMs;
    double cpuMs;
    double loadMs; // building the editor and its opening steps, before it is shown
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = kDefaultRuns;
    bool withoutIndex = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        // The store as it was read before the history index and the larger page
        // cache, for comparison: no index, SQLite's default cache.
        else if (std::strcmp(argv[i], "--as-before") == 0)
            withoutIndex = true;
    }
    QApplication app(argc, argv);
    ui::applyArenaTheme(app);

    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QDir(folder.path()).mkpath(QStringLiteral("belts"));
    const auto file = std::filesystem::path(folder.path().toStdString()) / "data.mdb";
    const double madeFrom = nowMs(CLOCK_MONOTONIC);
    makeRoster(file);
    std::printf("Roster made in %.0f ms: %d wrestlers, %d history rows on the first belt\n",
                nowMs(CLOCK_MONOTONIC) - madeFrom, kWrestlers, kHistoryRows);

    ui::ScriptedDialogs dialogs;
    Session session(folder.path(), dialogs);
    session.DbConnection.emplace(
        store::Database::open(file, std::string(store::kDefaultDatabasePassword)));
    if (withoutIndex) {
        session.db().execute("DROP INDEX TitleHistoryByBelt");
        session.db().execute("PRAGMA cache_size = -2000");
    }

    std::vector<Run> results;
    for (int run = 0; run < runs; ++run) {
        const double wall0 = nowMs(CLOCK_MONOTONIC);
        const double cpu0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
        auto* editor = new editors::frmBeltEdit(session);
        editor->Form_Load();
        const double loaded = nowMs(CLOCK_MONOTONIC);
        FirstPaint paint;
        editor->installEventFilter(&paint);
        editor->show();
        if (!paint.wait(20'000)) {
            std::fprintf(stderr, "the editor never painted\n");
            return 2;
        }
        results.push_back({nowMs(CLOCK_MONOTONIC) - wall0, nowMs(CLOCK_THREAD_CPUTIME_ID) - cpu0,
                           loaded - wall0});
        if (editor->flxHistory->model()->rowCount() != kHistoryRows ||
            editor->cboHolder[0]->count() != kWrestlers + 1 || !dialogs.asked().empty()) {
            std::fprintf(stderr, "the editor did not show the whole roster\n");
            return 3;
        }
        editor->removeEventFilter(&paint);
        delete editor;
        QCoreApplication::processEvents();
    }

    // The grid alone with more entries than the store can hold.
    std::vector<double> gridTimes, wrestlerTimes, historyTimes;
    {
        editors::frmBeltEdit editor(session);
        editor.Form_Load();
        editor.show();
        QCoreApplication::processEvents();
        std::vector<store::TitleHistoryRow> entries(kGridRows);
        for (int i = 0; i < kGridRows; ++i) {
            auto& row = entries[static_cast<std::size_t>(i)];
            row.ID = static_cast<std::int16_t>(i % 32'767 + 1);
            row.Holder = "Holder " + std::to_string(i);
            row.Date = "2001-02-03";
        }
        for (int run = 0; run < runs; ++run) {
            double t0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
            editor.Load_Wrestlers();
            wrestlerTimes.push_back(nowMs(CLOCK_THREAD_CPUTIME_ID) - t0);
            t0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
            editor.Load_TitleHistory();
            historyTimes.push_back(nowMs(CLOCK_THREAD_CPUTIME_ID) - t0);
        }
        for (int run = 0; run < runs; ++run) {
            auto copy = entries;
            const double t0 = nowMs(CLOCK_MONOTONIC);
            editor.history->setEntries(std::move(copy));
            editor.flxHistory->setCurrentIndex(editor.history->index(0, 0));
            editor.flxHistory->viewport()->repaint();
            gridTimes.push_back(nowMs(CLOCK_MONOTONIC) - t0);
        }
    }

    std::vector<double> wall, cpu, load;
    for (const Run& r : results) {
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        load.push_back(r.loadMs);
    }
    const auto [fastest, slowest] = std::minmax_element(wall.begin(), wall.end());
    std::printf("Belt editor opened to its first paint, %d runs (platform %s, %s):\n", runs,
                qPrintable(QGuiApplication::platformName()),
                withoutIndex ? "as before: no history index, default cache"
                             : "with the history index and cache");
    std::printf("  elapsed            median %6.1f ms  (fastest %.1f, slowest %.1f)\n",
                median(wall), *fastest, *slowest);
    std::printf("  processor time     median %6.1f ms\n", median(cpu));
    std::printf("  built and loaded   median %6.1f ms  (before it is shown)\n", median(load));
    std::vector<double> warmWall(wall.begin() + (wall.size() > 1 ? 1 : 0), wall.end());
    std::printf("  first opening      %6.1f ms  (processor %.1f)\n", wall.front(), cpu.front());
    std::printf("  warm openings      median %6.1f ms\n", median(warmWall));
    std::printf("  goal               under 60 ms elapsed, first and warm: %s\n",
                wall.front() < 60.0 && median(warmWall) < 60.0 ? "met" : "NOT met");
    std::printf("Parts of the opening, processor time, median:\n");
    std::printf("  Load_Wrestlers     %6.1f ms  (both holder boxes)\n", median(wrestlerTimes));
    std::printf("  Load_TitleHistory  %6.1f ms  (read from the store and shown)\n",
                median(historyTimes));
    std::printf("History grid alone, %d entries handed over, refilled and painted:\n", kGridRows);
    std::printf("  elapsed            median %6.1f ms\n", median(gridTimes));
    return 0;
}
