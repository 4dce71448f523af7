#pragma once

// Reads for the report screens. They take only the columns the screens show,
// and IDs as the store holds them, so a long history (more reigns than a
// 16-bit number counts) still reads whole.

#include "store/Database.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::store {

// A championship as the title-history list knows it.
struct BeltEntry {
    std::int64_t ID = 0;
    std::string BeltName;
};

// A championship's reigns in order: who won it and when ("YYYY-MM-DD" as
// stored). A long history holds 100,000 reigns, so their texts share one
// buffer instead of two strings apiece: a read makes a handful of allocations
// and the grid keeps them at a fraction of the memory.
class ReignList {
public:
    void append(std::string_view holder, std::string_view date);
    void clear();

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view holder(std::size_t i) const;
    std::string_view date(std::size_t i) const;

private:
    // Where each reign's holder and date end in text_; the holder starts
    // where the reign before ended.
    struct Ends {
        std::size_t holder;
        std::size_t date;
    };
    std::string text_;
    std::vector<Ends> ends_;
};

// A championship's picture and its reigns, newest first.
struct BeltReigns {
    std::string Picture;
    ReignList reigns;
};

// Every championship, names in ascending order.
std::vector<BeltEntry> listBeltEntries(Database& db);

// The belt's picture with its reigns: Date descending, then ID descending (the
// later entry of one day first). A belt without any reign gives one reign with
// empty fields, as the history grid shows it; nothing when no such belt exists.
std::optional<BeltReigns> reignsOfBelt(Database& db, std::int64_t beltId);

} // namespace slamvale::store
