// The wrestler editor on a large roster: 10,000 wrestlers, 5,000 moves.
//
//   slamvale-editor-bench [--runs N] [--selections N]
//
// Builds a program folder with such a roster once (in a temporary folder),
// then measures, each as the median of N runs:
//   - opening the wrestler editor: building it and its opening steps (every
//     list filled, the first wrestler shown), and the same up to its first paint;
//   - choosing a wrestler in the name list (his row read and shown);
//   - opening the move database over it (5,000 moves listed, the first shown).
// Times are the elapsed time on the monotonic clock and the processor time of
// the running thread; the machine is shared, and the thread's time is the
// steadier figure.

#include "screens/editors/frmMoveDB.h"
#include "screens/editors/frmWrestlerEdit.h"
#include "session/Session.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"
#include "store/Settings.h"
#include "ui/Dialogs.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace slamvale;

constexpr int kWrestlers = 10'000;
constexpr int kMoves = 5'000;
constexpr int kBrands = 12;
constexpr int kPictures = 60;

struct Sample {
    double elapsedMs;
    double threadMs;
};

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class Stopwatch {
public:
    Stopwatch() : elapsed_(nowMs(CLOCK_MONOTONIC)), thread_(nowMs(CLOCK_THREAD_CPUTIME_ID)) {}
    Sample read() const {
        return {nowMs(CLOCK_MONOTONIC) - elapsed_, nowMs(CLOCK_THREAD_CPUTIME_ID) - thread_};
    }

private:
    double elapsed_;
    double thread_;
};

constexpr double kGoalMs = 60.0;

// The first sample is the first of its kind in the process (it pays for what
// the program loads once); the others are warm. Both are held to the goal.
void print(const char* what, std::vector<Sample> samples) {
    const Sample first = samples.front();
    if (samples.size() > 1)
        samples.erase(samples.begin());
    const auto stats = [&](auto pick, double& median, double& worst) {
        std::vector<double> values;
        for (const Sample& s : samples)
            values.push_back(pick(s));
        std::sort(values.begin(), values.end());
        median = values[values.size() / 2];
        worst = values.back();
    };
    double elapsed = 0, elapsedMax = 0, thread = 0, threadMax = 0;
    stats([](const Sample& s) { return s.elapsedMs; }, elapsed, elapsedMax);
    stats([](const Sample& s) { return s.threadMs; }, thread, threadMax);
    std::printf("  %-42s first %7.1f ms (thread %6.1f)   warm %7.1f ms elapsed (max %7.1f) "
                "%7.1f ms thread (max %7.1f)   goal %.0f ms: %s\n",
                what, first.elapsedMs, first.threadMs, elapsed, elapsedMax, thread, threadMax,
                kGoalMs, first.elapsedMs < kGoalMs && elapsed < kGoalMs ? "met" : "NOT met");
}

std::string name(const char* prefix, int i) {
    static const char* const first[] = {"Ash", "Bram", "Cass", "Dov", "Edda", "Finn", "Gale",
                                        "Hux", "Ida",  "Jory", "Kit", "Lark", "Moss", "Nell"};
    return std::string(first[i % 14]) + " " + prefix + std::to_string(i);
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
        w.Picture = "w" + std::to_string(i % kPictures) + ".jpg";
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
    for (int i = 0; i < kMoves; ++i)
        store::insertMove(db, store::MoveRow{0, name("Hold ", i), std::int16_t(i % 16),
                                             std::int16_t(i % 6), 0, 0});
    all.commit();

    for (const char* media : {"wrestlers", "belts", "announcers", "music", "sounds", "logs"})
        QDir(folder).mkpath(QString::fromLatin1(media));
    QImage picture(300, 300, QImage::Format_RGB32);
    for (int i = 0; i < kPictures; ++i) {
        picture.fill(QColor::fromHsv(i * 6 % 360, 160, 200));
        picture.save(folder + "/wrestlers/w" + QString::number(i) + ".jpg", "JPG", 85);
    }
}

// Runs the event loop until `window` has painted once.
void untilPainted(QWidget& window) {
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                painted = true;
            return false;
        }
    } watch;
    window.installEventFilter(&watch);
    window.show();
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    window.removeEventFilter(&watch);
}

int argument(int argc, char** argv, const char* flag, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], flag) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    const int runs = argument(argc, argv, "--runs", 11);
    const int selections = argument(argc, argv, "--selections", 200);

    QApplication app(argc, argv);
    ui::applyArenaTheme(app);
    QTemporaryDir folder;
    std::printf("Building a roster of %d wrestlers, %d moves, %d brands...\n", kWrestlers, kMoves,
                kBrands);
    buildRoster(folder.path());

    ui::ScriptedDialogs dialogs;
    Session session(folder.path(), dialogs);
    session.DbConnection.emplace(store::Database::open(
        (folder.path() + "/data.mdb").toStdString(), std::string(store::kDefaultDatabasePassword)));

    std::vector<Sample> opening, painted, moveDb;
    for (int run = 0; run < runs; ++run) {
        Stopwatch watch;
        auto* editor = new editors::frmWrestlerEdit(session);
        editor->Form_Load();
        opening.push_back(watch.read());
        untilPainted(*editor);
        painted.push_back(watch.read());
        if (editor->lstNames->count() != kWrestlers || editor->txtName->text().isEmpty()) {
            std::fprintf(stderr, "the editor did not list the roster\n");
            return 1;
        }

        Stopwatch moves;
        editor->cmdDB_Click(5);
        moveDb.push_back(moves.read());
        delete editor; // and the move database with it
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    auto* editor = new editors::frmWrestlerEdit(session);
    editor->Form_Load();
    untilPainted(*editor);
    std::mt19937 pick(7);
    std::uniform_int_distribution<int> row(0, kWrestlers - 1);
    std::vector<Sample> choosing;
    for (int i = 0; i < selections; ++i) {
        const int next = row(pick);
        Stopwatch watch;
        editor->lstNames->setCurrentRow(next); // as a click or an arrow key does
        choosing.push_back(watch.read());
        QCoreApplication::processEvents();
    }
    if (!dialogs.asked().empty()) {
        std::fprintf(stderr, "unexpected message: %s\n",
                     dialogs.asked().front().text.toStdString().c_str());
        return 1;
    }
    delete editor;

    std::printf("Wrestler editor, %d wrestlers and %d moves (platform %s), %d runs:\n", kWrestlers,
                kMoves, qgetenv("QT_QPA_PLATFORM").constData(), runs);
    print("open: built, lists filled, first shown", opening);
    print("open: to the first paint", painted);
    print("move database over it (5,000 moves)", moveDb);
    std::printf("Choosing a wrestler, %d random choices:\n", selections);
    print("select: row read and shown", choosing);
    return 0;
}
