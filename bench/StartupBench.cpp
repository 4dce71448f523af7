// Start-up cost: from starting a process to the first paint of its window,
// for the game's main menu (store opened with its key derivation, media
// folders checked, menu built and shown) and for a bare Qt window of the same
// size. Both run from this same executable, so loading the libraries costs
// them the same and the difference is the game's own work.
//
//   slamvale-startup-bench [--runs N]    measure and print the medians
//   slamvale-startup-bench --make-folders DIR
//                                        leave both program folders in DIR
//                                        (starter/, large/) to profile a child
//                                        with: --child menu DIR/large
//
// The game is measured twice: with the starter roster and with a large one
// (10,000 wrestlers, 5,000 moves, 100,000 title-history rows), which shows
// whether start-up grows with the roster. The children it starts (--child
// bare, --child menu FOLDER) print the monotonic clock at their first paint
// and quit.

#include "FirstPaint.h"
#include "app/Startup.h"
#include "engine/Rng.h"
#include "newdb/NewDatabase.h"
#include "newdb/Roster.h"
#include "newdb/RosterData.h"
#include "screens/menu/frmEnter.h"
#include "session/ScreenRegistry.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "store/Startup.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QEvent>
#include <QIcon>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace slamvale;

using bench::FirstPaint;
using bench::kWindowHeight;
using bench::kWindowWidth;
using bench::mark;
using bench::monotonicNs;

constexpr int kDefaultRuns = 15;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// ---- the children

// Marks "painted" at the window's first paint, then clicks `button` as a
// click arriving at that moment would: behind what is already queued.
class FirstClick : public QObject {
public:
    explicit FirstClick(QAbstractButton* button) : button_(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, [this] {
                mark("painted");
                QMetaObject::invokeMethod(button_, &QAbstractButton::click, Qt::QueuedConnection);
            });
        }
        return QObject::eventFilter(watched, event);
    }
    int watch(QWidget& window) {
        window.installEventFilter(this);
        QTimer::singleShot(20'000, [] { QCoreApplication::exit(3); });
        return QCoreApplication::exec();
    }

private:
    QAbstractButton* button_;
    bool seen_ = false;
};

// The same empty window as slamvale-bare-window, but in this program, which
// carries the game's libraries: the difference is what loading them costs.
int bareChild(int argc, char** argv) {
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    QWidget window;
    window.resize(kWindowWidth, kWindowHeight);
    window.show();
    mark("shown");
    FirstPaint painted;
    return painted.watch(window);
}

// The game's own start-up, as its main() does it.
int menuChild(int argc, char** argv, const char* folder) {
    mark("main");
    QApplication app(argc, argv);
    mark("application");

    // Nothing here may wait for a player; a failure ends the child instead.
    ui::ScriptedDialogs dialogs;
    Session session(QString::fromLocal8Bit(folder), dialogs);
    session.endProgram = [] { QCoreApplication::exit(2); };
    SeededRng rng(freshSeed());
    session.rng = &rng;

    frmEnter* menu = startGame(app, session);
    if (menu == nullptr)
        return 2;
    mark("shown");
    // A player who clicks the moment the menu is drawn: "usable" is when that
    // click is answered by a screen that reads the store (after whatever the
    // start-up still does once the menu is painted).
    session.screens[ScreenId::Records] = [](Session& s) -> QWidget* {
        const bool open = s.DbConnection && s.DbConnection->pagesChecked();
        mark(open ? "usable" : "unusable");
        std::fflush(stdout);
        std::_Exit(open ? 0 : 4);
    };
    FirstClick clicked(menu->cmdRecords);
    return clicked.watch(*menu);
}

// ---- the parent

// Milliseconds from the child's start to each of its checkpoints, in order.
struct ChildRun {
    bool ok = false;
    std::vector<std::pair<std::string, double>> marks;
    double at(const char* name) const {
        for (const auto& [mark, ms] : marks)
            if (mark == name)
                return ms;
        return 0.0;
    }
    // To the first paint; to the first click answered ("usable"), where measured.
    double total() const { return at("painted"); }
    double usable() const { return at("usable"); }
};

ChildRun parseMarks(const std::string& output, std::int64_t start) {
    ChildRun run;
    std::size_t pos = 0;
    while (pos < output.size()) {
        const auto end = output.find('\n', pos);
        const std::string line = output.substr(pos, end - pos);
        pos = end == std::string::npos ? output.size() : end + 1;
        const auto blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const long long ns = std::atoll(line.c_str() + blank + 1);
        run.marks.emplace_back(line.substr(0, blank), static_cast<double>(ns - start) / 1e6);
    }
    run.ok = !run.marks.empty() &&
             (run.marks.back().first == "painted" || run.marks.back().first == "usable");
    return run;
}

