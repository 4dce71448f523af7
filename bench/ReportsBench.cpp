// Report screens at the sizes a long-running league reaches: the match records
// of 10,000 wrestlers, opened and then sorted by each of their five columns,
// and a title history of 100,000 reigns, opened and picked again from the
// championship list. Each figure runs from the player's action to the end of
// the grid's next paint.
//
//   slamvale-reports-bench [--runs N]    (QT_QPA_PLATFORM=offscreen unless set)

#include "engine/Rng.h"
#include "screens/reports/RecordsModel.h"
#include "screens/reports/ReportGrid.h"
#include "screens/reports/frmHistory.h"
#include "screens/reports/frmRecords.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace slamvale;

// Builds a store of 10,000 wrestlers and three belts, one of them with 100,000 reigns, then times
// the records and history screens from each action to the grid's next paint. Each run opens the
// records screen and sorts by every column, then opens the history screen, picks the long belt
// again, and times the store's read of those reigns without a screen. Every figure keeps one
// elapsed and one thread processor time per run. The report prints the first run, medians and the
// slowest, and holds the first run's elapsed time and the processor median to the goal.
constexpr int kWrestlers = 10'000;
constexpr int kReigns = 100'000;
// Every screen and every action on it, the first in the process included.
constexpr double kGoalMs = 60.0;

// Waits for the widget's next paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    // Called just before an action, so a paint that happened before it is not counted as the
    // action's result.
    void arm() { painted_ = false; }
    // Gives up after 20 seconds, so a grid that never paints leaves a figure near 20,000 ms
    // instead of hanging the benchmark.
    void wait() {
        QElapsedTimer guard;
        guard.start();
        while (!painted_ && guard.elapsed() < 20'000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Only notes the paint; the event still goes on to the widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return QObject::eventFilter(watched, event);
    }

private:
    bool painted_ = false;
};

void fillRoster(store::Database& db) {
    store::Transaction work(db);
    SeededRng rng(2024);
    for (int i = 0; i < kWrestlers; ++i) {
        store::WrestlerRow row;
        // 7919 shares no factor with 10,000, so every name from "Wrestler 0" to "Wrestler 9999"
        // appears once, in a scrambled order: i = 1 gives 7919, i = 2 gives 5838.
        row.WrestlerName = "Wrestler " + std::to_string((i * 7919) % kWrestlers);
        row.HP = 40;
        row.Wins = static_cast<std::int32_t>(rng.next() * 400);
        row.Losses = static_cast<std::int32_t>(rng.next() * 400);
        store::insertWrestler(db, row);
    }
    for (const char* name : {"Anvil Cup", "Long Reign", "Zenith Crown"}) {
        store::BeltRow belt;
        belt.BeltName = name;
        store::insertBelt(db, belt);
    }
    const auto longReign = store::findBeltByName(db, "Long Reign")->ID;
    for (int i = 0; i < kReigns; ++i) {
        // Raw rows: the game's own insert stops at 16-bit record numbers.
        store::Statement insert(db,
                                "INSERT INTO TitleHistory (BeltID, Holder, Date) VALUES (?, ?, ?)");
        char date[16];
        // 300 reigns share each year; month and day cycle apart, so i = 301 gives 1901-02-22.
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1900 + (i / 300) % 200, 1 + i % 12,
                      1 + i % 28);
        insert.bind(1, longReign)
            .bind(2, "Holder " + std::to_string(i) + " & Partner " + std::to_string(i))
            .bind(3, std::string(date));
        insert.run();
    }
    work.commit();
}

