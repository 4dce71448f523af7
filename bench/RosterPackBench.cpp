// Exports and imports a large roster pack: by default 10,000 wrestlers, each
// with his own 32 KiB picture, and the same for a roster of ten (the fixed
// cost). Each step runs in a child process of its own,
// so that its peak memory is its own.
//
//   slamvale-roster-pack-bench [WRESTLERS] [PICTURE_KIB]
//   slamvale-roster-pack-bench hostile
//
// Then (or, with "hostile", alone) two hostile packs, made on the fly and
// removed: one whose roster.json holds a belt with a holders list of 500 MB,
// one whose zip declares 1,000,000 entries. Each must be refused quickly and
// in little memory; their import's time and peak are printed.

#include "roster/Export.h"
#include "roster/Import.h"
#include "roster/Zip.h"
#include "store/Database.h"
#include "store/Queries.h"
#include "store/Schema.h"

#include <zip.h>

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

void little(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// A zip of `entries` empty files, written by hand (libzip would hold every
// entry in memory to write it): local headers, the directory, and the zip64
// end records a count past 65,535 needs.
void writeManyEntries(const fs::path& file, std::uint32_t entries) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::string central;
    std::uint64_t offset = 0;
    std::string chunk;
    for (std::uint32_t i = 0; i < entries; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "m/%07u", i);
        const std::string n = name;
        std::string local;
        little(local, 0x04034b50, 4);
        little(local, 20, 2);   // version needed
        little(local, 0, 2);    // flags
        little(local, 0, 2);    // stored
        little(local, 0, 2);    // time
        little(local, 0x21, 2); // 1980-01-01
        little(local, 0, 4);    // CRC of nothing
        little(local, 0, 4);
        little(local, 0, 4);
        little(local, n.size(), 2);
        little(local, 0, 2);
        local += n;
        little(central, 0x02014b50, 4);
        little(central, 20, 2);
        little(central, 20, 2);
        little(central, 0, 2);
        little(central, 0, 2);
        little(central, 0, 2);
        little(central, 0x21, 2);
        little(central, 0, 4);
        little(central, 0, 4);
        little(central, 0, 4);
        little(central, n.size(), 2);
        little(central, 0, 2); // extra
        little(central, 0, 2); // comment
        little(central, 0, 2); // disk
        little(central, 0, 2); // internal attributes
        little(central, 0, 4); // external attributes
        little(central, offset, 4);
        central += n;
        chunk += local;
        offset += local.size();
        if (chunk.size() > (1u << 20)) {
            out << chunk;
            chunk.clear();
        }
    }
    out << chunk;
    out << central;
    const std::uint64_t centralAt = offset;
    const std::uint64_t zip64At = offset + central.size();
    std::string end;
    little(end, 0x06064b50, 4);
    little(end, 44, 8);
    little(end, 45, 2);
    little(end, 45, 2);
    little(end, 0, 4);
    little(end, 0, 4);
    little(end, entries, 8);
    little(end, entries, 8);
    little(end, central.size(), 8);
    little(end, centralAt, 8);
    little(end, 0x07064b50, 4);
    little(end, 0, 4);
    little(end, zip64At, 8);
    little(end, 1, 4);
    little(end, 0x06054b50, 4);
    little(end, 0, 2);
    little(end, 0, 2);
    little(end, 0xffff, 2);
    little(end, 0xffff, 2);
    little(end, central.size(), 4);
    little(end, centralAt, 4);
    little(end, 0, 2);
    out << end;
}

// A pack whose roster.json holds one belt with a holders list of `bytes`
// bytes; the text goes through a file of its own, removed when packed.
void writeHugeRecord(const fs::path& file, std::uint64_t bytes) {
    const fs::path json = file.parent_path() / "huge-roster.json";
    {
        std::ofstream out(json, std::ios::binary | std::ios::trunc);
        out << R"({"format": 1, "brands": [], "wrestlers": [], "belts": [{"name": "Huge", )"
            << R"("type": 0, "picture": "", "history": [], "holders": [)";
        std::string piece;
        for (int i = 0; i < 50000; ++i) {
            piece += "\"Zed O'Malley\",";
        }
        for (std::uint64_t written = 0; written < bytes; written += piece.size()) {
            out << piece;
        }
        out << R"("Zed O'Malley"]}], "announcers": [], "moves": []})";
    }
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    zip_source_t* source = archive ? zip_source_file(archive, json.c_str(), 0, 0) : nullptr;
    const zip_int64_t index =
        source ? zip_file_add(archive, "roster.json", source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 ||
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) !=
            0 ||
        zip_close(archive) != 0) {
        std::fprintf(stderr, "the huge pack could not be made\n");
        std::exit(1);
    }
    fs::remove(json);
}

// Imports `pack` into an empty roster in a child; ok means it was refused.
Figures refusal(const fs::path& root, const fs::path& pack) {
    const fs::path target = root / ("target-" + pack.stem().string());
    inChild([&] { freshStore(target); });
    return inChild([&] {
        auto db = store::Database::open(target / "data.mdb", kPassword);
        try {
            roster::importPack(db, target, pack, {});
        } catch (const std::exception& refused) {
            std::printf("  refused: %s\n", refused.what());
            std::fflush(stdout);
            return;
        }
        throw std::runtime_error("the pack was taken");
    });
}

int hostilePacks() {
    char pattern[] = "/tmp/slamvale-pack-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    const fs::path huge = root / "huge.zip";
    const fs::path many = root / "many.zip";
    inChild([&] { writeHugeRecord(huge, 500ull << 20); });
    inChild([&] { writeManyEntries(many, 1000000); });
    std::printf("hostile packs: a 500 MiB record (pack %.1f MiB), 1,000,000 entries (pack %.1f "
                "MiB)\n",
                static_cast<double>(fs::file_size(huge)) / 1048576.0,
                static_cast<double>(fs::file_size(many)) / 1048576.0);
    std::fflush(stdout); // or each child prints it again
    const Figures hugeFigures = refusal(root, huge);
    const Figures manyFigures = refusal(root, many);
    std::printf("500 MiB record:    %s in %.3f s, peak %ld KiB\n",
                hugeFigures.ok ? "refused" : "FAILED", hugeFigures.seconds, hugeFigures.peakKib);
    std::printf("1,000,000 entries: %s in %.3f s, peak %ld KiB\n",
                manyFigures.ok ? "refused" : "FAILED", manyFigures.seconds, manyFigures.peakKib);
    fs::remove_all(root);
    return hugeFigures.ok && manyFigures.ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "hostile") {
        return hostilePacks();
    }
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
    const bool refused = hostilePacks() == 0;
    return ok && refused ? 0 : 1;
}
