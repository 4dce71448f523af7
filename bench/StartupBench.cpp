// Start-up cost: from starting a process to the first paint of its window,
// for the game's main menu (store opened with its key derivation, media
// folders checked, menu built and shown) and for a bare Qt window of the same
// size. Both run from this same executable, so loading the libraries costs
// them the same and the difference is the game's own work.
//
//   slamvale-startup-bench [--runs N]    measure and print the medians
//
// The children it starts (--child bare, --child menu FOLDER) print the
// monotonic clock at their first paint and quit.

#include "frontend/Session.h"
#include "frontend/frmEnter.h"
#include "match/engine/Rng.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "store/Startup.h"
#include "ui/Dialogs.h"
#include "ui/Pictures.h"
#include "ui/Screen.h"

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

constexpr int kDefaultRuns = 15;
constexpr int kWindowWidth = 794; // the main menu's size in pixels
constexpr int kWindowHeight = 568;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// ---- the children

// A child's checkpoints go to its standard output as "name nanoseconds".
void mark(const char* name) {
    std::printf("%s %lld\n", name, static_cast<long long>(monotonicNs()));
}

// Prints the clock once the watched window has been painted, then quits.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Queued, so the paint itself is finished when the clock is read.
            QTimer::singleShot(0, [] {
                mark("painted");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

int runChild(QApplication& app, QWidget& window, FirstPaint& watch) {
    window.installEventFilter(&watch);
    // A child that never paints must not hang the measurement.
    QTimer::singleShot(20'000, [] { QCoreApplication::exit(3); });
    return app.exec();
}

int bareChild(int argc, char** argv) {
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    QWidget window;
    window.resize(kWindowWidth, kWindowHeight);
    window.show();
    mark("shown");
    FirstPaint watch;
    return runChild(app, window, watch);
}

// The game's own start-up, step for step as its main() does it.
int menuChild(int argc, char** argv, const char* folder) {
    mark("main");
    QApplication app(argc, argv);
    mark("application");
    QApplication::setApplicationName(QStringLiteral("Slamvale"));
    QApplication::setApplicationDisplayName(QStringLiteral("Slamvale"));
    ui::applyArenaTheme(app);
    mark("theme");
    const ui::BuiltinPicture icon(QStringLiteral("icon"));
    if (!icon.isNull())
        QApplication::setWindowIcon(QIcon(icon.render(QSize(128, 128))));
    mark("icon");

    ui::QtDialogs dialogs;
    Session session(QString::fromLocal8Bit(folder), dialogs);
    session.endProgram = [] { QCoreApplication::exit(2); };
    SeededRng rng(freshSeed());
    session.rng = &rng;
    // The screens the menu opens are not registered: registering only files
    // their factories away, and it keeps this program apart from every screen.

    frmEnter* menu = showMainMenu(session, nullptr);
    if (menu == nullptr)
        return 2;
    mark("shown");
    FirstPaint watch;
    return runChild(app, *menu, watch);
}

// ---- the parent

// Milliseconds from the child's start to each of its checkpoints, in order.
struct ChildRun {
    bool ok = false;
    std::vector<std::pair<std::string, double>> marks;
    double total() const { return marks.empty() ? 0.0 : marks.back().second; }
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
    run.ok = !run.marks.empty() && run.marks.back().first == "painted";
    return run;
}

// Starts this program as a child and reads its checkpoints.
ChildRun timeChild(const std::vector<std::string>& args) {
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

    const std::string self = fs::read_symlink("/proc/self/exe").string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const std::int64_t start = monotonicNs();
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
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

// A program folder as a first-time player has it: data.mdb with the tables.
fs::path makeProgramFolder() {
    std::string pattern = (fs::temp_directory_path() / "slamvale-startup-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    const fs::path folder = pattern;
    auto db = store::Database::create(store::databaseFile(folder),
                                      std::string(store::kDefaultDatabasePassword));
    store::createSchema(db);
    return folder;
}

double medianOpenMs(const fs::path& folder, int runs) {
    const std::string password = store::databasePassword(folder);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const store::Database db = store::Database::open(store::databaseFile(folder), password);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        times.push_back(took.count());
    }
    return median(times);
}

int parent(int runs) {
    // Headless unless the caller chose a platform (to measure on a desktop).
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path folder = makeProgramFolder();
    const std::vector<std::string> bare{"--child", "bare"};
    const std::vector<std::string> menu{"--child", "menu", folder.string()};

    // One run of each first: the menu's first load makes the media folders,
    // and both warm the file cache.
    if (!timeChild(bare).ok || !timeChild(menu).ok) {
        std::fprintf(stderr, "slamvale-startup-bench: a child failed to show its window\n");
        fs::remove_all(folder);
        return 1;
    }
    std::vector<ChildRun> bareRuns;
    std::vector<ChildRun> menuRuns;
    std::vector<double> bareMs;
    std::vector<double> menuMs;
    for (int i = 0; i < runs; ++i) {
        for (const bool isMenu : {false, true}) {
            const ChildRun run = timeChild(isMenu ? menu : bare);
            if (!run.ok) {
                std::fprintf(stderr, "slamvale-startup-bench: a child failed\n");
                fs::remove_all(folder);
                return 1;
            }
            (isMenu ? menuMs : bareMs).push_back(run.total());
            (isMenu ? menuRuns : bareRuns).push_back(run);
        }
    }
    const double openMs = medianOpenMs(folder, runs);
    fs::remove_all(folder);

    const double bareMedian = median(bareMs);
    const double menuMedian = median(menuMs);
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Start-up to the first paint, median of %d runs each (platform %s):\n", runs,
                platform != nullptr ? platform : "default");
    std::printf("  bare Qt window:       %8.1f ms\n", bareMedian);
    std::printf("  Slamvale main menu:   %8.1f ms  = %.2f x the bare window\n", menuMedian,
                menuMedian / bareMedian);
    std::printf("  store opening alone:  %8.1f ms  = %.0f%% of the main menu's start-up\n", openMs,
                100.0 * openMs / menuMedian);
    std::printf(
        "    (key derivation, integrity and schema checks; median of %d in-process opens)\n", runs);
    printMarks("bare Qt window", medianMarks(bareRuns));
    printMarks("Slamvale main menu (\"shown\" includes the store opening)", medianMarks(menuRuns));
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
    int runs = kDefaultRuns;
    if (argc == 3 && std::strcmp(argv[1], "--runs") == 0)
        runs = std::max(1, std::atoi(argv[2]));
    else if (argc != 1) {
        std::fprintf(stderr, "usage: slamvale-startup-bench [--runs N]\n");
        return 2;
    }
    return parent(runs);
}
