// The match set-up screen on a large roster: 10,000 wrestlers in every list.
//
//   slamvale-select-bench [--runs N] [--warm N] [--against OTHER-BENCH]
//   slamvale-select-bench --make-folder DIR     (then --child DIR singles|tag N to profile)
//
// Builds a program folder with such a roster once (in a temporary folder),
// then starts itself N times for singles and N times for tag team, in turns.
// Each of those runs opens the screen as the main menu does (built, every
// list filled, the first random picks made, shown up to its first paint):
// once as the first opening in a fresh process, which pays for whatever the
// program loads the first time a screen like it opens, then `--warm` times
// more. With --against, another build of this benchmark is started in turn
// with this one, on the same folder, so that old and new code are measured
// in the same minutes.
//
// Times are the elapsed time on the monotonic clock and the processor time of
// the running thread; the machine is shared, and medians are printed.

#include "screens/menu/frmSelect.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/EditorQueries.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace slamvale;

constexpr int kWrestlers = 10'000;
constexpr int kBrands = 12;
constexpr double kGoalMs = 60.0;

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string name(const char* middle, int i) {
    static const char* const first[] = {"ash",  "Bram", "cass", "Dov", "Edda", "finn", "Gale",
                                        "Hux",  "ida",  "Jory", "Kit", "lark", "Moss", "Nell",
                                        "Élan", "Øyvind"};
    // Scrambled so that the rows are stored in no useful order.
    const int n = (i * 7919 + 13) % 65'521;
    return std::string(first[n % 16]) + " " + middle + std::to_string(n);
}

void buildRoster(const QString& folder) {
    const std::string file = (folder + "/data.mdb").toStdString();
    auto db = store::Database::create(file, std::string(store::kDefaultDatabasePassword));
    db.execute("PRAGMA synchronous = OFF");
    store::createSchema(db);
    store::Transaction all(db);
    std::vector<std::int16_t> brands;
    for (int i = 0; i < kBrands; ++i)
        brands.push_back(store::insertBrand(db, store::BrandRow{0, name("Brand ", i)}));
    for (int i = 0; i < kWrestlers; ++i) {
        store::WrestlerRow w;
        w.WrestlerName = name("O'", i);
        w.HP = std::int16_t(20 + i % 40);
        w.Wins = i % 97;
        w.Losses = i % 53;
        w.Style = std::int16_t(i % 5);
        w.Picture = "w" + std::to_string(i % 60) + ".jpg";
        w.Music = "m" + std::to_string(i % 30) + ".mp3";
        w.Brand = brands[std::size_t(i % kBrands)];
        for (std::size_t m = 0; m < 5; ++m) {
            w.MoveName[m] = name("Move ", int(m) + i);
            w.MoveDamage[m] = std::int16_t(1 + m);
            w.MoveSubDamage[m] = 1;
        }
        w.FinisherName = "Finisher " + std::to_string(i);
        w.FinisherDamage = 12;
        store::insertWrestler(db, w);
    }
    for (int i = 0; i < 8; ++i) {
        store::AnnouncerRow a;
        a.AnnouncerName = name("Voice ", i);
        store::insertAnnouncer(db, a);
    }
    for (int i = 0; i < 6; ++i) {
        store::BeltRow b;
        b.BeltName = name("Title ", i);
        b.Type = i % 2 ? store::kTagTeamBelt : store::kSinglesBelt;
        b.Holder1 = std::int16_t(1 + i);
        b.Holder2 = i % 2 ? std::int16_t(2 + i) : std::int16_t(0);
        store::insertBelt(db, b);
    }
    all.commit();
    for (const char* media : {"wrestlers", "belts", "announcers", "music", "sounds", "logs"})
        QDir(folder).mkpath(QString::fromLatin1(media));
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

// One process: the first opening, then `warm` more. Prints one line per opening:
// "open <elapsed ms> <thread ms>".
int child(const QString& folder, bool tag, int warm) {
    ui::ScriptedDialogs dialogs;
    Session session(folder, dialogs);
    session.DbConnection.emplace(store::Database::open(
        (folder + "/data.mdb").toStdString(), std::string(store::kDefaultDatabasePassword)));
    session.setup.TagMatch = tag ? -1 : 0;
    const int slotCount = tag ? 4 : 2;
    for (int run = 0; run <= warm; ++run) {
        const double wall0 = nowMs(CLOCK_MONOTONIC);
        const double cpu0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
        auto* screen = static_cast<frmSelect*>(openSelectScreen(session));
        FirstPaint paint;
        screen->installEventFilter(&paint);
        screen->show();
        if (!paint.wait(20'000)) {
            std::fprintf(stderr, "the set-up screen never painted\n");
            return 2;
        }
        const double wall = nowMs(CLOCK_MONOTONIC) - wall0;
        const double cpu = nowMs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        for (int slot = 0; slot < slotCount; ++slot) {
            if (screen->lstWrestler[slot]->count() != kWrestlers || screen->wrestlerId(slot) == 0) {
                std::fprintf(stderr, "slot %d does not list the roster\n", slot + 1);
                return 3;
            }
        }
        if (!dialogs.asked().empty()) {
            std::fprintf(stderr, "unexpected message: %s\n",
                         qPrintable(dialogs.asked().front().text));
            return 4;
        }
        std::printf("open %.3f %.3f\n", wall, cpu);
        if (qEnvironmentVariableIsSet("SLAMVALE_BENCH_PARTS")) {
            const double read0 = nowMs(CLOCK_THREAD_CPUTIME_ID);
            const auto names = store::listWrestlerNames(session.db());
            const double read1 = nowMs(CLOCK_THREAD_CPUTIME_ID);
            std::vector<ui::NamedEntry> entries;
            for (const auto& row : names)
                entries.push_back({QString::fromStdString(row.name), int(row.ID)});
            const double converted = nowMs(CLOCK_THREAD_CPUTIME_ID);
            ui::SortedListWidget list;
            list.setEntries(entries, Qt::UserRole);
            const double filled = nowMs(CLOCK_THREAD_CPUTIME_ID);
            std::fprintf(stderr, "parts: read %.2f, converted %.2f, one list filled %.2f ms\n",
                         read1 - read0, converted - read1, filled - converted);
        }
        screen->removeEventFilter(&paint);
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    return 0;
}

struct Figures {
    std::vector<double> firstWall, firstCpu, warmWall, warmCpu;
};

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool runChild(const QString& program, const QString& folder, bool tag, int warm, Figures& into) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {QStringLiteral("--child"), folder,
                            tag ? QStringLiteral("tag") : QStringLiteral("singles"),
                            QString::number(warm)});
    if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return false;
    }
    bool first = true;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 3 || parts[0] != "open")
            continue;
        const double wall = parts[1].toDouble();
        const double cpu = parts[2].toDouble();
        (first ? into.firstWall : into.warmWall).push_back(wall);
        (first ? into.firstCpu : into.warmCpu).push_back(cpu);
        first = false;
    }
    return !first;
}