// A program to start and its arguments.
struct Child {
    std::string program;
    std::vector<std::string> args;
};

// Starts a child and reads its checkpoints.
ChildRun timeChild(const Child& child) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    // Qt's notes about the headless platform would drown the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(child.program.c_str()));
    for (const std::string& arg : child.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const std::int64_t start = monotonicNs();
    const int rc =
        posix_spawn(&pid, child.program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        return {};
    }
    std::string output;
    char buffer[128];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
        output.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return parseMarks(output, start);
}

// Median time of each checkpoint over the runs, in the order of the first run.
std::vector<std::pair<std::string, double>> medianMarks(const std::vector<ChildRun>& runs) {
    std::vector<std::pair<std::string, double>> result;
    for (std::size_t i = 0; i < runs.front().marks.size(); ++i) {
        std::vector<double> times;
        for (const ChildRun& run : runs)
            if (i < run.marks.size())
                times.push_back(run.marks[i].second);
        result.emplace_back(runs.front().marks[i].first, median(times));
    }
    return result;
}

void printMarks(const char* title, const std::vector<std::pair<std::string, double>>& marks) {
    std::printf("  %s, median time since the process started:\n", title);
    for (const auto& [name, ms] : marks)
        std::printf("    %-12s %8.1f ms\n", name.c_str(), ms);
}

