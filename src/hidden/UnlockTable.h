#pragma once

// The fifteen wrestlers hidden behind Shift and a letter on the main menu.
// They are fixed rows built into the game; once unlocked they are ordinary
// roster entries.

#include "store/Rows.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace slamvale::hidden {

// Which message announces the wrestler.
enum class UnlockKind : std::uint8_t {
    Legend,
    Deceased,
    Creator,
};

struct UnlockMove {
    std::string_view name;
    std::int16_t damage = 0;
    std::int16_t bodyDamage = 0;
    bool pin = false;
    bool sub = false;
};

struct Unlockable {
    char key; // the upper-case letter pressed with Shift
    UnlockKind kind;
    std::string_view name;
    std::int16_t hp;
    std::int16_t style; // the Style column: 1 Balanced, 2 Brawler, 3 Power, 4 Technical
    std::array<UnlockMove, 5> moves;
    UnlockMove finisher;
};

// All fifteen, in key order.
std::span<const Unlockable> unlockTable();

// The wrestler behind a letter, or null when the letter hides nobody.
const Unlockable* unlockableFor(char key);

// "You have unlocked ... , " and so on: the message before the name.
std::string_view unlockMessagePrefix(UnlockKind kind);

// The picture's file name: the name in lower case, blanks turned into
// underscores and full stops dropped, then ".jpg".
std::string unlockPictureFile(std::string_view name);

// The theme every unlocked wrestler walks out to.
inline constexpr std::string_view kUnlockTheme = "crowd.mp3";

// The row that unlocking writes, filed under `brand`.
store::WrestlerRow unlockRow(const Unlockable& wrestler, std::int16_t brand);

} // namespace slamvale::hidden
