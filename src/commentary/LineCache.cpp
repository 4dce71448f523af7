#include "commentary/LineCache.h"

#include <cstring>

namespace slamvale::commentary {

namespace {
// Far more than the lines of any one cast (a few hundred rows, eight places
// in the ring, a few dozen moves); a cap for callers that break the rule.
constexpr std::size_t kMaxLines = 1u << 16;
constexpr std::size_t kMaxText = 16u << 20;
constexpr std::size_t kFirstPlaces = 1024;
} // namespace

std::size_t LineCache::home(std::uint64_t key, std::string_view move) const {
    // The move's length, first and last letters spread moves of one row apart;
    // the whole move is compared on a match.
    std::uint64_t h = key;
    if (!move.empty())
        h ^= (static_cast<std::uint64_t>(static_cast<unsigned char>(move.front())) << 32) ^
             (static_cast<std::uint64_t>(static_cast<unsigned char>(move.back())) << 40) ^
             (static_cast<std::uint64_t>(move.size()) << 48);
    h *= 0x9e3779b97f4a7c15ULL;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ULL;
    return static_cast<std::size_t>(h >> shift_);
}

bool LineCache::sameMove(const Entry& entry, std::string_view move) const {
    const std::size_t n = move.size();
    if (entry.moveSize != n)
        return false;
    const char* kept = text_.data() + entry.moveAt;
    const char* given = move.data();
    // Most moves' names are compared as two overlapping words, with no call.
    const auto words = [&](auto word) {
        constexpr std::size_t w = sizeof word;
        decltype(word) a0, a1, b0, b1;
        std::memcpy(&a0, kept, w);
        std::memcpy(&a1, kept + n - w, w);
        std::memcpy(&b0, given, w);
        std::memcpy(&b1, given + n - w, w);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    };
    if (n == 0)
        return true;
    if (n < 4)
        return kept[0] == given[0] && kept[n / 2] == given[n / 2] && kept[n - 1] == given[n - 1];
    if (n < 8)
        return words(std::uint32_t{});
    if (n <= 16)
        return words(std::uint64_t{});
    return std::memcmp(kept, given, n) == 0;
}

bool LineCache::append(std::string& box, std::uint64_t key, std::string_view move) const {
    if (entries_.empty())
        return false;
    const std::size_t mask = entries_.size() - 1;
    for (std::size_t i = home(key, move);; i = (i + 1) & mask) {
        const Entry& entry = entries_[i];
        if (entry.key == 0)
            return false;
        if (entry.key == key + 1 && sameMove(entry, move)) {
            box.append(text_.data() + entry.lineAt, entry.lineSize);
            return true;
        }
    }
}

void LineCache::remember(std::uint64_t key, std::string_view move, std::string_view line) {
    if (count_ >= kMaxLines || text_.size() + move.size() + line.size() > kMaxText)
        return;
    if ((count_ + 1) * 2 > entries_.size())
        grow();
    const std::size_t mask = entries_.size() - 1;
    std::size_t i = home(key, move);
    while (entries_[i].key != 0) {
        if (entries_[i].key == key + 1 && sameMove(entries_[i], move))
            return;
        i = (i + 1) & mask;
    }
    Entry& entry = entries_[i];
    entry.key = key + 1;
    entry.moveAt = static_cast<std::uint32_t>(text_.size());
    entry.moveSize = static_cast<std::uint32_t>(move.size());
    text_.append(move);
    entry.lineAt = static_cast<std::uint32_t>(text_.size());
    entry.lineSize = static_cast<std::uint32_t>(line.size());
    text_.append(line);
    ++count_;
}

void LineCache::grow() {
    std::vector<Entry> old = std::move(entries_);
    entries_.assign(old.empty() ? kFirstPlaces : old.size() * 2, Entry{});
    shift_ = 64;
    for (std::size_t n = entries_.size(); n > 1; n >>= 1)
        --shift_;
    const std::size_t mask = entries_.size() - 1;
    for (const Entry& entry : old) {
        if (entry.key == 0)
            continue;
        const std::string_view move(text_.data() + entry.moveAt, entry.moveSize);
        std::size_t i = home(entry.key - 1, move);
        while (entries_[i].key != 0)
            i = (i + 1) & mask;
        entries_[i] = entry;
    }
}

void LineCache::clear() {
    entries_.clear();
    count_ = 0;
    text_.clear();
}

} // namespace slamvale::commentary