void report(const char* build, const char* kind, const Figures& f, int runs, int warm) {
    const double first = median(f.firstWall);
    const double warmed = median(f.warmWall);
    std::printf("%-8s %-8s first %6.1f ms (thread %6.1f)   warm %6.1f ms (thread %6.1f)   "
                "[%d first, %d warm]   goal under %.0f ms: %s\n",
                build, kind, first, median(f.firstCpu), warmed, median(f.warmCpu), runs,
                runs * warm, kGoalMs, first < kGoalMs && warmed < kGoalMs ? "met" : "NOT met");
}

int argument(int argc, char** argv, const char* flag, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return std::max(0, std::atoi(argv[i + 1]));
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    ui::applyArenaTheme(app);

    if (argc == 5 && std::strcmp(argv[1], "--child") == 0)
        return child(QString::fromLocal8Bit(argv[2]), std::strcmp(argv[3], "tag") == 0,
                     std::atoi(argv[4]));

    // A folder to profile one child in: --make-folder DIR, then --child DIR tag 3.
    if (argc == 3 && std::strcmp(argv[1], "--make-folder") == 0) {
        QDir().mkpath(QString::fromLocal8Bit(argv[2]));
        buildRoster(QString::fromLocal8Bit(argv[2]));
        return 0;
    }
    const int runs = std::max(1, argument(argc, argv, "--runs", 11));
    const int warm = argument(argc, argv, "--warm", 5);
    QString against;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--against") == 0)
            against = QString::fromLocal8Bit(argv[i + 1]);

    QTemporaryDir folder;
    std::printf("Building a roster of %d wrestlers in %d brands...\n", kWrestlers, kBrands);
    buildRoster(folder.path());

    const QString self = QCoreApplication::applicationFilePath();
    std::map<std::pair<int, bool>, Figures> figures; // (build, tag)
    for (int run = 0; run < runs; ++run) {
        for (bool tag : {false, true}) {
            // Old and new take turns going first.
            const bool otherFirst = !against.isEmpty() && run % 2 == 1;
            for (int turn = 0; turn < (against.isEmpty() ? 1 : 2); ++turn) {
                const bool other = (turn == 0) == otherFirst;
                if (!runChild(other ? against : self, folder.path(), tag, warm,
                              figures[{other ? 1 : 0, tag}]))
                    return 1;
            }
        }
    }
    std::printf("Set-up screen, %d wrestlers in each list, opened to its first paint (platform "
                "%s), medians:\n",
                kWrestlers, qPrintable(QGuiApplication::platformName()));
    for (bool tag : {false, true}) {
        if (!against.isEmpty())
            report("other", tag ? "tag" : "singles", figures[{1, tag}], runs, warm);
        report("this", tag ? "tag" : "singles", figures[{0, tag}], runs, warm);
    }
    return 0;
}