fs::path makeTempFolder() {
    std::string pattern = (fs::temp_directory_path() / "slamvale-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    return pattern;
}

// A program folder as a first-time player has it: the starter roster.
fs::path makeStarterFolder() {
    const fs::path folder = makeTempFolder();
    newdb::createNewDatabase(store::databaseFile(folder),
                             std::string(store::kDefaultDatabasePassword),
                             newdb::parseRoster(newdb::starterRosterJson()));
    return folder;
}

// The starter roster grown to the size a keen player reaches.
fs::path makeLargeFolder() {
    const fs::path folder = makeStarterFolder();
    auto db = store::Database::open(store::databaseFile(folder),
                                    std::string(store::kDefaultDatabasePassword));
    store::Transaction work(db);
    const auto brands = store::listBrands(db);
    const auto belts = store::listBelts(db);
    for (int i = 0; i < 10'000; ++i) {
        store::WrestlerRow w;
        w.WrestlerName = "Roster Filler " + std::to_string(i);
        w.HP = static_cast<std::int16_t>(30 + i % 31);
        w.Wins = i % 97;
        w.Losses = i % 89;
        w.Style = static_cast<std::int16_t>(i % 5);
        w.Brand = brands.empty() ? 0 : brands[static_cast<std::size_t>(i) % brands.size()].ID;
        for (std::size_t m = 0; m < w.MoveName.size(); ++m) {
            w.MoveName[m] = "Filler Move " + std::to_string((i + static_cast<int>(m)) % 500);
            w.MoveDamage[m] = static_cast<std::int16_t>(1 + m);
            w.MoveSubDamage[m] = static_cast<std::int16_t>(m % 3);
        }
        w.FinisherName = "Filler Finisher " + std::to_string(i % 200);
        w.FinisherDamage = 12;
        store::insertWrestler(db, w);
    }
    for (int i = 0; i < 5'000; ++i)
        store::insertMove(db, store::MoveRow{0, "Library Move " + std::to_string(i),
                                             static_cast<std::int16_t>(i % 16),
                                             static_cast<std::int16_t>(i % 6), 0, 0});
    // Written directly: the game's own inserts stop at its 16-bit IDs.
    store::Statement history(db,
                             "INSERT INTO TitleHistory (BeltID, Holder, Date) VALUES (?, ?, ?)");
    for (int i = 0; i < 100'000; ++i) {
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", 1990 + i % 35, 1 + i % 12, 1 + i % 28);
        history.bind(1, belts.empty() ? 0 : belts[static_cast<std::size_t>(i) % belts.size()].ID)
            .bind(2, "Roster Filler " + std::to_string(i % 10'000))
            .bind(3, std::string(date));
        history.run();
        history.reset();
    }
    work.commit();
    return folder;
}

double medianOpenMs(const fs::path& folder, int runs, store::PageCheck check) {
    const std::string password = store::databasePassword(folder);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const store::Database db = store::Database::open(store::databaseFile(folder), password,
                                                         store::OpenMode::ReadWrite, check);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    return median(times);
}

struct Contender {
    const char* title;
    Child child;
    std::vector<ChildRun> runs;
    double median() const {
        std::vector<double> totals;
        for (const ChildRun& run : runs)
            totals.push_back(run.total());
        return ::median(totals);
    }
    double medianUsable() const {
        std::vector<double> totals;
        for (const ChildRun& run : runs)
            totals.push_back(run.usable());
        return ::median(totals);
    }
};

int parent(int runs) {
    // Headless unless the caller chose a platform (to measure on a desktop).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path starter = makeStarterFolder();
    const fs::path large = makeLargeFolder();
    std::vector<Contender> contenders{
        {"bare Qt window", {(self.parent_path() / "slamvale-bare-window").string(), {}}, {}},
        {"bare window, game's libraries", {self.string(), {"--child", "bare"}}, {}},
        {"main menu, starter roster", {self.string(), {"--child", "menu", starter.string()}}, {}},
        {"main menu, large roster", {self.string(), {"--child", "menu", large.string()}}, {}},
    };

    // One run of each first: the menu's first load makes the media folders,
    // and every run warms the file cache.
    bool ok = true;
    for (const Contender& c : contenders)
        ok = ok && timeChild(c.child).ok;
    // Taking turns spreads any disturbance of the machine over all of them;
    // each round starts with the next one, since a child runs measurably
    // slower straight after a menu child than after a bare window.
    for (int i = 0; ok && i < runs; ++i) {
        for (std::size_t k = 0; ok && k < contenders.size(); ++k) {
            Contender& c = contenders[(static_cast<std::size_t>(i) + k) % contenders.size()];
            c.runs.push_back(timeChild(c.child));
            ok = ok && c.runs.back().ok;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "slamvale-startup-bench: a child failed to show its window\n");
        fs::remove_all(starter);
        fs::remove_all(large);
        return 1;
    }
    struct OpenFigure {
        const char* title;
        double ms;
    };
    const OpenFigure opens[] = {
        {"starter roster, at start-up", medianOpenMs(starter, runs, store::PageCheck::Deferred)},
        {"starter roster, full check", medianOpenMs(starter, runs, store::PageCheck::Full)},
        {"large roster, at start-up", medianOpenMs(large, runs, store::PageCheck::Deferred)},
        {"large roster, full check", medianOpenMs(large, runs, store::PageCheck::Full)},
    };
    const auto largeBytes = fs::file_size(store::databaseFile(large));
    fs::remove_all(starter);
    fs::remove_all(large);

    const double bare = contenders[0].median();
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Start-up to the first paint, median of %d runs each (platform %s):\n", runs,
                platform != nullptr ? platform : "default");
    for (const Contender& c : contenders)
        std::printf("  %-30s %8.1f ms  = %.2f x the bare window\n", c.title, c.median(),
                    c.median() / bare);
    // Goals: painted within 1.5 x the bare window; a click answered within
    // 1.5 x (starter roster) and 2 x (large roster).
    const struct {
        const Contender& menu;
        double usableGoal;
    } goals[] = {{contenders[2], 1.5}, {contenders[3], 2.0}};
    std::printf("Usable (a click at the first paint answered), median of %d runs each:\n", runs);
    for (const auto& g : goals) {
        const double painted = g.menu.median() / bare;
        const double usable = g.menu.medianUsable() / bare;
        std::printf("  %-30s painted %.2f x (goal 1.5 x: %s), usable %8.1f ms = %.2f x "
                    "(goal %.1f x: %s)\n",
                    g.menu.title, painted, painted < 1.5 ? "met" : "NOT met",
                    g.menu.medianUsable(), usable, g.usableGoal,
                    usable < g.usableGoal ? "met" : "NOT met");
    }
    std::printf("  (the large roster's data.mdb: %.1f MB)\n",
                static_cast<double>(largeBytes) / 1e6);
    std::printf("Store opening alone, median of %d in-process opens:\n", runs);
    for (const OpenFigure& open : opens)
        std::printf("  %-30s %8.1f ms\n", open.title, open.ms);
    std::printf("  (at start-up: key derivation and schema check; the full page check runs after "
                "the first paint)\n");
    for (const Contender& c : contenders)
        printMarks(c.title, medianMarks(c.runs));
    std::printf("  (the main menu's \"shown\" includes the store opening)\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "bare") == 0)
            return bareChild(argc, argv);
        if (std::strcmp(argv[2], "menu") == 0 && argc >= 4)
            return menuChild(argc, argv, argv[3]);
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[1], "--make-folders") == 0) {
        const fs::path into = argv[2];
        fs::create_directories(into);
        fs::rename(makeStarterFolder(), into / "starter");
        fs::rename(makeLargeFolder(), into / "large");
        return 0;
    }
    int runs = kDefaultRuns;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));
    else if (argc != 1) {
        std::fprintf(stderr, "usage: slamvale-startup-bench [--runs N | --make-folders DIR]\n");
        return 2;
    }
    return parent(runs);
}