struct Figure {
    std::string name;
    std::vector<double> ms;    // elapsed
    std::vector<double> cpuMs; // on the processor, this thread
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // With an even count the two middle values are averaged: {3, 5, 8, 9} gives 6.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// Pushes one elapsed and one processor value per call, so a figure's two lists always have the
// same length.
void timed(Figure& figure, const std::function<void()>& work) {
    QElapsedTimer clock;
    const double cpuStart = threadCpuMs();
    clock.start();
    work();
    figure.ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    figure.cpuMs.push_back(threadCpuMs() - cpuStart);
}

void runRecords(Session& session, std::vector<Figure>& figures) {
    frmRecords* screen = nullptr;
    PaintWatch* watch = nullptr;
    // The opening figure covers building the screen, installing the watch and waiting for the
    // first paint.
    timed(figures[0], [&] {
        screen = static_cast<frmRecords*>(openRecordsScreen(session));
        // The watch sits on the viewport, where the grid's rows are painted.
        watch = new PaintWatch(screen->flxRecords->viewport());
        screen->show();
        watch->wait();
    });
    // Column c lands in figure 1 + c, right after the opening figure.
    for (int column = 0; column < RecordsModel::ColumnCount; ++column) {
        // Armed outside the timed part, so only the sort and its paint are measured.
        watch->arm();
        timed(figures[1 + column], [&] {
            screen->sortByColumn(column);
            watch->wait();
        });
    }
    // A wrong row count is only reported; the run and its times still count.
    if (screen->model()->rowCount() != kWrestlers)
        std::fprintf(stderr, "records grid holds %d rows\n", screen->model()->rowCount());
    delete watch;
    delete screen;
}

std::int64_t longReignId(Session& session) {
    return store::findBeltByName(session.db(), "Long Reign")->ID;
}

void runHistory(Session& session, std::vector<Figure>& figures, std::size_t at) {
    frmHistory* screen = nullptr;
    PaintWatch* watch = nullptr;
    // "Long Reign" is not the first in the list: opening shows "Anvil Cup",
    // so opening and picking are measured apart.
    timed(figures[at], [&] {
        screen = static_cast<frmHistory*>(openHistoryScreen(session));
        watch = new PaintWatch(screen->flxHistory->viewport());
        // Row 1 is chosen before the screen is shown, so the opening figure includes loading that
        // row's history before the first paint.
        screen->lstBelts->setCurrentRow(1);
        screen->show();
        watch->wait();
    });
    // Going back to row 0 and letting its events run makes the next choice of row 1 a real change,
    // so its load and paint are timed.
    screen->lstBelts->setCurrentRow(0);
    QCoreApplication::processEvents();
    watch->arm();
    timed(figures[at + 1], [&] {
        screen->lstBelts->setCurrentRow(1);
        watch->wait();
    });
    // The store's read without any grid, to tell store time apart from screen time.
    timed(figures[at + 2], [&] {
        const auto read = store::reignsOfBelt(session.db(), longReignId(session));
        if (!read || read->reigns.size() != kReigns)
            std::fprintf(stderr, "the store gave a short history\n");
    });
    if (screen->model()->rowCount() != kReigns)
        std::fprintf(stderr, "history grid holds %d rows\n", screen->model()->rowCount());
    delete watch;
    delete screen;
}

} // namespace

int main(int argc, char** argv) {
    // A value of 0 or a non-number after --runs becomes 1 run.
    int runs = 7;
    bool withoutIndex = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[i + 1]));
        // The store as it was read before the history index and the larger page
        // cache, for comparison: no index, SQLite's default cache.
        if (std::strcmp(argv[i], "--as-before") == 0)
            withoutIndex = true;
    }
    // Must be set before the QApplication is built, since the platform is chosen then.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const auto file = std::filesystem::path(dir.path().toStdString()) / "data.mdb";
    {
        auto db = store::Database::create(file, std::string(store::kDefaultDatabasePassword));
        store::createSchema(db);
        fillRoster(db);
    }
    ui::ScriptedDialogs dialogs;
    Session session(dir.path(), dialogs);
    session.DbConnection.emplace(
        store::Database::open(file, std::string(store::kDefaultDatabasePassword)));
    if (withoutIndex) {
        session.db().execute("DROP INDEX TitleHistoryByBelt");
        session.db().execute("PRAGMA cache_size = -2000");
    }

    // The order matters: indices 0 to 5 are filled by runRecords, 6 to 8 by runHistory given 6.
    std::vector<Figure> figures = {
        {"records: open (10,000 wrestlers, sorted by Winning %)", {}, {}},
        {"records: sort by Wrestler Name", {}, {}},
        {"records: sort by Wins", {}, {}},
        {"records: sort by Losses", {}, {}},
        {"records: sort by Winning %", {}, {}},
        {"records: sort by Matches", {}, {}},
        {"history: open on 100,000 reigns", {}, {}},
        {"history: pick the 100,000 reigns", {}, {}},
        {"history: the store's read of them alone", {}, {}},
    };
    // The first entry of every figure is therefore the first time that action ran in the process.
    for (int run = 0; run < runs; ++run) {
        runRecords(session, figures);
        runHistory(session, figures, 6);
    }

    std::printf("Report screens, %d runs each (platform %s, %s)\n", runs,
                qPrintable(QGuiApplication::platformName()),
                withoutIndex ? "as before: no history index, default cache"
                             : "with the history index and cache");
    std::printf("  %-52s %13s %13s %13s %13s %8s\n", "", "first", "elapsed med.", "slowest",
                "processor med.", "goal");
    bool allMet = true;
    for (const Figure& f : figures) {
        const double slowest = *std::max_element(f.ms.begin(), f.ms.end());
        // The first run is the first opening in the process; it is held to the goal too.
        allMet = allMet && median(f.cpuMs) < kGoalMs && f.ms.front() < kGoalMs;
        std::printf("  %-52s %10.1f ms %10.1f ms %10.1f ms %10.1f ms %5.0f ms\n", f.name.c_str(),
                    f.ms.front(), median(f.ms), slowest, median(f.cpuMs), kGoalMs);
    }
    // One line sums up whether all nine figures met the goal.
    std::printf("%s\n", allMet ? "every figure under its goal (first, and processor time)"
                               : "some figure over its goal (first, or processor time)");
    return 0;
}
