// Exports and imports a large roster pack: by default 10,000 wrestlers, each
// with his own 32 KiB picture, and the same for a roster of ten (the fixed
// cost). Each step runs in a child process of its own,
// so that its peak memory is its own.
//
//   slamvale-roster-pack-bench [WRESTLERS] [PICTURE_KIB]

#include "roster/Export.h"
#include "roster/Import.h"
#include "roster/Zip.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace slamvale;

namespace {

constexpr const char* kPassword = "bench-password";

struct Figures {
    double seconds = 0;
    long peakKib = 0;
    int ok = 0;
};

store::Database freshStore(const fs::path& folder) {
    fs::create_directories(folder);
    auto db = store::Database::create(folder / "data.mdb", kPassword);
    store::createSchema(db);
    return db;
}

void fillRoster(const fs::path& folder, int wrestlers, std::size_t pictureBytes) {
    auto db = freshStore(folder);
    fs::create_directories(folder / "wrestlers");
    std::mt19937 random(7);
    std::string picture(pictureBytes, '\0');
    store::Transaction work(db);
    const auto brand = store::insertBrand(db, {0, "Bench Brand"});
    for (int i = 0; i < wrestlers; ++i) {
        store::WrestlerRow row;
        row.WrestlerName = "Bench Wrestler " + std::to_string(i);
        row.HP = static_cast<std::int16_t>(30 + i % 30);
        row.Style = static_cast<std::int16_t>(i % 5);
        row.Brand = i % 2 == 0 ? brand : 0;
        row.Picture = "bench-" + std::to_string(i) + ".jpg";
        for (std::size_t m = 0; m < store::kMovesPerWrestler; ++m) {
            row.MoveName[m] = "Move " + std::to_string(m);
            row.MoveDamage[m] = static_cast<std::int16_t>(m);
        }
        row.FinisherName = "Finisher";
        row.FinisherDamage = 12;
        store::insertWrestler(db, row);
        for (auto& byte : picture) {
            byte = static_cast<char>(random());
        }
        std::ofstream(folder / "wrestlers" / row.Picture, std::ios::binary) << picture;
    }
    const auto beltId = store::insertBelt(db, {0, "Bench Title", store::kSinglesBelt, 1, 0, ""});
    store::insertTitleHistory(db, {0, beltId, "Bench Wrestler 0", "2024-01-01"});
    store::insertAnnouncer(db, {0, "Bench Caller", ""});
    store::insertMove(db, {0, "Library Move", 3, 1, 0, 0});
    work.commit();
}

// Runs `step` in a child and reports its time and peak memory.
template <typename Step> Figures inChild(Step step) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        Figures figures;
        const auto start = std::chrono::steady_clock::now();
        try {
            step();
            figures.ok = 1;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "failed: %s\n", error.what());
        }
        figures.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        figures.peakKib = usage.ru_maxrss;
        if (::write(pipeFds[1], &figures, sizeof figures) != sizeof figures) {
            _exit(2);
        }
        _exit(0);
    }
    ::close(pipeFds[1]);
    Figures figures;
    if (::read(pipeFds[0], &figures, sizeof figures) != sizeof figures) {
        figures.ok = 0;
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return figures;
}

struct Run {
    Figures exported;
    Figures imported;
    double packMiB = 0;
    double jsonMiB = 0;
    std::size_t imports = 0;
};

// Makes a roster, exports it and imports the pack into an empty roster.
Run exportAndImport(int wrestlers, std::size_t pictureBytes) {
    char pattern[] = "/tmp/slamvale-pack-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const fs::path root = pattern;
    const fs::path source = root / "source";
    const fs::path target = root / "target";
    const fs::path pack = root / "roster.zip";
    // Made in a child too, so that the parent, whose pages every later child
    // starts with, stays small.
    const Figures made = inChild([&] {
        fillRoster(source, wrestlers, pictureBytes);
        freshStore(target);
    });
    if (!made.ok) {
        std::exit(1);
    }

    Run run;
    run.exported = inChild([&] {
        auto db = store::Database::open(source / "data.mdb", kPassword, store::OpenMode::ReadOnly);
        roster::exportPack(db, source, pack);
    });
    run.imported = inChild([&] {
        auto db = store::Database::open(target / "data.mdb", kPassword);
        roster::importPack(db, target, pack, {});
    });
    run.packMiB = static_cast<double>(fs::file_size(pack)) / 1048576.0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target / "wrestlers")) {
        ++run.imports;
    }
    const roster::ZipReader zip(pack, {});
    run.jsonMiB = static_cast<double>(zip.find("roster.json")->size) / 1048576.0;
    fs::remove_all(root);
    return run;
}

} // namespace

int main(int argc, char** argv) {
    const int wrestlers = argc > 1 ? std::atoi(argv[1]) : 10000;
    const std::size_t pictureBytes = (argc > 2 ? std::atoi(argv[2]) : 32) * std::size_t{1024};

    std::printf("roster: %d wrestlers, %d pictures of %zu KiB\n", wrestlers, wrestlers,
                pictureBytes / 1024);
    const Figures idle = inChild([] {});
    // The same steps on a roster of ten: what any export or import costs
    // (libraries, the store's page cache, the zip's buffers), whatever its size.
    const Run small = exportAndImport(10, pictureBytes);
    const Run large = exportAndImport(wrestlers, pictureBytes);

    std::printf("pack: %.1f MiB, roster.json %.1f MiB; %zu pictures imported\n", large.packMiB,
                large.jsonMiB, large.imports);
    std::printf("idle child:   peak %ld KiB\n", idle.peakKib);
    std::printf("10 wrestlers: export peak %ld KiB, import peak %ld KiB\n", small.exported.peakKib,
                small.imported.peakKib);
    std::printf("export: %s %.2f s, peak %ld KiB (%+ld KiB over 10 wrestlers)\n",
                large.exported.ok ? "ok" : "FAILED", large.exported.seconds, large.exported.peakKib,
                large.exported.peakKib - small.exported.peakKib);
    std::printf("import: %s %.2f s, peak %ld KiB (%+ld KiB over 10 wrestlers)\n",
                large.imported.ok ? "ok" : "FAILED", large.imported.seconds, large.imported.peakKib,
                large.imported.peakKib - small.imported.peakKib);
    const bool ok = small.exported.ok && small.imported.ok && large.exported.ok &&
                    large.imported.ok && large.imports == static_cast<std::size_t>(wrestlers);
    return ok ? 0 : 1;
}
