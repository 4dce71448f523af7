// A pack's roster.json as the importer reads it: whatever the bytes, the
// reader hands on only records that keep the rules, or refuses the document
// with a PackError. What it takes, an export must be able to write again and
// an import to read again, record for record. Any other exception, a crash or
// a sanitizer report is a fault.

#include "roster/PackError.h"
#include "roster/PackFormat.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

using namespace slamvale::roster;

// A record the reader took and the writer refuses is a fault of one of them.
template <typename Write>
void rewrite(Write&& write) {
    try {
        write();
    } catch (const PackError& error) {
        std::fprintf(stderr, "a record the reader took was refused by the writer: %s\n",
                     error.what());
        std::abort();
    }
}

// Writes every record it is handed into a new roster.json, by the export's
// own writer; counts them.
class Rewriter : public PackVisitor {
public:
    explicit Rewriter(std::ostream& out) : writer_(out) {}

    void brand(const std::string& name) override {
        rewrite([&] { writer_.brand(name); });
        ++records;
    }
    void wrestler(const PackWrestler& wrestler) override {
        rewrite([&] { writer_.wrestler(wrestler); });
        ++records;
    }
    void belt(const PackBelt& belt, TitleHistory& history) override {
        rewrite([&] { writer_.belt(belt); });
        std::vector<PackTitleChange> changes;
        history.forEachOldestFirst([&](const PackTitleChange& change) { changes.push_back(change); });
        if (changes.size() != history.size()) {
            std::fputs("the history handed on is not the history counted\n", stderr);
            std::abort();
        }
        std::for_each(changes.rbegin(), changes.rend(),
                      [&](const PackTitleChange& change) {
                          rewrite([&] { writer_.titleChange(change); });
                      });
        records += 1 + changes.size();
    }
    void announcer(const slamvale::store::AnnouncerRow& row) override {
        rewrite([&] { writer_.announcer(row); });
        ++records;
    }
    void move(const slamvale::store::MoveRow& row) override {
        rewrite([&] { writer_.move(row); });
        ++records;
    }
    void finish() {
        rewrite([&] { writer_.finish(); });
    }

    std::size_t records = 0;

private:
    PackWriter writer_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view json(reinterpret_cast<const char*>(data), size);

    // Read only to check, as an import's first pass does.
    {
        PackVisitor nothing;
        try {
            readPack(json, nothing);
        } catch (const PackError&) {
            // refused with a message: what a bad pack gets
        }
    }

    std::ostringstream rewritten;
    Rewriter first(rewritten);
    ReadOptions options;
    options.keepHistory = true;
    try {
        readPack(json, first, options);
    } catch (const PackError&) {
        return 0;
    }
    try {
        first.finish();
        std::ostringstream again;
        Rewriter second(again);
        readPack(rewritten.str(), second, options);
        if (second.records != first.records) {
            std::fputs("the rewritten roster.json does not hold the same records\n", stderr);
            std::abort();
        }
    } catch (const PackError& error) {
        std::fprintf(stderr, "a roster.json the reader took was refused when written again: %s\n",
                     error.what());
        std::abort();
    }
    return 0;
}
