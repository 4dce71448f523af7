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
#include <string>
#include <string_view>
#include <vector>

namespace slamvale::commentary {

class LineCache {
public:
    // Appends the line remembered under `key` and `move` to `box` and returns
    // true; returns false, writing nothing, when there is none.
    bool append(std::string& box, std::uint64_t key, std::string_view move) const;

    // Keeps `line` under `key` and `move`. Past a fixed size the cache keeps
    // nothing more, so a caller that breaks the rule above cannot make it
    // grow without end.
    void remember(std::uint64_t key, std::string_view move, std::string_view line);

    void clear();

    std::size_t size() const { return count_; }

private:
    struct Entry {
        std::uint64_t key = 0; // the caller's key + 1; 0 marks an empty place
        std::uint32_t moveAt = 0;
        std::uint32_t moveSize = 0;
        std::uint32_t lineAt = 0;
        std::uint32_t lineSize = 0;
    };

    std::size_t home(std::uint64_t key, std::string_view move) const;
    bool sameMove(const Entry& entry, std::string_view move) const;
    void grow();

    std::vector<Entry> entries_; // open addressing, a power of two long
    int shift_ = 64;             // a hash's top bits are its place
    std::size_t count_ = 0;
    std::string text_; // the moves and lines, one after another
};

} // namespace slamvale::commentary
