#pragma once

// Lines already written, for a caller that plays many matches between the
// same wrestlers (the simulator). A line that the tables pick again for the
// same announcer, the same wrestlers in the same places and the same move is
// copied whole from here instead of being filled in again.
//
// Every text a line can name must stay as it was while a cache is in use: the
// wrestlers' names and finishers, their moves, the rules caption and the
// announcers' names. Only the current move may change; it is part of the key.
// A state whose cast changes (loading another match, a hidden key) needs a
// cache of its own, or clear().

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::commentary {

class LineCache {
public:
    // Where a line belongs: `row` is its row's number among all of its
    // announcer's rows (Table::rowNumber), `places` who stands where (0 to
    // 15: the attacker's slot times four plus the defender's), `who` 0 for
    // the play-by-play announcer and 1 for the colour announcer.
    // The lines of one arrangement in the ring lie together: a match uses
    // only two arrangements (eight in a tag-team match).
    static constexpr std::size_t Places = 16;
    static constexpr std::size_t Rows = 1024; // past the rows of either announcer
    static std::size_t at(std::size_t row, std::size_t places, std::size_t who) {
        return (places * Rows + row) * 2 + who;
    }

    // Appends the line remembered at `at` for `move` to `box` and returns
    // true; returns false, writing nothing, when there is none. `move` is
    // empty for a line that names no move. Written into the caller: a line
    // found again costs no call but the copy.
    [[gnu::always_inline]] bool append(std::string& box, std::size_t at,
                                       std::string_view move) const {
        const Found line = move.empty() ? findPlain(at) : findNamed(at, MoveKey(move));
        if (line.size == 0)
            return false;
        box.append(text_.data() + line.at, line.size);
        return true;
    }

    // Keeps `line` at `at` for `move`. Past a fixed number of lines, in all
    // or for moves alike at one place, the cache keeps nothing more, so a
    // caller that breaks the rule above can make it neither grow without end
    // nor slow.
    void remember(std::size_t at, std::string_view move, std::string_view line);

    void clear();

    std::size_t size() const { return count_; }

private:
    // Where a kept line lies in text_; size 0 for none (a line is never empty:
    // it holds at least its announcer's name).
    struct Found {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };

    // A move's name as its length and its first and last eight bytes (fewer
    // for a shorter name, the rest zero): the whole name up to sixteen bytes,
    // so most names are told apart without reading them again.
    struct MoveKey {
        explicit MoveKey(std::string_view move) : text(move), size(move.size()) {
            const char* p = move.data();
            if (size >= 8) {
                std::memcpy(&head, p, 8);
                std::memcpy(&tail, p + size - 8, 8);
            } else if (size >= 4) {
                std::uint32_t a = 0;
                std::uint32_t b = 0;
                std::memcpy(&a, p, 4);
                std::memcpy(&b, p + size - 4, 4);
                head = a;
                tail = b;
            } else {
                head = static_cast<unsigned char>(p[0]) |
                       std::uint64_t{static_cast<unsigned char>(p[size / 2])} << 8 |
                       std::uint64_t{static_cast<unsigned char>(p[size - 1])} << 16;
            }
        }
        std::string_view text;
        std::uint64_t size;
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
    };

    struct Named {
        std::uint64_t head;
        std::uint64_t tail;
        std::uint32_t size; // the move's
        std::uint32_t moveAt;
        Found line;
        std::uint32_t next; // the next line of the same chain, plus one; 0 ends
    };

    // A place's named lines are spread over a few chains by their move, so
    // that a search walks one or two lines, not every move.
    static constexpr std::size_t Chains = 8;
    static std::size_t chainOf(std::size_t at, const MoveKey& key) {
        return at * Chains + ((key.head ^ key.size) * 0x9E3779B97F4A7C15ULL >> 61);
    }

    Found findPlain(std::size_t at) const { return at < plain_.size() ? plain_[at] : Found{}; }

    Found findNamed(std::size_t at, const MoveKey& key) const {
        const std::size_t chain = chainOf(at, key);
        if (chain >= heads_.size())
            return {};
        for (std::uint32_t i = heads_[chain]; i != 0;) {
            const Named& kept = named_[i - 1];
            if (sameMove(kept, key))
                return kept.line;
            i = kept.next;
        }
        return {};
    }

    bool sameMove(const Named& kept, const MoveKey& key) const {
        return kept.size == key.size && kept.head == key.head && kept.tail == key.tail &&
               (key.size <= 16 ||
                std::memcmp(text_.data() + kept.moveAt, key.text.data(), key.size) == 0);
    }

    std::vector<Found> plain_;         // per place: its line without a move
    std::vector<std::uint32_t> heads_; // per chain: its first line plus one; 0 for none
    std::vector<Named> named_;
    std::string text_; // the lines and the longer moves, one after another
    std::size_t count_ = 0;
};

} // namespace slamvale::commentary
