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
    // true; returns false, writing nothing, when there is none.
    bool append(std::string& box, std::size_t at, std::string_view move) const;

    // Keeps `line` at `at` for `move`. Past a fixed number of lines, in all
    // or for moves of one length and first letter at one place, the cache
    // keeps nothing more, so a caller that breaks the rule above can make it
    // neither grow without end nor slow.
    void remember(std::size_t at, std::string_view move, std::string_view line);

    void clear();

    std::size_t size() const { return lines_.size(); }

private:
    struct Line {
        std::uint32_t moveAt = 0;
        std::uint32_t moveSize = 0;
        std::uint32_t lineAt = 0;
        std::uint32_t lineSize = 0;
        std::uint32_t next = 0; // the next line at the same place, plus one; 0 ends
    };

    bool sameMove(const Line& line, std::string_view move) const;

    std::vector<std::uint32_t> first_; // per chain: its first line plus one; 0 for none
    std::vector<Line> lines_;
    std::string text_; // the moves and lines, one after another
};

} // namespace slamvale::commentary
